#pragma once

#include "platform/base/PickedPhoto.h"
#include "platform/widgets/Screen.h"

#include <QColor>
#include <QPointer>

#include <functional>

class AlbumDialog;
class QLabel;
class QVBoxLayout;

// The phone's image picker, presented over the window. The photo album is a file
// dialog over the app's pictures; a desktop has no camera, and the picker says so.
// What the user picks goes to the handlers set with setDelegate(), which dismiss the
// picker; without handlers it dismisses itself. The photo is handed over undecoded:
// a file that is no picture, or too large a one, keeps the album open with the reason.
class ImagePickerController : public Screen
{
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, SavedPhotosAlbum, Camera };
    using FinishHandler = std::function<void(ImagePickerController *picker, const PickedPhoto &originalImage)>;
    using CancelHandler = std::function<void(ImagePickerController *picker)>;

    explicit ImagePickerController(QWidget *parent = nullptr);
    ~ImagePickerController() override;

    // Builds the album ahead, so that a picker opened later shows it within a frame. Nothing of
    // the user's pictures is read before a picker opens the album.
    static void prepareAlbum();
    // The same, once the app is idle, a frame at a time: for where a photo choice is likely (a
    // screen with photo slots, the sheet that offers the album).
    static void prepareAlbumWhenIdle();

    static bool isSourceTypeAvailable(SourceType type);

    SourceType sourceType() const { return m_sourceType; }
    // Set before the picker is presented.
    void setSourceType(SourceType type) { m_sourceType = type; }
    // The colour of the picker's own controls (the camera page's button), set before it
    // is presented so that they look like the app's.
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color) { m_tintColor = color; }
    // The handlers run only while `context` exists.
    void setDelegate(QObject *context, FinishHandler finished, CancelHandler cancelled = {});

    // The album's file dialog, lent to this picker while it lives; null for the camera.
    AlbumDialog *fileDialog() const { return m_fileDialog; }
    // The line that tells why nothing can be picked, or that a file is no image.
    QLabel *messageLabel() const { return m_messageLabel; }
    // Chooses the file at `path` as a tap in the album would; false when it is refused,
    // and then the message says why.
    bool pickFile(const QString &path);
    void cancel();

protected:
    void viewDidLoad() override;

private:
    void finish(const PickedPhoto &photo);
    void showNoCamera(QVBoxLayout *layout);

    SourceType m_sourceType = SourceType::PhotoLibrary;
    QColor m_tintColor = QColor(0x00, 0x7A, 0xFF);
    QPointer<QObject> m_context;
    FinishHandler m_finished;
    CancelHandler m_cancelled;
    AlbumDialog *m_fileDialog = nullptr;
    QLabel *m_messageLabel = nullptr;
    bool m_refused = false;
};
