// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace solnea {

class Settings;

// What the main window keeps between runs: the folder shown, the layout option and its place, in
// the program's settings file. Without a file nothing is kept.
class WindowMemory
{
public:
    enum class Layout { Year, Month };

    explicit WindowMemory(Settings *settings);

    QString folder() const;
    std::optional<Layout> layout() const;
    // The window's place and size as it was left, "x,y,width,height"; empty when never kept.
    QString geometry() const;

    // Each stores at once; a failure is told once (the returned text, in Japanese) and then only
    // again after a store has worked.
    QString rememberFolder(const QString &folder);
    QString rememberLayout(Layout layout);
    QString rememberGeometry(const QRect &geometry);

private:
    Settings *m_settings;
};

} // namespace solnea
