#pragma once

#include <QByteArray>
#include <QString>

// Identifiers and keys of the outside services. They come from one optional
// settings file (INI); every value has a placeholder default given by the caller.
// The file is read once, when it is named (or at the first value asked), and its
// values are kept: a file rewritten while the app runs changes nothing in it.
namespace ServiceSettings {

// Names the file and reads it afresh (tests name it again after they rewrite it).
void setFilePath(const QString &path);
QString filePath();
QString value(const QString &key, const QString &defaultValue = QString());
// A file the settings name (`key`), as a path relative to the settings file made whole;
// empty when the key is unset.
QString filePathOf(const QString &key);
// The contents of the file `key` names, read at the first call and kept; empty (and a
// warning) when it is unset or cannot be read. For small files: keys, never photos.
QByteArray fileContents(const QString &key);
// Moves on whenever a reading of the file gave other values than the one before, so
// that what was made from them (keys read from the files they name) is made again.
quint64 generation();

} // namespace ServiceSettings
