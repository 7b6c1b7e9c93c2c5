#pragma once

#include "platform/widgets/ImagePickerController.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class ImageButton;
class ImageView;
class QLabel;
class RJBaseHttpRequestHelper;
class Screen;

// One chosen part service of a body-repair order with its damage photo: the photo is
// shown as soon as it is picked and uploaded at once; the row keeps the server's paths
// of the uploaded photo. Only the upload of the newest photo counts: picking again
// drops the reply of the earlier one.
class sparyServiceCell : public QWidget
{
    Q_OBJECT
public:
    enum class PhotoState { None, Uploading, Uploaded, Failed };

    explicit sparyServiceCell(QWidget *parent = nullptr);

    QLabel *serviceName() const { return m_serviceName; }
    ImageButton *addPicButton() const { return m_addPicButton; }
    ImageView *bgImg() const { return m_bgImg; }

    // The service key ("roof_paint") and its price in yuan, as the order screen gives them.
    QString serviceId() const { return m_serviceId; }
    void setServiceId(const QString &serviceId) { m_serviceId = serviceId; }
    QString servicePrice() const { return m_servicePrice; }
    void setServicePrice(const QString &servicePrice) { m_servicePrice = servicePrice; }

    // The server's paths of the last photo whose upload succeeded; "" until then.
    QString imagePath() const { return m_imagePath; }
    QString thumbImagePath() const { return m_thumbImagePath; }
    PhotoState photoState() const { return m_photoState; }
    // The newest photo picked, shown on the photo button.
    QImage photo() const { return m_photo; }

    // Made on first use; the row's own server client.
    RJBaseHttpRequestHelper *helper();
    // The screen that presents the source sheet and the picker; not owned.
    Screen *visibleViewController() const { return m_visibleViewController; }
    void setVisibleViewController(Screen *screen) { m_visibleViewController = screen; }

    // The photo button's action: the sheet with the album and the camera.
    void addPicture();
    // A photo picked: shown at once, the picker dismissed, the photo uploaded.
    void didFinishPickingMediaWithInfo(ImagePickerController *picker, const QImage &originalImage);
    void uploadImage(const QImage &image);
    // Sends the newest photo again when its upload failed; false when there is none to send.
    bool retryUpload();

signals:
    void photoStateChanged(sparyServiceCell::PhotoState state);

private:
    void awakeFromNib();
    void setPhotoState(PhotoState state);

    QLabel *m_serviceName = nullptr;
    ImageButton *m_addPicButton = nullptr;
    ImageView *m_bgImg = nullptr;
    QString m_serviceId;
    QString m_servicePrice;
    QString m_imagePath;
    QString m_thumbImagePath;
    QImage m_photo;
    PhotoState m_photoState = PhotoState::None;
    RJBaseHttpRequestHelper *m_helper = nullptr;
    QPointer<Screen> m_visibleViewController;
};
