#pragma once

#include "core/net/PhotoUpload.h"
#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/ImagePickerController.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

class ImageView;
class QPushButton;
class Screen;

// The sell form's first row: six photo slots on a 3 × 2 board, one for each view of the
// car, over the card whose guide images show until a slot has a photo. A tap on a slot
// offers the album or the camera; the photo picked is made ready off the main thread,
// shown at the slot's size and uploaded at once, and the slot keeps the server's paths of
// its image and thumbnail (PhotoUpload). Only a slot's newest photo counts; a failed
// upload keeps the photo and offers to send it again.
class takeCarPhotoCell : public QWidget, public RequestHelperOwner<takeCarPhotoCell>
{
    Q_OBJECT
public:
    using PhotoState = PhotoUpload::State;
    static constexpr int cellHeight = 154;

    explicit takeCarPhotoCell(QWidget *parent = nullptr);

    // The six photo views, slot 0 to 5; each hidden until its slot has a photo.
    const QList<ImageView *> &imgViewArray() const { return m_imgViewArray; }
    // The board the slots lie on; taps are measured in its coordinates.
    QWidget *contentBoardView() const { return m_contentBoardView; }
    // The slot of the last tap on a slot.
    int currentIndex() const { return m_currentIndex; }
    // Per slot: the server's path of the image and of its thumbnail, empty until uploaded.
    QList<std::pair<QString, QString>> imagesUrlsArray() const;
    // True from the first successful upload on.
    bool hasOnePicAtLeast() const { return m_hasOnePicAtLeast; }
    PhotoState photoState(int slot) const;
    // Shown over a slot whose upload failed.
    QPushButton *retryButton(int slot) const;

    // The screen that presents the source sheet and the picker; not owned.
    Screen *visibleViewController() const { return m_visibleViewController; }
    void setVisibleViewController(Screen *screen) { m_visibleViewController = screen; }
    // Made on first use; the cell's own server client.
    // The upload of a slot, 0 to 5.
    PhotoUpload *upload(int slot) const { return m_uploads.value(slot); }

    // A tap at `position` on the board: a slot becomes current and the sheet opens.
    void takePhoto(const QPointF &position);
    // A photo picked for the current slot: the picker dismissed, the photo shown and uploaded once ready.
    void didFinishPickingMediaWithInfo(ImagePickerController *picker, const PickedPhoto &originalImage);
    // Shows and uploads `image` as the current slot's newest photo.
    void uploadImage(const PickedPhoto &image);
    // Sends a slot's photo again after a failed upload; false when there is none to send.
    bool retryUpload(int slot);

signals:
    void photoStateChanged(int slot, takeCarPhotoCell::PhotoState state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();

    QWidget *m_contentView = nullptr;
    QWidget *m_contentBoardView = nullptr;
    QList<ImageView *> m_imgViewArray;
    QList<QPushButton *> m_retryButtons;
    QList<PhotoUpload *> m_uploads;
    int m_currentIndex = 0;
    bool m_hasOnePicAtLeast = false;
    bool m_pressed = false;
    QPointer<Screen> m_visibleViewController;
};
