// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/facefinder.h"

#include "platform/facepart.h"

#include <QImage>

namespace solnea {

namespace {

// Pictures of one run: the twelve months and a few more.
constexpr std::size_t kKept = 32;

} // namespace

FaceFinder::FaceFinder(const FacePart *part)
    : m_part(part)
{ }

std::vector<QRectF> FaceFinder::facesOf(const QImage &picture) const
{
    if (!m_part || picture.isNull())
        return {};
    const std::int64_t key = picture.cacheKey();
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_known.begin(); it != m_known.end(); ++it) {
            if (it->first == key) {
                m_known.splice(m_known.begin(), m_known, it);
                return it->second;
            }
        }
    }
    // Smooth scaling: point samples of a 24 MP photo alias into the edges the cascades read.
    const QImage small = (std::max(picture.width(), picture.height()) > kDetectSide
            ? picture.scaled(kDetectSide, kDetectSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture)
                             .convertToFormat(QImage::Format_Grayscale8);
    std::vector<QRectF> faces;
    for (const FaceBox &b :
        m_part->detect(small.constBits(), small.width(), small.height(), int(small.bytesPerLine())))
        faces.emplace_back(b.x, b.y, b.width, b.height);
    const std::lock_guard lock(m_mutex);
    m_known.emplace_front(key, faces);
    if (m_known.size() > kKept)
        m_known.pop_back();
    return faces;
}

} // namespace solnea
