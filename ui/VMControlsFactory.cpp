/*
 * Builds the app's standard widgets: table cells on white shadowed cards, right-aligned text
 * fields, segmented controls, the confirm button, and short messages over the frontmost window.
 * The card makers share backGroundViewWithHeight, which sizes a card to the window's width and
 * fixes its shadow outline at that size. cellWithTitle and the row cards add labels, images,
 * separators and arrows on top. Each widget maker returns a new widget without a parent, for the
 * caller to place.
 */
#include "ui/VMControlsFactory.h"

#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/LayerShadow.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/MessagePlacement.h"
#include "ui/UIColor+Velmora.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

using ViewStyle::setTextColor;
using ViewStyle::systemFont;

int screenWidth()
{
    // Every card is as wide as Window::Width, whatever widget it is later placed in.
    return Window::Width;
}

// Every shadow gets the same colour, 2-point radius and 1-point downward offset. The effect is
// returned so that callers can give it an outline.
LayerShadow *addShadow(QWidget *view)
{
    auto *shadow = new LayerShadow(view);
    shadow->setColor(UIColor::shadowColor());
    shadow->setOffset(QPointF(0, 1));
    shadow->setOpacity(1.0);
    shadow->setRadius(2.0);
    view->setGraphicsEffect(shadow);
    return shadow;
}

// The title is pinned 23 points from the cell's left edge and centred vertically, which puts it
// inside the card's 8-point inset.
QLabel *titleLabel(const QString &title, QWidget *cell)
{
    auto *label = new QLabel(title, cell);
    label->setObjectName(QStringLiteral("cellTitleLabel"));
    label->setFont(systemFont(15));
    setTextColor(label, UIColor::textColor());
    FrameConstraint::pinLeftCentreY(label, 23);
    return label;
}

} // namespace

QWidget *VMControlsFactory::blankCell()
{
    auto *cell = new QWidget;
    // Cells fill no background of their own, so only their cards are painted.
    cell->setAutoFillBackground(false);
    return cell;
}

QWidget *VMControlsFactory::cellWithTitle(const QString &title)
{
    QWidget *cell = blankCell();
    titleLabel(title, cell);
    return cell;
}

QWidget *VMControlsFactory::cellWithTitle(const QString &title, double cellHeight)
{
    QWidget *cell = blankCell();
    QLabel *label = titleLabel(title, cell);
    // The card is 10 points shorter than the cell and placed at (8, 5), leaving 5 points above and
    // below. For a 60-point cell, the card runs from y 5 to 55; its width stays the window's.
    QWidget *card = backGroundViewWithHeight(cellHeight - 10);
    card->setParent(cell);
    card->setGeometry(8, 5, card->width(), card->height());
    card->show();
    // The card was made after the label, so it is lowered and the label raised to keep the title
    // on top.
    card->lower();
    label->raise();
    return cell;
}

QWidget *VMControlsFactory::cellWithTitle(const QString &title, const QPixmap &backgroundImage)
{
    QWidget *cell = blankCell();
    auto *image = new ImageView(backgroundImage, cell);
    image->setObjectName(QStringLiteral("cellBackgroundImage"));
    image->setContentMode(ImageView::ContentMode::Center);
    // The image gets the same 8-by-5 inset as the cards; the title, made after it, lies above it.
    FrameConstraint::pinEdges(image, 8, 5, 8, 5);
    titleLabel(title, cell);
    return cell;
}

QWidget *VMControlsFactory::cellWithCenterText(const QString &text)
{
    QWidget *cell = blankCell();
    auto *card = new QWidget(cell);
    card->setObjectName(QStringLiteral("cellCard"));
    ViewStyle::setBackgroundColor(card, QColor(254, 254, 254));
    addShadow(card);
    // This card is pinned to the cell's edges and so follows the cell's size, unlike the
    // fixed-width cards made by backGroundViewWithHeight.
    FrameConstraint::pinEdges(card, 8, 5, 8, 5);
    auto *label = new QLabel(text, card);
    label->setObjectName(QStringLiteral("cellCenterLabel"));
    label->setFont(systemFont(15));
    label->setAlignment(Qt::AlignCenter);
    setTextColor(label, UIColor::textColor());
    // The label is centred again at its preferred size whenever the card changes size. An odd
    // leftover rounds down, so a 7-point gap puts the label 3 points from the top.
    FrameConstraint::keep(label, [label](const QSize &parent, const QSize &) {
        const QSize size = label->sizeHint();
        return QRect(QPoint((parent.width() - size.width()) / 2, (parent.height() - size.height()) / 2), size);
    });
    return cell;
}

