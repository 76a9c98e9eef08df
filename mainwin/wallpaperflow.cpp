// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/wallpaperflow.h"

#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "wallpaper/wallpapercommand.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace solnea {

namespace {

constexpr int kShownMs = 6000;

// A screenful is drawn in a tenth of a second or so: long enough to show the wait.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

WallpaperFlow::WallpaperFlow(WallpaperCommand &command, PreviewWindowSlot &preview, QObject *parent)
    : QObject(parent)
    , m_command(command)
{
    preview.setOnCreate([this](PreviewWindow &form) {
        connect(&form, &PreviewWindow::setWallpaperRequested, this, [this, &form] { set(form); });
        form.wallpaperViewAction->setVisible(m_command.drawsForScreen());
        connect(&form, &PreviewWindow::wallpaperViewRequested, this, [this, &form] {
            const BusyCursor busy;
            m_command.showWallpaperView(form);
        });
    });
}

void WallpaperFlow::set(PreviewWindow &form)
{
    bool set = false;
    {
        const BusyCursor busy;
        set = m_command.setWallpaperFromPreview(form);
    }
    if (!set)
        return;
    const QString message = QStringLiteral("壁紙に設定しました");
    if (auto *bar = form.findChild<QMenuBar *>()) {
        auto *label = qobject_cast<QLabel *>(bar->cornerWidget());
        if (!label) {
            label = new QLabel(bar);
            label->setObjectName(QStringLiteral("wallpaperStatus"));
            label->setContentsMargins(8, 0, 8, 0);
            bar->setCornerWidget(label);
        }
        label->setText(message);
        label->show();
        QTimer::singleShot(kShownMs, label, [label = QPointer<QLabel>(label)] {
            if (label)
                label->clear();
        });
    }
    emit wallpaperSet(message);
}

} // namespace solnea
