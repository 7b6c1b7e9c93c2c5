/*
 * Builds the picker's page and routes what the user picks. For the camera source it shows a page
 * with an outlined camera, the reason the camera cannot be used and a cancel button; otherwise the
 * borrowed album dialog fills the page, under a hidden message label. Each chosen file is checked
 * by PickedPhoto::check: a readable one goes to the finish handler, and a refused one shows its
 * reason while the dialog is shown again. Finish and cancel call the delegate's handlers only
 * while its context object exists; otherwise the picker dismisses itself.
 */
#include "platform/widgets/ImagePickerController.h"

#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/ViewStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// A camera drawn in outline, 72 x 56 points.
QPixmap cameraGlyph(const QColor &color, qreal pixelRatio)
{
    // The pixmap is sized in device pixels but drawn in points, so it stays sharp; at ratio 2 it
    // is 144 x 112 pixels.
    QPixmap glyph(QSize(72, 56) * pixelRatio);
    glyph.setDevicePixelRatio(pixelRatio);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRoundedRect(QRectF(4, 14, 64, 38), 6, 6);
    painter.drawPolyline(QPolygonF({QPointF(24, 14), QPointF(29, 5), QPointF(43, 5), QPointF(48, 14)}));
    painter.drawEllipse(QPointF(36, 33), 11, 11);
    return glyph;
}

} // namespace

ImagePickerController::ImagePickerController(QWidget *parent)
    : Screen(parent)
{
}

ImagePickerController::~ImagePickerController()
{
    // On the camera page nothing was borrowed, and m_fileDialog is still null here.
    AlbumDialog::giveBack(m_fileDialog);
}

void ImagePickerController::prepareAlbum()
{
    AlbumDialog::prepare();
}

void ImagePickerController::prepareAlbumWhenIdle()
{
    AlbumDialog::prepareWhenIdle();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type)
{
    // A desktop has no camera, so every other source is available.
    return type != SourceType::Camera;
}

void ImagePickerController::setDelegate(QObject *context, FinishHandler finished, CancelHandler cancelled)
{
    m_context = context;
    m_finished = std::move(finished);
    m_cancelled = std::move(cancelled);
}

void ImagePickerController::viewDidLoad()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    layout->addWidget(m_messageLabel);

    // Both pages use the label added above: the camera page inserts its glyph before it by index,
    // and the album page keeps it hidden above the dialog.
    if (!isSourceTypeAvailable(m_sourceType)) {
        showNoCamera(layout);
        return;
    }
    m_messageLabel->hide();
    m_fileDialog = AlbumDialog::borrow(this);
    layout->addWidget(m_fileDialog, 1);
    // The outcome is kept for the accepted handler, which runs after fileSelected and must know
    // whether to bring the dialog back.
    connect(m_fileDialog, &AlbumDialog::fileSelected, this,
            [this](const QString &path) { m_refused = !pickFile(path); });
    // The dialog hides itself once a file is chosen, after fileSelected: a refused file
    // brings it back, under the message, for another pick or a cancel.
    connect(m_fileDialog, &QDialog::accepted, this, [this] {
        // std::exchange clears the flag as it reads it, so a later accept with no refusal leaves
        // the dialog hidden.
        if (std::exchange(m_refused, false))
            m_fileDialog->show();
    });
    connect(m_fileDialog, &AlbumDialog::rejected, this, &ImagePickerController::cancel);
}

bool ImagePickerController::pickFile(const QString &path)
{
    switch (PickedPhoto::check(path)) {
    case PickedPhoto::Verdict::Readable:
        m_messageLabel->hide();
        finish(PickedPhoto::fromFile(path));
        return true;
    case PickedPhoto::Verdict::NotAnImage:
        m_messageLabel->setText(QStringLiteral("无法打开这张图片，请换一张"));
        break;
    case PickedPhoto::Verdict::TooLarge:
        m_messageLabel->setText(QStringLiteral("这张图片太大，请换一张"));
        break;
    }
    m_messageLabel->show();
    return false;
}

void ImagePickerController::finish(const PickedPhoto &photo)
{
    // m_context is a QPointer, so a destroyed context reads as null and the picker dismisses
    // itself instead of calling the handler.
    if (m_context && m_finished)
        m_finished(this, photo);
    else
        dismissViewControllerAnimated(true);
}

void ImagePickerController::cancel()
{
    if (m_context && m_cancelled)
        m_cancelled(this);
    else
        dismissViewControllerAnimated(true);
}

void ImagePickerController::showNoCamera(QVBoxLayout *layout)
{
    // A page like the app's own: a camera in outline, why it cannot be used, and a button
    // back in the tint colour.
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(0);
    // The label is at index 0 here; after these inserts the order is stretch, glyph, 16-point
    // spacing, then label. The stretch of 2 here and 3 at the end sets the content a little above
    // the middle.
    layout->insertStretch(0, 2);
    auto *glyph = new QLabel(this);
    glyph->setObjectName(QStringLiteral("cameraGlyph"));
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setPixmap(cameraGlyph(QColor(0xBF, 0xBF, 0xBF), devicePixelRatioF()));
    layout->insertWidget(1, glyph);
    layout->insertSpacing(2, 16);
    m_messageLabel->setText(QStringLiteral("无法使用相机：这台设备没有相机"));
    m_messageLabel->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_messageLabel, QColor(0x66, 0x66, 0x66));
    auto *close = new QPushButton(QStringLiteral("取消"), this);
    close->setObjectName(QStringLiteral("cancelButton"));
    close->setFixedHeight(44);
    close->setFont(ViewStyle::systemFont(17));
    close->setCursor(Qt::PointingHandCursor);
    // The tint is read once, here, so it must be set before the page loads; a later setTintColor
    // leaves the button unchanged.
    close->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; }")
            .arg(m_tintColor.name()));
    connect(close, &QPushButton::clicked, this, &ImagePickerController::cancel);
    layout->addSpacing(32);
    layout->addWidget(close);
    layout->addStretch(3);
}
