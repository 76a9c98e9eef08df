#include "wallpapercommand.h"

#include "messagesink.h"
#include "previewwindow.h"
#include "programfolder.h"
#include "programstate.h"
#include "wallpapersettings.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

namespace solnea {

WallpaperCommand::WallpaperCommand(const ProgramFolder &folder, WallpaperSettings &settings,
    MessageSink &messages, const ProgramState &state)
    : m_folder(folder)
    , m_settings(settings)
    , m_messages(messages)
    , m_state(state)
{ }

void WallpaperCommand::tell(PreviewWindow &form, const QString &text)
{
    m_messages.show(&form, MessageIcon::Warning, text, QStringLiteral("壁紙に設定"));
}

bool WallpaperCommand::setWallpaperFromPreview(PreviewWindow &form)
{
    const QString folder = m_folder.path();
    if (!QDir::setCurrent(folder)) {
        tell(form,
            QStringLiteral("フォルダー %1 に移れないため、壁紙を設定できません。\n"
                           "フォルダーがないか、開く権限がありません。")
                .arg(folder));
        return false;
    }
    const QString fileName = folder + QStringLiteral("/temp.bmp");

    // What the window shows, from its inner area's top-left corner, less the bottom 5 rows.
    const QImage shown = form.renderInnerArea();
    form.captureBuffer() = shown.copy(0, 0, form.innerWidth(), qMax(1, form.innerHeight() - 5))
                               .convertToFormat(QImage::Format_RGB888);

    // Written beside the old file and renamed over it: the desktop never reads half a picture,
    // and a failed write leaves the old one as it was.
    QSaveFile file(fileName);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        QImageWriter writer(&file, "BMP");
        if (!writer.write(form.captureBuffer()))
            reason = writer.errorString();
        else if (!file.commit())
            reason = file.errorString();
    }
    if (!reason.isEmpty()) {
        tell(form,
            QStringLiteral("%1 に temp.bmp を書き込めないため、壁紙を設定できません。\n理由: %2")
                .arg(QDir::toNativeSeparators(folder), reason));
        return false;
    }

    const DesktopWallpaper::Outcome outcome
        = m_settings.setWallpaper(fileName, styleFor(m_state.orientation));
    if (!outcome.applied) {
        tell(form,
            (outcome.desktop.isEmpty()
                    ? QStringLiteral("このデスクトップには壁紙を自動では設定できません。")
                    : QStringLiteral(
                        "%1 に壁紙を設定できませんでした（設定用のプログラムがないか、失敗しました）。")
                          .arg(outcome.desktop))
                + QStringLiteral("\n画像は %1 にあります。デスクトップの設定から壁紙に選んで下さい。")
                      .arg(fileName));
        return false;
    }
    return true;
}

} // namespace solnea
