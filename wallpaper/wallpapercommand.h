#pragma once

#include <QString>

namespace solnea {

class Form2;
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
    bool mnu_set_Click(Form2 &form);

    static QString styleFor(int orient) { return orient == 1 ? QStringLiteral("0") : QStringLiteral("2"); }

private:
    void tell(Form2 &form, const QString &text);

    const ProgramFolder &m_folder;
    WallpaperSettings &m_settings;
    MessageSink &m_messages;
    const ProgramState &m_state;
};

} // namespace solnea
