/*
 * Builds the pick row top to bottom: the series button at y 8, a 200-pixel-high scroll area at y
 * 50 holding the six pages side by side, the page control below it and the total label at the foot
 * of the 300-pixel row. Taps on parts reach the owner through one forwarding callback, and the
 * owner answers a refusal with undoTap. Sideways drags are caught by an event filter on every page
 * and its children, applied straight to the horizontal scroll bar, and on release settled onto the
 * nearest page by scrollToPage, which slides there and then updates the page control.
 */
#include "services/sparyServicePickCell.h"

#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "services/Fen.h"
#include "services/SprayBodySideView.h"
#include "services/carBackSideView.h"
#include "services/carFrontSideView.h"
#include "services/carLeftSideView.h"
#include "services/carRightSideView.h"
#include "services/carTopSideView.h"
#include "services/otherSparyAreaView.h"
#include "services/sparyServiceFactory.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UINavigationController+popToSpecificController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int screenWidth = Window::Width;
constexpr int scrollTop = 50;
// A move must exceed this many pixels sideways before a press counts as a drag; smaller wobbles
// stay taps.
constexpr int dragThreshold = 10;
// Full slide time; when Animations::duration turns it to zero, scrollToPage jumps instead.
constexpr int slideMilliseconds = 250;

} // namespace

sparyServicePickCell::sparyServicePickCell(QWidget *parent)
    : QWidget(parent)
{
    awakeFromNib();
}

void sparyServicePickCell::awakeFromNib()
{
    resize(screenWidth, cellHeight);

    m_selectCarModelButton = new QPushButton(u"请选择车型"_s, this);
    m_selectCarModelButton->setGeometry(16, 8, screenWidth - 32, 34);
    m_selectCarModelButton->setFont(ViewStyle::systemFont(15));
    m_selectCarModelButton->setCursor(Qt::PointingHandCursor);
    ViewStyle::FlatLook seriesLook{Qt::white, UIColor::textColor(), UIColor::navigationbarColor()};
    seriesLook.cornerRadius = 6;
    ViewStyle::setFlatLook(m_selectCarModelButton, seriesLook);
    connect(m_selectCarModelButton, &QPushButton::clicked, this, &sparyServicePickCell::chooseCarModel);

    m_pickServiceScrollView = new QScrollArea(this);
    m_pickServiceScrollView->setGeometry(0, scrollTop, screenWidth, pageHeight);
    m_pickServiceScrollView->setFrameShape(QFrame::NoFrame);
    m_pickServiceScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pickServiceScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    // Six page widths wide, so the horizontal scroll range runs from 0 to five widths.
    content->resize(pageCount * screenWidth, pageHeight);
    ViewStyle::setBackgroundColor(content, Qt::red); // covered by the pages

    // Every page reports to whatever the owner has set by the time of the tap.
    const SprayServiceSelectedBlock forward = [this](VMSprayPartCode code, bool chosen, QWidget *sender) {
        if (m_selectService)
            m_selectService(code, chosen, sender);
    };
    // The order here is the order of pages from the left, and bodySideView and otherAreaView index
    // this list by the page enum's value.
    m_pages = {
        sparyServiceFactory::carLeftSideViewWithBlock(forward),
        sparyServiceFactory::carRightSideViewWithBlock(forward),
        sparyServiceFactory::carFrontSideViewWithBlock(forward),
        sparyServiceFactory::carBackSideViewWithBlock(forward),
        sparyServiceFactory::carTopSideViewWithBlock(forward),
        sparyServiceFactory::otherSparyAreaViewWithBlock(forward),
    };
    for (int position = 0; position < pageCount; ++position) {
        QWidget *page = m_pages.at(position);
        page->setParent(content);
        page->setGeometry(position * screenWidth, 0, screenWidth, pageHeight);
        // Filters go on the children a page has now; a child added later would not start drags.
        watchForDrags(page);
    }
    m_pickServiceScrollView->setWidget(content);

    m_servicePageControl = new PageControl(this);
    m_servicePageControl->setNumberOfPages(pageCount);
    m_servicePageControl->setPageIndicatorTintColor(UIColor::shadowColor());
    m_servicePageControl->setCurrentPageIndicatorTintColor(UIColor::navigationbarColor());
    m_servicePageControl->setGeometry(0, scrollTop + pageHeight + 4, screenWidth, 16);

    m_serviceTotalCostLabel = new QLabel(this);
    m_serviceTotalCostLabel->setGeometry(16, scrollTop + pageHeight + 22, screenWidth - 32, 24);
    m_serviceTotalCostLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_serviceTotalCostLabel->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_serviceTotalCostLabel, UIColor::textColor());
    setTotalSelectedPrice(0);
}

SprayBodySideView *sparyServicePickCell::bodySideView(VMSprayPartPage page) const
{
    // Null when the page at that index is not a SprayBodySideView.
    return qobject_cast<SprayBodySideView *>(m_pages.at(int(page)));
}

