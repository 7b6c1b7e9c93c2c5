// The URLs by which the payment apps return into ours, and the Alipay result they carry.
#include "fuzz/FuzzInput.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/base/WeChatClient.h"

#include <QUrl>
#include <QVariantMap>

namespace {

const QString weChatAppId = QStringLiteral("wx1234567890abcdef");

class Delegate : public WeChatClientDelegate
{
public:
    void onResp(const WeChatResponse &response) override { last = response.errCode; }
    int last = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    WeChatClient::shared().registerApp(weChatAppId, QStringLiteral("Velmora"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QUrl url(QString::fromUtf8(FuzzInput::bytes(data, size)));
    // What the app reads of the Alipay result: its status as a number, its memo and result texts.
    AlipayClient::shared().processOrderWithPaymentResult(url, [](const QVariantMap &result) {
        result.value(QStringLiteral("resultStatus")).toInt();
        result.value(QStringLiteral("memo")).toString();
        result.value(QStringLiteral("result")).toString();
    });
    Delegate delegate;
    WeChatClient::shared().handleOpenURL(url, &delegate);
    // The call log only grows; the fuzzer must not run out of memory on it.
    ServiceCallLog::shared().clear();
    return 0;
}
