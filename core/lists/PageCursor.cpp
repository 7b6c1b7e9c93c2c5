/*
 * Counts pages and refresh generations so that replies to stale requests change nothing.
 */
#include "core/lists/PageCursor.h"

PageCursor::Request PageCursor::refresh()
{
    return {1, true, ++m_generation};
}

PageCursor::Request PageCursor::loadMore() const
{
    return {m_nextPage, false, m_generation};
}

void PageCursor::pageArrived(const Request &request)
{
    if (!isCurrent(request))
        return;
    // A refresh of page 1 makes the next page 2; a load-more of page 3 makes it 4.
    m_nextPage = request.refresh ? 2 : request.page + 1;
}