TextField *VMControlsFactory::blankTextField()
{
    auto *field = new TextField;
    field->setFont(systemFont(13));
    setTextColor(field, UIColor::textColor());
    field->setClearsOnBeginEditing(true);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

TextField *VMControlsFactory::fieldWithBlankRightViewOfPlaceHoldText(const QString &placeholder)
{
    TextField *field = blankTextField();
    field->setPlaceholderText(placeholder);
    auto *margin = new QWidget;
    // A blank view 5 points wide keeps the right-aligned text off the field's edge.
    margin->resize(5, 30);
    field->setRightView(margin);
    return field;
}

TextField *VMControlsFactory::fieldWithTitledRightView(const QString &unit, const QString &placeholder)
{
    TextField *field = blankTextField();
    field->setPlaceholderText(placeholder);
    auto *unitView = new QWidget;
    unitView->setObjectName(QStringLiteral("unitView"));
    auto *label = new QLabel(unit, unitView);
    label->setObjectName(QStringLiteral("unitLabel"));
    label->setFont(systemFont(13));
    setTextColor(label, UIColor::textColor());
    // Units of one or three characters get a fixed slot, 30 or 60 points wide. Any other length,
    // such as a two-character unit, leaves both the view and the label at zero size, so nothing
    // shows.
    unitView->resize(0, 0);
    label->setGeometry(0, 0, 0, 0);
    if (unit.size() == 1) {
        unitView->resize(30, 30);
        label->setGeometry(8, 7, 16, 16);
    } else if (unit.size() == 3) {
        unitView->resize(60, 30);
        label->setGeometry(8, 7, 45, 16);
    }
    field->setRightView(unitView);
    return field;
}

QLabel *VMControlsFactory::detailLableOfTableViewCell()
{
    auto *label = new QLabel;
    label->setFont(systemFont(13));
    setTextColor(label, UIColor::textColor());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

SegmentedControl *VMControlsFactory::segmentWithTitle(const QStringList &titles, double width)
{
    auto *segment = new SegmentedControl(titles);
    // The first segment starts selected, and every segment is given the same `width`.
    segment->setSelectedSegmentIndex(0);
    for (int i = 0; i < titles.size(); ++i)
        segment->setWidthForSegmentAtIndex(width, i);
    segment->setTintColor(UIColor::navigationbarColor());
    return segment;
}

QPushButton *VMControlsFactory::confirmButtonWithTitle(const QString &title)
{
    auto *button = new QPushButton(title);
    button->setFont(systemFont(20));
    // A disabled one is greyed out, so that it never looks as if a tap would do something.
    ViewStyle::FlatLook look{UIColor::confirmButtonColor(), UIColor::cardBackgroundColor()};
    look.disabledBackground = UIColor::colorWithHex(0xC4C4C4);
    ViewStyle::setFlatLook(button, look);
    addShadow(button);
    // The forms' buttons stay readable under the messages they cause.
    MessagePlacement::keepClearOf(button);
    return button;
}

QWidget *VMControlsFactory::backGroundViewWithHeight(double height)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("card"));
    card->setGeometry(0, 0, screenWidth(), qRound(height));
    ViewStyle::setBackgroundColor(card, QColor(255, 255, 255));
    // The shadow keeps the card's first size, even when the card grows later.
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), QSizeF(screenWidth(), height)));
    addShadow(card)->setShadowPath(path);
    return card;
}

