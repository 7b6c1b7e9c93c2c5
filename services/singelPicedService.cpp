/*
 * Builds one fixed-layout row: a 64×48 picture on the left, two stacked labels beside it, a
 * right-aligned price label and a one-pixel separator along the bottom. The price and the
 * separator follow the row's size through FrameConstraint; the other views have fixed places. The
 * owner fills the views through the header's accessors and hides the separator with
 * setShowLineView.
 */
#include "services/singelPicedService.h"

#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>

using namespace Qt::StringLiterals;

singelPicedService::singelPicedService(QWidget *parent)
    : QWidget(parent)
{
    // The row is 16 pixels narrower than the window and rowHeight (60) high; the separator and
    // price rules below measure from this size.
    resize(Window::Width - 16, rowHeight);
    m_imgView = new ImageView(this);
    m_imgView->setObjectName(u"imgView"_s);
    m_imgView->setContentMode(ImageView::ContentMode::AspectFit);
    m_imgView->setGeometry(16, 6, 64, 48);
    const auto label = [this](const QString &name, int pixelSize) {
        auto *view = new QLabel(this);
        view->setObjectName(name);
        view->setFont(ViewStyle::systemFont(pixelSize));
        ViewStyle::setTextColor(view, UIColor::textColor());
        return view;
    };
    m_name = label(u"name"_s, 14);
    m_name->setGeometry(90, 8, 150, 22);
    m_type = label(u"type"_s, 12);
    m_type->setGeometry(90, 32, 150, 20);
    m_price = label(u"price"_s, 14);
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The price keeps a 100-pixel column ending 16 pixels from the right edge, over the full
    // height except the separator's pixel; in a 359-pixel row it spans x 243 to 343.
    FrameConstraint::keep(m_price, [](const QSize &parent, const QSize &) {
        return QRect(parent.width() - 116, 0, 100, parent.height() - 1);
    });
    m_lineView = new QWidget(this);
    m_lineView->setObjectName(u"lineView"_s);
    FrameConstraint::keep(m_lineView, [](const QSize &parent, const QSize &) {
        // A one-pixel line on the last row of pixels, inset 16 pixels on each side, so it moves
        // with the row's height and width.
        return QRect(16, parent.height() - 1, parent.width() - 32, 1);
    });
    Images::fillWithPattern(m_lineView, Images::imageNamed(u"Line.png"_s));
}

void singelPicedService::setShowLineView(bool show)
{
    // The flag is kept next to the visibility so showLineView() reports the choice even before the
    // row itself is shown.
    m_showLineView = show;
    m_lineView->setVisible(show);
}
