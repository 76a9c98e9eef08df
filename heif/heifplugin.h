// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImageIOPlugin>

namespace solnea {

// HEIC/HEIF and AVIF through libheif, which Qt on Debian does not read by itself. The program
// puts its own plugin folder on Qt's library path, so every reader finds it: the grid, the
// thumbnail cache, the preview, printing and the wallpaper.
class HeifPlugin final : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override;
    QImageIOHandler *create(QIODevice *device, const QByteArray &format = QByteArray()) const override;
};

} // namespace solnea
