/*
 * A scrolling table built on QScrollArea. reloadData asks the data source and the delegate (or a
 * built-in default delegate) for sections, titles, header and footer views, and row heights, and
 * keeps the rows as one flat list. layoutContent then gives every section and row a y offset and
 * sizes the content widget. updateShownCells asks the data source for cells only for rows within
 * the viewport plus a 120px margin. Cells made through dequeueReusableCell are remembered with
 * their kind and return to per-kind idle lists, of at most eight, when they scroll out. Taps come
 * through an event filter on each cell, and a title strip on the right scrolls to sections.
 */
#include "platform/widgets/TableView.h"

#include "platform/widgets/KineticScroller.h"
#include "platform/widgets/ScrollIndicator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

#include <functional>

int TableViewDataSource::numberOfSectionsInTableView(TableView *)
{
    return 1;
}
QString TableViewDataSource::titleForHeaderInSection(TableView *, int)
{
    return {};
}
QStringList TableViewDataSource::sectionIndexTitlesForTableView(TableView *)
{
    return {};
}
// By default the title's position in the index is used as the section number.
int TableViewDataSource::sectionForSectionIndexTitle(TableView *, const QString &, int index)
{
    return index;
}

double TableViewDelegate::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return 44;
}
// Resulting header heights: grouped with a title 38, grouped without 18, plain with a title 22,
// plain without 0. A plain section without a title therefore takes no header space.
double TableViewDelegate::heightForHeaderInSection(TableView *tableView, int section)
{
    const bool titled =
        tableView->dataSource() && !tableView->dataSource()->titleForHeaderInSection(tableView, section).isEmpty();
    if (tableView->style() == TableView::Style::Grouped)
        return titled ? 38 : 18;
    return titled ? 22 : 0;
}
double TableViewDelegate::heightForFooterInSection(TableView *tableView, int)
{
    return tableView->style() == TableView::Style::Grouped ? 10 : 0;
}
QWidget *TableViewDelegate::viewForHeaderInSection(TableView *, int)
{
    return nullptr;
}
QWidget *TableViewDelegate::viewForFooterInSection(TableView *, int)
{
    return nullptr;
}
void TableViewDelegate::didSelectRowAtIndexPath(TableView *, const IndexPath &) {}

namespace {
// Delegate answers used when a table has none of its own.
TableViewDelegate &defaultDelegate()
{
    static TableViewDelegate delegate;
    return delegate;
}

// The narrow strip of section titles on the table's right edge. A press or a drag
// over a title picks it; titles share the strip's height evenly, centred.
class SectionIndexBar : public QWidget
{
public:
    static constexpr int MaximumWidth = 48;
    static constexpr int LineHeight = 16;

    SectionIndexBar(QWidget *parent, std::function<void(int)> picked)
        : QWidget(parent)
        , m_picked(std::move(picked))
    {
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(true);
        setFont(f);
    }

    void setTitles(const QStringList &titles)
    {
        m_titles = titles;
        int widest = 0;
        for (const QString &title : titles)
            widest = qMax(widest, fontMetrics().horizontalAdvance(title));
        // The width is the widest title plus 8, kept between 16 and 48.
        setFixedWidth(qBound(16, widest + 8, MaximumWidth));
        update();
    }

    // The title under a point, or -1.
    int indexAt(int y) const
    {
        if (m_titles.isEmpty())
            return -1;
        const int line = lineHeight();
        // Example: height 200 with 5 titles gives a line of 16 and top = (200 − 80) / 2 = 60. y =
        // 100 then picks (100 − 60) / 16 = 2. Points above or below the titles clamp to the first
        // or last one.
        const int top = (height() - line * int(m_titles.size())) / 2;
        return qBound(0, (y - top) / line, int(m_titles.size()) - 1);
    }

