#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

class PickedPhoto;
class RJBaseHttpRequestHelper;

// One photo slot's upload, as the sell form's slots and body repair's damage photos do
// it: a picked photo is read, scaled and encoded on a worker, then its preview is handed
// to the slot to show and its JPEG uploaded at once; the slot keeps the server's paths of
// the image and its thumbnail (both or none). Only the newest photo counts: once it is
// ready, whatever an earlier one still has under way is dropped (a photo that does not
// decode changes nothing). A failed upload keeps the JPEG to send again, and the paths of
// an earlier success.
class PhotoUpload : public QObject
{
    Q_OBJECT
public:
    enum class State { Empty, Uploading, Uploaded, Failed };
    Q_ENUM(State)

    // Uploads through `helper`, the owner's server client.
    PhotoUpload(RJBaseHttpRequestHelper *helper, QObject *parent);

    // Uploading also while a photo is being made ready.
    State state() const { return m_preparation ? State::Uploading : m_state; }
    QString imagePath() const { return m_imagePath; }
    QString thumbImagePath() const { return m_thumbImagePath; }
    // The newest photo's picture, as large as the slot draws it; null until it is ready.
    QImage preview() const { return m_preview; }

    // A photo for the slot, drawn at `previewPixels`; Uploading at once.
    void start(const PickedPhoto &photo, const QSize &previewPixels);
    // Sends the newest photo again after a failed upload; false when there is none to send.
    bool retry();

signals:
    void stateChanged(PhotoUpload::State state);
    void previewReady(const QImage &preview);
    // The photo picked does not decode; the slot is as it was before.
    void unreadable();

private:
    void prepared(const QByteArray &jpeg, const QImage &preview);
    void upload();
    void uploadFinished(quint64 number, const QJsonObject *reply);
    void setState(State state);
    void announceState();

    RJBaseHttpRequestHelper *m_helper;
    // The state of the photo shown; state() adds the one being made ready.
    State m_state = State::Empty;
    State m_announced = State::Empty;
    QString m_imagePath;
    QString m_thumbImagePath;
    QImage m_preview;
    // Kept until it is uploaded, to send again after a failure.
    QByteArray m_jpeg;
    // Counts the slot's uploads: a reply whose number is not the newest is dropped.
    quint64 m_number = 0;
    QPointer<QObject> m_preparation;
};
