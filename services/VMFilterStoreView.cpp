/*
 * Builds a fixed-size filter card with a row of three choice buttons for each of two conditions,
 * and cancel and confirm buttons. A pick colours its button with the theme colour, turns the
 * others in its row black, and stores the button's title under the condition's key in m_paraDic.
 * Confirm hands that dictionary to the confirm callback and cancel only calls the cancel callback;
 * the sheet neither closes nor fetches by itself, as its callbacks decide that.
 */
#include "services/VMFilterStoreView.h"

#include "platform/widgets/ViewStyle.h"
#include "services/VMCarStoreListParameters.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A centred card is the window's width less 20.
constexpr int sheetWidth = 355;
constexpr int sheetHeight = 200;
// Three choices of 97 with gaps of 8 from x 16 end at 16 + 291 + 16 = 323, inside the 355-point
// sheet.
constexpr int choiceWidth = 97;
constexpr int choiceHeight = 32;

QLabel *makeCaption(QWidget *sheet, const QString &text, int y)
{
    auto *label = new QLabel(text, sheet);
    label->setFont(ViewStyle::systemFont(13));
    ViewStyle::setTextColor(label, UIColor::textColor());
    // The caption spans the sheet less 16 points on each side.
    label->setGeometry(16, y, sheetWidth - 32, 20);
    return label;
}

} // namespace

VMFilterStoreView::VMFilterStoreView(CancelBlock cancelBlock, ConfirmBlock confirmBlock, QWidget *parent)
    : QWidget(parent)
    , m_cancelBlock(std::move(cancelBlock))
    , m_confirmBlock(std::move(confirmBlock))
{
    // Both keys exist from the start, so a confirm without any pick still sends both of them.
    m_paraDic.insert(VMCarStoreListParameters::locationConditionKey, QString());
    m_paraDic.insert(VMCarStoreListParameters::sortConditionKey, QString());
    awakeFromNib();
}

QPushButton *VMFilterStoreView::makeChoiceButton(const QString &title, int x, int y)
{
    auto *button = new QPushButton(title, this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(ViewStyle::systemFont(14));
    button->setGeometry(x, y, choiceWidth, choiceHeight);
    // Black is also the colour choose gives back to the buttons not picked.
    ViewStyle::setTextColor(button, Qt::black);
    return button;
}

void VMFilterStoreView::awakeFromNib()
{
    resize(sheetWidth, sheetHeight);
    ViewStyle::setBackgroundColor(this, Qt::white);

    makeCaption(this, u"地区"_s, 12);
    const int left = 16;
    // The step is 105, so each row's buttons stand at x 16, 121 and 226.
    const int step = choiceWidth + 8;
    m_allLocationButton = makeChoiceButton(u"全部"_s, left, 36);
    m_cityButton = makeChoiceButton(u"市区"_s, left + step, 36);
    m_townButton = makeChoiceButton(u"郊县"_s, left + 2 * step, 36);
    makeCaption(this, u"排序"_s, 78);
    m_allConditionButton = makeChoiceButton(u"全部"_s, left, 102);
    m_reputaionButton = makeChoiceButton(u"好评优先"_s, left + step, 102);
    m_distanceButton = makeChoiceButton(u"距离优先"_s, left + 2 * step, 102);

    // Each handler captures its own button, so choose knows which one in its row was tapped.
    for (QPushButton *button : {m_allLocationButton, m_cityButton, m_townButton})
        connect(button, &QPushButton::clicked, this, [this, button] { didChooseLocationCondition(button); });
    for (QPushButton *button : {m_allConditionButton, m_reputaionButton, m_distanceButton})
        connect(button, &QPushButton::clicked, this, [this, button] { didChangeSortCondition(button); });

    // (355 - 48) / 2 = 153: the two buttons stand 16 from the sheet's sides with about 16 between
    // them.
    const int buttonWidth = (sheetWidth - 48) / 2;
    m_cancelButton = new QPushButton(u"取消"_s, this);
    // Both buttons sit at y 148 and end at 188, 12 above the sheet's bottom.
    m_cancelButton->setGeometry(16, sheetHeight - 52, buttonWidth, 40);
    m_confirmButton = new QPushButton(u"确定"_s, this);
    m_confirmButton->setGeometry(sheetWidth - 16 - buttonWidth, sheetHeight - 52, buttonWidth, 40);
    for (QPushButton *button : {m_cancelButton, m_confirmButton}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(ViewStyle::systemFont(15));
    }
    ViewStyle::setTextColor(m_cancelButton, UIColor::textColor());
    ViewStyle::setFlatLook(m_confirmButton, {UIColor::confirmButtonColor(), UIColor::cardBackgroundColor()});
    connect(m_cancelButton, &QPushButton::clicked, this, &VMFilterStoreView::cancelAction);
    connect(m_confirmButton, &QPushButton::clicked, this, &VMFilterStoreView::confirmAction);
}

void VMFilterStoreView::choose(QPushButton *button, const QList<QPushButton *> &group, const QString &key)
{
    // Picking the same button again only repaints; the dictionary keeps just the latest title for
    // each key.
    for (QPushButton *other : group)
        ViewStyle::setTextColor(other, other == button ? UIColor::themeColor() : QColor(Qt::black));
    // The stored title is what applyFilter compares, so a button's text decides what the request
    // sends.
    m_paraDic.insert(key, button->text());
}

void VMFilterStoreView::didChooseLocationCondition(QPushButton *button)
{
    choose(button, {m_allLocationButton, m_cityButton, m_townButton}, VMCarStoreListParameters::locationConditionKey);
}

void VMFilterStoreView::didChangeSortCondition(QPushButton *button)
{
    choose(button, {m_allConditionButton, m_reputaionButton, m_distanceButton},
           VMCarStoreListParameters::sortConditionKey);
}

void VMFilterStoreView::cancelAction()
{
    // Either callback may be empty, and a tap then does nothing.
    if (m_cancelBlock)
        m_cancelBlock();
}

void VMFilterStoreView::confirmAction()
{
    if (m_confirmBlock)
        m_confirmBlock(m_paraDic);
}
