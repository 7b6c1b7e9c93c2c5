#pragma once

#include <QAbstractButton>
#include <QPixmap>

class ImageView;

// A button drawn by its background image alone, placed by the image view's content
// mode. `selected` is a plain state of the button: a tap does not change it.
class ImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    QPixmap backgroundImage() const;
    void setBackgroundImage(const QPixmap &image);
    ImageView *imageView() const { return m_imageView; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_imageView = nullptr;
    bool m_selected = false;
};
