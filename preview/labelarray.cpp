/*
 * Keeps the preview's labels in one growing list that starts with the template, and sizes each box
 * to its caption in the shared font. Captions have to go through setCaption, since writing one
 * through operator[] leaves the box as it was.
 */
#include "labelarray.h"

#include <QFontMetrics>

namespace solnea {

LabelArray::LabelArray(const QFont &font)
    : m_font(font)
{
    m_labels.push_back({templateBox(), QString(), Qt::black, true});
}

// At 15 twips to a pixel this is a box of 33 x 28 pixels at (192, 72).
QRect LabelArray::templateBox()
{
    // 2880, 1080 twips; 495 x 420 twips.
    return QRect(2880 / 15, 1080 / 15, 495 / 15, 420 / 15);
}

void LabelArray::load(int index)
{
    // Elements are only appended, so indexes must be loaded in turn: 1, 2, 3.
    Q_ASSERT(index == count());
    PreviewLabel element = m_labels.front();
    element.box = templateBox();
    element.caption.clear();
    element.visible = false;
    m_labels.push_back(element);
}

QSize LabelArray::textSize(const QString &caption) const
{
    const QFontMetrics metrics(m_font);
    return QSize(metrics.horizontalAdvance(caption), metrics.height());
}

void LabelArray::setCaption(int index, const QString &caption)
{
    PreviewLabel &label = (*this)[index];
    label.caption = caption;
    // setSize keeps the top-left corner, so the text grows to the right and downwards.
    label.box.setSize(textSize(caption));
}

} // namespace solnea
