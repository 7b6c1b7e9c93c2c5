#pragma once

#include "platform/widgets/NavigationController.h"
#include "services/SprayServiceSelectedBlock.h"
#include "services/sprayPartTable.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class PageControl;
class QLabel;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class SprayBodySideView;
class otherSparyAreaView;

// The first row of the body-repair order: the car-series button, six pages of the car
// that slide sideways (left, right, front, back, top, other areas) on which the customer
// taps the parts to repair, and the running total. It only reports: the owner decides
// what a tap means and may undo it. It does not own the owner: `nav` and `tabVc` are
// weak and the callbacks are the owner's to guard.
class sparyServicePickCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pageCount = 6;
    static constexpr int pageHeight = 200;
    static constexpr int cellHeight = 300;
    using ChoosedCarSeriesBlock = std::function<void(const QString &seriesCode)>;

    explicit sparyServicePickCell(QWidget *parent = nullptr);

    QScrollArea *pickServiceScrollView() const { return m_pickServiceScrollView; }
    PageControl *servicePageControl() const { return m_servicePageControl; }
    QLabel *serviceTotalCostLabel() const { return m_serviceTotalCostLabel; }
    QPushButton *selectCarModelButton() const { return m_selectCarModelButton; }
    // The pages in their places from the left.
    QList<QWidget *> pages() const { return m_pages; }
    SprayBodySideView *bodySideView(VMSprayPartPage page) const;
    otherSparyAreaView *otherAreaView() const;

    NavigationController *nav() const { return m_nav; }
    void setNav(NavigationController *nav) { m_nav = nav; }
    Screen *tabVc() const { return m_tabVc; }
    void setTabVc(Screen *screen) { m_tabVc = screen; }
    SprayServiceSelectedBlock selectService() const { return m_selectService; }
    void setSelectService(const SprayServiceSelectedBlock &block) { m_selectService = block; }
    ChoosedCarSeriesBlock choosedCarSeriesBlock() const { return m_choosedCarSeriesBlock; }
    void setChoosedCarSeriesBlock(const ChoosedCarSeriesBlock &block) { m_choosedCarSeriesBlock = block; }

    // The total of the chosen services, in fen; shown as "总计：%.2f" yuan.
    qint64 totalSelectedPrice() const { return m_totalSelectedPrice; }
    void setTotalSelectedPrice(qint64 fen);

    // The scroll has come to rest: the page control follows it.
    void scrollViewDidEndDecelerating();
    void scrollToPage(int page, bool animated);
    // The series picker; its choice names the button and is reported.
    void chooseCarModel();
    // Takes back a reported tap that the owner refused: the part shows as not chosen,
    // or the area's count steps back.
    void undoTap(VMSprayPartCode code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void watchForDrags(QWidget *widget);
    void settle(bool animated);

    QScrollArea *m_pickServiceScrollView = nullptr;
    PageControl *m_servicePageControl = nullptr;
    QLabel *m_serviceTotalCostLabel = nullptr;
    QPushButton *m_selectCarModelButton = nullptr;
    QList<QWidget *> m_pages;
    QVariantAnimation *m_slide = nullptr;
    QPointer<NavigationController> m_nav;
    QPointer<Screen> m_tabVc;
    SprayServiceSelectedBlock m_selectService;
    ChoosedCarSeriesBlock m_choosedCarSeriesBlock;
    qint64 m_totalSelectedPrice = 0;
    // A drag across the pages: where it began and whether it has moved far enough to be one.
    QPoint m_pressAt;
    int m_pressOffset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};
