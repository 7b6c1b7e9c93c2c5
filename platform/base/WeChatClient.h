#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// Client of the WeChat app. The stand-in keeps the registration; payments are
// added by the payment stand-in.
class WeChatClient : public QObject
{
    Q_OBJECT
public:
    static WeChatClient &shared();

    bool registerApp(const QString &appId, const QString &description);
    QString appId() const { return m_appId; }
    QString appDescription() const { return m_description; }

private:
    QString m_appId;
    QString m_description;
};
