#pragma once

// Unhooks a table from the data source and delegate it calls back into (and from its touch
// block, where it has one) when its owner is destroyed: the table, a child widget, outlives the
// owner's own part of the object. Declared as the owner's last member, after the table pointer
// it reads, so that it runs before any other member goes:
//   TableUnhook<TableView> m_tableUnhook{m_tableView};
template <class Table>
class TableUnhook
{
public:
    explicit TableUnhook(Table *const &table)
        : m_table(table)
    {
    }
    ~TableUnhook()
    {
        if (!m_table)
            return;
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
        if constexpr (requires(Table * table) { table->setTouchesEndedBlock({}); })
            m_table->setTouchesEndedBlock({});
    }
    TableUnhook(const TableUnhook &) = delete;
    TableUnhook &operator=(const TableUnhook &) = delete;

private:
    Table *const &m_table;
};
