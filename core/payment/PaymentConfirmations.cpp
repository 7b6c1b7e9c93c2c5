/*
 * Keeps the orders whose payment outcome is still awaited, in a hash by order number and in a list
 * in the order they were added. The list lets ofService() find the latest order. settle() removes
 * an order, then emits settled() with m_told set to the caller's `told`; a handler may call
 * markTold() during that emit. If nobody told the user, untold() carries outcomeText(), built from
 * the entry found before it was removed. drop() and clear() keep the hash and the list in step.
 */
#include "core/payment/PaymentConfirmations.h"

#include <QLocale>

using namespace Qt::StringLiterals;

PaymentConfirmations &PaymentConfirmations::shared()
{
    // Made once, and kept until the process ends.
    static PaymentConfirmations *confirmations = new PaymentConfirmations;
    return *confirmations;
}

void PaymentConfirmations::add(const Confirmation &confirmation)
{
    // An empty order number is never stored, so it can never be found or settled.
    if (confirmation.orderNo.isEmpty())
        return;
    // Adding the same order again moves it to the newest end, so ofService() sees it as the
    // latest.
    m_added.removeAll(confirmation.orderNo);
    m_added.append(confirmation.orderNo);
    // Another entry that joined the order (a car detail booking the car of a used-car order)
    // pays the same order: it keeps its own words.
    const auto kept = m_orders.constFind(confirmation.orderNo);
    // Only what, service and choices are kept from the earlier entry; the amount, coins and mobile
    // number come from the new one.
    if (kept != m_orders.cend() && !kept->what.isEmpty()) {
        Confirmation joined = confirmation;
        joined.what = kept->what;
        joined.service = kept->service;
        joined.choices = kept->choices;
        m_orders.insert(confirmation.orderNo, joined);
        return;
    }
    m_orders.insert(confirmation.orderNo, confirmation);
}

std::optional<Confirmation> PaymentConfirmations::find(const QString &orderNo) const
{
    const auto found = m_orders.constFind(orderNo);
    if (found == m_orders.cend())
        return std::nullopt;
    return *found;
}

std::optional<Confirmation> PaymentConfirmations::ofService(const QString &service, const QString &mobileNo) const
{
    if (service.isEmpty())
        return std::nullopt;
    for (auto it = m_added.crbegin(); it != m_added.crend(); ++it) {
        // The walk runs newest first. Every number in m_added has an entry in m_orders because
        // add, drop and clear change both together.
        const Confirmation &confirmation = m_orders[*it];
        if (confirmation.service == service && confirmation.mobileNo == mobileNo)
            return confirmation;
    }
    return std::nullopt;
}

void PaymentConfirmations::settle(const QString &orderNo, PaymentResult result, const QString &reason, bool told)
{
    // UnderWay is no outcome, so the order stays being confirmed.
    if (result == PaymentResult::UnderWay)
        return;
    const std::optional<Confirmation> confirmation = find(orderNo);
    if (!confirmation)
        return;
    // The order is removed before the emit, so handlers already see it as settled, and contains()
    // is false for it.
    drop(orderNo);
    // m_told is saved and restored around the emit, so a nested settle from a handler cannot lose
    // this call's flag. For example, with told false and a handler that calls markTold(),
    // someoneTold is true and no untold() follows.
    const bool wasTold = std::exchange(m_told, told);
    emit settled(orderNo, result, reason);
    const bool someoneTold = std::exchange(m_told, wasTold);
    if (!someoneTold)
        emit untold(outcomeText(*confirmation, result, reason));
}

void PaymentConfirmations::drop(const QString &orderNo)
{
    m_orders.remove(orderNo);
    m_added.removeAll(orderNo);
}

void PaymentConfirmations::clear()
{
    m_orders.clear();
    m_added.clear();
}

QString PaymentConfirmations::outcomeText(const Confirmation &confirmation, PaymentResult result, const QString &reason)
{
    const QString paidFor = u"%1 ¥%2"_s.arg(confirmation.what, yuanText(confirmation.amount));
    switch (result) {
    case PaymentResult::Paid:
        return u"%1 支付成功"_s.arg(paidFor);
    case PaymentResult::Cancelled:
        return u"%1 未支付"_s.arg(paidFor);
    case PaymentResult::Failed:
    case PaymentResult::Refused:
        return reason.isEmpty() ? u"%1 支付未成功"_s.arg(paidFor) : u"%1 未支付：%2"_s.arg(paidFor, reason);
    case PaymentResult::UnderWay:
        return u"%1 支付结果确认中"_s.arg(paidFor);
    }
    // Reached only for a value outside the enum's named cases.
    return paidFor;
}

QString PaymentConfirmations::yuanText(const QString &amount)
{
    bool number = false;
    // The C locale reads '.' as the decimal point whatever the user's locale is. For example, "
    // 3000 " gives "3000.00", "12.5" gives "12.50", and "abc" comes back as "abc".
    const double yuan = QLocale::c().toDouble(amount.trimmed(), &number);
    if (!number || !qIsFinite(yuan))
        return amount;
    return QLocale::c().toString(yuan, 'f', 2);
}
