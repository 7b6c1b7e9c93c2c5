#include "ui/CellLabel.h"

#include "platform/widgets/ViewStyle.h"

#include <QLabel>

QLabel *cellLabel(QWidget *cell, const QString &name, const QRect &frame, int pixelSize, const QColor &color,
                  const QString &text)
{
    auto *label = new QLabel(text, cell);
    label->setObjectName(name);
    label->setFont(ViewStyle::systemFont(pixelSize));
    ViewStyle::setTextColor(label, color);
    if (frame.isValid())
        label->setGeometry(frame);
    return label;
}
