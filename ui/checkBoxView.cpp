/*
 * Builds a check box from a picture, a label and a borderless button laid over both. The three
 * parts are created lazily by their accessors, and the constructor calls them in the order that
 * stacks them. Their frames come from FrameConstraint rules; the label's rule reads its size hint,
 * so setText applies it again. A click on the button runs changeCheckState, which flips the state
 * and recolours the label.
 */
#include "ui/checkBoxView.h"

#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>
#include <QPushButton>

checkBoxView::checkBoxView(QWidget *parent)
    : QWidget(parent)
{
    // Added in this order so that the button lies on top and takes every tap.
    ImageView *picture = checkImgView();
    QLabel *label = textLabel();
    QPushButton *button = btn();
    // The picture sits 2 from the left, vertically centred: in a view 30 high its top is 5.
    FrameConstraint::keep(
        picture, [](const QSize &parent, const QSize &) { return QRect(2, (parent.height() - 20) / 2, 20, 20); });
    // The label starts at 32, 10 past the picture, and takes its size hint whenever the rule is
    // applied.
    m_labelPlace = FrameConstraint::keep(label, [label](const QSize &parent, const QSize &) {
        const QSize size = label->sizeHint();
        return QRect(QPoint(32, (parent.height() - size.height()) / 2), size);
    });
    // The button covers the whole view, so a tap anywhere toggles.
    FrameConstraint::pinEdges(button, 0, 0, 0, 0);
}

void checkBoxView::setText(const QString &text)
{
    m_text = text;
    textLabel()->setText(text);
    // The label takes the size of its new text.
    m_labelPlace->apply();
}

// Created on the first call only; later calls return the same picture.
ImageView *checkBoxView::checkImgView()
{
    if (!m_checkImgView) {
        m_checkImgView = new ImageView(this);
        m_checkImgView->setObjectName(QStringLiteral("checkImgView"));
        m_checkImgView->setContentMode(ImageView::ContentMode::ScaleToFill);
    }
    return m_checkImgView;
}

QLabel *checkBoxView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(this);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        m_textLabel->setFont(ViewStyle::systemFont(12));
        ViewStyle::setTextColor(m_textLabel, UIColor::colorWithHex(0xAFAFAF));
    }
    return m_textLabel;
}

QPushButton *checkBoxView::btn()
{
    if (!m_btn) {
        m_btn = new QPushButton(this);
        m_btn->setObjectName(QStringLiteral("btn"));
        m_btn->setFlat(true);
        ViewStyle::setFlatLook(m_btn, {});
        connect(m_btn, &QPushButton::clicked, this, &checkBoxView::changeCheckState);
    }
    return m_btn;
}

void checkBoxView::changeCheckState()
{
    // Only the label's colour changes; the picture is left to the user.
    ViewStyle::setTextColor(textLabel(), UIColor::navigationbarColor());
    m_checked = !m_checked;
}
