// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace solnea {

class Settings;

// What the main window keeps between runs: the folder shown and the layout option, in the
// program's settings file. Without a file nothing is kept.
class WindowMemory
{
public:
    enum class Layout { Year, Month };

    explicit WindowMemory(Settings *settings);

    QString folder() const;
    std::optional<Layout> layout() const;

    // Each stores at once; a failure is told once (the returned text, in Japanese) and then only
    // again after a store has worked.
    QString rememberFolder(const QString &folder);
    QString rememberLayout(Layout layout);

private:
    Settings *m_settings;
};

} // namespace solnea
