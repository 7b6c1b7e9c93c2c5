/*
 * Holds a photo's source view, current image and URL. The factory hands each one out as a shared
 * pointer so the browser can tell photos apart by identity.
 */
#include "ui/LYPhoto.h"

LYPhoto::LYPhoto(ImageView *imageView, const QImage &placeHold, const QString &photoUrl)
    : m_imageView(imageView)
    , m_image(placeHold)
    , m_photoUrl(photoUrl)
{
}

std::shared_ptr<LYPhoto> LYPhoto::photoWithImageView(ImageView *imageView, const QImage &placeHold,
                                                     const QString &photoUrl)
{
    return std::make_shared<LYPhoto>(imageView, placeHold, photoUrl);
}
