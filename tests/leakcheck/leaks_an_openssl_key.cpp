// Leaks one key made by libcrypto, as a forgotten EVP_PKEY_free of ours would. The leak
// check must report it under every suppression file the tests and fuzz replays use.
#include <openssl/evp.h>

namespace {

[[gnu::noinline]] void makeAndForgetKey()
{
    EVP_PKEY *key = EVP_PKEY_new();
    static_cast<void>(key);
}

} // namespace

int main()
{
    makeAndForgetKey();
    return 0;
}
