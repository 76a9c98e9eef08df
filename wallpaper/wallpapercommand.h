#pragma once

#include "programstate.h"

#include <QString>

namespace solnea {

class PreviewWindow;
class MessageSink;
class ProgramFolder;
class WallpaperSettings;
struct ProgramState;

// 壁紙に設定: what the preview shows becomes temp.bmp in the program's folder and the wallpaper.
class WallpaperCommand
{
public:
    WallpaperCommand(const ProgramFolder &folder, WallpaperSettings &settings, MessageSink &messages,
        const ProgramState &state);

    // True when temp.bmp was written and a desktop took it.
    bool setWallpaperFromPreview(PreviewWindow &form);

    static QString styleFor(Orientation orientation)
    {
        return orientation == Orientation::Portrait ? QStringLiteral("0") : QStringLiteral("2");
    }

private:
    void tell(PreviewWindow &form, const QString &text);

    const ProgramFolder &m_folder;
    WallpaperSettings &m_settings;
    MessageSink &m_messages;
    const ProgramState &m_state;
};

} // namespace solnea
