#include "platform/widgets/PaymentSheet.h"

#include "platform/widgets/Window.h"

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
    bool number = false;
    const double value = QLocale::c().toDouble(yuan, &number);
    if (!number || !qIsFinite(value))
        return u"¥ "_s + yuan;
    return u"¥ "_s + QLocale::c().toString(value, 'f', 2);
}

int &settleMilliseconds()
{
    static int milliseconds = 600;
    return milliseconds;
}

QPointer<PaymentSheet> &current()
{
    static QPointer<PaymentSheet> sheet;
    return sheet;
}

} // namespace

PaymentSheet::PaymentSheet(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done,
                           QWidget *parent)
    : Screen(parent)
    , m_done(std::move(done))
{
    setTitle(request.serviceName);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"paymentSheetPanel"_s);
    m_panel->setStyleSheet(u"#paymentSheetPanel { background: white; border-radius: 12px; }"
                           "QLabel { padding: 0 16px; }"
                           "QPushButton { min-height: 44px; font-size: 17px; border-radius: 6px; margin: 0 16px; }"_s);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(10);
    const auto addLabel = [this, layout](const QString &text, const QString &name, const QString &style) {
        auto *label = new QLabel(text, m_panel);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(style);
        label->setVisible(!text.isEmpty());
        layout->addWidget(label);
    };
    const QString colour = request.colour.isValid() ? request.colour.name() : u"#333333"_s;
    addLabel(request.serviceName, u"paymentSheetService"_s,
             u"font-weight: bold; font-size: 17px; color: %1;"_s.arg(colour));
    addLabel(request.subject, u"paymentSheetSubject"_s, u"font-size: 14px; color: #666666;"_s);
    addLabel(request.amount.isEmpty() ? QString() : shownAmount(request.amount), u"paymentSheetAmount"_s,
             u"font-size: 28px;"_s);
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
    placePanel();
}

PaymentSheet::~PaymentSheet()
{
    if (m_done)
        m_done(PaymentOutcome::Cancelled);
}

void PaymentSheet::install()
{
    PaymentSheetPresenter::install([](const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done) {
        Window *window = Window::keyWindow();
        Screen *root = window ? window->rootViewController() : nullptr;
        // One payment app at a time: a second sheet would stack over the first.
        if (!root || shown())
            return false;
        auto *sheet = new PaymentSheet(request, std::move(done));
        current() = sheet;
        root->presentViewController(sheet, true);
        return true;
    });
}

PaymentSheet *PaymentSheet::shown()
{
    PaymentSheet *sheet = current().data();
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
    return m_payButton->isEnabled();
}

void PaymentSheet::settle()
{
    for (QPushButton *button : {m_payButton, m_cancelButton})
        button->setEnabled(true);
}

void PaymentSheet::viewDidAppear(bool animated)
{
    Screen::viewDidAppear(animated);
    QTimer::singleShot(settleMilliseconds(), this, &PaymentSheet::settle);
}

void PaymentSheet::answer(PaymentOutcome outcome)
{
    // Answer once: the payment app returns into ours as soon as the sheet is gone.
    const auto done = std::exchange(m_done, nullptr);
    dismissViewControllerAnimated(true);
    if (done)
        done(outcome);
}

void PaymentSheet::placePanel()
{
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
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}
