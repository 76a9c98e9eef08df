#pragma once

#include <QString>

#include <cstdint>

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
    // Makes the values set so far lasting; a failure keeps the store as it was.
    virtual long RegFlushKey(RegKey key) = 0;
    virtual long RegCloseKey(RegKey key) = 0;
    // Why the last flush failed, in Japanese.
    virtual QString lastProblem() const = 0;
};

} // namespace solnea
