/*
 * Lays out one flat button per title in a row of equal widths and colours them by the current
 * index. A tap only emits tabTapped, so the colours change only when the screen calls
 * setCurrentIndex.
 */
#include "ui/TabStrip.h"

#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

TabStrip::TabStrip(const QStringList &titles, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tabStrip"_s);
    setFixedHeight(height);
    ViewStyle::setBackgroundColor(this, UIColor::colorWithHex(0xE6E6E6));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), this);
        button->setObjectName(u"tab%1"_s.arg(i));
        button->setFlat(true);
        button->setFont(ViewStyle::systemFont(15));
        button->setFixedHeight(height);
        // An ignored horizontal policy with stretch 1 gives every tab the same width, whatever the
        // length of its title.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Each lambda captures its own loop position, so tabTapped carries the title's index in
        // `titles`.
        connect(button, &QPushButton::clicked, this, [this, i] { emit tabTapped(i); });
        layout->addWidget(button, 1);
        m_buttons.append(button);
    }
    // With no titles this call is ignored and the index stays 0.
    setCurrentIndex(0);
}

void TabStrip::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    m_currentIndex = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        ViewStyle::setTextColor(m_buttons.at(i),
                                i == index ? UIColor::navigationbarColor() : UIColor::colorWithHex(0x808080));
}
