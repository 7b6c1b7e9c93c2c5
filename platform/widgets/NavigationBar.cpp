/*
 * Builds the bar as a row of a left holder, a centred title and a right holder, with the back
 * button first in the left holder. Its look comes from one shared appearance struct that
 * applyAppearance copies into m_look on construction and on every show; painting and the button
 * style sheets read only that copy, so a change to the shared struct appears at the next show or
 * applyAppearance call. showItemsOf rebuilds the item buttons and custom views from a Screen's bar
 * actions each time it is called.
 */
#include "platform/widgets/NavigationBar.h"

#include "platform/widgets/Screen.h"
#include "platform/widgets/ViewStyle.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

namespace {
QString colorCss(const QColor &color)
{
    // alphaF runs 0 to 1 as CSS expects, e.g. opaque blue gives rgba(0,122,255,1).
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}
} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(Height);
    // The top 20 points are the status bar, as on the phone.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 20, 4, 0);
    m_left = new QWidget(this);
    m_leftLayout = new QHBoxLayout(m_left);
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    m_back = new QToolButton(m_left);
    m_back->setText(QStringLiteral("‹ 返回"));
    m_back->setAutoRaise(true);
    m_back->setObjectName(QStringLiteral("navigationBackButton"));
    connect(m_back, &QToolButton::clicked, this, &NavigationBar::backRequested);
    m_leftLayout->addWidget(m_back);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    font.setPixelSize(17);
    // Emboldened from the regular face, which the screen has loaded already, rather than
    // loading a second face of some twenty megabytes for the title alone.
    font.setStyleName(QStringLiteral("Regular"));
    font.setBold(true);
    m_title->setFont(font);
    m_right = new QWidget(this);
    m_rightLayout = new QHBoxLayout(m_right);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    // Stretches 1:2:1 give the title half of the row's width between the item holders.
    row->addWidget(m_left, 1, Qt::AlignLeft);
    row->addWidget(m_title, 2);
    row->addWidget(m_right, 1, Qt::AlignRight);
    applyAppearance();
}

NavigationBarAppearance &NavigationBar::appearance()
{
    // One instance for every bar in the process, created on first use.
    static NavigationBarAppearance shared;
    return shared;
}

void NavigationBar::applyAppearance()
{
    // A copy: later edits to the shared struct leave this bar unchanged until applyAppearance runs
    // again.
    m_look = appearance();
    ViewStyle::setTextColor(m_title, m_look.titleColor);
    const QString buttons =
        QStringLiteral("QToolButton { color: %1; border: none; font-size: 15px; }").arg(colorCss(m_look.tintColor));
    m_left->setStyleSheet(buttons);
    m_right->setStyleSheet(buttons);
    update();
}

void NavigationBar::showEvent(QShowEvent *event)
{
    applyAppearance();
    QWidget::showEvent(event);
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill = m_look.barTintColor;
    // Translucent bars use alpha 0.9 whatever alpha the tint colour had.
    if (m_look.translucent)
        fill.setAlphaF(0.9f);
    painter.fillRect(rect(), fill);
    // A one-pixel dark line along the bottom edge.
    if (!m_look.shadowImageEmpty)
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 60));
}

void NavigationBar::clearItems()
{
    // itemButtons leaves out the back button and custom views, so only buttons made by showItemsOf
    // are deleted here.
    for (QToolButton *button : itemButtons())
        delete button;
    // A custom view goes back to its item, which keeps it for the next time it shows.
    for (const auto &[action, view] : std::as_const(m_customViews)) {
        // Either pointer may have been nulled by its object's deletion; then there is nothing to
        // release.
        if (action && view)
            action->releaseWidget(view);
    }
    m_customViews.clear();
}

QList<QToolButton *> NavigationBar::itemButtons() const
{
    QList<QToolButton *> buttons;
    for (QWidget *holder : {m_left, m_right}) {
        for (QToolButton *b : holder->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
            // A custom view may itself be a QToolButton; it belongs to its action and must not be
            // listed or deleted as a bar button.
            const bool custom = std::any_of(m_customViews.cbegin(), m_customViews.cend(),
                                            [b](const auto &item) { return item.second == b; });
            if (b != m_back && !custom)
                buttons.append(b);
        }
    }
    return buttons;
}

void NavigationBar::showItemsOf(Screen *screen, bool canGoBack)
{
    clearItems();
    m_title->setText(screen ? screen->title() : QString());
    // With no screen the title is cleared, the back button hidden and both holders stay empty.
    if (!screen) {
        m_back->hide();
        return;
    }
    const auto addButtons = [this](QWidget *holder, QHBoxLayout *layout, const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (auto *custom = qobject_cast<QWidgetAction *>(action)) {
                // A null view adds nothing for this action, neither a view nor a button.
                if (QWidget *view = custom->requestWidget(holder)) {
                    layout->addWidget(view);
                    view->show();
                    m_customViews.append({custom, view});
                }
                continue;
            }
            auto *button = new QToolButton(holder);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            // An item may get its icon after it is shown (a state known only later): the button
            // follows, or an item made without an icon would stay an empty text button.
            const auto followIcon = [button, action] {
                // Icon only once the action has an icon, otherwise its text.
                button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
            };
            followIcon();
            // The button is the connection's context, so the connection ends when clearItems
            // deletes it.
            connect(action, &QAction::changed, button, followIcon);
            layout->addWidget(button);
        }
    };
    addButtons(m_left, m_leftLayout, screen->leftBarItems());
    addButtons(m_right, m_rightLayout, screen->rightBarItems());
    // Left items take the back button's place; it also needs a stack to go back to and the screen
    // not asking to hide it.
    m_back->setVisible(canGoBack && screen->leftBarItems().isEmpty() && !screen->hidesBackButton());
}

QString NavigationBar::title() const
{
    return m_title->text();
}
