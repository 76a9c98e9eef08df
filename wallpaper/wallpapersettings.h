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
    // Style "0" centres the picture, "2" stretches it. The three values are stored together, once;
    // when that fails the desktop is not told and the outcome's problem says why. Otherwise the
    // outcome tells whether a desktop took the picture.
    struct Result {
        DesktopWallpaper::Outcome desktop;
        QString problem; // the stored values could not be kept: the desktop was not told
    };
    Result setWallpaper(const QString &picturePath, const QString &style);
    // SPI_SETDESKWALLPAPER: stores the path (SPIF_UPDATEINIFILE) and applies it (SPIF_SENDCHANGE).
    // The desktops here want the fit together with the picture, so it is passed along.
    Result SystemParametersInfoA(std::uint32_t action, std::uint32_t param, const QString &picturePath,
        std::uint32_t flags, WallpaperFit fit);

private:
    // Stores the values set since the last flush; empty, or why it failed in Japanese.
    QString flush();

    RegistryStore &m_store;
    DesktopWallpaper &m_desktop;
};

} // namespace solnea
