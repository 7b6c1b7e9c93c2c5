/*
 * Builds the date sheet at screen width by 250: a title kept centred 6 points from the top, and
 * the date picker fixed below it from y 30.
 */
#include "ui/DateSheetView.h"

#include "platform/widgets/DatePicker.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>

DateSheetView::DateSheetView(QWidget *parent)
    : QWidget(parent)
{
    resize(Window::Width, sheetHeight);
    m_titleLabel = new QLabel(QStringLiteral("选择日期"), this);
    m_titleLabel->setObjectName(QStringLiteral("dateSheetTitle"));
    m_titleLabel->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_titleLabel, UIColor::textColor());
    QLabel *title = m_titleLabel;
    // The title is placed from the parent's size and its own size hint. For example, an 80-wide
    // title in a 375-wide sheet sits at x 147.
    FrameConstraint::keep(title, [title](const QSize &parent, const QSize &) {
        const QSize size = title->sizeHint();
        return QRect(QPoint((parent.width() - size.width()) / 2, 6), size);
    });
    m_datePicker = new DatePicker(this);
    m_datePicker->setGeometry(0, 30, Window::Width, 220);
}
