#include "wallpapersettings.h"

#include "registrystore.h"

namespace solnea {

namespace {
const QString kDesktopKey = QStringLiteral("Control Panel\\Desktop");
}

WallpaperSettings::WallpaperSettings(RegistryStore &store, DesktopWallpaper &desktop)
    : m_store(store)
    , m_desktop(desktop)
{ }

void WallpaperSettings::SetRegString(
    std::uint32_t root, const QString &subKey, const QString &valueName, const QString &text)
{
    RegKey key = 0;
    if (m_store.RegOpenKeyEx(root, subKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    m_store.RegSetValueEx(key, valueName, 0, REG_SZ, text);
    m_store.RegCloseKey(key);
}

WallpaperSettings::Result WallpaperSettings::setWallpaper(const QString &picturePath, const QString &style)
{
    SetRegString(HKEY_CURRENT_USER, kDesktopKey, QStringLiteral("TileWallpaper"), style);
    SetRegString(HKEY_CURRENT_USER, kDesktopKey, QStringLiteral("WallpaperStyle"), style);
    return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, picturePath, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE,
        style == QLatin1String("0") ? WallpaperFit::Centred : WallpaperFit::Stretched);
}

WallpaperSettings::Result WallpaperSettings::SystemParametersInfoA(
    std::uint32_t action, std::uint32_t, const QString &picturePath, std::uint32_t flags, WallpaperFit fit)
{
    if (action != SPI_SETDESKWALLPAPER)
        return {};
    if (flags & SPIF_UPDATEINIFILE) {
        SetRegString(HKEY_CURRENT_USER, kDesktopKey, QStringLiteral("Wallpaper"), picturePath);
        // A store that says it took the values but cannot keep them must not end in success.
        if (const QString problem = flush(); !problem.isEmpty())
            return {{}, problem};
    }
    if (flags & SPIF_SENDCHANGE)
        return {m_desktop.apply(picturePath, fit), QString()};
    return {};
}

QString WallpaperSettings::flush()
{
    RegKey key = 0;
    // A store that cannot be opened for writing was skipped value by value already.
    if (m_store.RegOpenKeyEx(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return QString();
    const long result = m_store.RegFlushKey(key);
    m_store.RegCloseKey(key);
    return result == ERROR_SUCCESS ? QString() : m_store.lastProblem();
}

} // namespace solnea
