#pragma once

#include <QString>

// Identifiers and keys of the outside services. They come from one optional
// settings file (INI); every value has a placeholder default given by the caller.
namespace ServiceSettings {

void setFilePath(const QString &path);
QString filePath();
QString value(const QString &key, const QString &defaultValue = QString());

} // namespace ServiceSettings
