#!/usr/bin/env bash
# scripts/run's settings files, as scripts/write-run-settings writes them: the app's names what the
# app reads and none of the keys of the payment services, each readable by this user alone; the
# stand-in starts with its own and reads every key there.
#   tst_run_settings.sh WRITE_RUN_SETTINGS VELMORA_STANDIN DATA
set -euo pipefail
write=$1
standin=$2
data=$3

folder=$(mktemp -d)
standin_pid=""
finish() {
    if [ -n "$standin_pid" ]; then kill "$standin_pid" 2>/dev/null || true; fi
    rm -rf "$folder"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The demo keys, as scripts/run makes them.
for pair in merchant alipay; do
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$folder/$pair-private.pem" 2>/dev/null
    openssl pkey -in "$folder/$pair-private.pem" -pubout -out "$folder/$pair-public.pem"
done
openssl rand -hex 16 >"$folder/wechat-api-key"

mapfile -t files < <("$write" "$folder" "http://127.0.0.1:8081/")
[ ${#files[@]} -eq 2 ] || fail "expected two settings files, got: ${files[*]}"
app=${files[0]}
own=${files[1]}

# The app's: what it reads, nothing of the services'.
grep -qx 'privateKeyFile=merchant-private.pem' "$app" || fail "the app's settings lack the merchant's private key"
grep -qx 'url=http://127.0.0.1:8081' "$app" || fail "the app's settings lack the services' address"
if grep -Eq '^(apiKeyFile|alipayPrivateKeyFile|alipayPublicKeyFile|publicKeyFile)=' "$app"; then
    fail "the app's settings name a key of the services: $(cat "$app")"
fi
if grep -Eq 'alipay-private|wechat-api-key|merchant-public|alipay-public' "$app"; then
    fail "the app's settings name a file of the services' keys: $(cat "$app")"
fi
for file in "$app" "$own"; do
    [ "$(stat -c %a "$file")" = 600 ] || fail "$file is readable by others: $(stat -c %a "$file")"
done

# The stand-in's: it starts with it and misses no key.
log="$folder/standin.log"
# Made before the stand-in starts, so that reading it never races the stand-in opening it.
: >"$log"
"$standin" --port 0 --data "$data" --settings "$own" >"$log" 2>&1 &
standin_pid=$!
if ! timeout 60 grep -q -m1 'listening on' <(tail -n +1 -f --pid="$standin_pid" "$log"); then
    fail "the stand-in did not start with its settings: $(cat "$log")"
fi
if grep -q 'refuse' "$log"; then
    fail "the stand-in misses a key in its settings: $(cat "$log")"
fi
echo "PASS"
