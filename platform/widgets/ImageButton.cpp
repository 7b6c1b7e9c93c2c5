/*
 * A button whose whole look is a child ImageView filling it. The button paints nothing itself, and
 * the image view lets mouse events through so that clicks reach the button.
 */
#include "platform/widgets/ImageButton.h"

#include "platform/widgets/ImageView.h"

ImageButton::ImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
    m_imageView = new ImageView(this);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
}

QPixmap ImageButton::backgroundImage() const
{
    return m_imageView->image();
}

void ImageButton::setBackgroundImage(const QPixmap &image)
{
    m_imageView->setImage(image);
}

void ImageButton::paintEvent(QPaintEvent *)
{
    // The image view draws the whole button.
}

void ImageButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_imageView->setGeometry(rect());
}
