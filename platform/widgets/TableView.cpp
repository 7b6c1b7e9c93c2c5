#include "platform/widgets/TableView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

#include <functional>

int TableViewDataSource::numberOfSectionsInTableView(TableView *) { return 1; }
QString TableViewDataSource::titleForHeaderInSection(TableView *, int) { return {}; }
QStringList TableViewDataSource::sectionIndexTitlesForTableView(TableView *) { return {}; }
int TableViewDataSource::sectionForSectionIndexTitle(TableView *, const QString &, int index) { return index; }

double TableViewDelegate::heightForRowAtIndexPath(TableView *, const IndexPath &) { return 44; }
double TableViewDelegate::heightForHeaderInSection(TableView *tableView, int section)
{
    const bool titled = tableView->dataSource()
                        && !tableView->dataSource()->titleForHeaderInSection(tableView, section).isEmpty();
    if (tableView->style() == TableView::Style::Grouped)
        return titled ? 38 : 18;
    return titled ? 22 : 0;
}
double TableViewDelegate::heightForFooterInSection(TableView *tableView, int)
{
    return tableView->style() == TableView::Style::Grouped ? 10 : 0;
}
QWidget *TableViewDelegate::viewForHeaderInSection(TableView *, int) { return nullptr; }
QWidget *TableViewDelegate::viewForFooterInSection(TableView *, int) { return nullptr; }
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
        setFixedWidth(qBound(16, widest + 8, MaximumWidth));
        update();
    }

    // The title under a point, or -1.
    int indexAt(int y) const
    {
        if (m_titles.isEmpty())
            return -1;
        const int line = lineHeight();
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
        return m_titles.isEmpty() ? LineHeight : qMax(1, qMin(LineHeight, height() / int(m_titles.size())));
    }
    void pick(int y)
    {
        const int index = indexAt(y);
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

TableView::TableView(Style style, QWidget *parent)
    : QScrollArea(parent)
    , m_style(style)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("tableContent"));
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_sectionIndexBar = new SectionIndexBar(this, [this](int index) { scrollToSectionIndexTitle(index); });
    m_sectionIndexBar->hide();
}

TableView::~TableView() = default;

void TableView::setTableHeaderView(QWidget *view)
{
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
    layoutContent();
}

void TableView::setSeparatorsVisible(bool visible)
{
    m_separators = visible;
    layoutContent();
}

QWidget *TableView::makeTitleHeader(const QString &title)
{
    auto *label = new QLabel(title);
    label->setObjectName(QStringLiteral("sectionHeader"));
    label->setIndent(15);
    label->setStyleSheet(m_style == Style::Plain ? QStringLiteral("background: #f7f7f7; color: #333333; font-size: 14px;")
                                                 : QStringLiteral("color: #6d6d72; font-size: 13px;"));
    label->setAlignment(m_style == Style::Plain ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignBottom | Qt::AlignLeft);
    return label;
}

