#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace solnea {

// The panel that carries the thumbnails (thumbnailPanel). The thumbnails are drawn by the panel itself
// rather than being a widget each, so that a folder of thousands stays light. Element 0 always
// exists: it is the template cell.
class ThumbnailPanel : public QWidget
{
    Q_OBJECT

public:
    struct Thumbnail {
        QImage picture; // already at cell size, drawn stretched to the cell
        QRect geometry;
        bool visible = true;
        bool border = false;
        QString toolTip; // full path of the picture file
    };

    explicit ThumbnailPanel(const QRect &cell0, QWidget *parent = nullptr);

    int count() const { return static_cast<int>(m_thumbnails.size()); }
    const Thumbnail &thumbnail(int index) const { return m_thumbnails.at(static_cast<std::size_t>(index)); }
    Thumbnail &thumbnail(int index) { return m_thumbnails.at(static_cast<std::size_t>(index)); }

    // Removes elements 1 and up; element 0 cannot be removed.
    void removeFromOne();
    // Element count() as a copy of element 0 without its picture, hidden until set up.
    int createElement();
    void setBorder(int index, bool border);
    void changed() { update(); }

    int indexAt(const QPoint &pos) const;

signals:
    void thumbnailClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::vector<Thumbnail> m_thumbnails;
};

} // namespace solnea
