#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

namespace solnea {

// One label of the preview: a transparent box whose text is centred in it. Auto-size: assigning
// a caption sizes the box to the text and keeps its left edge.
struct PreviewLabel {
    QRect box;
    QString caption;
    QColor foreColor = Qt::black;
    bool visible = true;
};

// The preview's label array. Element 0 is the stored template; elements created later start as
// copies of it, without caption and invisible.
class LabelArray
{
public:
    explicit LabelArray(const QFont &font);

    const QFont &font() const { return m_font; }
    int count() const { return static_cast<int>(m_labels.size()); }
    PreviewLabel &operator[](int index) { return m_labels.at(static_cast<std::size_t>(index)); }
    const PreviewLabel &operator[](int index) const { return m_labels.at(static_cast<std::size_t>(index)); }

    // Creates element index (the next free one) from the template.
    void load(int index);
    void setCaption(int index, const QString &caption);
    QSize textSize(const QString &caption) const;

    static QRect templateBox();

private:
    QFont m_font;
    std::vector<PreviewLabel> m_labels;
};

} // namespace solnea
