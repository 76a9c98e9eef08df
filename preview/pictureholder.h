#pragma once

#include <QImage>

namespace solnea {

// The preview window's picture holder (Image1): it keeps the chosen picture at its own size and
// is never shown.
class PictureHolder
{
public:
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    bool isEmpty() const { return m_picture.isNull(); }
    int width() const { return m_picture.width(); }
    int height() const { return m_picture.height(); }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    QImage m_picture;
    bool m_visible = true;
};

} // namespace solnea
