/*
 * Lays out a row with a service name on a card and a photo button on the right, and wires that
 * button to a PhotoUpload. A tap asks the screen set with setVisibleViewController for a photo
 * source. The chosen photo goes through didFinishPickingMediaWithInfo to uploadImage, which hands
 * it to PhotoUpload with the button's size in device pixels. The upload's preview replaces the
 * button image, and its state changes are re-sent as photoStateChanged for the owner to read the
 * paths.
 */
#include "services/sparyServiceCell.h"

#include "core/net/PhotoUploadMarks.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CellLabel.h"
#include "ui/ListRowCard.h"
#include "ui/PhotoSourceSheet.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowWidth = Window::Width;
constexpr int rowHeight = 60;
constexpr int cardHeight = 50;

} // namespace

sparyServiceCell::sparyServiceCell(QWidget *parent)
    : QWidget(parent)
{
    awakeFromNib();
}

void sparyServiceCell::awakeFromNib()
{
    resize(rowWidth, rowHeight);
    m_bgImg = new ImageView(this);
    // Covers the whole row but stays hidden until the owner shows it.
    m_bgImg->setGeometry(rect());
    m_bgImg->hide();

    QWidget *card = VMControlsFactory::backGroundViewWithHeight(cardHeight);
    card->setParent(this);
    changeOriginY(card, 5);
    ListRowCard::keepInsideScreen(card);
    // Lowered beneath its siblings so the name label and the photo button stay drawn above the
    // card.
    card->lower();

    m_serviceName = cellLabel(this, u"serviceName"_s, {24, 5, 200, cardHeight}, 15, UIColor::textColor());

    m_addPicButton = new ImageButton(this);
    m_addPicButton->setGeometry(rowWidth - 82, 10, 56, 40);
    m_addPicButton->imageView()->setContentMode(ImageView::ContentMode::AspectFit);
    m_addPicButton->setBackgroundImage(Images::imageNamed(u"addDamagePhoto"_s));
    connect(m_addPicButton, &ImageButton::clicked, this, &sparyServiceCell::addPicture);
    // A photo choice is likely here: the album's dialog is built ahead, reading no pictures yet.
    ImagePickerController::prepareAlbumWhenIdle();

    m_upload = new PhotoUpload(helper(), this);
    m_retryButton = PhotoUploadMarks::attach(m_upload, m_addPicButton->geometry(), this);
    connect(m_upload, &PhotoUpload::previewReady, this, [this](const QImage &preview) {
        // Switched from fit to fill so the preview covers the whole button.
        m_addPicButton->imageView()->setContentMode(ImageView::ContentMode::AspectFill);
        m_addPicButton->setBackgroundImage(QPixmap::fromImage(preview));
    });
    connect(m_upload, &PhotoUpload::stateChanged, this, &sparyServiceCell::photoStateChanged);
}

void sparyServiceCell::addPicture()
{
    // Without a presenting screen the tap does nothing; the guarded pointer also turns null once
    // that screen is destroyed.
    if (!m_visibleViewController)
        return;
    PhotoSourceSheet::ask(m_visibleViewController, this,
                          [this](ImagePickerController *picker, const PickedPhoto &image) {
                              didFinishPickingMediaWithInfo(picker, image);
                          });
}

void sparyServiceCell::didFinishPickingMediaWithInfo(ImagePickerController *picker, const PickedPhoto &originalImage)
{
    // The picker may be null, and then only the upload runs.
    if (picker)
        picker->dismissViewControllerAnimated(true);
    uploadImage(originalImage);
}

// With the 56×40 button on a display of ratio 2, the target size passed to the upload is 112×80.
void sparyServiceCell::uploadImage(const PickedPhoto &image)
{
    // The button's image view fills it, and takes its size only once shown.
    m_upload->start(image, (QSizeF(m_addPicButton->size()) * m_addPicButton->devicePixelRatioF()).toSize());
}

bool sparyServiceCell::retryUpload()
{
    return m_upload->retry();
}
