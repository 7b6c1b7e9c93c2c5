/*
 * Builds a dimmed layer covering the window with a panel at its foot that holds labels and two
 * buttons, and hands the user's single answer back through a stored callback. install() registers
 * two presenters, and both go through presentSheet(), which records the new sheet in a shared
 * pointer so that presented() and shown() can find it. A loading sheet is filled later through its
 * SheetHandle. The buttons stay disabled until viewDidAppear() or a later fill() starts a
 * single-shot settle timer. The callback is cleared by whichever of answer(), withdraw() or the
 * destructor runs first, so it is called at most once.
 */
#include "platform/widgets/PaymentSheet.h"

#include "platform/widgets/Window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The amount as a payment app shows it: yuan with two decimals. Text that is no amount
// is shown as it came.
QString shownAmount(const QString &yuan)
{
    // QLocale::c() reads a dot as the decimal point whatever the system locale is. "12.5" shows as
    // "¥ 12.50", while text that does not parse, or parses to infinity or NaN, keeps its own form
    // after the sign.
    bool number = false;
    const double value = QLocale::c().toDouble(yuan, &number);
    if (!number || !qIsFinite(value))
        return u"¥ "_s + yuan;
    return u"¥ "_s + QLocale::c().toString(value, 'f', 2);
}

// One interval shared by every sheet, 600 ms unless setSettleInterval() changes it. It is read
// each time a settle timer starts, so a change affects only timers started later.
int &settleMilliseconds()
{
    static int milliseconds = 600;
    return milliseconds;
}

// The last sheet presentSheet() put up; the QPointer turns null once that sheet is deleted.
QPointer<PaymentSheet> &current()
{
    static QPointer<PaymentSheet> sheet;
    return sheet;
}

} // namespace

PaymentSheet::PaymentSheet(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done,
                           QWidget *parent, bool loading)
    : Screen(parent)
    , m_done(std::move(done))
    , m_loading(loading)
{
    setTitle(request.serviceName);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
    // Keys go to the payment app while it is up, never to the screen beneath.
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"paymentSheetPanel"_s);
    // The id selector gives the white rounded background to the panel alone, not to the labels
    // inside it.
    m_panel->setStyleSheet(u"#paymentSheetPanel { background: white; border-radius: 12px; }"
                           "QLabel { padding: 0 16px; }"
                           "QPushButton { min-height: 44px; font-size: 17px; border-radius: 6px; margin: 0 16px; }"_s);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(10);
    const auto addLabel = [this, layout](const QString &name, const QString &style) {
        auto *label = new QLabel(m_panel);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(style);
        layout->addWidget(label);
        return label;
    };
    // An invalid request colour falls back to dark grey, for both the service name and the pay
    // button.
    const QString colour = request.colour.isValid() ? request.colour.name() : u"#333333"_s;
    QLabel *service =
        addLabel(u"paymentSheetService"_s, u"font-weight: bold; font-size: 17px; color: %1;"_s.arg(colour));
    service->setText(request.serviceName);
    service->setVisible(!request.serviceName.isEmpty());
    m_loadingLabel = addLabel(u"paymentSheetLoading"_s, u"font-size: 15px; color: #999999;"_s);
    m_loadingLabel->setText(u"加载中…"_s);
    m_subject = addLabel(u"paymentSheetSubject"_s, u"font-size: 14px; color: #666666;"_s);
    m_amount = addLabel(u"paymentSheetAmount"_s, u"font-size: 28px;"_s);
    m_payButton = new QPushButton(u"确认支付"_s, m_panel);
    m_payButton->setStyleSheet(u"background: %1; color: white; border: none;"_s.arg(colour));
    m_cancelButton = new QPushButton(u"取消"_s, m_panel);
    m_cancelButton->setStyleSheet(u"background: transparent; color: #007aff; border: 1px solid #dddddd;"_s);
    layout->addWidget(m_payButton);
    layout->addWidget(m_cancelButton);
    // Off until the sheet has risen and settled: a press that began before lands on nothing.
    for (QPushButton *button : {m_payButton, m_cancelButton})
        button->setEnabled(false);
    connect(m_payButton, &QPushButton::clicked, this, [this] { answer(PaymentOutcome::Paid); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { answer(PaymentOutcome::Cancelled); });
    // A loading sheet shows only the service name and the loading label. It is placed here because
    // fill() is what places a filled sheet.
    if (loading) {
        m_subject->hide();
        m_amount->hide();
        m_payButton->hide();
        m_cancelButton->hide();
        placePanel();
    } else {
        fill(request);
    }
}

PaymentSheet::~PaymentSheet()
{
    // A sheet deleted while its callback is still set reports Cancelled.
    if (m_done)
        m_done(PaymentOutcome::Cancelled);
}

namespace {

// The payment stand-ins' hold on a sheet put up before its payment was known.
class SheetHandle : public PaymentSheetPresenter::Sheet
{
public:
    explicit SheetHandle(PaymentSheet *sheet)
        : m_sheet(sheet)
    {
    }

    void fill(const PaymentSheetRequest &request) override
    {
        if (m_sheet)
            m_sheet->fill(request);
    }

