#pragma once

#include "core/payment/RJPaymentManager.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

// An order whose payment's outcome is not known yet, as the app remembers it.
struct Confirmation
{
    QString orderNo;
    QString what;   // what is paid for, as the user is told: "洗车"
    QString amount; // yuan, as the sheet showed it
    int coins = 0;
    QString mobileNo;
    QString service;     // what makes such orders ("createWashCarOrder"): a screen about to make another asks first
    QJsonObject choices; // the body that made the order: a screen whose choices make it pays it, never a new one
};

// The orders of this run whose payment's outcome is being confirmed, kept in memory beyond the
// screen that paid (the payment services hold the money; nothing is written). An outcome reaches
// the payment of its own order; when no screen told the user, untold() carries the words to show
// wherever the user is.
class PaymentConfirmations : public QObject
{
    Q_OBJECT
public:
    static PaymentConfirmations &shared();

    // Kept until its outcome; an order being confirmed already keeps its own words (what, service, choices).
    void add(const Confirmation &confirmation);
    bool contains(const QString &orderNo) const { return m_orders.contains(orderNo); }
    std::optional<Confirmation> find(const QString &orderNo) const;
    // The order of `service` that `mobileNo` is having confirmed, the latest when there are several.
    std::optional<Confirmation> ofService(const QString &service, const QString &mobileNo) const;
    // The outcome of `orderNo` came: it is no longer being confirmed. settled() goes to the
    // payments that wait for it; unless one of them, or the caller (`told`), told the user, untold() follows.
    void settle(const QString &orderNo, PaymentResult result, const QString &reason, bool told = false);
    // Known from the server to be payable and not paid by this run: no outcome is owed to it.
    void drop(const QString &orderNo);
    // Called from a settled() handler that told the user.
    void markTold() { m_told = true; }
    void clear();

    // The short words for an outcome: what was paid for, the amount, and paid or why not.
    static QString outcomeText(const Confirmation &confirmation, PaymentResult result, const QString &reason);
    // An amount in yuan as the screens write money: "3000" as "3000.00"; text that is no amount as it came.
    static QString yuanText(const QString &amount);

signals:
    void settled(const QString &orderNo, PaymentResult result, const QString &reason);
    void untold(const QString &text);

private:
    PaymentConfirmations() = default;

    QHash<QString, Confirmation> m_orders;
    QList<QString> m_added; // order numbers, oldest first
    bool m_told = false;
};
