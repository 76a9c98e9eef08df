// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace solnea {

// The preview window's picture holder (pictureHolder): it keeps the chosen picture at its own size and
// is never shown.
class PictureHolder
{
public:
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture)
    {
        m_picture = picture;
        m_size = picture.size();
    }
    // A picture decoded smaller than its own size, for a holder that is only ever shown scaled.
    void setPicture(const QImage &picture, const QSize &ownSize)
    {
        m_picture = picture;
        m_size = ownSize;
    }
    bool isEmpty() const { return m_picture.isNull(); }
    // The picture's own size in pixels.
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    QImage m_picture;
    QSize m_size;
    bool m_visible = true;
};

} // namespace solnea
