// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/largeimage.h"

#include <QSize>

#include <cstdint>
#include <sys/mman.h>

namespace solnea {

namespace {

constexpr std::size_t kHugePage = 2u << 20;
// Below this an image is a handful of huge pages at most, and an ordinary allocation is as quick.
constexpr qint64 kLargeBytes = 8ll << 20;

struct Mapping {
    void *base;
    std::size_t length;
};

void unmap(void *info)
{
    const Mapping *m = static_cast<Mapping *>(info);
    ::munmap(m->base, m->length);
    delete m;
}

} // namespace

QImage allocateLargeImage(const QSize &size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0)
        return QImage(size, format);
    const qint64 bytesPerLine = ((static_cast<qint64>(size.width()) * depth + 31) / 32) * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (bytes < kLargeBytes || bytes > (qint64(1) << 40))
        return QImage(size, format);
    // Huge pages need a start on a 2 MiB boundary: map one more and start at the first boundary.
    const std::size_t length = static_cast<std::size_t>(bytes) + kHugePage;
    void *base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return QImage(size, format);
    const auto start = (reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
    ::madvise(reinterpret_cast<void *>(start), static_cast<std::size_t>(bytes), MADV_HUGEPAGE);
    auto *mapping = new Mapping {base, length};
    QImage image(
        reinterpret_cast<uchar *>(start), size.width(), size.height(), bytesPerLine, format, unmap, mapping);
    if (image.isNull()) {
        unmap(mapping); // an image that could not be made never calls its cleanup
        return QImage(size, format);
    }
    return image;
}

} // namespace solnea
