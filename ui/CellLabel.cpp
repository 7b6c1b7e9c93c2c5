#include "ui/CellLabel.h"

#include "platform/widgets/TruncatingLabel.h"
#include "platform/widgets/ViewStyle.h"

QLabel *cellLabel(QWidget *cell, const QString &name, const QRect &frame, int pixelSize, const QColor &color,
                  const QString &text)
{
    // A text longer than its place ends in "…", as on a phone, rather than being cut mid-glyph.
    auto *label = new TruncatingLabel(cell);
    label->setText(text);
    label->setObjectName(name);
    label->setFont(ViewStyle::systemFont(pixelSize));
    ViewStyle::setTextColor(label, color);
    if (frame.isValid())
        label->setGeometry(frame);
    return label;
}