    QRect rectForIndex(int index) const
    {
        const int line = lineHeight();
        const int top = (height() - line * int(m_titles.size())) / 2;
        return QRect(0, top + index * line, width(), line);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        for (int i = 0; i < m_titles.size(); ++i) {
            const QRect r = rectForIndex(i);
            painter.drawText(r, Qt::AlignCenter, fontMetrics().elidedText(m_titles.at(i), Qt::ElideRight, r.width()));
        }
    }
    void mousePressEvent(QMouseEvent *event) override { pick(event->position().toPoint().y()); }
    void mouseMoveEvent(QMouseEvent *event) override { pick(event->position().toPoint().y()); }
    void mouseReleaseEvent(QMouseEvent *) override { m_last = -1; }

private:
    int lineHeight() const
    {
        // Lines shrink when the titles do not fit. For example, 30 titles in 300px gives 10px
        // lines. A line is never taller than 16 or shorter than 1.
        return m_titles.isEmpty() ? LineHeight : qMax(1, qMin(LineHeight, height() / int(m_titles.size())));
    }
    void pick(int y)
    {
        const int index = indexAt(y);
        // m_last stops repeated picks while a drag stays on one title. The release resets it, so
        // pressing the same title again picks it again.
        if (index >= 0 && index != m_last) {
            m_last = index;
            m_picked(index);
        }
    }

    QStringList m_titles;
    std::function<void(int)> m_picked;
    int m_last = -1;
};
} // namespace

namespace {

// Rows made beyond the viewport's edges, so a short scroll finds its cells ready.
constexpr int shownMargin = 120;
// Idle cells kept per kind for reuse; more are released.
constexpr int idleCellsPerKind = 8;
// Separators start 15px from the left edge and run to the right edge.
constexpr int separatorInset = 15;

// Paints the row separators over the cells: one layer, no widget per line.
class SeparatorLayer : public QWidget
{
public:
    SeparatorLayer(QWidget *parent, std::function<void(QPainter &, const QRect &)> paint)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        // The layer lies over the cells, so it lets mouse events pass through to them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("separatorLayer"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        m_paint(painter, event->rect());
    }

private:
    std::function<void(QPainter &, const QRect &)> m_paint;
};

} // namespace

// The scrolled content; paints the titles of sections that have no header view.
class TableContentView : public QWidget
{
public:
    explicit TableContentView(TableView *table)
        : m_table(table)
    {
        setObjectName(QStringLiteral("tableContent"));
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const bool plain = m_table->style() == TableView::Style::Plain;
        QPainter painter(this);
        QFont f = font();
        f.setPixelSize(plain ? 14 : 13);
        painter.setFont(f);
        for (const TableView::Section &section : std::as_const(m_table->m_sections)) {
            const QRect r(0, section.headerY, width(), section.headerHeight);
            // Skipped: sections with a header widget, which draws itself, and sections with no
            // title, no height, or nothing in the exposed area.
            if (section.header || section.headerTitle.isEmpty() || r.isEmpty() || !r.intersects(event->rect()))
                continue;
            if (plain)
                painter.fillRect(r, QColor(0xF7, 0xF7, 0xF7));
            painter.setPen(plain ? QColor(0x33, 0x33, 0x33) : QColor(0x6D, 0x6D, 0x72));
            // Grouped titles sit on the bottom edge, raised 4px. Plain titles are centred
            // vertically on a grey band.
            painter.drawText(r.adjusted(15, 0, -15, plain ? 0 : -4),
                             (plain ? Qt::AlignVCenter : Qt::AlignBottom) | Qt::AlignLeft, section.headerTitle);
        }
    }

private:
    TableView *m_table;
};

