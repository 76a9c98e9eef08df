#pragma once

#include <QString>

#include <optional>

namespace solnea {

class SettingsFile;

// What the main window keeps between runs: the folder shown and the layout option, in the
// program's settings file. Without a file nothing is kept.
class WindowMemory
{
public:
    enum class Layout { Year, Month };

    explicit WindowMemory(SettingsFile *settings);

    QString folder() const;
    std::optional<Layout> layout() const;

    // Each stores at once; a failure is told once (the returned text, in Japanese) and then only
    // again after a store has worked.
    QString rememberFolder(const QString &folder);
    QString rememberLayout(Layout layout);

private:
    QString store(const QString &name, const QString &value);

    SettingsFile *m_settings;
};

} // namespace solnea
