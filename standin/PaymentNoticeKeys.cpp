#include "standin/PaymentNoticeKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

PaymentNoticeKeys PaymentNoticeKeys::fromSettingsFile(const QString &path, QStringList *problems)
{
    const QSettings settings(path, QSettings::IniFormat);
    const QDir dir = QFileInfo(path).dir();
    const auto read = [&](const QString &key) {
        const QString name = settings.value(key).toString();
        if (name.isEmpty()) {
            problems->append(key + u" is not set"_s);
            return QByteArray();
        }
        QFile file(dir.absoluteFilePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            problems->append(u"cannot read "_s + file.fileName());
            return QByteArray();
        }
        return file.readAll();
    };
    if (!QFileInfo::exists(path)) {
        problems->append(u"no settings file at "_s + path);
        return {};
    }
    PaymentNoticeKeys keys{read(u"alipay/alipayPublicKeyFile"_s), read(u"wechat/apiKeyFile"_s).trimmed(), {}, {}};
    for (const QString &key : {u"alipay/partner"_s, u"alipay/seller"_s}) {
        if (const QString seller = settings.value(key).toString(); !seller.isEmpty())
            keys.alipaySellers.append(seller);
    }
    keys.alipayAppId = settings.value(u"alipay/appId"_s).toString();
    return keys;
}