TableView::TableView(Style style, QWidget *parent)
    : QScrollArea(parent)
    , m_style(style)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content = new TableContentView(this);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    // Walks only the rows that overlap the exposed rectangle. Each row's line is its last pixel
    // row, and zero-height rows get none.
    m_separatorLayer = new SeparatorLayer(m_content, [this](QPainter &painter, const QRect &exposed) {
        if (!m_separators)
            return;
        const int width = m_content->width();
        for (int i = firstRowEndingBelow(exposed.top() - 1); i < m_rows.size(); ++i) {
            const Row &row = m_rows.at(i);
            if (row.y > exposed.bottom())
                break;
            if (row.height > 0)
                painter.fillRect(separatorInset, row.y + row.height - 1, width - separatorInset, 1, m_separatorColor);
        }
    });
    m_sectionIndexBar = new SectionIndexBar(this, [this](int index) { scrollToSectionIndexTitle(index); });
    m_sectionIndexBar->hide();
    // Every scroll decides again which rows need cells.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateShownCells(); });
    m_scroller = KineticScroller::attach(this);
    ScrollIndicator::attach(this);
}

TableView::~TableView() = default;

QWidget *TableView::contentView() const
{
    return m_content;
}

void TableView::registerCellFactory(const QString &kind, CellFactory factory)
{
    m_factories.insert(kind, std::move(factory));
}

// An idle cell of the kind is reused first, taking the most recently idled one. Otherwise the
// registered factory makes a new cell, which is reparented to the content, filtered for taps and
// recorded with its kind so it can later go idle. Returns null when the kind has no factory or the
// factory returns null.
QWidget *TableView::dequeueReusableCell(const QString &kind)
{
    // operator[] creates an empty list the first time a kind is asked for.
    QList<QWidget *> &idle = m_idle[kind];
    if (!idle.isEmpty())
        return idle.takeLast();
    const CellFactory factory = m_factories.value(kind);
    QWidget *cell = factory ? factory() : nullptr;
    if (!cell)
        return nullptr;
    cell->setParent(m_content);
    cell->installEventFilter(this);
    m_reuseKinds.insert(cell, kind);
    return cell;
}

void TableView::setTableHeaderView(QWidget *view)
{
    // Replacing the header schedules the old one for deletion. Setting the same view again keeps
    // it.
    if (m_tableHeader && m_tableHeader != view)
        m_tableHeader->deleteLater();
    m_tableHeader = view;
    if (view)
        view->setParent(m_content);
    layoutContent();
}

void TableView::setTableFooterView(QWidget *view)
{
    if (m_tableFooter && m_tableFooter != view)
        m_tableFooter->deleteLater();
    m_tableFooter = view;
    if (view)
        view->setParent(m_content);
    layoutContent();
}

void TableView::setContentInset(const QMargins &inset)
{
    m_contentInset = inset;
    layoutContent();
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    m_separatorLayer->update();
}

void TableView::setSeparatorsVisible(bool visible)
{
    m_separators = visible;
    m_separatorLayer->setVisible(visible);
}

