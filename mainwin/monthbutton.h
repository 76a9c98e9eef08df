// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QStringList>
#include <QToolButton>

class QMimeData;

namespace solnea {

// One month of the twelve-month window: a click selects it, a photo dropped on it (from the
// window's strip or a file manager) becomes its picture, its own picture dragged onto another
// month swaps the two. While a drag is over it, a thick frame in the selection colour shows where
// the drop goes. The arrow keys ask for the neighbouring month, Delete to take its picture off.
class MonthButton : public QToolButton
{
    Q_OBJECT

public:
    MonthButton(int page, QWidget *parent);

    int page() const { return m_page; }
    // The picture it shows, which a drag from it carries; empty: none.
    void setPicture(const QString &path) { m_picture = path; }
    const QString &picture() const { return m_picture; }
    // A drag is over it.
    bool dropHighlighted() const { return m_dropHere; }

signals:
    void picturesDropped(const QStringList &files);
    void monthDropped(int fromPage);
    void stepRequested(int dx, int dy);
    void clearRequested();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool takes(const QMimeData &data) const;
    void highlight(bool on);

    int m_page;
    QString m_picture;
    QPoint m_pressedAt;
    bool m_pressed = false;
    bool m_dropHere = false;
};

} // namespace solnea
