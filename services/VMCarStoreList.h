#pragma once

#include "core/net/RequestHelperOwner.h"
#include "services/VMCarStorePageCounter.h"
#include "services/VMCarStoreRow.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>

// The partner stores a service order chooses from, page by page, as both the car-wash
// and the body-repair screens have them: its own parameters (the position is read once,
// when the list is made; the filter narrows them), its own page counter, the rows of
// every page loaded so far. The list has no end: each next page asks for the page after
// the last one asked for, also after an empty page or a failure. A reply is a page only
// when the server says so: a refusal changes nothing, like a failed request.
//
//     m_stores = new VMCarStoreList(VMCarStoreList::sprayEndpoint(), lon, lat, this);
//     m_stores->fetch(true, [this](bool added) { ... reload ... });
class VMCarStoreList : public QObject, public RequestHelperOwner<VMCarStoreList>
{
    Q_OBJECT
public:
    // true when the page was added.
    using Completion = std::function<void(bool added)>;

    static QString washEndpoint();  // "washStoreList"
    static QString sprayEndpoint(); // "sprayStoreList"

    VMCarStoreList(const QString &endpoint, const QString &longitude, const QString &latitude,
                   QObject *parent = nullptr);

    // What the next request posts but its `pageno`.
    QJsonObject carStoreListParaDic() const { return m_parameters; }
    int currentPage() const { return m_pages.currentPage(); }
    const QList<VMCarStoreRow> &rows() const { return m_rows; }
    const VMCarStoreRow &row(int index) const { return m_rows.at(index); }

    // Page 1 (`refresh`, which replaces the rows once it arrives) or the next page, whose
    // rows are added after the others. `completion` runs on the main thread, unless the
    // list is gone by then.
    void fetch(bool refresh, Completion completion = {});
    // The store filter's choice, for the requests from now on; fetches nothing.
    void applyFilter(const QJsonObject &choice);
    // Counting starts again at 1 while the rows loaded so far stay.
    void restartPaging() { m_pages.restartAfterFirstPage(); }

private:
    QString m_endpoint;
    QJsonObject m_parameters;
    VMCarStorePageCounter m_pages;
    QList<VMCarStoreRow> m_rows;
    // A page asked for before the last refresh no longer belongs to the list.
    quint64 m_refreshes = 0;
};
