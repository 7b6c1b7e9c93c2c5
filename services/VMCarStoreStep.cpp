/*
 * Wires the store step of a service screen to a VMCarStoreList it does not own: a filter button
 * opens a centred card sheet whose confirm applies the filter and refreshes from page 1, and a
 * bottom refresh control pulls the next page. After the stores change it calls the screen's reload
 * callback to redraw the table. The sheet's callbacks hold weak pointers to the step and the
 * container, so a sheet closed after the step is gone only dismisses itself.
 */
#include "services/VMCarStoreStep.h"

#include "platform/widgets/Images.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/TableView.h"
#include "services/VMCarStoreList.h"
#include "services/VMFilterStoreView.h"
#include "ui/RJPopViewContainer.h"
#include "ui/VMControlsFactory.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int footerInset = 10;
constexpr int filterIconSize = 20;
} // namespace

VMCarStoreStep::VMCarStoreStep(VMCarStoreList *stores, TableView *table, std::function<void()> reload, QObject *screen)
    : QObject(screen)
    , m_stores(stores)
    , m_table(table)
    , m_reload(std::move(reload))
{
}

QPushButton *VMCarStoreStep::addFilterButton(QWidget *header, const QLabel *title, int headerHeight)
{
    auto *filter = new QPushButton(header);
    filter->setObjectName(u"filterButton"_s);
    filter->setFlat(true);
    filter->setFocusPolicy(Qt::NoFocus);
    filter->setIcon(QIcon(Images::imageNamed(u"home_down_dark.png"_s)));
    filter->setIconSize(QSize(filterIconSize, filterIconSize));
    // QRect::right is the last pixel of the title, so +1 is the first pixel past it, then a
    // 10-point gap; the icon is centred: a header of 44 gives (44 - 20) / 2 = 12.
    filter->setGeometry(title->geometry().right() + 1 + 10, (headerHeight - filterIconSize) / 2, filterIconSize,
                        filterIconSize);
    connect(filter, &QPushButton::clicked, this, &VMCarStoreStep::showFilter);
    m_filterButton = filter;
    return filter;
}

void VMCarStoreStep::showFilter()
{
    auto *container = new RJPopViewContainer;
    container->theme().popupStyle = RJPopViewContainerPopupStyleCard;
    container->theme().presentationStyle = RJPopViewContainerPresentationStyleCentre;
    // The sheet's buttons act on the container only while it still exists.
    QPointer<RJPopViewContainer> shown(container);
    auto *sheet = new VMFilterStoreView(
        [shown] {
            if (shown)
                shown->dismissPopViewContainerAnimated(true);
        },
        // The sheet lies over the window and may outlive the screen.
        [self = QPointer<VMCarStoreStep>(this), shown](const QJsonObject &choice) {
            // The refresh's completion holds the weak pointer too, as its reply can arrive after
            // the step is gone; it ignores the flag, so the table is redrawn whatever the refresh
            // did.
            if (self) {
                self->m_stores->applyFilter(choice);
                self->m_stores->fetch(true, [self](bool) {
                    if (self)
                        self->m_reload();
                });
            }
            // The container is dismissed whether or not the step still exists.
            if (shown)
                shown->dismissPopViewContainerAnimated(true);
        });
    container->presentPopViewContainerAnimated(true, sheet);
}

void VMCarStoreStep::addLoadMoreFooter()
{
    // A second call keeps the one footer and does not set the table's inset again.
    if (m_loadMoreFooter)
        return;
    m_loadMoreFooter = new RefreshControl(m_table, RefreshControl::Edge::Bottom, [this] { loadMore(); });
    QMargins inset = m_table->contentInset();
    // Only the bottom inset changes; the other sides keep their values.
    inset.setBottom(footerInset);
    m_table->setContentInset(inset);
    m_loadMoreFooter->setIgnoredContentInsetBottom(footerInset);
}

void VMCarStoreStep::removeLoadMoreFooter()
{
    delete m_loadMoreFooter;
    // Nulling the pointer lets loadMore's completion see that the footer went, and a later
    // addLoadMoreFooter make a new one.
    m_loadMoreFooter = nullptr;
}

void VMCarStoreStep::loadMore()
{
    m_stores->fetch(false, [this](bool added) {
        if (added)
            m_reload();
        else
            VMControlsFactory::textOnlyHUD(u"未请求到数据，请稍后再试！"_s);
        // The footer may have been removed while the page loaded; the spinner is stopped only if
        // it is still there.
        if (m_loadMoreFooter)
            m_loadMoreFooter->endRefreshing();
    });
}
