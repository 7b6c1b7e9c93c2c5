#pragma once

#include <QObject>

class RJBaseHttpRequestHelper;

// Sends the push service's ids to the server after a login. It lives as long as the
// app, so the request is not cut off when the login screen pops right after asking.
class PushIdSender : public QObject
{
    Q_OBJECT
public:
    static PushIdSender &shared();

    // Posts `setPush` with the stored user number and push ids, refreshing the ids from
    // the push client first when one is missing; ids still missing send nothing.
    void getPushParam();

private:
    explicit PushIdSender(QObject *parent);
    RJBaseHttpRequestHelper *m_helper = nullptr;
};
