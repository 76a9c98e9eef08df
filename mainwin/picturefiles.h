#pragma once

#include <QString>
#include <QStringList>

namespace solnea {

// A picture file by the exact ending of its full path: "jpg", "jpeg", "bmp", "gif" all in lower
// or all in upper case; no dot needed ("xjpg" counts), mixed case ("d.Jpg") does not.
bool isPictureFile(const QString &path);

// Natural order of file names: digit runs compare as numbers (img2 before img10), the rest
// without regard to case, ties broken by the exact text.
bool naturalLess(const QString &a, const QString &b);

// The picture files of a folder (files only, no subfolders, not hidden), full paths in natural
// order of their names. ok is false when the folder cannot be listed.
QStringList listPictureFiles(const QString &folder, bool *ok);

} // namespace solnea
