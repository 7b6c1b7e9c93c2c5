#pragma once

#include <QString>

class PhotoUpload;
class QPushButton;
class QRect;
class QWidget;

// What a photo slot shows of its upload besides the photo, alike wherever photos are
// uploaded: "重新上传" across the photo's lower edge while the upload has failed (a tap
// sends the photo again), and a message when the photo picked does not open.
namespace PhotoUploadMarks {

constexpr int retryHeight = 18;

// Marks the photo drawn at `photoFrame` in `parent`; returns the retry button.
QPushButton *attach(PhotoUpload *upload, const QRect &photoFrame, QWidget *parent);
// The message for a picked photo that does not open.
QString unreadableMessage();

} // namespace PhotoUploadMarks
