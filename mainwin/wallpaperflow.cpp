// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaperflow.h"

#include "previewwindow.h"
#include "previewwindowslot.h"
#include "wallpapercommand.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace solnea {

namespace {

constexpr int kShownMs = 6000;

} // namespace

WallpaperFlow::WallpaperFlow(WallpaperCommand &command, PreviewWindowSlot &preview, QObject *parent)
    : QObject(parent)
    , m_command(command)
{
    preview.setOnCreate([this](PreviewWindow &form) {
        connect(&form, &PreviewWindow::setWallpaperRequested, this, [this, &form] { set(form); });
    });
}

void WallpaperFlow::set(PreviewWindow &form)
{
    if (!m_command.setWallpaperFromPreview(form))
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
