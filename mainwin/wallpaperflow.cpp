// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/wallpaperflow.h"

#include "drawing/calendarrequest.h"
#include "platform/messagesink.h"
#include "platform/screenmetrics.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "wallpaper/wallpapercommand.h"

#include <QAction>
#include <QGuiApplication>

namespace solnea {

namespace {

// A screenful is drawn in a tenth of a second or so: long enough to show the wait.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

// Hands the slot a callback that wires a preview's two requests to this flow. The connections use
// this as their context object, so they end with the flow as well as with the form, and the
// captured form is the sender itself.
WallpaperFlow::WallpaperFlow(WallpaperCommand &command, PreviewWindowSlot &preview, QObject *parent)
    : QObject(parent)
    , m_command(command)
    , m_preview(preview)
{
    preview.setOnCreate([this](PreviewWindow &form) {
        connect(&form, &PreviewWindow::setWallpaperRequested, this, [this, &form] {
            bool done = false;
            {
                // The inner block ends the wait cursor before tellSet() shows the success note.
                const BusyCursor busy;
                done = set(form);
            }
            if (done)
                tellSet(form);
        });
        form.wallpaperViewAction->setVisible(m_command.drawsForScreen());
        connect(&form, &PreviewWindow::wallpaperViewRequested, this, [this, &form] {
            const BusyCursor busy;
            showView(form);
        });
    });
}

bool WallpaperFlow::canDraw() const
{
    // A year of 0 or a null picture counts as nothing to draw. The request is read from the slot
    // on each call, so the answer follows what the preview shows now.
    const CalendarRequest &shown = m_preview.shown();
    return m_command.drawsForScreen() && shown.year != 0 && !shown.picture.isNull();
}

bool WallpaperFlow::showView(PreviewWindow &form)
{
    if (!canDraw())
        return false;
    const std::vector<ScreenArea> areas = m_command.screens()->areas();
    // screenDrawing() gives a callable that is run here for the first area alone. front() on an
    // empty list would be undefined, so no areas gives a null image and takes the failure path
    // below.
    const QImage picture = areas.empty()
        ? QImage()
        : m_command.screenDrawing(m_preview.shown(), form.shownWallpaper())(areas.front());
    if (picture.isNull()) {
        m_command.messages().show(&form, MessageIcon::Warning,
            QStringLiteral("壁紙の画像を作れませんでした（メモリーが足りません）。"),
            QStringLiteral("壁紙の見え方"));
        return false;
    }
    form.showWallpaper(picture);
    return true;
}

bool WallpaperFlow::set(PreviewWindow &form)
{
    if (!canDraw()) {
        m_command.messages().show(&form, MessageIcon::Warning,
            QStringLiteral("壁紙にするカレンダーがありません。画像を選んでプレビューしてください。"),
            QStringLiteral("壁紙に設定"));
        return false;
    }
    const CalendarRequest &shown = m_preview.shown();
    // Built from the same request and form.shownWallpaper() as in showView(), so both draw alike;
    // here the callable is handed over with the whole list of areas.
    const WallpaperCommand::Result result = m_command.setCalendar(
        shown, m_command.screens()->areas(), m_command.screenDrawing(shown, form.shownWallpaper()));
    if (!result.ok)
        m_command.messages().show(&form, MessageIcon::Warning, result.message, QStringLiteral("壁紙に設定"));
    // Failures are told here, while success is left to the caller, which runs tellSet() on true.
    return result.ok;
}

void WallpaperFlow::tellSet(PreviewWindow &form)
{
    const QString message = QStringLiteral("壁紙に設定しました");
    form.showNote(message);
    emit wallpaperSet(message);
}

} // namespace solnea
