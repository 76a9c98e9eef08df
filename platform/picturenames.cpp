// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picturenames.h"

#include "platform/filename.h"

#include <QImageReader>

#include <algorithm>
#include <vector>

namespace solnea {

// Recognises pictures by file name and puts names in order. The suffix test looks up the
// lower-cased ending in a list built from Qt on first use and then kept. Ordering collates first
// and compares encoded bytes on a tie; the single comparison and the list sort both do this, so
// they must change together.
const QStringList &pictureSuffixes()
{
    static const QStringList suffixes = [] {
        QStringList list;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            list.append(QString::fromLatin1(format).toLower());
        return list;
    }();
    return suffixes;
}

bool isPictureName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = name.lastIndexOf(u'/');
    // In "a.b/c" the dot at 1 precedes the slash at 3, so it belongs to a directory; "a." has
    // nothing after its dot.
    if (dot < 0 || dot < slash || dot + 1 == name.size())
        return false;
    return pictureSuffixes().contains(name.mid(dot + 1).toLower());
}

namespace {

QLocale collationLocale()
{
    const QLocale system;
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Japanese, QLocale::Japan);
    return system;
}

} // namespace

NaturalOrder::NaturalOrder()
    : m_collator(collationLocale())
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setIgnorePunctuation(false);
}

bool NaturalOrder::operator()(const QString &a, const QString &b) const
{
    const int c = m_collator.compare(a, b);
    if (c != 0)
        return c < 0;
    return encodeFileName(a) < encodeFileName(b);
}

void NaturalOrder::sort(QStringList &names) const
{
    // One key per name instead of collating both names at every comparison.
    struct Entry {
        QCollatorSortKey key;
        QByteArray bytes;
        QString name;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(names.size()));
    for (QString &name : names)
        entries.push_back({m_collator.sortKey(name), encodeFileName(name), std::move(name)});
    std::sort(entries.begin(), entries.end(), [](const Entry &x, const Entry &y) {
        const int c = x.key.compare(y.key);
        return c != 0 ? c < 0 : x.bytes < y.bytes;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(entries[std::size_t(i)].name);
}

} // namespace solnea
