#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AlertController;

// The alert in which a buyer leaves his name, how to address him and his phone number,
// before a viewing is booked or a deposit paid. What is typed is passed on unchecked.
class VMCarDetailContactAlert
{
public:
    struct Contact
    {
        QString name;
        int sex = 0; // 0 "先生", 1 "女士"
        QString phoneNo;
    };
    // The title of the button pressed and what the fields held then.
    using Chosen = std::function<void(const QString &button, const Contact &contact)>;

    VMCarDetailContactAlert() = delete;

    // The alert with the two fields, one button per title and "取消", which does nothing.
    // The fields start with `typed`, what the buyer entered last time (empty the first time).
    // Its first tap is its only choice: taps on it while it fades out choose nothing.
    static AlertController *alertWithTitle(const QString &title, const QString &message, const QStringList &buttons,
                                           Chosen chosen, const Contact &typed);
};
