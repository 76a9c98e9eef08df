// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace solnea::testing {

// Writes a small picture for each name into folder, in the format its ending names (jpg/jpeg,
// bmp, gif in any case; anything else gets JPEG data). width x height, a different colour each.
void writePictures(const QString &folder, const QStringList &names, int width = 16, int height = 12);

// n pictures named thumbnailPanel.jpg .. picN.jpg.
QStringList numberedNames(int n, const QString &suffix = QStringLiteral(".jpg"));

} // namespace solnea::testing
