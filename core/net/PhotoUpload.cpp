/*
 * Drives one photo slot: start hands the photo to PhotoPreparation, prepared stores the JPEG and
 * preview and uploads, and uploadFinished records the server paths or Failed. state() reports
 * Uploading while a preparation exists, and announceState emits only real changes. Upload numbers
 * make only the newest request's reply count.
 */
#include "core/net/PhotoUpload.h"

#include "core/net/PhotoPreparation.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/base/PickedPhoto.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

PhotoUpload::PhotoUpload(RJBaseHttpRequestHelper *helper, QObject *parent)
    : QObject(parent)
    , m_helper(helper)
{
}

void PhotoUpload::start(const PickedPhoto &photo, const QSize &previewPixels)
{
    // A photo picked while another is still being made ready replaces it.
    delete m_preparation.data();
    m_preparation = PhotoPreparation::prepare(
        photo, previewPixels, this, [this](const PreparedPhoto &result) { prepared(result.jpeg, result.preview); });
    // state() is now Uploading because m_preparation is set, and this announces it.
    announceState();
}

void PhotoUpload::prepared(const QByteArray &jpeg, const QImage &preview)
{
    // Cleared first, so state() falls back to m_state before anything is announced.
    m_preparation = nullptr;
    if (jpeg.isEmpty()) {
        // An unreadable photo leaves the JPEG, preview and paths as they were, so the announced
        // state returns to the earlier one.
        announceState();
        emit unreadable();
        return;
    }
    m_jpeg = jpeg;
    m_preview = preview;
    emit previewReady(preview);
    upload();
}

bool PhotoUpload::retry()
{
    if (state() != State::Failed || m_jpeg.isEmpty())
        return false;
    upload();
    return true;
}

void PhotoUpload::upload()
{
    // For example, if upload 3 starts while upload 2 is in flight, 2's reply is ignored in
    // uploadFinished.
    const quint64 number = ++m_number;
    setState(State::Uploading);
    // The QPointer lets a reply that arrives after this object is deleted be dropped.
    const QPointer<PhotoUpload> self(this);
    m_helper->uploadImage(
        m_jpeg, ServerAddress::client(u"uploadImage"_s), {},
        [self, number](const QJsonObject &reply) {
            if (self)
                self->uploadFinished(number, &reply);
        },
        [self, number](const HttpError &) {
            if (self)
                self->uploadFinished(number, nullptr);
        });
}

void PhotoUpload::uploadFinished(quint64 number, const QJsonObject *reply)
{
    if (number != m_number)
        return;
    // Both paths or none: the pair always names the photo shown, or an earlier one.
    const std::optional<ServerReply::UploadedImage> uploaded =
        reply ? ServerReply::uploadedImage(*reply) : std::nullopt;
    if (!uploaded) {
        setState(State::Failed);
        return;
    }
    m_imagePath = uploaded->imagePath;
    m_thumbImagePath = uploaded->thumbPath;
    // With the JPEG cleared, retry returns false until a new photo fails.
    m_jpeg.clear();
    setState(State::Uploaded);
}

void PhotoUpload::setState(State state)
{
    m_state = state;
    announceState();
}

void PhotoUpload::announceState()
{
    // Repeated calls with an unchanged state emit nothing.
    if (state() == m_announced)
        return;
    m_announced = state();
    emit stateChanged(m_announced);
}
