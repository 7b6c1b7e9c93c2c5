#pragma once

#include "core/net/PhotoUpload.h"
#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/ImagePickerController.h"

#include <QPointer>
#include <QWidget>

class ImageButton;
class ImageView;
class QLabel;
class QPushButton;
class Screen;

// One chosen part service of a body-repair order with its damage photo, uploaded as the
// sell form's slots do (PhotoUpload): the photo picked is made ready off the main thread,
// shown on the photo button and uploaded at once; the row keeps the server's paths of
// the uploaded photo. Only the newest photo counts; a failed upload is marked on the
// photo with "重新上传".
class sparyServiceCell : public QWidget, public RequestHelperOwner<sparyServiceCell>
{
    Q_OBJECT
public:
    using PhotoState = PhotoUpload::State;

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
    QString imagePath() const { return m_upload->imagePath(); }
    QString thumbImagePath() const { return m_upload->thumbImagePath(); }
    PhotoState photoState() const { return m_upload->state(); }
    // The newest photo picked, as large as the photo button shows it.
    QImage photo() const { return m_upload->preview(); }
    // Shown over the photo while its upload has failed.
    QPushButton *retryButton() const { return m_retryButton; }

    // Made on first use; the row's own server client.
    // The screen that presents the source sheet and the picker; not owned.
    Screen *visibleViewController() const { return m_visibleViewController; }
    void setVisibleViewController(Screen *screen) { m_visibleViewController = screen; }

    // The photo button's action: the sheet with the album and the camera.
    void addPicture();
    // A photo picked: the picker dismissed, the photo shown and uploaded once ready.
    void didFinishPickingMediaWithInfo(ImagePickerController *picker, const PickedPhoto &originalImage);
    void uploadImage(const PickedPhoto &image);
    // Sends the newest photo again when its upload failed; false when there is none to send.
    bool retryUpload();

signals:
    void photoStateChanged(sparyServiceCell::PhotoState state);

private:
    void awakeFromNib();

    QLabel *m_serviceName = nullptr;
    ImageButton *m_addPicButton = nullptr;
    ImageView *m_bgImg = nullptr;
    QString m_serviceId;
    QString m_servicePrice;
    PhotoUpload *m_upload = nullptr;
    QPushButton *m_retryButton = nullptr;
    QPointer<Screen> m_visibleViewController;
};
