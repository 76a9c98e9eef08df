// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gsettingskeys.h"

#include <QStringList>

namespace solnea {

class RecordingProcessRunner;

// Writes each use of a key into the recording runner as the gsettings command that would do the
// same ("gsettings get|reset|set schema key [value]"), answered by its script: the keys are there
// while gsettings is installed, but for those in missing ("schema key", or a whole "schema"); a
// value is held when the get prints it quoted; a change succeeds as its command would.
class RecordingGSettingsKeys final : public GSettingsKeys
{
public:
    explicit RecordingGSettingsKeys(RecordingProcessRunner &runner);
    bool has(const QString &schema, const QString &key) const override;
    bool holds(const QString &schema, const QString &key, const QString &value) const override;
    std::optional<QString> printed(const QString &schema, const QString &key) const override;
    bool reset(const QString &schema, const QString &key) override;
    bool set(const QString &schema, const QString &key, const QString &value) override;

    QStringList missing;

private:
    RecordingProcessRunner &m_runner;
};

} // namespace solnea
