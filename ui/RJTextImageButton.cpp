#include "ui/RJTextImageButton.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/ViewStyle.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {
constexpr int bandHeight = 44;
} // namespace

RJTextImageButton::RJTextImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("buttonTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = QApplication::font();
    font.setPixelSize(17);
    m_titleLabel->setFont(font);
    m_imageView = new ImageView(this);
    m_imageView->setObjectName(QStringLiteral("buttonImage"));
    m_imageView->setContentMode(ImageView::ContentMode::Left);
    setCursor(Qt::PointingHandCursor);
}

void RJTextImageButton::setTitle(const QString &title)
{
    setText(title);
    m_titleLabel->setText(title);
    layoutSubviews();
}

void RJTextImageButton::setTitleColor(const QColor &color)
{
    // A look of its own, so that a container's (a navigation bar's) does not win.
    ViewStyle::setFlatLook(m_titleLabel, {Qt::transparent, color});
}

void RJTextImageButton::setImage(const QPixmap &image)
{
    m_imageView->setImage(image);
}

void RJTextImageButton::layoutSubviews()
{
    // The title takes the width it needs and the image the rest, 3 points after it.
    // On the phone the title starts 5 points left of the button, outside it; Qt clips
    // what lies outside a widget, so the pair starts at the button's own left edge.
    const int titleWidth = m_titleLabel->sizeHint().width();
    m_titleLabel->setGeometry(0, 0, titleWidth, bandHeight);
    m_imageView->setGeometry(titleWidth + 3, 0, qMax(0, width() - titleWidth - 3), bandHeight);
}

bool RJTextImageButton::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
        layoutSubviews();
    return handled;
}

void RJTextImageButton::paintEvent(QPaintEvent *)
{
    // The title and the image are child views; the button itself draws nothing.
}
