/*
 * Reads what payment notices are checked with from an INI settings file. Each key file is named in
 * the settings and resolved against the settings file's directory. Every missing or unreadable
 * piece is added to `problems` rather than stopping the read.
 */
#include "standin/PaymentNoticeKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

QByteArray PaymentNoticeKeys::readKeyFile(const QString &path, const QString &key, QStringList *problems)
{
    const QSettings settings(path, QSettings::IniFormat);
    const QString name = settings.value(key).toString();
    if (name.isEmpty()) {
        problems->append(key + u" is not set"_s);
        return {};
    }
    // A relative name is taken from the settings file's directory; an absolute one is used as it
    // stands.
    QFile file(QFileInfo(path).dir().absoluteFilePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        problems->append(u"cannot read "_s + file.fileName());
        return {};
    }
    return file.readAll();
}

PaymentNoticeKeys PaymentNoticeKeys::fromSettingsFile(const QString &path, QStringList *problems)
{
    if (!QFileInfo::exists(path)) {
        problems->append(u"no settings file at "_s + path);
        return {};
    }
    const QSettings settings(path, QSettings::IniFormat);
    const auto read = [&](const QString &key) { return readKeyFile(path, key, problems); };
    // Both files are read even if the first fails, so every problem is listed; the WeChat key is
    // trimmed, so a trailing newline in its file is not part of it.
    PaymentNoticeKeys keys{read(u"alipay/alipayPublicKeyFile"_s), read(u"wechat/apiKeyFile"_s).trimmed(), {}, {}};
    // Only the partner and seller that are set are kept, in that order.
    for (const QString &key : {u"alipay/partner"_s, u"alipay/seller"_s}) {
        if (const QString seller = settings.value(key).toString(); !seller.isEmpty())
            keys.alipaySellers.append(seller);
    }
    keys.alipayAppId = settings.value(u"alipay/appId"_s).toString();
    return keys;
}
