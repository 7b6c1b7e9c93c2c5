#include "services/sparyServiceCell.h"

#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/CellLabel.h"
#include "ui/PhotoSourceSheet.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"
#include "ui/ListRowCard.h"

#include <QJsonObject>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowWidth = 375;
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
    m_bgImg->setGeometry(rect());
    m_bgImg->hide();

    QWidget *card = VMControlsFactory::backGroundViewWithHeight(cardHeight);
    card->setParent(this);
    changeOriginY(card, 5);
    ListRowCard::keepInsideScreen(card);
    card->lower();

    m_serviceName = cellLabel(this, u"serviceName"_s, {24, 5, 200, cardHeight}, 15, UIColor::textColor());

    m_addPicButton = new ImageButton(this);
    m_addPicButton->setGeometry(rowWidth - 82, 10, 56, 40);
    m_addPicButton->imageView()->setContentMode(ImageView::ContentMode::AspectFit);
    m_addPicButton->setBackgroundImage(Images::imageNamed(u"addDamagePhoto"_s));
    connect(m_addPicButton, &ImageButton::clicked, this, &sparyServiceCell::addPicture);
}

RJBaseHttpRequestHelper *sparyServiceCell::helper()
{
    if (!m_helper)
        m_helper = new RJBaseHttpRequestHelper(this);
    return m_helper;
}

void sparyServiceCell::addPicture()
{
    if (!m_visibleViewController)
        return;
    PhotoSourceSheet::ask(m_visibleViewController, this, [this](ImagePickerController *picker, const QImage &image) {
        didFinishPickingMediaWithInfo(picker, image);
    });
}

void sparyServiceCell::didFinishPickingMediaWithInfo(ImagePickerController *picker, const QImage &originalImage)
{
    m_addPicButton->imageView()->setContentMode(ImageView::ContentMode::AspectFill);
    m_addPicButton->setBackgroundImage(QPixmap::fromImage(originalImage));
    if (picker)
        picker->dismissViewControllerAnimated(true);
    uploadImage(originalImage);
}

void sparyServiceCell::uploadImage(const QImage &image)
{
    m_photo = image;
    // The reply of an earlier photo must not name the paths of the one now shown.
    helper()->cancelAllOperation();
    setPhotoState(PhotoState::Uploading);
    helper()->uploadImage(
        image, ServerAddress::client(u"uploadImage"_s), {},
        [this](const QJsonObject &reply) {
            const std::optional<ServerReply::UploadedImage> uploaded = ServerReply::uploadedImage(reply);
            if (!uploaded) {
                setPhotoState(PhotoState::Failed);
                return;
            }
            m_imagePath = uploaded->imagePath;
            m_thumbImagePath = uploaded->thumbPath;
            setPhotoState(PhotoState::Uploaded);
        },
        [this](const HttpError &) { setPhotoState(PhotoState::Failed); });
}

bool sparyServiceCell::retryUpload()
{
    if (m_photoState != PhotoState::Failed)
        return false;
    uploadImage(m_photo);
    return true;
}

void sparyServiceCell::setPhotoState(PhotoState state)
{
    m_photoState = state;
    emit photoStateChanged(state);
}