otherSparyAreaView *sparyServicePickCell::otherAreaView() const
{
    return qobject_cast<otherSparyAreaView *>(m_pages.at(int(VMSprayPartPage::OtherAreas)));
}

void sparyServicePickCell::setTotalSelectedPrice(qint64 fen)
{
    m_totalSelectedPrice = fen;
    m_serviceTotalCostLabel->setText(u"总计：%1"_s.arg(Fen::yuanText(fen)));
}

void sparyServicePickCell::scrollViewDidEndDecelerating()
{
    const int offset = m_pickServiceScrollView->horizontalScrollBar()->value();
    m_servicePageControl->setCurrentPage(int(std::trunc(double(offset) / (screenWidth - 16))));
}

void sparyServicePickCell::scrollToPage(int page, bool animated)
{
    QScrollBar *bar = m_pickServiceScrollView->horizontalScrollBar();
    // Out-of-range pages are clamped: asking for page 9 or -1 lands on page 5 or 0, at offset page
    // times the screen width.
    const int target = qBound(0, page, pageCount - 1) * screenWidth;
    if (m_slide)
        m_slide->stop();
    const int ms = Animations::duration(animated, slideMilliseconds);
    // With no time to animate or nothing to move, the bar jumps and the page control is updated at
    // once, since no finished signal will come.
    if (ms == 0 || bar->value() == target) {
        bar->setValue(target);
        scrollViewDidEndDecelerating();
        return;
    }
    // The animation is made once and reused; its two connections move the bar and update the page
    // control when it ends.
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this,
                [bar](const QVariant &value) { bar->setValue(value.toInt()); });
        connect(m_slide, &QVariantAnimation::finished, this, &sparyServicePickCell::scrollViewDidEndDecelerating);
    }
    m_slide->setDuration(ms);
    // Each slide starts from wherever the bar is now, which may be mid-drag or mid-slide.
    m_slide->setStartValue(bar->value());
    m_slide->setEndValue(target);
    m_slide->start();
}

void sparyServicePickCell::chooseCarModel()
{
    // Without the tab screen there is nowhere to push the series picker, so nothing happens.
    if (!m_tabVc)
        return;
    auto *picker = new TNCarBrandSelectOfBrandViewController;
    picker->setSourceType(TNSourceTypeNormal);
    picker->setSelectLever(TNSelectLeverSecond);
    // The picker's completion may run after this row is gone, so it captures a guarded pointer
    // rather than this.
    const QPointer<sparyServicePickCell> self(this);
    picker->setCompleteBlock([self](const std::shared_ptr<TNCarBrandModel> &,
                                    const std::shared_ptr<TNCarSeriesModel> &series,
                                    const std::shared_ptr<TNCarModelModel> &) {
        if (!self || !series)
            return;
        self->m_selectCarModelButton->setText(series->name);
        if (self->m_choosedCarSeriesBlock)
            self->m_choosedCarSeriesBlock(series->code);
        // The callback may have ended the owner and this row with it.
        if (self && self->m_nav && self->m_tabVc)
            popToSpecificController(self->m_nav, self->m_tabVc);
    });
    m_tabVc->pushOrDiscard(picker);
}

void sparyServicePickCell::undoTap(VMSprayPartCode code)
{
    // The part table tells which page the part sits on, and that decides how the tap is taken
    // back.
    const VMSprayPartPage page = sprayPartTable::part(code).page;
    if (page == VMSprayPartPage::OtherAreas)
        otherAreaView()->stepBack(code);
    else
        bodySideView(page)->deselect(code);
}

void sparyServicePickCell::watchForDrags(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool sparyServicePickCell::eventFilter(QObject *watched, QEvent *event)
{
    // A drag that starts on a page, even on a part, slides the pages; a tap stays a tap.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button starts a possible drag; the press offset records where the scroll
        // bar stood so later moves are measured from it.
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressAt = mouse->globalPosition().toPoint();
            m_pressOffset = m_pickServiceScrollView->horizontalScrollBar()->value();
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        const int dx = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().x() - m_pressAt.x();
        // Past the threshold the press becomes a drag, and a pressed button is set up again so its
        // release cannot click it.
        if (!m_dragging && std::abs(dx) > dragThreshold) {
            m_dragging = true;
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                button->setDown(false);
        }
        if (m_dragging) {
            // Dragging left gives a negative dx and scrolls toward later pages: from offset 0, a
            // 40-pixel drag to the left sets the bar to 40.
            m_pickServiceScrollView->horizontalScrollBar()->setValue(m_pressOffset - dx);
            // Eaten so the widget under the pointer sees no moves during the drag.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (!m_pressed)
            break;
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            // Eating the release keeps the part under the pointer from taking the drag as a tap.
            settle(true);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void sparyServicePickCell::settle(bool animated)
{
    const double offset = m_pickServiceScrollView->horizontalScrollBar()->value();
    // Rounds to the nearest page: were the width 400, an offset of 250 gives page 1 and an offset
    // of 150 gives page 0.
    scrollToPage(int(std::lround(offset / screenWidth)), animated);
}
