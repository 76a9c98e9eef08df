// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordinggsettingskeys.h"

#include "tests/support/recordingprocessrunner.h"

namespace solnea {

// Plays the settings store through the recording runner, so a test reads the uses of keys as
// gsettings command lines in the runner's calls. The other operations ask has first, and a key
// that is not there gives the failing answer without a recorded call. The runner is held by
// reference and must outlive this object.
RecordingGSettingsKeys::RecordingGSettingsKeys(RecordingProcessRunner &runner)
    : m_runner(runner)
{ }

bool RecordingGSettingsKeys::has(const QString &schema, const QString &key) const
{
    // Records no call itself. "org.demo" in missing hides all keys of that schema, "org.demo
    // theme" just the one.
    return m_runner.has(QStringLiteral("gsettings")) && !missing.contains(schema)
        && !missing.contains(schema + u' ' + key);
}

bool RecordingGSettingsKeys::holds(const QString &schema, const QString &key, const QString &value) const
{
    if (!has(schema, key))
        return false;
    const ProcessRunner::Result current
        = m_runner.run(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
    // For the value dark the trimmed output must be 'dark', quotes included; a bare dark does not
    // match.
    return current.ok() && current.output.trimmed() == '\'' + value.toUtf8() + '\'';
}

std::optional<QString> RecordingGSettingsKeys::printed(const QString &schema, const QString &key) const
{
    if (!has(schema, key))
        return std::nullopt;
    const ProcessRunner::Result current
        = m_runner.run(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
    if (!current.ok())
        return std::nullopt;
    return QString::fromUtf8(current.output.trimmed());
}

bool RecordingGSettingsKeys::reset(const QString &schema, const QString &key)
{
    return has(schema, key)
        && m_runner.run(QStringLiteral("gsettings"), {QStringLiteral("reset"), schema, key}).ok();
}

bool RecordingGSettingsKeys::set(const QString &schema, const QString &key, const QString &value)
{
    return has(schema, key)
        && m_runner.run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value}).ok();
}

} // namespace solnea
