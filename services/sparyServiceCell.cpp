#include "services/sparyServiceCell.h"

#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"

#include <QJsonObject>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowWidth = 375;
constexpr int rowHeight = 60;
constexpr int cardHeight = 50;

bool succeeded(const QJsonObject &reply)
{
    const QJsonValue status = reply.value("status"_L1);
    return status == QJsonValue(u"0"_s) || status == QJsonValue(0);
}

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
    card->lower();

    m_serviceName = new QLabel(this);
    m_serviceName->setGeometry(24, 5, 200, cardHeight);
    m_serviceName->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_serviceName, UIColor::textColor());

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
    auto *sheet = AlertController::alertControllerWithTitle(QString(), QString(), AlertControllerStyle::ActionSheet);
    sheet->addAction({u"取消"_s, AlertActionStyle::Cancel, {}});
    const QPointer<sparyServiceCell> self(this);
    sheet->addAction({u"从相册选择"_s, AlertActionStyle::Default, [self] {
                          if (self)
                              self->presentPicker(ImagePickerController::SourceType::SavedPhotosAlbum);
                      }});
    sheet->addAction({u"拍照"_s, AlertActionStyle::Default, [self] {
                          if (self)
                              self->presentPicker(ImagePickerController::SourceType::Camera);
                      }});
    m_visibleViewController->presentViewController(sheet, true);
}

void sparyServiceCell::presentPicker(ImagePickerController::SourceType sourceType)
{
    if (!m_visibleViewController)
        return;
    auto *picker = new ImagePickerController;
    picker->setSourceType(sourceType);
    ViewStyle::setBackgroundColor(picker, UIColor::backgroundColor());
    picker->setDelegate(
        this, [this](ImagePickerController *p, const QImage &image) { didFinishPickingMediaWithInfo(p, image); },
        [](ImagePickerController *p) { p->dismissViewControllerAnimated(true); });
    m_visibleViewController->presentViewController(picker, true);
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
            const QJsonObject data = reply.value("data"_L1).toObject();
            const QJsonValue imagePath = data.value("imagePath"_L1);
            const QJsonValue thumbPath = data.value("breviaryImagePath"_L1);
            if (!succeeded(reply) || !imagePath.isString() || !thumbPath.isString()) {
                setPhotoState(PhotoState::Failed);
                return;
            }
            m_imagePath = imagePath.toString();
            m_thumbImagePath = thumbPath.toString();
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
