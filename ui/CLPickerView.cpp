/*
 * Lays out a row of CLPickerViewCell tabs inside a sideways-scrolling band and keeps one of them
 * selected. Every setter that changes a layout option reruns updateConstraintsForEachCell. That
 * method places the tabs, sizes the band and then puts the selection mark back without animation.
 * A tab's clicked signal goes to onClick, which changes the selection, slides the mark and calls
 * the index callback.
 */
#include "ui/CLPickerView.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CLPickerViewCell.h"
#include "ui/UIColor+Velmora.h"

#include <QEasingCurve>
#include <QPropertyAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Height of the selection mark, drawn along the bottom of the tab's 32-point row.
constexpr int markHeight = 2;
constexpr int springMilliseconds = 300;

} // namespace

CLPickerView::CLPickerView(const QStringList &cellTexts, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(u"CLPickerView"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    ViewStyle::setBackgroundColor(this, QColor(0xDC, 0xDC, 0xDC, 128));

    // The band is the scroll area's widget, and the tabs and the mark are its children, so they
    // scroll with it.
    m_subViewContentView = new QWidget;
    m_subViewContentView->setObjectName(u"subViewContentView"_s);
    ViewStyle::setBackgroundColor(m_subViewContentView, UIColor::navigationbarColor());
    m_selectedMarkView = new QWidget(m_subViewContentView);
    m_selectedMarkView->setObjectName(u"selectedMarkView"_s);
    ViewStyle::setBackgroundColor(m_selectedMarkView, UIColor::themeColor());
    m_selectedMarkView->hide();
    // Tabs start with no count; their badges come later through setRelatedEventCountOfCellText.
    for (const QString &text : cellTexts) {
        auto *cell = new CLPickerViewCell(text, 0, m_subViewContentView);
        connect(cell, &CLPickerViewCell::clicked, this, &CLPickerView::onClick);
        m_cellsArray.append(cell);
    }
    setWidget(m_subViewContentView);
    // The first tab is selected at start, so an empty list leaves nothing selected and no mark.
    if (!m_cellsArray.isEmpty())
        setCurrentSelectedCell(m_cellsArray.first());
    updateConstraintsForEachCell();
}

void CLPickerView::setShowSelectMark(bool show)
{
    m_showSelectMark = show;
    updateConstraintsForEachCell();
}

void CLPickerView::setInMiddleOfEachArea(bool middle)
{
    m_inMiddleOfEachArea = middle;
    updateConstraintsForEachCell();
}

void CLPickerView::setDoubleClikToFirstCell(bool toFirst)
{
    m_doubleClikToFirstCell = toFirst;
    updateConstraintsForEachCell();
}

void CLPickerView::setMinSepSpace(double space)
{
    m_minSepSpace = space;
    updateConstraintsForEachCell();
}

// Only swaps the selected look between the old and the new tab; the mark moves only through
// placeMark.
void CLPickerView::setCurrentSelectedCell(CLPickerViewCell *cell)
{
    if (m_currentSelectedCell)
        m_currentSelectedCell->setIsSelected(false);
    m_currentSelectedCell = cell;
    if (cell)
        cell->setIsSelected(true);
}

void CLPickerView::setRelatedEventCountOfCellText(const QString &text, unsigned count)
{
    for (CLPickerViewCell *cell : std::as_const(m_cellsArray)) {
        if (cell->text() == text)
            cell->setEventCount(qint64(count));
    }
    // A count changes a tab's width, since the badge appears or disappears, so the whole row is
    // laid out again.
    updateConstraintsForEachCell();
}

void CLPickerView::selectCellInIndex(unsigned index)
{
    if (index < unsigned(m_cellsArray.size()))
        setCurrentSelectedCell(m_cellsArray.at(index));
}

void CLPickerView::updateConstraintsForEachCell()
{
    const qsizetype n = m_cellsArray.size();
    const double screenWidth = Window::Width;
    double bandWidth = screenWidth;
    // In centred mode each of the n tabs gets an equal slice of the screen and sits in its middle.
    // With a width of 375 and three tabs of 60, each area is 125 and the tabs land at 32, 157 and
    // 282. The band stays one screen wide.
    if (n > 0 && m_inMiddleOfEachArea) {
        const double area = screenWidth / double(n);
        for (qsizetype i = 0; i < n; ++i) {
            CLPickerViewCell *cell = m_cellsArray.at(i);
            const double width = cell->intrinsicContentSize().width();
            cell->move(int(std::floor(area * double(i) + (area - width) / 2)), 0);
        }
    } else if (n > 0) {
        // In packed mode the gap shares out what is left of the screen after both margins and all
        // tab widths, but it never drops below m_minSepSpace.
        double total = 0;
        for (const CLPickerViewCell *cell : std::as_const(m_cellsArray))
            total += cell->intrinsicContentSize().width();
        // One tab has no gap to spread: it sits at the margin, the band as wide as it needs.
        double gap = m_minSepSpace;
        if (n > 1)
            gap = (screenWidth - 2 * m_edgeMargin - total) / double(n - 1);
        // Take a screen of 375, a margin of 10 and tabs of 60, 80 and 60. The gap is (375 − 20 −
        // 200) / 2 = 77.5, which is above 20, so the band is 376 and the tabs sit at 10, 147 and
        // 304. With 400 points of tabs the gap would be negative, so it becomes 20 and the band
        // grows to 460 and scrolls.
        if (n == 1 || m_minSepSpace >= gap) {
            gap = m_minSepSpace;
            bandWidth = std::max(screenWidth + 1, m_minSepSpace * double(n - 1) + 2 * m_edgeMargin + total);
        } else {
            bandWidth = screenWidth + 1;
        }
        // Each position is truncated as it is reached, so the row's x values are whole numbers.
        double x = std::trunc(m_edgeMargin);
        for (CLPickerViewCell *cell : std::as_const(m_cellsArray)) {
            cell->move(int(x), 0);
            x = std::trunc(x + cell->intrinsicContentSize().width() + gap);
        }
    }
    // The band is at least one tab row high, even while the view itself is shorter.
    m_subViewContentView->resize(int(std::ceil(bandWidth)), std::max(height(), CLPickerViewCell::cellHeight));
    placeMark(false);
}

void CLPickerView::placeMark(bool animated)
{
    // The mark is shown only when it is enabled and a tab is selected.
    m_selectedMarkView->setVisible(m_showSelectMark && m_currentSelectedCell);
    if (!m_showSelectMark || !m_currentSelectedCell)
        return;
    // Raised so that it paints over the tabs.
    m_selectedMarkView->raise();
    const CLPickerViewCell *cell = m_currentSelectedCell;
    const int top = cell->y() + CLPickerViewCell::cellHeight - markHeight;
    QRect frame;
    // In centred mode the mark spans the tab's whole area, centred on the tab, rather than just
    // its text. With 125-wide areas and a 60-wide tab at 32, it runs from −1 to 124.
    if (m_inMiddleOfEachArea) {
        const double area = double(Window::Width) / double(m_cellsArray.size());
        const double centre = cell->x() + cell->intrinsicContentSize().width() / 2.0;
        frame = QRect(int(std::floor(centre - area / 2)), top, int(area), markHeight);
    } else {
        frame = QRect(cell->x(), top, cell->intrinsicContentSize().width(), markHeight);
    }
    // With a duration of 0 the mark jumps straight there. Otherwise it slides with a slight
    // overshoot, and the animation deletes itself when done.
    const int duration = Animations::duration(animated, springMilliseconds);
    if (duration == 0) {
        m_selectedMarkView->setGeometry(frame);
        return;
    }
    auto *slide = new QPropertyAnimation(m_selectedMarkView, "geometry", m_selectedMarkView);
    slide->setDuration(duration);
    slide->setEndValue(frame);
    slide->setEasingCurve(QEasingCurve::OutBack);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void CLPickerView::onClick(CLPickerViewCell *cell)
{
    // A tap on the already selected tab is ignored unless doubleClikToFirstCell is on. In that
    // case it selects the first tab and reports index 0.
    if (cell == m_currentSelectedCell) {
        if (!m_doubleClikToFirstCell || m_cellsArray.isEmpty())
            return;
        setCurrentSelectedCell(m_cellsArray.first());
        placeMark(true);
        if (m_didSelectCellIndex)
            m_didSelectCellIndex(0);
        return;
    }
    // The reported index is the tab's position in cellsArray.
    setCurrentSelectedCell(cell);
    placeMark(true);
    if (m_didSelectCellIndex)
        m_didSelectCellIndex(unsigned(m_cellsArray.indexOf(cell)));
}
