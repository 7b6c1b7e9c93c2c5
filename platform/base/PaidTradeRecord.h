#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// The payment services' record of paid trades. A real service never takes a second payment
// for a trade already paid, whichever phone shows its sheet, because its server keeps the
// record. The stand-ins' server is the one beside the merchant's notify address (the stand-in
// business server plays it), so that every run of the app against one server shares it.
// A service claims the trade there just before it takes the money.
class PaidTradeRecord : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString> &refusal)>;

    static PaidTradeRecord &shared();
    // The path of the record beside the notify address.
    static QString claimPath();

    // Claims `trade` ({service, tradeNo, and prepayId or outTradeNo and totalFee}) for one
    // payment; `done` gets nothing when it is taken, else why not: the record's reason, which
    // no retry mends (paid, closed, another payment under way), or an empty one when the
    // record could not be reached (nothing is taken). A notify address that is not http or
    // https names no server: nothing to ask, and the trade is taken.
    void claim(const QString &notifyUrl, const QJsonObject &trade, Done done);

private:
    explicit PaidTradeRecord(QObject *parent);

    QNetworkAccessManager *m_network = nullptr;
};
