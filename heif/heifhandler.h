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
// further transformation is left for Qt. Given a ScaledSize, the file's own thumbnail (which
// phones write) is decoded instead where it covers that size; the text key "Thumbnail" names its
// size, so a caller can count what the decode will hold before it starts.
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
    void setOption(ImageOption option, const QVariant &value) override;
    bool supportsOption(ImageOption option) const override;

private:
    // Reads the whole file and finds its primary picture and its largest thumbnail, once.
    bool load();
    // The picture of handle, decoded into an image that holds libheif's own pixels.
    static QImage decoded(const heif_image_handle *handle, bool alpha);

    enum class State { Unread, Ready, Failed };
    State m_state = State::Unread;
    QByteArray m_bytes; // libheif reads from these without a copy
    std::unique_ptr<heif_context, void (*)(heif_context *)> m_context;
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> m_handle;
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> m_thumbnail;
    QSize m_size;
    QSize m_thumbnailSize;
    QSize m_scaledSize;
    bool m_alpha = false;
};

} // namespace solnea
