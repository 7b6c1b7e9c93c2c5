#pragma once

#include "tests/support/ScreenFixture.h"

#include <QStringList>

#include <memory>

class TableView;

// The screen fixture for pickers: its root stands for the screen that opens a picker.
// Without a stand-in it opens at once.
class PickerStack : public ScreenFixture
{
public:
    explicit PickerStack(Server server = Server::None);

    // The table of the picker on top.
    TableView *table() const;
};

namespace PickerTestSupport {

// The texts of a section's rows, as their labels show them.
QStringList rowTexts(TableView *table, int section);
// The section titles of the table, in order.
QStringList sectionTitles(TableView *table);
// Clicks the first row showing `text`; false when no row shows it.
bool tapRow(TableView *table, const QString &text);

// An answered level as "name:code", "-" for none.
template <typename Model>
QString describe(const std::shared_ptr<Model> &model)
{
    return model ? model->name + u':' + model->code : QStringLiteral("-");
}

} // namespace PickerTestSupport
