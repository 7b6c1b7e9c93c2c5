/*
 * Shows a car's thumbnail URLs in a self-scrolling carousel, inset 5 points on every side. A tap
 * builds a photo list from the full-size URLs and opens the shared photo browser at the tapped
 * index. The cell's height is worked out once in the constructor from the screen width.
 */
#include "ui/CICarImagesCell.h"

#include "platform/widgets/Carousel.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Window.h"
#include "ui/LYPhoto.h"
#include "ui/LYPhotoBrowser.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int AutoScrollMs = 5000;
} // namespace

CICarImagesCell::CICarImagesCell(const QStringList &thumbImages, const QStringList &hdImages, QWidget *parent)
    : QWidget(parent)
    , m_hdImages(hdImages)
{
    setObjectName(u"CarImagesViewCell"_s);
    // The carousel keeps a 3:2 shape inside 5-point margins. With a screen width of 375 it is 365
    // by about 243.3, and the cell height is 253.3, stored unrounded while the widget itself is
    // 253 high.
    const double carouselWidth = Window::Width - 10;
    const double carouselHeight = carouselWidth * 2.0 / 3.0;
    m_carousel = new Carousel(this);
    m_carousel->setGeometry(5, 5, int(carouselWidth), int(carouselHeight));
    m_carousel->setPlaceholder(Images::imageNamed(u"placeholder"_s));
    m_cellHeight = carouselHeight + 10;
    m_carousel->pageControl()->setCurrentPageIndicatorTintColor(Qt::white);
    m_carousel->setAutoScrollInterval(AutoScrollMs);
    m_carousel->setImageURLs(thumbImages);
    connect(m_carousel, &Carousel::imageTapped, this, &CICarImagesCell::openPhotoBrowser);
    resize(Window::Width, int(m_cellHeight));
}

CICarImagesCell *CICarImagesCell::cellWithTableView(TableView *, const QStringList &thumbImages,
                                                    const QStringList &hdImages)
{
    // The table argument is not used.
    return new CICarImagesCell(thumbImages, hdImages);
}

void CICarImagesCell::openPhotoBrowser(int index)
{
    // Photos carry no source view and no placeholder, only each full-size URL, so the browser
    // pages through hdImages in order, starting at the carousel's index.
    LYPhotoBrowser::Photos photos;
    for (const QString &url : std::as_const(m_hdImages))
        photos.append(LYPhoto::photoWithImageView(nullptr, QImage(), url));
    // The browser refuses an index its list does not reach.
    LYPhotoBrowser::showPhotos(photos, index, LYPhotoBrowserCountTypePageControl);
}
