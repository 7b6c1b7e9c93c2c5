#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>

class TableView;

struct IndexPath
{
    int section = 0;
    int row = 0;
    bool operator==(const IndexPath &other) const = default;
};

// What a table shows: sections, their rows (persistent cell widgets) and titles.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *tableView);
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    // The cell for a row. The table takes it as its child and deletes it once a
    // reload no longer returns it.
    virtual QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView *tableView, int section);
    // Titles of the section index bar on the right edge; none hides the bar.
    virtual QStringList sectionIndexTitlesForTableView(TableView *tableView);
    virtual int sectionForSectionIndexTitle(TableView *tableView, const QString &title, int index);
};

// How a table lays out its rows and what happens on a tap.
class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual double heightForHeaderInSection(TableView *tableView, int section);
    virtual double heightForFooterInSection(TableView *tableView, int section);
    virtual QWidget *viewForHeaderInSection(TableView *tableView, int section);
    virtual QWidget *viewForFooterInSection(TableView *tableView, int section);
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
};

// A scrolling list of sections of rows, each row a persistent widget of its own height.
class TableView : public QScrollArea
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    void setDataSource(TableViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(TableViewDelegate *delegate) { m_delegate = delegate; }
    TableViewDataSource *dataSource() const { return m_dataSource; }
    TableViewDelegate *delegate() const { return m_delegate; }

    // Asks the data source and the delegate again and lays every row out.
    void reloadData();

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    // The cell shown for a row, or null.
    QWidget *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForCell(const QWidget *cell) const;
    QList<QWidget *> visibleCells() const;
    QRect rectForRowAtIndexPath(const IndexPath &indexPath) const;
    QString headerTitleForSection(int section) const;
    QWidget *headerViewForSection(int section) const;
    QRect rectForHeaderInSection(int section) const;

    // A tap on a row, as the user makes it.
    void selectRowAtIndexPath(const IndexPath &indexPath);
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

    void setSeparatorColor(const QColor &color);
    void setSeparatorsVisible(bool visible);
    // Keeps the content width fixed to the table (no horizontal scrolling).
    QWidget *contentView() const { return m_content; }

signals:
    void reloaded();
    void rowSelected(const IndexPath &indexPath);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QPointer<QWidget> cell;
        int y = 0;
        int height = 0;
    };
    struct Section
    {
        QString headerTitle;
        QPointer<QWidget> header;
        QPointer<QWidget> footer;
        bool ownsHeader = false;
        int headerY = 0;
        int headerHeight = 0;
        int footerY = 0;
        int footerHeight = 0;
        QList<Row> rows;
    };
    void layoutContent();
    void layoutSectionIndexBar();
    QWidget *makeTitleHeader(const QString &title);

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_delegate = nullptr;
    QWidget *m_content = nullptr;
    QList<Section> m_sections;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;
    QColor m_separatorColor = QColor(0xE0, 0xE0, 0xE0);
    bool m_separators = true;
    QList<QWidget *> m_separatorLines;
    QPointer<QWidget> m_pressed;
    QMargins m_contentInset;
    QStringList m_sectionIndexTitles;
    QWidget *m_sectionIndexBar = nullptr;
};
