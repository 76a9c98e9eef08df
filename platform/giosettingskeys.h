// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gsettingskeys.h"

namespace solnea {

// GSettings in this process through GIO, on its default backend (dconf in a desktop session; the
// one GSETTINGS_BACKEND names, as the gsettings tool would use). Each change is synced at once:
// a reset reaches the desktop apart from the value set after it, and nothing waits for the exit.
// GIO's memory backend (what it falls back to without dconf's) stores nothing and is refused.
class GioSettingsKeys final : public GSettingsKeys
{
public:
    bool has(const QString &schema, const QString &key) const override;
    bool holds(const QString &schema, const QString &key, const QString &value) const override;
    std::optional<QString> printed(const QString &schema, const QString &key) const override;
    bool reset(const QString &schema, const QString &key) override;
    // True only once the value is stored: read back through a new settings object after the sync.
    bool set(const QString &schema, const QString &key, const QString &value) override;
    QString problem() const override;

private:
    QString m_problem;
};

} // namespace solnea
