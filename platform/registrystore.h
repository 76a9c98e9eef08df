#pragma once

#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>

namespace solnea {

// The few registry words the wallpaper settings use.
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001;
inline constexpr std::uint32_t KEY_SET_VALUE = 2;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_WRITE_FAULT = 29;
inline constexpr long ERROR_INVALID_PARAMETER = 87;

using RegKey = std::uint32_t;

// A per-user store of named string values under keys, as the desktop settings expect of the
// registry: open a key for writing, set values, close it. Results are 0 or an error code.
class RegistryStore
{
public:
    virtual ~RegistryStore() = default;
    virtual long RegOpenKeyEx(
        std::uint32_t root, const QString &subKey, std::uint32_t options, std::uint32_t access, RegKey *key)
        = 0;
    virtual long RegSetValueEx(
        RegKey key, const QString &valueName, std::uint32_t reserved, std::uint32_t type, const QString &data)
        = 0;
    virtual long RegCloseKey(RegKey key) = 0;
};

// The store as one readable text file, "[HKEY_CURRENT_USER\Control Panel\Desktop]" sections with
// "Name=value" lines, rewritten whole through a temporary file renamed over the old one, so a
// crash never leaves a half-written store.
class FileRegistryStore final : public RegistryStore
{
public:
    explicit FileRegistryStore(QString path);

    // $XDG_CONFIG_HOME/solnea/registry.txt, else ~/.config/solnea/registry.txt.
    static QString defaultPath();

    long RegOpenKeyEx(std::uint32_t root, const QString &subKey, std::uint32_t options, std::uint32_t access,
        RegKey *key) override;
    long RegSetValueEx(RegKey key, const QString &valueName, std::uint32_t reserved, std::uint32_t type,
        const QString &data) override;
    long RegCloseKey(RegKey key) override;

    QString path() const { return m_path; }
    // Every key and value in the file now; empty when it cannot be read.
    QMap<QString, QMap<QString, QString>> read() const;
    // Runs right before the new file replaces the old one (tests use it to crash there).
    void setBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

private:
    QString m_path;
    QMap<RegKey, QString> m_open; // handle -> full key name
    RegKey m_next = 1;
    std::function<void()> m_beforeCommit;
};

} // namespace solnea
