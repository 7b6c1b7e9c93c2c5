#pragma once

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class KineticScroller;
class TableView;
class TableContentView;

struct IndexPath
{
    int section = 0;
    int row = 0;
    bool operator==(const IndexPath &other) const = default;
};

// What a table shows: sections, their rows and titles.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *tableView);
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    // The cell for a row coming on screen; asked again each time the row comes back.
    // A cell from tableView->dequeueReusableCell() is the table's: it is reused for
    // another row or released once its row scrolls away. Any other cell is one the
    // screen keeps (a form row with the screen's fields, say): the table shows it while
    // its row is on screen, hides it otherwise and never deletes or reuses it.
    virtual QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView *tableView, int section);
    // Titles of the section index bar on the right edge; none hides the bar.
    virtual QStringList sectionIndexTitlesForTableView(TableView *tableView);
    virtual int sectionForSectionIndexTitle(TableView *tableView, const QString &title, int index);
};

// How a table lays out its rows and what happens on a tap. Heights are asked for
// every row at each reload, without any cell being made.
class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual double heightForHeaderInSection(TableView *tableView, int section);
    virtual double heightForFooterInSection(TableView *tableView, int section);
    // Header and footer views are the table's: it deletes them at the next reload.
    // A titled section without a view of its own gets a painted title.
    virtual QWidget *viewForHeaderInSection(TableView *tableView, int section);
    virtual QWidget *viewForFooterInSection(TableView *tableView, int section);
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
};

// A scrolling list of sections of rows, each of its own height. Cells exist only for
// the rows on screen and a small margin around them; separators and section titles are
// painted. It scrolls by dragging, with momentum, and shows a thin indicator while it
// moves, as on a phone.
class TableView : public QScrollArea
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    using CellFactory = std::function<QWidget *()>;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    void setDataSource(TableViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(TableViewDelegate *delegate) { m_delegate = delegate; }
    TableViewDataSource *dataSource() const { return m_dataSource; }
    TableViewDelegate *delegate() const { return m_delegate; }

    // How cells of one kind are made; a later registration replaces the earlier.
    void registerCellFactory(const QString &kind, CellFactory factory);
    // A cell of `kind` that scrolled away, or a new one; null for an unknown kind.
    QWidget *dequeueReusableCell(const QString &kind);

    // Asks the data source and the delegate again and shows the rows on screen.
    void reloadData();

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    // The cell shown for a row, or null when the row is not on screen.
    QWidget *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForCell(const QWidget *cell) const;
    // The cells shown now, in row order.
    QList<QWidget *> visibleCells() const;
    QRect rectForRowAtIndexPath(const IndexPath &indexPath) const;
    QString headerTitleForSection(int section) const;
    QWidget *headerViewForSection(int section) const;
    QRect rectForHeaderInSection(int section) const;
    // Cells the table made and has not released, shown or waiting for reuse.
    int madeCellCount() const { return int(m_reuseKinds.size()); }

    // A tap on a row, as the user makes it.
    void selectRowAtIndexPath(const IndexPath &indexPath);
    // Brings the row to the top (as far as the content allows) and makes its cell.
    void scrollToRowAtIndexPath(const IndexPath &indexPath);

    // The section index bar on the right edge, shown while the data source gives titles.
    QStringList sectionIndexTitles() const { return m_sectionIndexTitles; }
    QWidget *sectionIndexBar() const { return m_sectionIndexBar; }
    // A touch on the bar's title at `index`: scrolls its section to the top.
    void scrollToSectionIndexTitle(int index);

    QWidget *tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(QWidget *view);

    // Room above the first row and below the last, inside the scrolled content.
    QMargins contentInset() const { return m_contentInset; }
    void setContentInset(const QMargins &inset);

    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    bool separatorsVisible() const { return m_separators; }
    void setSeparatorsVisible(bool visible);
    // The scrolled content: cells, headers and the table's own views lie on it.
    QWidget *contentView() const;
    // What scrolls the table by drags.
    KineticScroller *kineticScroller() const { return m_scroller; }

signals:
    void reloaded();
    void rowSelected(const IndexPath &indexPath);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TableContentView;

    struct Row
    {
        int section = 0;
        int row = 0;
        int y = 0;
        int height = 0;
    };
    struct Section
    {
        QString headerTitle;
        QPointer<QWidget> header;
        QPointer<QWidget> footer;
        int headerY = 0;
        int headerHeight = 0;
        int footerY = 0;
        int footerHeight = 0;
        int firstRow = 0; // index into m_rows
        int rowCount = 0;
    };

    void layoutContent();
    void layoutSectionIndexBar();
    // Makes cells for the rows in and near the viewport and lets the others go.
    void updateShownCells();
    void showCellForRow(int flatRow);
    void letCellGo(QWidget *cell);
    int flatIndex(const IndexPath &indexPath) const;
    // The first row whose bottom lies below y.
    int firstRowEndingBelow(int y) const;

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_delegate = nullptr;
    TableContentView *m_content = nullptr;
    QWidget *m_separatorLayer = nullptr;
    QList<Section> m_sections;
    QList<Row> m_rows;
    // Shown cells by row (index into m_rows), and back.
    QHash<int, QPointer<QWidget>> m_shown;
    QHash<const QWidget *, int> m_rowOfCell;
    QHash<QString, CellFactory> m_factories;
    // Every cell the table made, with its kind; the idle ones wait in m_idle.
    QHash<const QWidget *, QString> m_reuseKinds;
    QHash<QString, QList<QWidget *>> m_idle;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;
    QColor m_separatorColor = QColor(0xE0, 0xE0, 0xE0);
    bool m_separators = true;
    bool m_updatingCells = false;
    QPointer<QWidget> m_pressed;
    QPoint m_pressedAt;
    QMargins m_contentInset;
    QStringList m_sectionIndexTitles;
    QWidget *m_sectionIndexBar = nullptr;
    KineticScroller *m_scroller = nullptr;
};
