#pragma once

#include <QString>

// Where the app keeps its own files and finds the files it ships with.
namespace Paths {

// Folder for user defaults and documents; created on first use, and kept to the user alone
// (700): it holds the user's number and pictures.
QString dataDirectory();
void setDataDirectory(const QString &path);

// Folder holding the shipped resources (databases, images, pages).
QString resourcesDirectory();
void setResourcesDirectory(const QString &path);
QString resourcePath(const QString &relative);

// The documents folder inside the data directory, also the user's alone.
QString documentsDirectory();

// Makes `file` readable and writable by the user alone (600), created empty when missing, so that
// nothing later written into it is readable by others (QSaveFile and QSettings keep a file's permissions).
bool makePrivateFile(const QString &file);

} // namespace Paths
