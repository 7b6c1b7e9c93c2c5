#include "tests/core/refdata/PickerTestSupport.h"

#include "core/refdata/ReferencePickerScreen.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"

#include <QLabel>
#include <QtTest>

PickerStack::PickerStack(Server server)
    : ScreenFixture(server)
{
    if (server == Server::None)
        open();
}

TableView *PickerStack::table() const
{
    auto *picker = qobject_cast<ReferencePickerScreen *>(top());
    // Null when the top screen is not a ReferencePickerScreen.
    return picker ? picker->tableView() : nullptr;
}

namespace PickerTestSupport {

namespace {
// Cells exist only for rows on screen: the row is scrolled to first.
QWidget *cellAt(TableView *table, const IndexPath &indexPath)
{
    if (!table->cellForRowAtIndexPath(indexPath))
        table->scrollToRowAtIndexPath(indexPath);
    return table->cellForRowAtIndexPath(indexPath);
}

QString textOf(QWidget *cell)
{
    // A cell's text is its first non-empty label; a null cell reads as empty.
    const auto labels = cell ? cell->findChildren<QLabel *>() : QList<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->text().isEmpty())
            return label->text();
    }
    return {};
}
} // namespace

QStringList rowTexts(TableView *table, int section)
{
    QStringList texts;
    for (int r = 0; r < table->numberOfRowsInSection(section); ++r)
        texts.append(textOf(cellAt(table, {section, r})));
    return texts;
}

QStringList sectionTitles(TableView *table)
{
    QStringList titles;
    for (int s = 0; s < table->numberOfSections(); ++s)
        titles.append(table->headerTitleForSection(s));
    return titles;
}

bool tapRow(TableView *table, const QString &text)
{
    for (int s = 0; s < table->numberOfSections(); ++s) {
        for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
            QWidget *cell = cellAt(table, {s, r});
            // Rows are checked section by section and then row by row, so the first match wins.
            // The click lands 5 pixels in, at mid-height.
            if (textOf(cell) == text) {
                QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(5, cell->height() / 2));
                return true;
            }
        }
    }
    return false;
}

} // namespace PickerTestSupport