QWidget *VMControlsFactory::backGroundViewWithRowHeight(double rowHeight, unsigned rows, const QList<int> &arrowRows)
{
    const int width = screenWidth();
    // Example: 3 rows of 44 points make a 132-point card with separators at y 42 and 86. Each
    // separator is 2 points high and inset 16 points on each side.
    QWidget *card = backGroundViewWithHeight(rows * rowHeight);
    const QPixmap line = Images::imageNamed(QStringLiteral("Line.png"));
    for (unsigned i = 0; i + 1 < rows; ++i) {
        auto *separator = new QWidget(card);
        separator->setObjectName(QStringLiteral("cardSeparator"));
        separator->setGeometry(16, qRound((i + 1) * rowHeight - 2), width - 32, 2);
        Images::fillWithPattern(separator, line);
    }
    const QPixmap arrow = Images::imageNamed(QStringLiteral("rightArrow.png"));
    for (int row : arrowRows) {
        auto *mark = new ImageView(arrow, card);
        mark->setObjectName(QStringLiteral("cardArrow"));
        mark->setContentMode(ImageView::ContentMode::AspectFit);
        // Arrows are 12 points square, set 44 points from the right edge and centred in their row.
        // Row 1 of 44-point rows puts one at y 44 + 16 = 60. Row numbers count from 0 and are not
        // checked against `rows`.
        mark->setGeometry(width - 44, qRound(row * rowHeight + (rowHeight - 12) / 2), 12, 12);
    }
    return card;
}

QWidget *VMControlsFactory::saleCarPickPotoBackGroundView()
{
    QWidget *card = backGroundViewWithHeight(154);
    // Six pictures sit in two rows of three, each 80 by 60 and centred in a third of the width.
    // With a width of 375, a third is 125, so the first column starts at x 22.5 and the second row
    // at y 85.5.
    const double third = screenWidth() / 3.0;
    const QStringList pictures = {QStringLiteral("front.png"),  QStringLiteral("front45.png"),
                                  QStringLiteral("side.png"),   QStringLiteral("engine.png"),
                                  QStringLiteral("middle.png"), QStringLiteral("seat.png")};
    for (int k = 0; k < pictures.size(); ++k) {
        auto *guide = new ImageView(Images::imageNamed(pictures.at(k)), card);
        guide->setObjectName(QStringLiteral("guidePicture"));
        guide->setContentMode(ImageView::ContentMode::AspectFit);
        const double x = (third - 80) / 2 + third * (k % 3);
        const double y = 8.5 + 77 * (k / 3);
        guide->setGeometry(QRectF(x, y, 80, 60).toRect());
    }
    return card;
}

namespace {

// The last window the app shows: messages lie over everything in it.
QWidget *messageHost()
{
    // The key window comes first; failing that, the list is scanned from its end for a visible
    // top-level widget that is not a popup. With none found, no message is shown.
    if (Window *window = Window::keyWindow())
        return window;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->isVisible() && !((*it)->windowFlags() & Qt::Popup))
            return *it;
    }
    return nullptr;
}

} // namespace

void VMControlsFactory::textOnlyHUD(const QString &text)
{
    QWidget *host = messageHost();
    if (!host)
        return;
    auto *overlay = new ProgressOverlay(host);
    overlay->setMode(ProgressOverlay::Mode::Text);
    overlay->setLabelText(text);
    overlay->setMargin(10);
    // MessagePlacement chooses the offset for this host; the confirm buttons are registered with
    // it when they are made.
    overlay->setOffset(MessagePlacement::offsetFor(host, overlay));
    // The overlay leaves its host once hidden and hides itself after messageMilliseconds, so the
    // caller never has to hide it.
    overlay->setRemoveFromSuperViewOnHide(true);
    overlay->showAnimated(true);
    overlay->hideAnimated(true, messageMilliseconds);
}

void VMControlsFactory::loadingHud()
{
    QWidget *host = messageHost();
    if (!host)
        return;
    ProgressOverlay *overlay = ProgressOverlay::showSpinnerAddedTo(host, true);
    // The spinner is hidden after the same fixed time as a text message, not when any work
    // finishes.
    overlay->hideAnimated(true, messageMilliseconds);
}
