/*
 * Lays out a list of order-row sections inside one cell, keeping the widgets between calls.
 * Separators and headers are pooled by section index. Line rows share one pool that runs across
 * all sections, so a row with two sections of three lines uses line views 0 to 5. Views beyond
 * what the current call needs are hidden, not deleted.
 */
#include "market/OrderDetailSectionViews.h"

#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/singelServiceDetail.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int inset = 8;
constexpr int sectionWidth = Window::Width - 2 * inset;
constexpr int wrappingValueLeft = 80;
constexpr int wrappingValueRightInset = 23;

} // namespace

OrderDetailSectionViews::OrderDetailSectionViews(QWidget *cell)
    : m_cell(cell)
{
}

void OrderDetailSectionViews::show(const QList<OrderDetailSection> &sections)
{
    qsizetype line = 0;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const OrderDetailSection &section = sections.at(s);
        // A pool grows one entry at a time. A section index equal to the pool's size means this
        // call is the first to need it, so a separator and a header are made. The header's font
        // and colour are set only here.
        if (s == m_separators.size()) {
            auto *separator = new QWidget(m_cell);
            separator->setObjectName(u"sectionSeparator"_s);
            Images::fillWithPattern(separator, Images::imageNamed(u"Line.png"_s));
            m_separators.append(separator);
            auto *header = new QLabel(m_cell);
            header->setObjectName(u"sectionHeader"_s);
            header->setFont(ViewStyle::systemFont(13));
            ViewStyle::setTextColor(header, UIColor::textColor());
            m_headers.append(header);
        }
        const int top = int(section.top);
        m_separators.at(s)->setGeometry(inset, top, sectionWidth, 2);
        m_separators.at(s)->show();
        QLabel *header = m_headers.at(s);
        header->setText(section.header);
        header->setGeometry(18, top + 10, sectionWidth - 10, 18);
        header->show();
        for (qsizetype i = 0; i < section.lines.size(); ++i, ++line) {
            if (line == m_lines.size())
                m_lines.append(new singelServiceDetail(m_cell));
            const OrderDetailLine &detail = section.lines.at(i);
            singelServiceDetail *view = m_lines.at(line);
            view->setGeometry(
                inset, int(section.top + OrderDetailSection::headerHeight + OrderDetailSection::lineHeight * double(i)),
                sectionWidth, int(OrderDetailSection::lineHeight));
            view->serviceNameLabel()->setText(detail.name);
            view->countLabel()->setText(detail.value);
            view->countLabel()->setWordWrap(detail.wraps);
            // A wrapping value (the address) takes the row from 80 points in to 23 before the
            // cell's right edge, so a usual address fits on one or two lines.
            if (detail.wraps)
                view->setCountSpan(wrappingValueLeft - inset, wrappingValueRightInset - inset);
            else
                view->setCountSpan(-1);
            // Only a section's last line can drop its separator, and only when its showLine is
            // false. Every other line keeps its separator.
            const bool last = i == section.lines.size() - 1;
            view->setShowLineView(!last || detail.showLine);
            view->show();
        }
    }
    // Sections left over from an earlier, longer row lose their separator and header here. Line
    // views past the running count are hidden after this.
    for (qsizetype s = sections.size(); s < m_separators.size(); ++s) {
        m_separators.at(s)->hide();
        m_headers.at(s)->hide();
    }
    for (qsizetype i = line; i < m_lines.size(); ++i)
        m_lines.at(i)->hide();
}
