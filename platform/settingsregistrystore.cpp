/*
 * Presents the settings file through registry-style calls. Opening a key checks its name and hands
 * out a number standing for a section name, setting a value changes that section in memory, and
 * flushing writes the file. All keys share one SettingsFile, so a flush through one open handle
 * also writes what was set through the others. Closing only forgets the handle and saves nothing,
 * so the flush has to come first.
 */
#include "settingsregistrystore.h"

#include "settingsfile.h"

#include <QDir>
#include <QFileInfo>

namespace solnea {

SettingsRegistryStore::SettingsRegistryStore(SettingsFile &settings)
    : m_settings(settings)
{ }

long SettingsRegistryStore::RegOpenKeyEx(
    std::uint32_t root, const QString &subKey, std::uint32_t, std::uint32_t access, RegKey *key)
{
    // The subkey becomes part of a "[section]" heading, which a line break or "]" would end early.
    if (root != HKEY_CURRENT_USER || subKey.isEmpty() || subKey.contains(u'\n') || subKey.contains(u']'))
        return ERROR_INVALID_PARAMETER;
    if (access & KEY_SET_VALUE) {
        // Writing needs a settings file that may be replaced in a folder that exists or can be made.
        const QFileInfo info(m_settings.path());
        // mkpath also succeeds for a folder that already exists, and otherwise creates it here,
        // before any value is set. A settings file that does not exist yet passes on its folder's
        // permission alone.
        if (!m_settings.writable() || !QDir().mkpath(info.absolutePath())
            || !QFileInfo(info.absolutePath()).isWritable() || (info.exists() && !info.isWritable()))
            return ERROR_ACCESS_DENIED;
    }
    *key = m_next++;
    m_open.insert(*key, QStringLiteral("HKEY_CURRENT_USER\\") + subKey);
    return ERROR_SUCCESS;
}

long SettingsRegistryStore::RegSetValueEx(
    RegKey key, const QString &valueName, std::uint32_t, std::uint32_t type, const QString &data)
{
    if (!m_open.contains(key))
        return ERROR_INVALID_HANDLE;
    // The name stands before "=" on a line of its own, so neither "=" nor a line break may occur
    // in it.
    if (type != REG_SZ || valueName.isEmpty() || valueName.contains(u'=') || valueName.contains(u'\n'))
        return ERROR_INVALID_PARAMETER;
    m_settings.setValue(m_open.value(key), valueName, data);
    return ERROR_SUCCESS;
}

long SettingsRegistryStore::RegFlushKey(RegKey key)
{
    if (!m_open.contains(key))
        return ERROR_INVALID_HANDLE;
    return m_settings.save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

long SettingsRegistryStore::RegCloseKey(RegKey key)
{
    return m_open.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

QString SettingsRegistryStore::lastProblem() const
{
    return m_settings.problem();
}

} // namespace solnea