void TableView::reloadData()
{
    // Shown cells go first: the table's own back to the idle ones, where the data source
    // finds them again; the screen's are hidden unless asked for again below.
    const QHash<int, QPointer<QWidget>> shown = std::exchange(m_shown, {});
    m_rowOfCell.clear();
    QSet<QWidget *> hiddenKept;
    // Cells not made through dequeueReusableCell are set aside. They are hidden at the end only if
    // the new layout did not show them again.
    for (const QPointer<QWidget> &cell : shown) {
        if (!cell)
            continue;
        if (m_reuseKinds.contains(cell))
            m_idle[m_reuseKinds.value(cell)].append(cell);
        else
            hiddenKept.insert(cell);
    }

    // Header and footer views of the old sections are gathered here. Any that the delegate returns
    // again are taken out of the set, and the rest are deleted below.
    QSet<QWidget *> oldSectionViews;
    for (const Section &s : std::as_const(m_sections)) {
        for (QWidget *w : {s.header.data(), s.footer.data()}) {
            if (w)
                oldSectionViews.insert(w);
        }
    }
    m_sections.clear();
    m_rows.clear();
    TableViewDelegate *delegate = m_delegate ? m_delegate : &defaultDelegate();
    const int sectionCount = m_dataSource ? m_dataSource->numberOfSectionsInTableView(this) : 0;
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.headerTitle = m_dataSource->titleForHeaderInSection(this, s);
        // Heights are rounded and negatives become 0. For example, 43.6 becomes 44 and −5 becomes
        // 0.
        section.headerHeight = qMax(0, qRound(delegate->heightForHeaderInSection(this, s)));
        section.footerHeight = qMax(0, qRound(delegate->heightForFooterInSection(this, s)));
        section.header = delegate->viewForHeaderInSection(this, s);
        section.footer = delegate->viewForFooterInSection(this, s);
        for (QWidget *w : {section.header.data(), section.footer.data()}) {
            if (w) {
                w->setParent(m_content);
                oldSectionViews.remove(w);
            }
        }
        // Rows of all sections sit back to back in m_rows, in section order. firstRow is where
        // this section's rows begin.
        section.firstRow = int(m_rows.size());
        section.rowCount = qMax(0, m_dataSource->numberOfRowsInSection(this, s));
        m_rows.reserve(m_rows.size() + section.rowCount);
        for (int r = 0; r < section.rowCount; ++r)
            m_rows.append({s, r, 0, qMax(0, qRound(delegate->heightForRowAtIndexPath(this, {s, r})))});
        m_sections.append(section);
    }
    for (QWidget *old : std::as_const(oldSectionViews)) {
        old->hide();
        old->deleteLater();
    }
    m_sectionIndexTitles = m_dataSource ? m_dataSource->sectionIndexTitlesForTableView(this) : QStringList();
    // The constructor creates m_sectionIndexBar as a SectionIndexBar, so this cast matches its
    // real type.
    static_cast<SectionIndexBar *>(m_sectionIndexBar)->setTitles(m_sectionIndexTitles);
    // layoutContent fills m_shown again through updateShownCells. The kept cells are therefore
    // checked against m_rowOfCell only after it.
    layoutContent();
    for (QWidget *cell : std::as_const(hiddenKept)) {
        if (!m_rowOfCell.contains(cell))
            cell->hide();
    }
    layoutSectionIndexBar();
    m_content->update();
    emit reloaded();
}

void TableView::layoutSectionIndexBar()
{
    // Over the rows' right end, as on the phone; hidden without titles.
    const QRect area = viewport()->geometry();
    // The strip's right edge lines up with the viewport's right edge, because right() + 1 is the
    // first x past the viewport.
    m_sectionIndexBar->setGeometry(area.right() + 1 - m_sectionIndexBar->width(), area.top(),
                                   m_sectionIndexBar->width(), area.height());
    m_sectionIndexBar->setVisible(!m_sectionIndexTitles.isEmpty());
    m_sectionIndexBar->raise();
}

void TableView::scrollToSectionIndexTitle(int index)
{
    if (!m_dataSource || index < 0 || index >= m_sectionIndexTitles.size())
        return;
    const int section = m_dataSource->sectionForSectionIndexTitle(this, m_sectionIndexTitles.at(index), index);
    // The data source's answer is checked against the section count, and an out-of-range section
    // is ignored.
    if (section >= 0 && section < m_sections.size())
        verticalScrollBar()->setValue(m_sections.at(section).headerY);
}

