#pragma once

#include <QString>

// Where the app keeps its own files and finds the files it ships with.
namespace Paths {

// Folder for user defaults and documents; created on first use.
QString dataDirectory();
void setDataDirectory(const QString &path);

// Folder holding the shipped resources (databases, images, pages).
QString resourcesDirectory();
void setResourcesDirectory(const QString &path);
QString resourcePath(const QString &relative);

// The documents folder inside the data directory.
QString documentsDirectory();

} // namespace Paths
