#pragma once

#include <QAbstractButton>

class ImageView;
class QLabel;

// A button with its title on the left and its image right after it, both in a
// band 44 points high at the top of the button.
class RJTextImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit RJTextImageButton(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    ImageView *imageView() const { return m_imageView; }
    void setTitle(const QString &title);
    void setTitleColor(const QColor &color);
    void setImage(const QPixmap &image);

protected:
    void layoutSubviews();
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    ImageView *m_imageView = nullptr;
};
