#pragma once

#include "platform/widgets/ImageView.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>

// One photo of the photo browser. Shared between the caller's list and the
// browser's pages, which compare photos by identity.
class LYPhoto
{
public:
    LYPhoto(ImageView *imageView, const QImage &placeHold, const QString &photoUrl);

    static std::shared_ptr<LYPhoto> photoWithImageView(ImageView *imageView, const QImage &placeHold,
                                                       const QString &photoUrl);

    // The thumbnail on screen the photo opens from; may be absent.
    ImageView *imageView() const { return m_imageView; }
    void setImageView(ImageView *imageView) { m_imageView = imageView; }
    // The placeholder at first, then the last image shown for the photo.
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    QString photoUrl() const { return m_photoUrl; }
    void setPhotoUrl(const QString &photoUrl) { m_photoUrl = photoUrl; }

private:
    QPointer<ImageView> m_imageView;
    QImage m_image;
    QString m_photoUrl;
};
