/*
 * Shows one page of the car's drawing, with one toggle button for each part of that page, placed
 * by partFrames(). The codes and the buttons are kept in two lists in the same order, so a
 * button's position gives its code. A click flips the button's selection, repaints it with its red
 * or black image and, when a handler is set, reports the code, the new state and the button.
 * deselect() clears a part from outside without reporting it.
 */
#include "services/SprayBodySideView.h"

#include "platform/widgets/ImageButton.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

using C = VMSprayPartCode;

// Where each part lies on its page's drawing, in the page's points.
const QHash<VMSprayPartCode, QRect> &partFrames()
{
    // Parts on different pages reuse places on their own drawings; c1 and d2, for one, are mirror
    // frames. The pages are shown one at a time.
    static const QHash<VMSprayPartCode, QRect> frames = {
        {C::c1, QRect(34, 84, 76, 50)},    {C::e1, QRect(110, 64, 80, 74)},   {C::f1, QRect(190, 64, 74, 74)},
        {C::d1, QRect(264, 86, 78, 48)},   {C::j1, QRect(110, 138, 154, 16)}, {C::c2, QRect(265, 84, 76, 50)},
        {C::e2, QRect(185, 64, 80, 74)},   {C::f2, QRect(111, 64, 74, 74)},   {C::d2, QRect(33, 86, 78, 48)},
        {C::j2, QRect(111, 138, 154, 16)}, {C::a1, QRect(78, 126, 64, 42)},   {C::a, QRect(142, 126, 91, 42)},
        {C::a2, QRect(233, 126, 64, 42)},  {C::b2, QRect(78, 126, 64, 42)},   {C::b, QRect(142, 126, 91, 42)},
        {C::b1, QRect(233, 126, 64, 42)},  {C::h, QRect(38, 60, 82, 80)},     {C::i, QRect(142, 64, 94, 72)},
        {C::g, QRect(256, 60, 80, 80)},
    };
    return frames;
}

} // namespace

SprayBodySideView::SprayBodySideView(VMSprayPartPage page, const QString &drawing, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
{
    ViewStyle::setBackgroundColor(this, Qt::white);

    m_drawing = new ImageView(Images::imageNamed(drawing), this);
    m_drawing->setGeometry(0, 0, Window::Width, pageHeight);
    // The page's part order decides the button order and the index each code has.
    m_codes = sprayPartTable::partsOfPage(page);
    for (const VMSprayPartCode code : std::as_const(m_codes)) {
        auto *button = new ImageButton(this);
        button->setObjectName(sprayPartCodeText(code));
        button->setToolTip(sprayPartTable::part(code).name);
        // value() gives an empty rectangle for a code with no frame here.
        button->setGeometry(partFrames().value(code));
        paint(button, code);
        // The button is captured so servicePressed() can find its index.
        connect(button, &ImageButton::clicked, this, [this, button] { servicePressed(button); });
        m_buttons.append(button);
    }
}

ImageButton *SprayBodySideView::button(VMSprayPartCode code) const
{
    const qsizetype index = m_codes.indexOf(code);
    // Null for a code that is not on this page.
    return index < 0 ? nullptr : m_buttons.at(index);
}

QString SprayBodySideView::partImageName(VMSprayPartCode code, bool chosen)
{
    // For part c1, chosen gives "c1_red" and unchosen gives "c1_black".
    return (chosen ? u"%1_red"_s : u"%1_black"_s).arg(sprayPartCodeText(code));
}

void SprayBodySideView::servicePressed(QAbstractButton *sender)
{
    // A sender that is none of the earlier buttons counts as the last one.
    qsizetype index = m_buttons.size() - 1;
    // The last button is never compared. With five buttons, indices 0 to 3 are checked, and no
    // match leaves index 4.
    for (qsizetype i = 0; i + 1 < m_buttons.size(); ++i) {
        if (m_buttons.at(i) == sender) {
            index = i;
            break;
        }
    }
    ImageButton *button = m_buttons.at(index);
    const VMSprayPartCode code = m_codes.at(index);
    // Flipped first, so the repaint and the report both use the new state.
    button->setSelected(!button->isSelected());
    paint(button, code);
    // Clicks still toggle when no handler is set.
    if (m_serviceSelected)
        m_serviceSelected(code, button->isSelected(), button);
}

void SprayBodySideView::deselect(VMSprayPartCode code)
{
    // A code from another page is ignored.
    if (ImageButton *partButton = button(code)) {
        partButton->setSelected(false);
        paint(partButton, code);
    }
}

void SprayBodySideView::paint(ImageButton *button, VMSprayPartCode code)
{
    // The image follows whatever selection the button holds at the time of the call.
    button->setBackgroundImage(Images::imageNamed(partImageName(code, button->isSelected())));
}
