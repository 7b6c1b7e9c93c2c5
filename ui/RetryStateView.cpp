/*
 * Builds the covering message view and keeps it the size of the widget it was made on. The
 * constructor lays out the label and the button between stretches. showMessage fills in the text
 * and brings the view to the front, and the event filter on the covered widget follows that
 * widget's resizes.
 */
#include "ui/RetryStateView.h"

#include "platform/widgets/ViewStyle.h"
#include "ui/VMControlsFactory.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RetryStateView::RetryStateView(QWidget *covered)
    : QWidget(covered)
{
    setObjectName(u"retryStateView"_s);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(u"retryStateLabel"_s);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_messageLabel, QColor(0x99, 0x99, 0x99));
    m_retryButton = VMControlsFactory::confirmButtonWithTitle(u"点击重试"_s);
    m_retryButton->setParent(this);
    m_retryButton->setFixedSize(140, 40);
    // The click is only passed on as retryRequested; the view neither hides itself nor retries.
    connect(m_retryButton, &QPushButton::clicked, this, &RetryStateView::retryRequested);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    // Stretches of 1 above and 2 below split the free space 1:2, so the pair sits a third of the
    // way down rather than in the centre.
    layout->addStretch(1);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    hide();
    // Sized at once because the filter only catches resizes that come later.
    setGeometry(covered->rect());
    covered->installEventFilter(this);
}

void RetryStateView::showMessage(const QString &text, bool retry)
{
    m_messageLabel->setText(text);
    m_retryButton->setVisible(retry);
    // Re-fitted and raised on each showing, so that children added to the covered widget after
    // this view do not lie above it.
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

bool RetryStateView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