    // False when the sheet has been deleted or its callback was already cleared by an answer or an
    // earlier withdraw.
    bool close() override { return m_sheet && m_sheet->withdraw(); }

private:
    QPointer<PaymentSheet> m_sheet;
};

// Presents a sheet over the key window; null when there is none or a sheet is up already.
PaymentSheet *presentSheet(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done, bool loading)
{
    Window *window = Window::keyWindow();
    Screen *root = window ? window->rootViewController() : nullptr;
    // One payment app at a time: a second sheet would stack over the first.
    if (!root || PaymentSheet::presented())
        return nullptr;
    // presented() needs the callback to be set, so a sheet that was answered but is still being
    // dismissed does not refuse the new one.
    auto *sheet = new PaymentSheet(request, std::move(done), nullptr, loading);
    // Recorded before presenting, so presented() already finds it during the presentation.
    current() = sheet;
    root->presentViewController(sheet, true);
    // Focus on the sheet so that keyPressEvent() receives the keys.
    sheet->setFocus(Qt::OtherFocusReason);
    return sheet;
}

} // namespace

void PaymentSheet::install()
{
    PaymentSheetPresenter::install([](const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done) {
        // This presenter only reports whether a sheet went up.
        return presentSheet(request, std::move(done), false) != nullptr;
    });
    PaymentSheetPresenter::installLoading(
        [](const PaymentSheetRequest &service,
           std::function<void(PaymentOutcome)> done) -> std::shared_ptr<PaymentSheetPresenter::Sheet> {
            PaymentSheet *sheet = presentSheet(service, std::move(done), true);
            // A refused loading sheet gives a null handle.
            return sheet ? std::make_shared<SheetHandle>(sheet) : nullptr;
        });
}

PaymentSheet *PaymentSheet::shown()
{
    PaymentSheet *sheet = presented();
    return sheet && !sheet->m_loading ? sheet : nullptr;
}

PaymentSheet *PaymentSheet::presented()
{
    PaymentSheet *sheet = current().data();
    // After answer() or withdraw() the callback is empty, so the sheet stops counting here even
    // while it is still on screen.
    return sheet && sheet->m_done ? sheet : nullptr;
}

int PaymentSheet::settleInterval()
{
    return settleMilliseconds();
}

void PaymentSheet::setSettleInterval(int milliseconds)
{
    settleMilliseconds() = milliseconds;
}

bool PaymentSheet::acceptsPresses() const
{
    // Both buttons are enabled and disabled together, so the pay button's state stands for both.
    return m_payButton->isEnabled();
}

void PaymentSheet::fill(const PaymentSheetRequest &request)
{
    // Clearing loading first lets the coming settle() enable the buttons.
    m_loading = false;
    m_loadingLabel->hide();
    m_subject->setText(request.subject);
    m_subject->setVisible(!request.subject.isEmpty());
    m_amount->setText(request.amount.isEmpty() ? QString() : shownAmount(request.amount));
    m_amount->setVisible(!request.amount.isEmpty());
    m_payButton->show();
    m_cancelButton->show();
    placePanel();
    // The settle interval counts from the fill when the sheet had already appeared; otherwise
    // viewDidAppear() starts it. A sheet filled long after rising still ignores presses for the
    // whole interval.
    if (m_appeared)
        startSettling();
}

bool PaymentSheet::withdraw()
{
    // Clears the callback without calling it, so the payment gets no outcome from this sheet, not
    // even from the destructor.
    if (!std::exchange(m_done, nullptr))
        return false;
    dismissViewControllerAnimated(true);
    return true;
}

void PaymentSheet::settle()
{
    // A loading sheet asks nothing yet.
    if (m_loading)
        return;
    for (QPushButton *button : {m_payButton, m_cancelButton})
        button->setEnabled(true);
}

void PaymentSheet::startSettling()
{
    // With the sheet as the timer's context, a sheet deleted before the interval ends gets no
    // settle() call.
    QTimer::singleShot(settleMilliseconds(), this, &PaymentSheet::settle);
}

void PaymentSheet::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    // Remembered so that a later fill() knows it must start settling itself.
    m_appeared = true;
    if (!m_loading)
        startSettling();
}

void PaymentSheet::keyPressEvent(QKeyEvent *event)
{
    // Taken here: no key reaches the screen beneath.
    event->accept();
}

bool PaymentSheet::focusNextPrevChild(bool)
{
    // Focus stays on the sheet rather than moving on to the screen beneath.
    return true;
}

void PaymentSheet::answer(PaymentOutcome outcome)
{
    // Answer once: the payment app returns into ours as soon as the sheet is gone.
    const auto done = std::exchange(m_done, nullptr);
    // The callback is already moved into a local variable, so nothing that runs during the
    // dismissal can call it a second time.
    dismissViewControllerAnimated(true);
    if (done)
        done(outcome);
}

void PaymentSheet::placePanel()
{
    // A 375-pixel-wide sheet gives a 359-pixel panel at x 8, its bottom 8 pixels above the sheet's
    // bottom; a very narrow sheet still gets a 100-pixel panel.
    m_panel->setFixedWidth(qMax(width() - 16, 100));
    m_panel->adjustSize();
    m_panel->move((width() - m_panel->width()) / 2, height() - m_panel->height() - 8);
}

void PaymentSheet::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    placePanel();
}

void PaymentSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Translucent black (alpha 100 of 255) over the whole sheet dims what lies beneath; the panel
    // paints its own white background.
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}
