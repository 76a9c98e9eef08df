#pragma once

#include "desktopwallpaper.h"

#include <QString>

#include <cstdint>

namespace solnea {

class RegistryStore;

inline constexpr std::uint32_t SPI_SETDESKWALLPAPER = 20;
inline constexpr std::uint32_t SPIF_UPDATEINIFILE = 1;
inline constexpr std::uint32_t SPIF_SENDCHANGE = 2;

// The desktop settings of the current user: the two style values, the stored wallpaper path,
// and the wallpaper on the running desktop.
class WallpaperSettings
{
public:
    WallpaperSettings(RegistryStore &store, DesktopWallpaper &desktop);

    // Writes one string value; when the key cannot be opened for writing, nothing happens.
    void SetRegString(
        std::uint32_t root, const QString &subKey, const QString &valueName, const QString &text);
    // Style "0" centres the picture, "2" stretches it. The outcome tells whether a desktop took it.
    DesktopWallpaper::Outcome setWallpaper(const QString &picturePath, const QString &style);
    // SPI_SETDESKWALLPAPER: stores the path (SPIF_UPDATEINIFILE) and applies it (SPIF_SENDCHANGE).
    // The desktops here want the fit together with the picture, so it is passed along.
    DesktopWallpaper::Outcome SystemParametersInfoA(std::uint32_t action, std::uint32_t param,
        const QString &picturePath, std::uint32_t flags, WallpaperFit fit);

private:
    RegistryStore &m_store;
    DesktopWallpaper &m_desktop;
};

} // namespace solnea
