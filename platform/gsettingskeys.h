// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace solnea {

// The string keys of the desktops' GSettings schemas (an enum key takes its nick). A schema or key
// that is not installed is never touched: every call then answers false (printed: nullopt).
class GSettingsKeys
{
public:
    virtual ~GSettingsKeys() = default;
    virtual bool has(const QString &schema, const QString &key) const = 0;
    virtual bool holds(const QString &schema, const QString &key, const QString &value) const = 0;
    // A key of any type as gsettings prints it: 'top-right', ['a', 'b'], @as [], false.
    virtual std::optional<QString> printed(const QString &schema, const QString &key) const = 0;
    // Back to the schema's default, written before the call returns.
    virtual bool reset(const QString &schema, const QString &key) = 0;
    // Written before the call returns; false for a value outside the key's range.
    virtual bool set(const QString &schema, const QString &key, const QString &value) = 0;
    // Why the last set() failed, in Japanese; empty when it did not or no reason is known.
    virtual QString problem() const { return QString(); }
};

} // namespace solnea
