/*
 * Draws one picker tab as a title label followed by a count badge, and sizes itself to fit them.
 * Each setter stores its value and updates the labels. For text and count it also reruns
 * layoutCell, which places both labels and resizes the widget to intrinsicContentSize.
 */
#include "ui/CLPickerViewCell.h"

#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

CLPickerViewCell::CLPickerViewCell(const QString &text, qint64 eventCount, QWidget *parent)
    : QWidget(parent)
{
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(u"textLabel"_s);
    m_textLabel->setFont(ViewStyle::systemFont(16));
    // The count label must exist before setText below, since layoutCell places it too.
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(u"countLabel"_s);
    m_countLabel->setFont(ViewStyle::systemFont(13));
    m_countLabel->setAlignment(Qt::AlignCenter);
    setText(text);
    setIsSelected(false);
    setEventCount(eventCount);
}

void CLPickerViewCell::setText(const QString &text)
{
    m_text = text;
    m_textLabel->setText(text);
    layoutCell();
}

void CLPickerViewCell::setEventCount(qint64 eventCount)
{
    m_eventCount = eventCount;
    // A count of 0 clears the badge text; layoutCell then hides the badge and leaves its width out
    // of the size.
    m_countLabel->setText(eventCount != 0 ? QString::number(eventCount) : QString());
    layoutCell();
}

void CLPickerViewCell::setIsSelected(bool selected)
{
    m_isSelected = selected;
    // Selected tabs use the theme colour for the title and unselected ones white. The badge takes
    // the same colour together with the navigation bar colour.
    const QColor mark = selected ? UIColor::themeColor() : QColor(Qt::white);
    ViewStyle::setTextColor(m_textLabel, mark);
    ViewStyle::FlatLook badge{mark, UIColor::navigationbarColor()};
    badge.cornerRadius = 8;
    ViewStyle::setFlatLook(m_countLabel, badge);
}

QSize CLPickerViewCell::intrinsicContentSize() const
{
    const int title = m_textLabel->sizeHint().width();
    // With a 40-point title and a count, the tab is 40 + 6 + 32 = 78 by 32; without a count it is
    // 40 by 32.
    return {title + (m_eventCount != 0 ? badgeGap + badgeWidth : 0), cellHeight};
}

void CLPickerViewCell::layoutCell()
{
    const int title = m_textLabel->sizeHint().width();
    m_textLabel->setGeometry(0, 0, title, cellHeight);
    // The badge is centred vertically, (32 − 16) / 2 = 8 from the top.
    m_countLabel->setGeometry(title + badgeGap, (cellHeight - badgeHeight) / 2, m_eventCount != 0 ? badgeWidth : 0,
                              badgeHeight);
    m_countLabel->setVisible(m_eventCount != 0);
    resize(intrinsicContentSize());
    updateGeometry();
}

void CLPickerViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a left-button release inside the tab counts, so pressing and dragging off it cancels
    // the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(this);
}
