/*
 * Builds a cell of photo slots whose taps lead to picking, showing and uploading a photo. Setup
 * makes a view covering the cell that catches the taps, a board under it that taps are measured
 * on, and, for each slot from VMCarPhotoSlot::all(), a photo view, a PhotoUpload and a retry
 * button, appended together so one position in the three lists is one slot. A tap makes its slot
 * current and opens the source sheet. The picked photo goes to that slot's upload, whose preview
 * shows in the view and whose state is passed on as photoStateChanged. The current slot is what
 * links the tap to the later upload.
 */
#include "selling/takeCarPhotoCell.h"

#include "core/net/PhotoUploadMarks.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Window.h"
#include "selling/VMCarPhotoSlot.h"
#include "ui/PhotoSourceSheet.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

// The size of each slot's photo view, in points.
constexpr double photoWidth = 80;
constexpr double photoHeight = 60;
// The card behind the row lies at x 8; its guide images are centred in thirds of the screen.
constexpr int boardX = 8;

} // namespace

takeCarPhotoCell::takeCarPhotoCell(QWidget *parent)
    : QWidget(parent)
{
    // The whole cell is built here, once.
    awakeFromNib();
}

void takeCarPhotoCell::awakeFromNib()
{
    setObjectName(u"takeCarPhotoCell"_s);
    resize(Window::Width, cellHeight);
    // A table takes taps on its cells as row taps: the slots' taps are caught one level
    // down, on a view that covers the whole cell.
    m_contentView = new QWidget(this);
    m_contentView->setGeometry(rect());
    // Every press and release on this view goes through eventFilter(), which keeps them from the
    // table.
    m_contentView->installEventFilter(this);
    // A photo choice is likely here: the album's dialog is built ahead, reading no pictures yet.
    ImagePickerController::prepareAlbumWhenIdle();
    m_contentBoardView = new QWidget(m_contentView);
    m_contentBoardView->setObjectName(u"contentBoardView"_s);
    m_contentBoardView->setGeometry(boardX, 0, Window::Width, cellHeight);
    // Presses on the board fall through to the content view under it, where the filter sees them.
    m_contentBoardView->setAttribute(Qt::WA_TransparentForMouseEvents);

    const double third = Window::Width / 3.0;
    const double half = cellHeight / 2.0;
    for (const VMCarPhotoSlot &slot : VMCarPhotoSlot::all()) {
        // The photo is centred in its third and its half of the cell. On a 360-wide window a third
        // is 120, so column 1's x is (120 − 80) / 2 + 120 + 8 = 148. With the half at 77, row 0's
        // y is 8.5 and row 1's y is 85.5, before toRect() rounds them.
        const QRectF frame((third - photoWidth) / 2 + third * slot.column + boardX,
                           (half - photoHeight) / 2 + half * slot.row, photoWidth, photoHeight);
        auto *photo = new ImageView(m_contentView);
        // Names run from imgView1.
        photo->setObjectName(u"imgView%1"_s.arg(slot.index + 1));
        photo->setContentMode(ImageView::ContentMode::AspectFill);
        photo->setGeometry(frame.toRect());
        // Shown by the first preview of its upload.
        photo->hide();
        m_imgViewArray.append(photo);

        auto *upload = new PhotoUpload(helper(), this);
        m_uploads.append(upload);
        // The retry button lies over the photo's own frame.
        m_retryButtons.append(PhotoUploadMarks::attach(upload, frame.toRect(), m_contentView));
        // Copied so each lambda reports its own slot.
        const int index = slot.index;
        // The photo is the context, so the connection ends with the view.
        connect(upload, &PhotoUpload::previewReady, photo, [photo](const QImage &preview) {
            photo->setImage(QPixmap::fromImage(preview));
            photo->show();
        });
        // Never set back to false.
        connect(upload, &PhotoUpload::stateChanged, this, [this, index](PhotoState state) {
            if (state == PhotoState::Uploaded)
                m_hasOnePicAtLeast = true;
            emit photoStateChanged(index, state);
        });
    }
}

// One pair for each upload, in slot order.
QList<std::pair<QString, QString>> takeCarPhotoCell::imagesUrlsArray() const
{
    QList<std::pair<QString, QString>> paths;
    for (const PhotoUpload *upload : m_uploads)
        paths.append({upload->imagePath(), upload->thumbImagePath()});
    return paths;
}

takeCarPhotoCell::PhotoState takeCarPhotoCell::photoState(int slot) const
{
    const PhotoUpload *upload = m_uploads.value(slot);
    // A slot out of range reads as Empty.
    return upload ? upload->state() : PhotoState::Empty;
}

QPushButton *takeCarPhotoCell::retryButton(int slot) const
{
    // Null for a slot out of range.
    return m_retryButtons.value(slot);
}

bool takeCarPhotoCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only the content view is filtered; anything else goes the usual way.
    if (watched != m_contentView)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Both presses and releases are swallowed, so the table never takes them as row taps.
        m_pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *release = static_cast<QMouseEvent *>(event);
        // A tap needs a left press and a left release inside the view. A press that is dragged out
        // and released outside opens nothing.
        const bool tapped = m_pressed && release->button() == Qt::LeftButton
            && m_contentView->rect().contains(release->position().toPoint());
        m_pressed = false;
        if (tapped)
            takePhoto(m_contentBoardView->mapFrom(m_contentView, release->position()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void takeCarPhotoCell::takePhoto(const QPointF &position)
{
    // A point outside every slot does nothing.
    const std::optional<int> slot = VMCarPhotoSlot::slotAt(position, m_contentBoardView->size());
    if (!slot)
        return;
    // The slot becomes current even when no screen is set, so a later uploadImage() still goes to
    // it.
    m_currentIndex = *slot;
    // The QPointer is null once the screen is gone.
    if (!m_visibleViewController)
        return;
    PhotoSourceSheet::ask(m_visibleViewController, this,
                          [this](ImagePickerController *picker, const PickedPhoto &image) {
                              didFinishPickingMediaWithInfo(picker, image);
                          });
}

void takeCarPhotoCell::didFinishPickingMediaWithInfo(ImagePickerController *picker, const PickedPhoto &originalImage)
{
    // A null picker still uploads the photo.
    if (picker)
        picker->dismissViewControllerAnimated(true);
    uploadImage(originalImage);
}

void takeCarPhotoCell::uploadImage(const PickedPhoto &image)
{
    // Goes to the slot the last tap chose; it starts as slot 0.
    const ImageView *photo = m_imgViewArray.at(m_currentIndex);
    // The target is in device pixels: an 80 × 60 view at ratio 2 asks for 160 × 120.
    m_uploads.at(m_currentIndex)->start(image, (QSizeF(photo->size()) * photo->devicePixelRatioF()).toSize());
}

bool takeCarPhotoCell::retryUpload(int slot)
{
    PhotoUpload *upload = m_uploads.value(slot);
    // False for a slot out of range, or when the upload's retry() says false.
    return upload && upload->retry();
}
