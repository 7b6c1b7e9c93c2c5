#pragma once

#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <functional>

// Shows one image inside its frame, placed by its content mode.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center, Left };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QPixmap &image, QWidget *parent = nullptr);

    QPixmap image() const { return m_image; }
    // Shows `image` and ends any load from a URL still on its way.
    void setImage(const QPixmap &image);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    // Where the image is drawn inside the view.
    QRectF imageRect() const;

    // Shows `placeholder` at once and the image at `url` once it is there (http and
    // https only, cached in memory and on disk). A view that has been given its size gets
    // the image decoded no larger than it shows it. A later call, or setImage(), supersedes
    // an earlier one.
    using Progress = std::function<void(qint64 received, qint64 total)>;
    using Completed = std::function<void(bool loaded)>;
    void setImageWithURL(const QUrl &url, const QPixmap &placeholder = {}, Progress progress = {},
                         Completed completed = {});
    QUrl imageURL() const { return m_url; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage(const QPixmap &image);
    QSize shownPixelSize() const;

    QPixmap m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
    QUrl m_url;
    quint64 m_loadGeneration = 0;
};
