#pragma once

#include <QPixmap>
#include <QWidget>

// Shows one image inside its frame, placed by its content mode.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center, Left };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QPixmap &image, QWidget *parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    // Where the image is drawn inside the view.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
};
