#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// Images shipped with the app, found by the names the code gives them.
namespace Images {

// The image `name` from the resources' images folder: the name as given, else the
// same name with .svg or .png. A missing image is a null pixmap.
QPixmap imageNamed(const QString &name);

// Fills `view`'s background with `pattern` repeated, as the phone's pattern colours do.
void fillWithPattern(QWidget *view, const QPixmap &pattern);

} // namespace Images
