#pragma once

#include <QStringList>

#include <memory>

class NavigationController;
class Screen;
class TableView;
class Window;

// A window with a navigation stack whose root stands for the screen that opens a picker.
class PickerStack
{
public:
    PickerStack();
    ~PickerStack();

    NavigationController *nav() const { return m_nav; }
    Screen *root() const { return m_root; }
    Screen *top() const;
    // The table of the picker on top.
    TableView *table() const;

private:
    std::unique_ptr<Window> m_window;
    NavigationController *m_nav = nullptr;
    Screen *m_root = nullptr;
};

namespace PickerTestSupport {

// The texts of a section's rows, as their labels show them.
QStringList rowTexts(TableView *table, int section);
// The section titles of the table, in order.
QStringList sectionTitles(TableView *table);
// Clicks the first row showing `text`; false when no row shows it.
bool tapRow(TableView *table, const QString &text);

// An answered level as "name:code", "-" for none.
template<typename Model>
QString describe(const std::shared_ptr<Model> &model) { return model ? model->name + u':' + model->code : QStringLiteral("-"); }

} // namespace PickerTestSupport
