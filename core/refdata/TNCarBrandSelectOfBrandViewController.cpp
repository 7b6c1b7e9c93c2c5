#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"

#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSelectOfSeriesViewController.h"
#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "platform/base/Paths.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
constexpr int IconSize = 30;

// The image of that name among the app's images (PNG or SVG), or none.
QPixmap brandIcon(const QString &icon)
{
    if (icon.isEmpty())
        return {};
    const QString base = Paths::resourcePath(QStringLiteral("images/") + icon);
    if (QFileInfo::exists(base + QStringLiteral(".png")))
        return QPixmap(base + QStringLiteral(".png")).scaled(IconSize, IconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QSvgRenderer svg(base + QStringLiteral(".svg"));
    if (!svg.isValid())
        return {};
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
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
    return makeCell(brand->name, brandIcon(brand->icon));
}

void TNCarBrandSelectOfBrandViewController::itemTapped(const std::shared_ptr<LTPinyinSortItem> &item)
{
    const auto brand = std::static_pointer_cast<TNCarBrandModel>(item);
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
    pushNext(next);
}