void TableView::reloadData()
{
    QSet<QWidget *> previous;
    for (const Section &s : std::as_const(m_sections)) {
        for (const Row &r : s.rows) {
            if (r.cell)
                previous.insert(r.cell);
        }
        if (s.header)
            previous.insert(s.header);
        if (s.footer)
            previous.insert(s.footer);
    }
    QSet<QWidget *> kept;
    m_sections.clear();
    TableViewDelegate *delegate = m_delegate ? m_delegate : &defaultDelegate();
    const int sectionCount = m_dataSource ? m_dataSource->numberOfSectionsInTableView(this) : 0;
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.headerTitle = m_dataSource->titleForHeaderInSection(this, s);
        section.headerHeight = qRound(delegate->heightForHeaderInSection(this, s));
        section.footerHeight = qRound(delegate->heightForFooterInSection(this, s));
        QWidget *header = delegate->viewForHeaderInSection(this, s);
        if (!header && !section.headerTitle.isEmpty() && section.headerHeight > 0)
            header = makeTitleHeader(section.headerTitle);
        section.header = header;
        section.footer = delegate->viewForFooterInSection(this, s);
        for (QWidget *w : {section.header.data(), section.footer.data()}) {
            if (w) {
                w->setParent(m_content);
                kept.insert(w);
            }
        }
        const int rows = m_dataSource->numberOfRowsInSection(this, s);
        for (int r = 0; r < rows; ++r) {
            Row row;
            row.cell = m_dataSource->cellForRowAtIndexPath(this, {s, r});
            row.height = qRound(delegate->heightForRowAtIndexPath(this, {s, r}));
            if (row.cell) {
                if (row.cell->parentWidget() != m_content)
                    row.cell->setParent(m_content);
                row.cell->installEventFilter(this);
                kept.insert(row.cell);
            }
            section.rows.append(row);
        }
        m_sections.append(section);
    }
    for (QWidget *old : std::as_const(previous)) {
        if (!kept.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    m_sectionIndexTitles = m_dataSource ? m_dataSource->sectionIndexTitlesForTableView(this) : QStringList();
    static_cast<SectionIndexBar *>(m_sectionIndexBar)->setTitles(m_sectionIndexTitles);
    layoutContent();
    layoutSectionIndexBar();
    emit reloaded();
}

void TableView::layoutSectionIndexBar()
{
    // Over the rows' right end, as on the phone; hidden without titles.
    const QRect area = viewport()->geometry();
    m_sectionIndexBar->setGeometry(area.right() + 1 - m_sectionIndexBar->width(), area.top(), m_sectionIndexBar->width(),
                                   area.height());
    m_sectionIndexBar->setVisible(!m_sectionIndexTitles.isEmpty());
    m_sectionIndexBar->raise();
}

void TableView::scrollToSectionIndexTitle(int index)
{
    if (!m_dataSource || index < 0 || index >= m_sectionIndexTitles.size())
        return;
    const int section = m_dataSource->sectionForSectionIndexTitle(this, m_sectionIndexTitles.at(index), index);
    if (section >= 0 && section < m_sections.size())
        verticalScrollBar()->setValue(m_sections.at(section).headerY);
}

void TableView::layoutContent()
{
    const int width = viewport()->width();
    int y = m_contentInset.top();
    if (m_tableHeader) {
        m_tableHeader->setGeometry(0, y, width, m_tableHeader->height());
        m_tableHeader->show();
        y += m_tableHeader->height();
    }
    qDeleteAll(m_separatorLines);
    m_separatorLines.clear();
    for (Section &section : m_sections) {
        section.headerY = y;
        if (section.header) {
            section.header->setGeometry(0, y, width, section.headerHeight);
            section.header->setVisible(section.headerHeight > 0);
        }
        y += section.headerHeight;
        for (Row &row : section.rows) {
            row.y = y;
            if (row.cell) {
                row.cell->setGeometry(0, y, width, row.height);
                row.cell->setVisible(row.height > 0);
                if (m_separators && row.height > 0) {
                    auto *line = new QWidget(m_content);
                    line->setAttribute(Qt::WA_TransparentForMouseEvents);
                    line->setStyleSheet(QStringLiteral("background: %1;").arg(m_separatorColor.name()));
                    line->setGeometry(15, y + row.height - 1, width - 15, 1);
                    line->show();
                    m_separatorLines.append(line);
                }
            }
            y += row.height;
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
    m_content->resize(width, qMax(y + m_contentInset.bottom(), 1));
}

int TableView::numberOfSections() const
{
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).rows.size()) : 0;
}

QWidget *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return nullptr;
    return m_sections.at(indexPath.section).rows.at(indexPath.row).cell;
}

std::optional<IndexPath> TableView::indexPathForCell(const QWidget *cell) const
{
    for (int s = 0; s < m_sections.size(); ++s) {
        const QList<Row> &rows = m_sections.at(s).rows;
        for (int r = 0; r < rows.size(); ++r) {
            if (rows.at(r).cell == cell)
                return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

QList<QWidget *> TableView::visibleCells() const
{
    QList<QWidget *> cells;
    for (const Section &s : m_sections) {
        for (const Row &r : s.rows) {
            if (r.cell)
                cells.append(r.cell);
        }
    }
    return cells;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return {};
    const Row &row = m_sections.at(indexPath.section).rows.at(indexPath.row);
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
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return;
    emit rowSelected(indexPath);
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(this, indexPath);
}

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath)
{
    const QRect r = rectForRowAtIndexPath(indexPath);
    if (r.isValid())
        verticalScrollBar()->setValue(r.top());
}

void TableView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutContent();
    layoutSectionIndexBar();
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    // A row is tapped when the press and the release land on the same cell
    // and none of its own controls took them.
    auto *cell = qobject_cast<QWidget *>(watched);
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if (!mouse || !cell || watched == m_content || !indexPathForCell(cell))
        return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = cell;
        return true;
    }
    const bool sameCell = cell == m_pressed;
    m_pressed = nullptr;
    if (sameCell && cell->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        if (const auto path = indexPathForCell(cell))
            selectRowAtIndexPath(*path);
    }
    return true;
}
