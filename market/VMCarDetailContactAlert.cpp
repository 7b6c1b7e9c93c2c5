/*
 * Builds the contact alert: two line edits set up by configuration handlers, a sex segmented
 * control embedded at the right end of the name field, and one action per button title plus a
 * cancel action. A shared Fields object links the handlers to the actions. The handlers fill in
 * its widget pointers, and the first tap on any action starts a BusyGuard over the alert's
 * buttons, so later taps are ignored. The Chosen callback receives the tapped title together with
 * the fields' contents at the moment of that tap.
 */
#include "market/VMCarDetailContactAlert.h"

#include "platform/widgets/AlertController.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/ReturnKeyGate.h"
#include "platform/widgets/SegmentedControl.h"
#include "ui/VMControlsFactory.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The width reserved at the name field's right end; the field's right text margin equals it, so
// typed text never runs under the segments.
constexpr int SexViewWidth = 110;
// Two segments take 100 of the holder's 110, leaving 10 spare on the right.
constexpr int SegmentWidth = 50;

struct Fields
{
    // A QPointer reads as null once its widget is destroyed, which the actions check before
    // reading text.
    QPointer<QLineEdit> name;
    QPointer<SegmentedControl> sex;
    QPointer<QLineEdit> phoneNo;
    // Held from the first choice for as long as the alert lives: it fades out after a
    // button's tap, and taps on it meanwhile choose nothing again.
    BusyGuard chosen;
    // Assigned by the first tap and kept here in the shared Fields, which the actions hold, rather
    // than in a local variable.
    BusyGuard::Token choice;
};

// "先生" or "女士", always visible at the right end of the name field.
SegmentedControl *addSexSegments(QLineEdit *field)
{
    auto *holder = new QWidget(field);
    holder->setObjectName(u"sexView"_s);
    // The holder's frame follows the field's size: a 300×40 field puts it at x 190, 110 wide and
    // 40 high.
    FrameConstraint::keep(holder, [](const QSize &parent, const QSize &) {
        return QRect(parent.width() - SexViewWidth, 0, SexViewWidth, parent.height());
    });
    SegmentedControl *segments = VMControlsFactory::segmentWithTitle({u"先生"_s, u"女士"_s}, SegmentWidth);
    segments->setParent(holder);
    FrameConstraint::keep(segments, [](const QSize &parent, const QSize &size) {
        // The segments sit at the holder's left edge, centred vertically: in a 40-high holder,
        // segments 28 high start at y 6 and are 100 wide.
        return QRect(0, (parent.height() - size.height()) / 2, 2 * SegmentWidth, size.height());
    });
    field->setTextMargins(0, 0, SexViewWidth, 0);
    return segments;
}

} // namespace

AlertController *VMCarDetailContactAlert::alertWithTitle(const QString &title, const QString &message,
                                                         const QStringList &buttons, Chosen chosen,
                                                         const Contact &typed)
{
    AlertController *alert = AlertController::alertControllerWithTitle(title, message);
    auto fields = std::make_shared<Fields>();
    alert->addTextFieldWithConfigurationHandler([&fields, &typed](QLineEdit *field) {
        field->setObjectName(u"contactNameField"_s);
        field->setPlaceholderText(u"姓名"_s);
        field->setInputMethodHints(Qt::ImhNoAutoUppercase);
        field->setText(typed.name);
        ReturnKeyGate::install(field);
        fields->name = field;
        fields->sex = addSexSegments(field);
        // The starting segment comes from the last typed contact: 0 selects "先生" and 1 selects
        // "女士".
        fields->sex->setSelectedSegmentIndex(typed.sex);
    });
    alert->addTextFieldWithConfigurationHandler([&fields, &typed](QLineEdit *field) {
        field->setObjectName(u"contactPhoneField"_s);
        field->setPlaceholderText(u"联系号码"_s);
        // The phone field asks for a dialling keyboard; what is typed is still passed on as it
        // stands.
        field->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhNoAutoUppercase);
        field->setText(typed.phoneNo);
        ReturnKeyGate::install(field);
        fields->phoneNo = field;
    });
    // Every button closes the alert, which fades out meanwhile: the first tap is its only choice.
    const auto firstChoice = [alert, fields] {
        // Any tap after the first, cancel included, returns false, so its handler does nothing.
        if (fields->chosen.isBusy())
            return false;
        const QList<QPushButton *> alertButtons = alert->buttons();
        // The guard gets no view, only the alert's buttons, and the token is stored in the shared
        // fields.
        fields->choice = fields->chosen.begin(nullptr, {alertButtons.cbegin(), alertButtons.cend()});
        return true;
    };
    for (const QString &button : buttons) {
        // The alert is still there while its button's handler runs.
        alert->addAction({button, AlertActionStyle::Default, [button, fields, chosen, firstChoice] {
                              if (!firstChoice())
                                  return;
                              Contact contact;
                              // A field already destroyed yields empty text instead of a dangling
                              // read.
                              contact.name = fields->name ? fields->name->text() : QString();
                              // A negative selected index is sent as 0, "先生".
                              contact.sex = fields->sex ? qMax(0, fields->sex->selectedSegmentIndex()) : 0;
                              contact.phoneNo = fields->phoneNo ? fields->phoneNo->text() : QString();
                              // With no callback, a tap still takes the choice and closes the
                              // alert, but reports nothing.
                              if (chosen)
                                  chosen(button, contact);
                          }});
    }
    // Cancel also takes the first choice, so taps on the other buttons while the alert fades out
    // report nothing.
    alert->addAction({u"取消"_s, AlertActionStyle::Cancel, [firstChoice] { firstChoice(); }});
    return alert;
}
