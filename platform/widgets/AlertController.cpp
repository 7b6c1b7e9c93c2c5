/*
 * Builds an alert or action sheet as a white, rounded panel on a translucent screen dimmed by
 * paintEvent. The panel stacks the title, the message, any text fields, then the buttons, in that
 * order. addAction and addTextFieldWithConfigurationHandler grow the panel, and each ends by
 * calling placePanel so the panel's size and place follow its contents. placePanel runs again on
 * load and on every resize, so the panel stays centred for an alert and bottom-aligned for a
 * sheet.
 */
#include "platform/widgets/AlertController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

AlertController::AlertController(const QString &title, const QString &message, AlertControllerStyle style,
                                 QWidget *parent)
    : Screen(parent)
    , m_message(message)
    , m_style(style)
{
    setTitle(title);
    // The screen stays see-through so that paintEvent's dim shows the window beneath it.
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("alertPanel"));
    // Only the alert's own buttons: a field's side view may hold buttons of its own.
    m_panel->setStyleSheet(
        QStringLiteral("#alertPanel { background: white; border-radius: 12px; }"
                       "QPushButton#alertAction { border: none; border-top: 1px solid #dddddd; min-height: 44px;"
                       " font-size: 17px; color: #007aff; background: transparent; }"));
    auto *layout = new QVBoxLayout(m_panel);
    // A sheet of buttons alone starts with its first button.
    const bool textless = title.isEmpty() && message.isEmpty();
    // With neither title nor message, the panel has no top margin, so its first button sits at the
    // panel's edge.
    layout->setContentsMargins(0, textless ? 0 : 16, 0, 0);
    layout->setSpacing(8);
    if (!title.isEmpty()) {
        auto *titleLabel = new QLabel(title, m_panel);
        titleLabel->setObjectName(QStringLiteral("alertTitle"));
        titleLabel->setAlignment(Qt::AlignCenter);
        titleLabel->setWordWrap(true);
        titleLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 17px; padding: 0 16px;"));
        layout->addWidget(titleLabel);
    }
    auto *messageLabel = new QLabel(message, m_panel);
    messageLabel->setObjectName(QStringLiteral("alertMessage"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("font-size: 13px; padding: 0 16px;"));
    // The label is always added but hidden when the message is empty, so an empty message takes no
    // space.
    messageLabel->setVisible(!message.isEmpty());
    layout->addWidget(messageLabel);
    m_fieldsLayout = new QVBoxLayout;
    m_fieldsLayout->setContentsMargins(16, 0, 16, 0);
    layout->addLayout(m_fieldsLayout);
    m_buttonsLayout = new QVBoxLayout;
    m_buttonsLayout->setSpacing(0);
    layout->addLayout(m_buttonsLayout);
}

AlertController *AlertController::alertControllerWithTitle(const QString &title, const QString &message,
                                                           AlertControllerStyle style)
{
    // The alert is created without a parent; whoever presents it takes it.
    return new AlertController(title, message, style);
}

void AlertController::addAction(const AlertAction &action)
{
    m_actions.append(action);
    auto *button = new QPushButton(action.title, m_panel);
    button->setObjectName(QStringLiteral("alertAction"));
    if (action.style == AlertActionStyle::Cancel)
        button->setStyleSheet(QStringLiteral("font-weight: bold;"));
    else if (action.style == AlertActionStyle::Destructive)
        button->setStyleSheet(QStringLiteral("color: #ff3b30;"));
    // An action sheet shows its cancel button last, wherever it was added.
    qsizetype at = m_buttons.size();
    // For example, on a sheet with Cancel already added, a new Default button is placed at
    // Cancel's index, which pushes Cancel down one. On an alert, buttons keep the order they were
    // added in.
    if (m_style == AlertControllerStyle::ActionSheet && action.style != AlertActionStyle::Cancel && m_cancelButton)
        at = m_buttons.indexOf(m_cancelButton);
    // Only the first Cancel action is tracked, so a second Cancel is added after it like any other
    // button.
    if (action.style == AlertActionStyle::Cancel && !m_cancelButton)
        m_cancelButton = button;
    m_buttons.insert(at, button);
    m_buttonsLayout->insertWidget(int(at), button);
    // The handler is copied into the slot, so it stays callable even though the action passed in
    // is a reference.
    const std::function<void()> handler = action.handler;
    connect(button, &QPushButton::clicked, this, [this, handler] {
        // The handler may present something new; close this one first.
        dismissViewControllerAnimated(true);
        if (handler)
            handler();
    });
    placePanel();
}

void AlertController::addTextFieldWithConfigurationHandler(const std::function<void(QLineEdit *)> &configure)
{
    auto *field = new QLineEdit(m_panel);
    field->setMinimumHeight(30);
    if (configure)
        configure(field);
    m_textFields.append(field);
    m_fieldsLayout->addWidget(field);
    placePanel();
}

bool AlertController::tapButton(const QString &title)
{
    // Presses the first button with this title when several share it.
    for (QPushButton *button : std::as_const(m_buttons)) {
        if (button->text() == title) {
            button->click();
            return true;
        }
    }
    return false;
}

void AlertController::viewDidLoad()
{
    placePanel();
}

void AlertController::placePanel()
{
    // An alert is 270 wide; a sheet is the screen's width less 16, and never narrower than 100.
    // For example, a 375-wide screen gives a 359-wide sheet at x = 8, while a 60-wide screen gives
    // 100 at x = -20.
    const int panelWidth = m_style == AlertControllerStyle::Alert ? 270 : width() - 16;
    m_panel->setFixedWidth(qMax(panelWidth, 100));
    // adjustSize takes the height from the contents at the width just fixed, so wrapped labels are
    // measured before the panel is placed.
    m_panel->adjustSize();
    const int x = (width() - m_panel->width()) / 2;
    const int y =
        m_style == AlertControllerStyle::Alert ? (height() - m_panel->height()) / 2 : height() - m_panel->height() - 8;
    m_panel->move(x, y);
}

void AlertController::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    placePanel();
}

void AlertController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole screen with black at alpha 100; the panel draws its own white over this.
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}
