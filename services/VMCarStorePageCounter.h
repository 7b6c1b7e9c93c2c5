#pragma once

// The page counter of a partner-store list. The list has no end: every pull asks
// for the next page, also after an empty page; the counter moves on before the
// request and stays moved on when it fails, and a successful refresh sets it to 1.
class VMCarStorePageCounter
{
public:
    int currentPage() const { return m_currentPage; }

    // The `pageno` of the next request: 1 for a refresh, else the counter moved on by one.
    int pageForRequest(bool refresh);
    // A page arrived: a refresh starts the count again at 1.
    void pageArrived(bool refresh);
    // Counting starts again at 1 while the rows loaded so far stay.
    void restartAfterFirstPage() { m_currentPage = 1; }

private:
    int m_currentPage = 0;
};
