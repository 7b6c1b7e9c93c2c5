/*
 * Loads partner-store pages from one endpoint, with parameters that live in the list and are
 * changed in place by the filter and by each page. fetch stamps the page number, posts, and on a
 * successful, current reply appends the rows, or replaces them when it is a refresh. Each refresh
 * raises a generation count, and a reply to any request made before the latest refresh is
 * discarded.
 */
#include "services/VMCarStoreList.h"

#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "services/VMCarStoreListParameters.h"
#include "services/VMCarStoreListReformer.h"

using namespace Qt::StringLiterals;

QString VMCarStoreList::washEndpoint()
{
    return u"washStoreList"_s;
}

QString VMCarStoreList::sprayEndpoint()
{
    return u"sprayStoreList"_s;
}

VMCarStoreList::VMCarStoreList(const QString &endpoint, const QString &longitude, const QString &latitude,
                               QObject *parent)
    : QObject(parent)
    , m_endpoint(endpoint)
    , m_parameters(VMCarStoreListParameters::make(longitude, latitude))
{
}

void VMCarStoreList::fetch(bool refresh, Completion completion)
{
    // The page number is taken, and the counter moved on, before the request, so a failed next
    // page still uses up its number.
    VMCarStoreListParameters::setPage(m_parameters, m_pages.pageForRequest(refresh));
    if (refresh)
        ++m_refreshes;
    // Example: a next page asked for at generation 2, then a refresh makes it 3; when that next
    // page replies, 2 differs from 3 and it is dropped.
    const quint64 generation = m_refreshes;
    const auto finish = [completion](bool added) {
        if (completion)
            completion(added);
    };
    helper()->post(
        ServerAddress::client(m_endpoint), m_parameters,
        [this, refresh, generation, finish](const QJsonObject &reply) {
            // A refusal and a stale reply both report false and leave the rows and the counter
            // untouched.
            if (!ServerReply::succeeded(reply) || generation != m_refreshes) {
                finish(false);
                return;
            }
            // The old rows are cleared only when the refresh page arrives, so they stay shown
            // while it loads.
            if (refresh)
                m_rows.clear();
            m_pages.pageArrived(refresh);
            m_rows.append(VMCarStoreListReformer().storeRows(reply));
            finish(true);
        },
        [finish](const HttpError &) { finish(false); });
}

void VMCarStoreList::applyFilter(const QJsonObject &choice)
{
    VMCarStoreListParameters::applyFilter(m_parameters, choice);
}
