/*
 * The first brand picker. On load it reads the brand list of its source type, prepends a "不限" row
 * when allowed, and shows the list in letter sections. Rows first show a transparent placeholder,
 * then real badges after a reload once the first frame is out. A tap answers through answerLater
 * or pushes the series picker with the same lever and complete block.
 */
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"

#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSelectOfSeriesViewController.h"
#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "platform/widgets/Images.h"

#include <QGuiApplication>
#include <QPixmap>

namespace {
constexpr int IconSize = 30;

// The brand's badge among the app's images, at row size; none when it has no image.
QPixmap brandIcon(const QString &icon)
{
    const QPixmap image = Images::imageNamed(icon);
    if (image.isNull())
        return image;
    const qreal ratio = image.devicePixelRatio();
    // Scaled in device pixels and tagged with the source ratio, so it draws at 30 points: at ratio
    // 3 it fits within 90×90.
    QPixmap icon30 = image.scaled(QSize(IconSize, IconSize) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    icon30.setDevicePixelRatio(ratio);
    return icon30;
}

// An empty badge of the same size, which keeps a row's name where it will stay.
QPixmap badgePlace()
{
    // Without an application object the ratio falls back to 1, giving a 30×30 pixmap.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap empty(QSize(IconSize, IconSize) * ratio);
    empty.fill(Qt::transparent);
    empty.setDevicePixelRatio(ratio);
    return empty;
}
} // namespace

TNCarBrandSelectOfBrandViewController::TNCarBrandSelectOfBrandViewController(QWidget *parent)
    : LetterSectionPickerScreen(parent)
{
}

TNCarBrandSelectOfBrandViewController::~TNCarBrandSelectOfBrandViewController() = default;

void TNCarBrandSelectOfBrandViewController::viewDidLoad()
{
    setTitle(QStringLiteral("选择品牌"));
    m_brandList = TNCarBrandSeriesDataManager::forSourceType(m_sourceType).brandList();
    if (m_allowUnlimited) {
        auto unlimited = std::make_shared<TNCarBrandModel>();
        unlimited->sourceType = m_sourceType;
        makeUnlimited(*unlimited);
        m_brandList.prepend(unlimited);
    }
    showSections(LTPinyinSortModelFactory::itemsOf(m_brandList));
}

QWidget *TNCarBrandSelectOfBrandViewController::cellForItem(const std::shared_ptr<LTPinyinSortItem> &item)
{
    const auto brand = std::static_pointer_cast<TNCarBrandModel>(item);
    if (!m_badgesShown)
        return makeCell(brand->name, brand->icon.isEmpty() ? QPixmap() : badgePlace());
    return makeCell(brand->name, brandIcon(brand->icon));
}

void TNCarBrandSelectOfBrandViewController::firstFrameShown()
{
    // Drawing the badges (each an SVG with a bold character) took the first frame past its time.
    m_badgesShown = true;
    tableView()->reloadData();
}

void TNCarBrandSelectOfBrandViewController::itemTapped(const std::shared_ptr<LTPinyinSortItem> &item)
{
    const auto brand = std::static_pointer_cast<TNCarBrandModel>(item);
    // An empty code marks the "不限" row, answered as no brand; a first-level lever answers the
    // brand alone. Either way, series and model are null.
    if (brand->code.isEmpty() || m_selectLever == TNSelectLeverFirst) {
        const auto chosen = brand->code.isEmpty() ? nullptr : brand;
        answerLater([block = m_completeBlock, chosen] {
            if (block)
                block(chosen, nullptr, nullptr);
        });
        return;
    }
    auto *next = new TNCarBrandSelectOfSeriesViewController;
    next->setSelectLever(m_selectLever);
    next->setParentBrandModel(brand);
    next->setCompleteBlock(m_completeBlock);
    pushOrDiscard(next);
}
