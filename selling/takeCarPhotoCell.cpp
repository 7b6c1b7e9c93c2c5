#include "selling/takeCarPhotoCell.h"

#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "selling/VMCarPhotoSlot.h"
#include "ui/PhotoSourceSheet.h"
#include "ui/UIColor+Velmora.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr double photoWidth = 80;
constexpr double photoHeight = 60;
// The card behind the row lies at x 8; its guide images are centred in thirds of the screen.
constexpr int boardX = 8;

} // namespace

takeCarPhotoCell::takeCarPhotoCell(QWidget *parent)
    : QWidget(parent)
    , m_slots(VMCarPhotoSlot::Count)
{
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
    m_contentView->installEventFilter(this);
    m_contentBoardView = new QWidget(m_contentView);
    m_contentBoardView->setObjectName(u"contentBoardView"_s);
    m_contentBoardView->setGeometry(boardX, 0, Window::Width, cellHeight);
    m_contentBoardView->setAttribute(Qt::WA_TransparentForMouseEvents);

    const double third = Window::Width / 3.0;
    const double half = cellHeight / 2.0;
    for (const VMCarPhotoSlot &slot : VMCarPhotoSlot::all()) {
        const QRectF frame((third - photoWidth) / 2 + third * slot.column + boardX,
                           (half - photoHeight) / 2 + half * slot.row, photoWidth, photoHeight);
        auto *photo = new ImageView(m_contentView);
        photo->setObjectName(u"imgView%1"_s.arg(slot.index + 1));
        photo->setContentMode(ImageView::ContentMode::AspectFill);
        photo->setGeometry(frame.toRect());
        photo->hide();
        m_imgViewArray.append(photo);

        auto *retry = new QPushButton(u"重新上传"_s, m_contentView);
        retry->setObjectName(u"retryUpload%1"_s.arg(slot.index + 1));
        retry->setFocusPolicy(Qt::NoFocus);
        retry->setFont(ViewStyle::systemFont(11));
        retry->setStyleSheet(u"QPushButton { color: white; background: rgba(0, 0, 0, 150); border: none; }"_s);
        retry->setGeometry(QRectF(frame.left(), frame.bottom() - 18, photoWidth, 18).toRect());
        retry->hide();
        const int index = slot.index;
        connect(retry, &QPushButton::clicked, this, [this, index] { retryUpload(index); });
        m_retryButtons.append(retry);
    }
}

QList<std::pair<QString, QString>> takeCarPhotoCell::imagesUrlsArray() const
{
    QList<std::pair<QString, QString>> paths;
    for (const Slot &slot : m_slots)
        paths.append({slot.imagePath, slot.thumbImagePath});
    return paths;
}

takeCarPhotoCell::PhotoState takeCarPhotoCell::photoState(int slot) const
{
    return m_slots.value(slot).state;
}

QPushButton *takeCarPhotoCell::retryButton(int slot) const
{
    return m_retryButtons.value(slot);
}

RJBaseHttpRequestHelper *takeCarPhotoCell::helper()
{
    if (!m_helper)
        m_helper = new RJBaseHttpRequestHelper(this);
    return m_helper;
}

bool takeCarPhotoCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_contentView)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *release = static_cast<QMouseEvent *>(event);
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
    const std::optional<int> slot = VMCarPhotoSlot::slotAt(position, m_contentBoardView->size());
    if (!slot)
        return;
    m_currentIndex = *slot;
    if (!m_visibleViewController)
        return;
    PhotoSourceSheet::ask(m_visibleViewController, this, [this](ImagePickerController *picker, const QImage &image) {
        didFinishPickingMediaWithInfo(picker, image);
    });
}

void takeCarPhotoCell::didFinishPickingMediaWithInfo(ImagePickerController *picker, const QImage &originalImage)
{
    ImageView *photo = m_imgViewArray.at(m_currentIndex);
    photo->setImage(QPixmap::fromImage(originalImage));
    photo->show();
    if (picker)
        picker->dismissViewControllerAnimated(true);
    uploadImage(originalImage);
}

void takeCarPhotoCell::uploadImage(const QImage &image)
{
    m_slots[m_currentIndex].photo = image;
    upload(m_currentIndex);
}

bool takeCarPhotoCell::retryUpload(int slot)
{
    if (photoState(slot) != PhotoState::Failed)
        return false;
    upload(slot);
    return true;
}

void takeCarPhotoCell::upload(int slot)
{
    // The photo picked for a slot stays tied to it however many uploads are under way.
    const quint64 number = ++m_slots[slot].upload;
    setPhotoState(slot, PhotoState::Uploading);
    helper()->uploadImage(
        m_slots.at(slot).photo, ServerAddress::client(u"uploadImage"_s), {},
        [this, slot, number](const QJsonObject &reply) { uploadFinished(slot, number, &reply); },
        [this, slot, number](const HttpError &) { uploadFinished(slot, number, nullptr); });
}

void takeCarPhotoCell::uploadFinished(int slot, quint64 upload, const QJsonObject *reply)
{
    Slot &state = m_slots[slot];
    if (upload != state.upload)
        return;
    // Both paths or none: the slot's pair always names the photo shown, or an earlier one.
    const std::optional<ServerReply::UploadedImage> uploaded =
        reply ? ServerReply::uploadedImage(*reply) : std::nullopt;
    if (!uploaded) {
        setPhotoState(slot, PhotoState::Failed);
        return;
    }
    state.imagePath = uploaded->imagePath;
    state.thumbImagePath = uploaded->thumbPath;
    m_hasOnePicAtLeast = true;
    setPhotoState(slot, PhotoState::Uploaded);
}

void takeCarPhotoCell::setPhotoState(int slot, PhotoState state)
{
    m_slots[slot].state = state;
    QPushButton *retry = m_retryButtons.at(slot);
    retry->setVisible(state == PhotoState::Failed);
    if (state == PhotoState::Failed)
        retry->raise();
    emit photoStateChanged(slot, state);
}
