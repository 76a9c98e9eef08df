// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbnailpanel.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace solnea {

namespace {

// Shows thumbnails as cells painted on a single widget and turns mouse, keys and wheel into
// signals; what a click or a turn of the wheel does is left to the receiver. Cell 0 is the
// template for new cells and is never removed, so the list is never empty and the keyboard index
// has a cell to point at. Painting, hit tests and keyboard moves leave out hidden cells at the end
// of the list. Up and Down step by this number, so it has to match the number of cells placed in a
// row.
constexpr int kColumns = 5;

} // namespace

ThumbnailPanel::ThumbnailPanel(const QRect &cell0, QWidget *parent)
    : QWidget(parent)
{
    Thumbnail zero;
    zero.geometry = cell0;
    m_thumbnails.push_back(zero);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
}

void ThumbnailPanel::removeFromOne()
{
    // Cell 0 stays, because createElement() copies it.
    m_thumbnails.resize(1);
    // Set directly, so keyboardIndexMoved is not emitted; the same holds when removeElement()
    // shifts the index.
    m_keyboardIndex = 0;
    update();
}

int ThumbnailPanel::createElement()
{
    // The copy brings the geometry of cell 0 along, so the new cell lies on top of it, hidden,
    // until it is placed and made visible.
    Thumbnail element = m_thumbnails.front();
    element.picture = QImage();
    element.visible = false;
    element.border = false; // new cells start plain; the click marks borders
    element.toolTip.clear();
    m_thumbnails.push_back(element);
    return count() - 1;
}

void ThumbnailPanel::removeElement(int index)
{
    if (index < 1 || index >= count())
        return;
    // The other cells keep their geometry; closing the gap is up to the caller.
    m_thumbnails.erase(m_thumbnails.begin() + index);
    // With the keyboard on 5, removing 3 moves it to 4, still on the same picture. On the last
    // cell, 7 of 0 to 7, removing 7 moves it to 6. Removing the keyboard's own cell elsewhere
    // leaves the index, which then means the next picture.
    if (m_keyboardIndex > index || m_keyboardIndex >= count())
        --m_keyboardIndex;
    update();
}

void ThumbnailPanel::setBorder(int index, bool border)
{
    Thumbnail &t = thumbnail(index);
    if (t.border != border) {
        t.border = border;
        update(t.geometry);
    }
}

void ThumbnailPanel::setPicture(int index, const QImage &picture)
{
    Thumbnail &t = thumbnail(index);
    t.picture = picture;
    update(t.geometry);
}

void ThumbnailPanel::setBadges(const QHash<QString, QString> &badges)
{
    // Equal badges return early, which spares a repaint of the whole panel.
    if (badges == m_badges)
        return;
    m_badges = badges;
    update();
}

QString ThumbnailPanel::badge(int index) const
{
    // The tool tip doubles as the key into the badges, so it must hold the path exactly as the
    // badges spell it.
    const QString &path = thumbnail(index).toolTip;
    return path.isEmpty() ? QString() : m_badges.value(path);
}

void ThumbnailPanel::setKeyboardIndex(int index)
{
    // The upper bound is at least 0, so Left on the first cell gives 0 again and ends below
    // without a signal.
    index = qBound(0, index, lastVisible());
    if (index == m_keyboardIndex)
        return;
    // Both the old and the new place are repainted, two pixels wider on each side because the
    // keyboard frame lies outside the cell.
    update(thumbnail(m_keyboardIndex).geometry.adjusted(-2, -2, 2, 2));
    m_keyboardIndex = index;
    update(thumbnail(index).geometry.adjusted(-2, -2, 2, 2));
    emit keyboardIndexMoved(index);
}

int ThumbnailPanel::lastVisible() const
{
    int last = count() - 1;
    // Stops at 0 even when that cell is hidden, so the result is always a valid index.
    while (last > 0 && !m_thumbnails[static_cast<std::size_t>(last)].visible)
        --last;
    return last;
}

int ThumbnailPanel::indexAt(const QPoint &pos) const
{
    // Searched from the end, since later cells are painted over earlier ones: where two overlap,
    // the one on top is hit.
    for (int i = count() - 1; i >= 0; --i) {
        const Thumbnail &t = m_thumbnails[static_cast<std::size_t>(i)];
        if (t.visible && t.geometry.contains(pos))
            return i;
    }
    return -1;
}

void ThumbnailPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect dirty = event->rect();
    for (int i = 0; i < count(); ++i) {
        const Thumbnail &t = m_thumbnails[static_cast<std::size_t>(i)];
        if (!t.visible || !t.geometry.intersects(dirty))
            continue;
        if (!t.picture.isNull()) {
            // The picture keeps its proportions; the rest of the cell stays background.
            const QSizeF shown = t.picture.deviceIndependentSize();
            // A picture of 120 by 160 in a cell of 48 by 48 becomes 36 by 48, centred with 6
            // pixels free left and right.
            QRectF target(QPointF(), shown.scaled(t.geometry.size(), Qt::KeepAspectRatio));
            target.moveCenter(QRectF(t.geometry).center());
            painter.drawImage(target, t.picture);
        }
        if (!m_badges.isEmpty()) {
            const QString text = badge(i);
            if (!text.isEmpty())
                drawBadge(painter, t.geometry, text);
        }
        if (t.border) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
            painter.setBrush(Qt::NoBrush);
            // One pixel less each way, as the pen draws beyond the width and height; the frame
            // then stays within the area setBorder() repaints.
            painter.drawRect(t.geometry.adjusted(0, 0, -1, -1));
        }
        if (i == m_keyboardIndex && hasFocus()) {
            painter.setPen(QPen(Qt::red, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(t.geometry.adjusted(-2, -2, 1, 1));
        }
    }
}

void ThumbnailPanel::drawBadge(QPainter &painter, const QRect &cell, const QString &text) const
{
    // Light text on a dark plate reads over any photo; inside the cell's edge, so the chosen
    // thumbnail's border still shows.
    QFont small = font();
    // A cell 66 high gives 132 / 11 = 12 pixels; small cells get at least 8.
    small.setPixelSize(qMax(8, cell.height() * 2 / 11));
    const QFontMetrics metrics(small);
    const QRect inside = cell.adjusted(1, 1, -1, -1);
    const int padding = 2;
    const QString shown = metrics.elidedText(text, Qt::ElideRight, inside.width() - 2 * padding);
    // The plate is as wide as the text with its padding, but never larger than the inside of the
    // cell.
    const QRect plate(inside.topLeft(),
        QSize(qMin(inside.width(), metrics.horizontalAdvance(shown) + 2 * padding),
            qMin(inside.height(), metrics.height())));
    painter.save();
    painter.fillRect(plate, QColor(0, 0, 0, 200));
    painter.setFont(small);
    painter.setPen(Qt::white);
    painter.drawText(plate, Qt::AlignCenter, shown);
    painter.restore();
}

void ThumbnailPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = indexAt(event->position().toPoint());
    if (index >= 0) {
        // The keyboard follows the mouse, so the arrow keys go on from the clicked cell. If the
        // index changes, keyboardIndexMoved comes before thumbnailClicked.
        setKeyboardIndex(index);
        emit thumbnailClicked(index);
    }
}

void ThumbnailPanel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setKeyboardIndex(m_keyboardIndex - 1);
        break;
    case Qt::Key_Right:
        setKeyboardIndex(m_keyboardIndex + 1);
        break;
    case Qt::Key_Up:
        // In the first row the index stays as it is; without the test, Up on cell 3 would be
        // clamped to 0 and jump sideways.
        setKeyboardIndex(m_keyboardIndex >= kColumns ? m_keyboardIndex - kColumns : m_keyboardIndex);
        break;
    case Qt::Key_Down:
        // With 14 as the last visible cell, Down on 12 would need 17 and so stays, where the clamp
        // alone would jump to 14.
        setKeyboardIndex(
            m_keyboardIndex + kColumns <= lastVisible() ? m_keyboardIndex + kColumns : m_keyboardIndex);
        break;
    case Qt::Key_Home:
        setKeyboardIndex(0);
        break;
    case Qt::Key_End:
        setKeyboardIndex(lastVisible());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit thumbnailClicked(m_keyboardIndex);
        break;
    default:
        // Other keys go to the base class, which leaves them to the parent.
        QWidget::keyPressEvent(event);
    }
}

void ThumbnailPanel::wheelEvent(QWheelEvent *event)
{
    emit wheelTurned(event->angleDelta().y());
    // Accepted, so that the parent does not get the same turn of the wheel as an event too.
    event->accept();
}

void ThumbnailPanel::focusInEvent(QFocusEvent *event)
{
    // The keyboard frame is painted only while the panel has the focus, so it appears here and
    // goes in focusOutEvent().
    update(thumbnail(m_keyboardIndex).geometry.adjusted(-2, -2, 2, 2));
    QWidget::focusInEvent(event);
}

void ThumbnailPanel::focusOutEvent(QFocusEvent *event)
{
    update(thumbnail(m_keyboardIndex).geometry.adjusted(-2, -2, 2, 2));
    QWidget::focusOutEvent(event);
}

bool ThumbnailPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        // Given the cell's geometry, the tip goes away when the mouse leaves that cell; between
        // cells or without a text, a tip still open is hidden.
        if (index >= 0 && !thumbnail(index).toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), thumbnail(index).toolTip, this, thumbnail(index).geometry);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace solnea
