#include "tests/support/PaymentTestSettings.h"

#include "platform/base/ServiceSettings.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace PaymentTestSettings {

bool writeMerchantKey(const QByteArray &privateKeyPem)
{
    QFile key(TestSupport::dataDirectory() + u"/merchant.pem"_s);
    return key.open(QIODevice::WriteOnly) && key.write(privateKeyPem) == privateKeyPem.size();
}

void write(const QString &privateKeyFile)
{
    const QString path = TestSupport::dataDirectory() + u"/services.ini"_s;
    QFile::remove(path);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(u"alipay/partner"_s, u"2088101568358171"_s);
        settings.setValue(u"alipay/seller"_s, u"pay@example.com"_s);
        settings.setValue(u"alipay/privateKeyFile"_s, privateKeyFile);
        settings.setValue(u"wechat/partnerId"_s, u"1230000109"_s);
    }
    ServiceSettings::setFilePath(path);
}

void setWeChatNotifyUrl(const QString &url)
{
    if (ServiceSettings::filePath().isEmpty())
        ServiceSettings::setFilePath(TestSupport::dataDirectory() + u"/services.ini"_s);
    QSettings settings(ServiceSettings::filePath(), QSettings::IniFormat);
    if (url.isEmpty())
        settings.remove(u"wechat/notifyUrl"_s);
    else
        settings.setValue(u"wechat/notifyUrl"_s, url);
}

} // namespace PaymentTestSettings