void TableView::layoutContent()
{
    // Example: top inset 10 and a 50px table header give a section with a 22px header, two 44px
    // rows and no footer. Its headerY is 60, its rows sit at 82 and 126, and its footerY is 170.
    const int width = viewport()->width();
    int y = m_contentInset.top();
    if (m_tableHeader) {
        m_tableHeader->setGeometry(0, y, width, m_tableHeader->height());
        m_tableHeader->show();
        y += m_tableHeader->height();
    }
    for (Section &section : m_sections) {
        section.headerY = y;
        if (section.header) {
            section.header->setGeometry(0, y, width, section.headerHeight);
            section.header->setVisible(section.headerHeight > 0);
        }
        y += section.headerHeight;
        for (int i = section.firstRow; i < section.firstRow + section.rowCount; ++i) {
            m_rows[i].y = y;
            y += m_rows.at(i).height;
        }
        section.footerY = y;
        if (section.footer) {
            section.footer->setGeometry(0, y, width, section.footerHeight);
            section.footer->setVisible(section.footerHeight > 0);
        }
        y += section.footerHeight;
    }
    if (m_tableFooter) {
        m_tableFooter->setGeometry(0, y, width, m_tableFooter->height());
        m_tableFooter->show();
        y += m_tableFooter->height();
    }
    // The content is at least 1px tall, even with no rows.
    m_content->resize(width, qMax(y + m_contentInset.bottom(), 1));
    m_separatorLayer->setGeometry(m_content->rect());
    // Rows moved: shown cells take their new places, or go when they left the screen.
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        // Every key in m_shown must index m_rows here. reloadData empties m_shown before it
        // rebuilds m_rows.
        const Row &row = m_rows.at(it.key());
        if (*it)
            (*it)->setGeometry(0, row.y, width, row.height);
    }
    updateShownCells();
}

int TableView::firstRowEndingBelow(int y) const
{
    // Binary search for the first row whose bottom edge lies below y, which relies on rows being
    // laid out top to bottom. With rows at 0 and 44, each 44 tall: y = 43 gives 0 and y = 44 gives
    // 1. If no row qualifies, the row count is returned.
    const auto it = std::upper_bound(m_rows.cbegin(), m_rows.cend(), y,
                                     [](int value, const Row &row) { return value < row.y + row.height; });
    return int(it - m_rows.cbegin());
}

void TableView::updateShownCells()
{
    // Showing a cell may resize or scroll the table; one pass at a time.
    if (m_updatingCells)
        return;
    m_updatingCells = true;
    // Example: scroll value 300 and a 600px viewport give rows overlapping 180..1020.
    const int top = verticalScrollBar()->value() - shownMargin;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + shownMargin;
    const int first = firstRowEndingBelow(top);
    int last = first;
    // last is one past the final row that starts above bottom.
    while (last < m_rows.size() && m_rows.at(last).y < bottom)
        ++last;
    const QList<int> shownRows = m_shown.keys();
    for (int index : shownRows) {
        // Rows outside the range, and zero-height rows, give up their cells.
        if (index < first || index >= last || m_rows.at(index).height == 0) {
            QPointer<QWidget> cell = m_shown.take(index);
            if (cell) {
                m_rowOfCell.remove(cell);
                letCellGo(cell);
            }
        }
    }
    for (int index = first; index < last; ++index) {
        if (!m_shown.contains(index) && m_rows.at(index).height > 0)
            showCellForRow(index);
    }
    // Idle cells beyond what a screenful needs are released.
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
        while (it->size() > idleCellsPerKind) {
            // takeFirst drops the oldest idle cells, while dequeueReusableCell takes from the end,
            // so the most recently idled cells stay.
            QWidget *cell = it->takeFirst();
            m_reuseKinds.remove(cell);
            cell->deleteLater();
        }
        // Idle cells stay hidden until showCellForRow shows them again.
        for (QWidget *cell : std::as_const(*it))
            cell->hide();
    }
    if (m_separators)
        m_separatorLayer->raise();
    m_updatingCells = false;
}

void TableView::showCellForRow(int index)
{
    if (!m_dataSource)
        return;
    const Row &row = m_rows.at(index);
    QWidget *cell = m_dataSource->cellForRowAtIndexPath(this, {row.section, row.row});
    if (!cell)
        return;
    // A cell not made through dequeueReusableCell is adopted for taps but never enters the idle
    // lists.
    if (!m_reuseKinds.contains(cell)) {
        if (cell->parentWidget() != m_content)
            cell->setParent(m_content);
        cell->installEventFilter(this);
    }
    m_shown.insert(index, cell);
    m_rowOfCell.insert(cell, index);
    cell->setGeometry(0, row.y, m_content->width(), row.height);
    cell->show();
}

