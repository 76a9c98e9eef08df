#pragma once

#include <QImage>
#include <QWidget>

namespace solnea {

class LabelArray;

// The preview's inner area: a persistent picture (what was painted and drawn stays, and comes
// back after the window was covered) with the labels on top.
class PreviewSurface : public QWidget
{
    Q_OBJECT

public:
    PreviewSurface(const LabelArray &labels, QWidget *parent);

    // The persistent picture follows the area's size, keeping what it holds.
    void setAreaSize(const QSize &size);
    QImage &surface() { return m_surface; }

    // Everything the area shows, as one image in device pixels.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintContents(QPainter &painter, const QRect &dirty) const;

    const LabelArray &m_labels;
    QImage m_surface;
};

} // namespace solnea
