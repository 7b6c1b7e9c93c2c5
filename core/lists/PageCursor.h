#pragma once

#include <QtGlobal>

// Which page a paged list asks for next. A refresh asks for page 1 and, once it has
// arrived, the next page is 2; a load-more asks for the next page and, once it has
// arrived, moves on by one, even when the page was empty (the server may fill it
// later). A page that failed changes nothing, so the same page is asked again.
class PageCursor
{
public:
    struct Request
    {
        qint64 page = 1;
        bool refresh = true;
        quint64 generation = 0;
    };

    // The first page; every refresh starts a new generation of rows.
    Request refresh();
    Request loadMore() const;
    // Whether a page still belongs to the rows shown: a page asked for before the
    // latest refresh belongs to the rows that refresh replaces.
    bool isCurrent(const Request &request) const { return request.generation == m_generation; }
    // Records a current page that arrived.
    void pageArrived(const Request &request);

    qint64 nextPage() const { return m_nextPage; }

private:
    qint64 m_nextPage = 1;
    quint64 m_generation = 0;
};
