/*
 * Builds list-cell labels, either a plain QLabel holding its text or a TruncatingLabel. Both go
 * through one shared helper that names them, sets their font and colour and places them.
 */
#include "ui/CellLabel.h"

#include "platform/widgets/TruncatingLabel.h"
#include "platform/widgets/ViewStyle.h"

#include <QLabel>

namespace {

template <typename Label>
Label *styled(Label *label, const QString &name, const QRect &frame, int pixelSize, const QColor &color)
{
    label->setObjectName(name);
    label->setFont(ViewStyle::systemFont(pixelSize));
    ViewStyle::setTextColor(label, color);
    // A default QRect is invalid, so callers that pass no frame get an unplaced label for their
    // own layout.
    if (frame.isValid())
        label->setGeometry(frame);
    return label;
}

} // namespace

QLabel *cellLabel(QWidget *cell, const QString &name, const QRect &frame, int pixelSize, const QColor &color,
                  const QString &text)
{
    return styled(new QLabel(text, cell), name, frame, pixelSize, color);
}

TruncatingLabel *truncatingCellLabel(QWidget *cell, const QString &name, const QRect &frame, int pixelSize,
                                     const QColor &color)
{
    return styled(new TruncatingLabel(cell), name, frame, pixelSize, color);
}
