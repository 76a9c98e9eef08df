#pragma once

#include "registrystore.h"

#include <QMap>

namespace solnea {

class SettingsFile;

// The registry values as sections of the program's settings file ("[HKEY_CURRENT_USER\Control
// Panel\Desktop]"). Values are set in memory; RegFlushKey writes the file once for all of them.
class SettingsRegistryStore final : public RegistryStore
{
public:
    explicit SettingsRegistryStore(SettingsFile &settings);

    long RegOpenKeyEx(std::uint32_t root, const QString &subKey, std::uint32_t options, std::uint32_t access,
        RegKey *key) override;
    long RegSetValueEx(RegKey key, const QString &valueName, std::uint32_t reserved, std::uint32_t type,
        const QString &data) override;
    long RegFlushKey(RegKey key) override;
    long RegCloseKey(RegKey key) override;
    QString lastProblem() const override;

private:
    SettingsFile &m_settings;
    QMap<RegKey, QString> m_open; // handle -> full key name
    RegKey m_next = 1;
};

} // namespace solnea
