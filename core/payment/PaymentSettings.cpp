/*
 * Reads the merchant's payment settings through ServiceSettings, one key per function, with
 * fallbacks for the identifiers.
 */
#include "core/payment/PaymentSettings.h"

#include "platform/base/ServiceSettings.h"

using namespace Qt::StringLiterals;

namespace PaymentSettings {

QString alipayPartner()
{
    return ServiceSettings::value(u"alipay/partner"_s, u"0000000000000000"_s);
}

QString alipaySeller()
{
    return ServiceSettings::value(u"alipay/seller"_s, u"merchant@example.com"_s);
}

QString alipayShowUrl()
{
    return ServiceSettings::value(u"alipay/showUrl"_s, u"m.alipay.com"_s);
}

QString alipayPrivateKeyFile()
{
    // Has no fallback; the path comes from filePathOf, which resolves it against the settings.
    return ServiceSettings::filePathOf(u"alipay/privateKeyFile"_s);
}

QString weChatPartnerId()
{
    return ServiceSettings::value(u"wechat/partnerId"_s, u"0000000000"_s);
}

} // namespace PaymentSettings
