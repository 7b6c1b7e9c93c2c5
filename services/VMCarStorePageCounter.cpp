/*
 * A refresh asks for page 1 without moving the count; a next page moves it first.
 */
#include "services/VMCarStorePageCounter.h"

int VMCarStorePageCounter::pageForRequest(bool refresh)
{
    if (refresh)
        return 1;
    // After a refresh arrives the count is 1, so the pulls that follow ask for 2, 3 and on, even
    // past a failed one.
    return ++m_currentPage;
}

void VMCarStorePageCounter::pageArrived(bool refresh)
{
    if (refresh)
        m_currentPage = 1;
}
