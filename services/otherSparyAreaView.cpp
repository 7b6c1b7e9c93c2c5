/*
 * Lays out four area buttons in a two-by-two grid, each with a round count badge near its
 * top-right corner, and turns taps into counts kept in those badges. servicePressed works out the
 * part from the sender, advances its count and reports the code, the chosen state and the label to
 * the owner's block. stepBack undoes one such step. The badges' text is the only record of what is
 * chosen, so reading or changing a choice goes through countLabel.
 */
#include "services/otherSparyAreaView.h"

#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Button size in pixels; the grid in addArea adds 15 between columns and 20 between rows.
constexpr int areaWidth = 160;
constexpr int areaHeight = 60;
constexpr int countSize = 26;

} // namespace

otherSparyAreaView::otherSparyAreaView(QWidget *parent)
    : QWidget(parent)
{
    ViewStyle::setBackgroundColor(this, Qt::white);
    m_leftMirrorButton = addArea(u"左后视镜"_s, 0, 0, &m_leftMirrorCountLabel);
    m_rightMirrorButton = addArea(u"右后视镜"_s, 1, 0, &m_rightMirrorCountLabel);
    m_doorKnobButton = addArea(u"门把手"_s, 0, 1, &m_doorKnobCountLabel);
    m_wholeCarButton = addArea(u"整车改色"_s, 1, 1, &m_wholeCarCountLabel);
}

QPushButton *otherSparyAreaView::addArea(const QString &title, int column, int row, QLabel **countLabel)
{
    // Columns start 20 from the edge and rows 30 from the top, so the area at column 1, row 1
    // lands at 195, 110.
    const int x = 20 + column * (areaWidth + 15);
    const int y = 30 + row * (areaHeight + 20);
    auto *button = new QPushButton(title, this);
    button->setGeometry(x, y, areaWidth, areaHeight);
    button->setFont(ViewStyle::systemFont(15));
    button->setCursor(Qt::PointingHandCursor);
    ViewStyle::FlatLook areaLook{Qt::white, UIColor::textColor(), UIColor::textColor()};
    areaLook.borderWidth = 2;
    areaLook.cornerRadius = 8;
    areaLook.pressedBackground = UIColor::backgroundColor();
    ViewStyle::setFlatLook(button, areaLook);
    // The lambda passes its own button so that servicePressed can tell the four areas apart.
    connect(button, &QPushButton::clicked, this, [this, button] { servicePressed(button); });

    auto *label = new QLabel(u"0"_s, this);
    // The badge is centred on the button's top-right corner, moved 4 inward on each axis: for the
    // first area it sits at 163, 21.
    label->setGeometry(x + areaWidth - countSize / 2 - 4, y - countSize / 2 + 4, countSize, countSize);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ViewStyle::systemFont(13));
    ViewStyle::FlatLook countLook{UIColor::confirmButtonColor(), Qt::white};
    countLook.cornerRadius = countSize / 2;
    ViewStyle::setFlatLook(label, countLook);
    // Taps pass through the badge to the button beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    *countLabel = label;
    return button;
}

QLabel *otherSparyAreaView::countLabel(VMSprayPartCode code) const
{
    if (code == VMSprayPartCode::leftMirror)
        return m_leftMirrorCountLabel;
    if (code == VMSprayPartCode::rightMirror)
        return m_rightMirrorCountLabel;
    if (code == VMSprayPartCode::doorKnob)
        return m_doorKnobCountLabel;
    if (code == VMSprayPartCode::wholeCar)
        return m_wholeCarCountLabel;
    return nullptr; // a body panel has no count
}

void otherSparyAreaView::servicePressed(QAbstractButton *sender)
{
    // Any sender that is none of the first three counts as the whole car.
    VMSprayPartCode code = VMSprayPartCode::wholeCar;
    if (sender == m_leftMirrorButton)
        code = VMSprayPartCode::leftMirror;
    else if (sender == m_rightMirrorButton)
        code = VMSprayPartCode::rightMirror;
    else if (sender == m_doorKnobButton)
        code = VMSprayPartCode::doorKnob;
    QLabel *label = countLabel(code);

    bool chosen = false;
    // The door-handle count runs 0 to 4 and then wraps to 0, where chosen is false. A text that is
    // not a number reads as 0 and counts on to 1.
    if (code == VMSprayPartCode::doorKnob) {
        // One more handle per tap up to four, then back to none.
        const int count = label->text().toInt();
        chosen = count >= 0 && count < maximumDoorKnobs;
        label->setText(chosen ? QString::number(count + 1) : u"0"_s);
    } else {
        // Other areas flip between 0 and 1, and chosen reports the new state.
        chosen = label->text() == u"0"_s;
        label->setText(chosen ? u"1"_s : u"0"_s);
    }
    // With no block set, the count still changes but no one is told.
    if (m_serviceSelected)
        m_serviceSelected(code, chosen, label);
}

void otherSparyAreaView::stepBack(VMSprayPartCode code)
{
    QLabel *label = countLabel(code);
    // Codes without a badge, such as the body panels, are ignored.
    if (!label)
        return;
    const int highest = code == VMSprayPartCode::doorKnob ? maximumDoorKnobs : 1;
    const int count = label->text().toInt();
    // Stepping back from 0 wraps to the highest count, undoing a tap that wrapped to 0: a
    // door-handle badge at 0 becomes 4, and a mirror badge at 0 becomes 1.
    label->setText(QString::number(count <= 0 ? highest : count - 1));
}
