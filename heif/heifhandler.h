// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImageIOHandler>
#include <QSize>

#include <memory>

struct heif_context;
struct heif_image_handle;

namespace solnea {

// Reads the primary picture of a HEIF file (HEVC or AV1 coded). libheif applies the container's
// rotation, mirroring and crop while decoding, as HEIF asks: Size is the picture as shown and no
// further transformation is left for Qt.
class HeifHandler final : public QImageIOHandler
{
public:
    HeifHandler();
    ~HeifHandler() override;

    // Whether the bytes start with a HEIF file type box of a brand libheif decodes.
    static bool canRead(QIODevice *device);
    // "avif" or "heic", by the file's brand.
    static QByteArray formatOf(QIODevice *device);

    bool canRead() const override;
    bool read(QImage *image) override;
    QVariant option(ImageOption option) const override;
    bool supportsOption(ImageOption option) const override;

private:
    // Reads the whole file and finds its primary picture, once.
    bool load();

    enum class State { Unread, Ready, Failed };
    State m_state = State::Unread;
    QByteArray m_bytes; // libheif reads from these without a copy
    std::unique_ptr<heif_context, void (*)(heif_context *)> m_context;
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> m_handle;
    QSize m_size;
    bool m_alpha = false;
};

} // namespace solnea
