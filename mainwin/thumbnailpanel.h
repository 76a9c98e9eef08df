// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace solnea {

// The panel that carries the thumbnails (thumbnailPanel). The thumbnails are drawn by the panel
// itself rather than being a widget each, so that a folder of thousands stays light. Element 0
// always exists: it is the template cell. With the focus, a red frame marks the thumbnail the
// arrow keys are on; Enter or Space chooses it. A badge (a short text such as "4月") can sit in
// the top left corner of any thumbnail; badges go by the picture's path, so they stay with their
// pictures across folders and whether or not a thumbnail has been read.
class ThumbnailPanel : public QWidget
{
    Q_OBJECT

public:
    struct Thumbnail {
        QImage picture; // fitted into the cell with its proportions, drawn centred; null while not read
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
    // Removes element index (at least 1); the later ones move down by one index.
    void removeElement(int index);
    void setBorder(int index, bool border);
    void setPicture(int index, const QImage &picture);
    void changed() { update(); }
    // Badge texts by picture path (toolTip); empty: no badges.
    void setBadges(const QHash<QString, QString> &badges);
    QString badge(int index) const;

    int indexAt(const QPoint &pos) const;
    int keyboardIndex() const { return m_keyboardIndex; }
    void setKeyboardIndex(int index);

signals:
    void thumbnailClicked(int index);
    void keyboardIndexMoved(int index);
    void wheelTurned(int angleDelta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    int lastVisible() const;
    void drawBadge(QPainter &painter, const QRect &cell, const QString &text) const;

    std::vector<Thumbnail> m_thumbnails;
    QHash<QString, QString> m_badges;
    int m_keyboardIndex = 0;
};

} // namespace solnea
