/*
 * Builds a row of checkable push buttons, one per title, with no gaps between them, held in an
 * exclusive button group whose ids are the segment indexes. The group's checked id is the selected
 * index. Its click signal is forwarded as valueChanged, so only clicks emit it and
 * setSelectedSegmentIndex does not. Every tint change rewrites one style sheet that styles all
 * segments.
 */
#include "platform/widgets/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedControl::SegmentedControl(const QStringList &titles, QWidget *parent)
    : QWidget(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto *segment = new QPushButton(titles.at(i), this);
        segment->setCheckable(true);
        segment->setMinimumHeight(29);
        // The loop index is the button id, so checkedId and idClicked report segment indexes
        // directly.
        m_group->addButton(segment, i);
        m_row->addWidget(segment);
        m_segments.append(segment);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::valueChanged);
    restyle();
    setFixedHeight(29);
}

QString SegmentedControl::titleForSegmentAtIndex(int index) const
{
    // QList::value gives null for an out-of-range index, so a bad index yields an empty title
    // instead of a crash.
    const QPushButton *segment = m_segments.value(index);
    return segment ? segment->text() : QString();
}

int SegmentedControl::selectedSegmentIndex() const
{
    return m_group->checkedId();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    if (QPushButton *segment = m_segments.value(index))
        segment->setChecked(true);
}

double SegmentedControl::widthForSegmentAtIndex(int index) const
{
    const QPushButton *segment = m_segments.value(index);
    // A width counts only when it was fixed, with minimum equal to maximum. Otherwise, or for a
    // bad index, 0 is returned.
    return segment && segment->minimumWidth() == segment->maximumWidth() ? segment->minimumWidth() : 0;
}

void SegmentedControl::setWidthForSegmentAtIndex(double width, int index)
{
    if (QPushButton *segment = m_segments.value(index))
        segment->setFixedWidth(qRound(width));
}

void SegmentedControl::setTintColor(const QColor &color)
{
    m_tint = color;
    restyle();
}

void SegmentedControl::restyle()
{
    const QString tint = m_tint.name();
    setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; color: %1; background: transparent; font-size: 13px; }"
                       "QPushButton:checked { background: %1; color: white; }")
            .arg(tint));
}
