/*
 * Builds the white card drawn under a list row, plus its labels and separator lines. addCard takes
 * a background view from the control factory, places it at (8, 5) in the cell and hands it to
 * fitCard. fitCard sets the height and leaves the width, shadow path and separator widths to
 * keepInsideScreen.
 */
#include "ui/ListRowCard.h"

#include "platform/widgets/Images.h"
#include "platform/widgets/LayerShadow.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QLabel>
#include <QPainterPath>

namespace ListRowCard {

QWidget *addCard(QWidget *cell, double rowHeight)
{
    // The factory gets the row height less 10, the same height fitCard sets. A 60-point row gives
    // a 50-point card spanning y 5 to 55.
    QWidget *card = VMControlsFactory::backGroundViewWithHeight(rowHeight - 10);
    card->setObjectName(QStringLiteral("backGroundView"));
    card->setParent(cell);
    card->move(8, 5);
    fitCard(card, rowHeight);
    return card;
}

void fitCard(QWidget *card, double rowHeight)
{
    card->resize(card->width(), qRound(rowHeight - 10));
    keepInsideScreen(card);
}

void keepInsideScreen(QWidget *card)
{
    // The width is the screen width less 16, which leaves 8 points on each side of a card at x 8.
    // The shadow path is rebuilt at the new size so the shadow matches the resized card.
    const QSizeF size(Window::Width - 16, card->height());
    card->resize(size.toSize());
    if (auto *shadow = qobject_cast<LayerShadow *>(card->graphicsEffect())) {
        QPainterPath path;
        path.addRect(QRectF(QPointF(0, 0), size));
        shadow->setShadowPath(path);
    }
    // Separators keep 16 points from either edge of the card.
    for (QWidget *separator :
         card->findChildren<QWidget *>(QStringLiteral("cardSeparator"), Qt::FindDirectChildrenOnly))
        separator->resize(card->width() - 2 * separator->x(), separator->height());
}

void keepCardsInsideScreen(QWidget *view)
{
    for (QWidget *card : view->findChildren<QWidget *>(QStringLiteral("card"), Qt::FindDirectChildrenOnly))
        keepInsideScreen(card);
}

QLabel *addLabel(QWidget *parent, const QString &name, const QRect &frame, int pixelSize, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(ViewStyle::systemFont(pixelSize));
    ViewStyle::setTextColor(label, UIColor::textColor());
    label->setAlignment(alignment);
    label->setGeometry(frame);
    return label;
}

QWidget *addLine(QWidget *parent, const QString &name, const QRect &frame)
{
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    line->setGeometry(frame);
    Images::fillWithPattern(line, Images::imageNamed(QStringLiteral("Line.png")));
    return line;
}

} // namespace ListRowCard