void TableView::letCellGo(QWidget *cell)
{
    cell->hide();
    // Only reusable cells go idle. Other cells are just hidden and stay where they are.
    if (m_reuseKinds.contains(cell))
        m_idle[m_reuseKinds.value(cell)].append(cell);
}

int TableView::flatIndex(const IndexPath &indexPath) const
{
    // Example: with sections of 3 and 2 rows, {1, 1} maps to 3 + 1 = 4, and {1, 2} gives −1.
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return -1;
    const Section &section = m_sections.at(indexPath.section);
    return indexPath.row >= 0 && indexPath.row < section.rowCount ? section.firstRow + indexPath.row : -1;
}

int TableView::numberOfSections() const
{
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).rowCount : 0;
}

QWidget *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    // Null for an invalid path, and for a row with no cell because it lies outside the shown
    // range.
    return m_shown.value(flatIndex(indexPath));
}

std::optional<IndexPath> TableView::indexPathForCell(const QWidget *cell) const
{
    const auto it = m_rowOfCell.constFind(cell);
    if (it == m_rowOfCell.cend())
        return std::nullopt;
    const Row &row = m_rows.at(*it);
    return IndexPath{row.section, row.row};
}

QList<QWidget *> TableView::visibleCells() const
{
    QList<int> rows = m_shown.keys();
    // m_shown is a hash with no order, so the rows are sorted to list cells from top to bottom.
    std::sort(rows.begin(), rows.end());
    QList<QWidget *> cells;
    for (int index : std::as_const(rows)) {
        if (QWidget *cell = m_shown.value(index))
            cells.append(cell);
    }
    return cells;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    const int index = flatIndex(indexPath);
    if (index < 0)
        return {};
    const Row &row = m_rows.at(index);
    return QRect(0, row.y, m_content->width(), row.height);
}

QString TableView::headerTitleForSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).headerTitle : QString();
}

QWidget *TableView::headerViewForSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).header.data() : nullptr;
}

QRect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    const Section &s = m_sections.at(section);
    return QRect(0, s.headerY, m_content->width(), s.headerHeight);
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath)
{
    if (flatIndex(indexPath) < 0)
        return;
    // The signal is emitted even without a delegate. The default delegate is not called here.
    emit rowSelected(indexPath);
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(this, indexPath);
}

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath)
{
    const QRect r = rectForRowAtIndexPath(indexPath);
    // Rows of zero height give an invalid rectangle too, so they are not scrolled to.
    if (r.isValid())
        verticalScrollBar()->setValue(r.top());
}

void TableView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Cells and headers take the viewport's width, so they are laid out again after a resize.
    layoutContent();
    layoutSectionIndexBar();
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    // A row is tapped when the press and the release land on the same cell, close
    // together, and none of its own controls took them.
    auto *cell = qobject_cast<QWidget *>(watched);
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    // Only presses and releases on cells that currently map to a row are handled here. Everything
    // else goes to the base class.
    if (!mouse || !cell || watched == m_content || !indexPathForCell(cell))
        return QScrollArea::eventFilter(watched, event);
    const auto *mouseEvent = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = cell;
        m_pressedAt = mouseEvent->globalPosition().toPoint();
        // The press is consumed. Only the release decides whether a tap happened.
        return true;
    }
    const bool sameCell = cell == m_pressed;
    m_pressed = nullptr;
    const bool moved =
        (mouseEvent->globalPosition().toPoint() - m_pressedAt).manhattanLength() > QApplication::startDragDistance();
    // The release must also land inside the cell's own rectangle.
    if (sameCell && !moved && cell->rect().contains(mouseEvent->position().toPoint())) {
        if (const auto path = indexPathForCell(cell))
            selectRowAtIndexPath(*path);
    }
    return true;
}
