#include "core/payment/PaymentSettings.h"

#include "platform/base/ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QByteArray alipayPrivateKey()
{
    const QString name = ServiceSettings::value(u"alipay/privateKeyFile"_s);
    if (name.isEmpty())
        return {};
    const QString path = QFileInfo(ServiceSettings::filePath()).dir().absoluteFilePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("alipay: cannot read the merchant key file %s", qPrintable(path));
        return {};
    }
    return file.readAll();
}

QString weChatPartnerId()
{
    return ServiceSettings::value(u"wechat/partnerId"_s, u"0000000000"_s);
}

} // namespace PaymentSettings
