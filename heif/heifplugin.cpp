// SPDX-License-Identifier: GPL-3.0-or-later
#include "heif/heifplugin.h"

#include "heif/heifhandler.h"

namespace solnea {

QImageIOPlugin::Capabilities HeifPlugin::capabilities(QIODevice *device, const QByteArray &format) const
{
    if (format == "heic" || format == "heif" || format == "avif")
        return CanRead;
    if (!format.isEmpty() || !device || !device->isOpen())
        return {};
    return HeifHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler *HeifPlugin::create(QIODevice *device, const QByteArray &format) const
{
    auto *handler = new HeifHandler;
    handler->setDevice(device);
    // Found by content, the reader names the format by what the handler says.
    handler->setFormat(format.isEmpty() ? HeifHandler::formatOf(device) : format);
    return handler;
}

} // namespace solnea
