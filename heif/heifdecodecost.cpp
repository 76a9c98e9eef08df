// SPDX-License-Identifier: GPL-3.0-or-later
#include "heif/heifdecodecost.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <utility>

namespace solnea {

namespace {

// Boxes of ISO/IEC 14496-12 as HEIF (ISO/IEC 23008-12) uses them: size, type, then the payload.
class Reader
{
public:
    // Only a view: the bytes are not copied, so they must outlive this reader and each payload
    // reader cut from it.
    Reader(const char *data, qint64 size)
        : m_data(reinterpret_cast<const uchar *>(data))
        , m_size(size)
    { }

    bool atEnd() const { return m_at >= m_size; }
    bool failed() const { return m_failed; }
    // Big-endian: the bytes 00 00 02 00 give 512.
    quint64 number(int bytes)
    {
        // A read past the end jumps to the end and returns 0, so loops can run on and ask failed()
        // afterwards instead of checking each number.
        if (bytes < 0 || m_at + bytes > m_size) {
            m_failed = true;
            m_at = m_size;
            return 0;
        }
        quint64 n = 0;
        for (int i = 0; i < bytes; ++i)
            n = (n << 8) | m_data[m_at++];
        return n;
    }
    void skip(qint64 bytes)
    {
        if (bytes < 0 || m_at + bytes > m_size) {
            m_failed = true;
            m_at = m_size;
            return;
        }
        m_at += bytes;
    }
    // The next box: its type and a reader of its payload; false at the end or on a broken size.
    bool box(quint32 *type, Reader *payload)
    {
        // Fewer than 8 bytes left cannot hold a header and end the list without setting failed(),
        // so callers check that flag to tell a plain end from a broken box.
        if (m_size - m_at < 8)
            return false;
        const qint64 start = m_at;
        quint64 size = number(4);
        *type = quint32(number(4));
        // The size counts the header too. 1 means that a 64-bit size follows the type, 0 that the
        // box runs to the end of this reader.
        if (size == 1)
            size = number(8);
        else if (size == 0)
            size = quint64(m_size - start);
        const qint64 header = m_at - start;
        // Compared unsigned before the cast, so a huge 64-bit size cannot turn negative. A size
        // below the header's would give a negative payload and move the position back.
        if (m_failed || size < quint64(header) || size > quint64(m_size - start)) {
            m_failed = true;
            return false;
        }
        *payload = Reader(reinterpret_cast<const char *>(m_data + m_at), qint64(size) - header);
        // A box of size 20 with an 8-byte header leaves 12 bytes of payload and moves on by 20,
        // however much of the payload the caller reads.
        m_at = start + qint64(size);
        return true;
    }

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_failed = false;
};

// Four letters and the terminating zero. The casts to uchar keep a negative char from spreading
// its sign bits; "meta" gives 0x6d657461.
constexpr quint32 fourCc(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8
        | quint32(uchar(name[3]));
}

// Filled by readMeta() and followed by HeifDecodeCost::of() only afterwards, so the order of the
// boxes in the file does not matter.
struct Items {
    quint32 primary = 0;
    QHash<quint32, QList<quint32>> derived; // 'dimg': a grid or overlay to the pictures it is made of
    QHash<quint32, QList<quint32>> auxiliaries; // 'auxl': a picture to its alpha (and depth) pictures
    QList<std::pair<quint64, quint64>> sizes; // 'ispe' properties by index - 1; others (0, 0)
    QHash<quint32, int> sizeOf; // item to its 'ispe' property's index - 1
};

bool readMeta(Reader meta, Items *items)
{
    meta.skip(4); // version and flags
    quint32 type = 0;
    Reader box(nullptr, 0);
    while (meta.box(&type, &box)) {
        if (type == fourCc("pitm")) {
            const quint64 version = box.number(1);
            box.skip(3);
            items->primary = quint32(box.number(version == 0 ? 2 : 4));
        } else if (type == fourCc("iref")) {
            const quint64 version = box.number(1);
            box.skip(3);
            const int idBytes = version == 0 ? 2 : 4;
            quint32 referenceType = 0;
            Reader reference(nullptr, 0);
            while (box.box(&referenceType, &reference)) {
                const quint32 from = quint32(reference.number(idBytes));
                const quint64 count = reference.number(2);
                // Stored the other way round from the file: the reference runs from the auxiliary
                // to its picture, so one from 2 to 1 becomes auxiliaries[1] = {2}.
                if (referenceType == fourCc("auxl")) {
                    for (quint64 i = 0; i < count && !reference.failed(); ++i)
                        items->auxiliaries[quint32(reference.number(idBytes))].append(from);
                    continue;
                }
                if (referenceType != fourCc("dimg"))
                    continue;
                // Repeats are kept, so a tile named twice is counted twice.
                QList<quint32> &to = items->derived[from];
                for (quint64 i = 0; i < count && !reference.failed(); ++i)
                    to.append(quint32(reference.number(idBytes)));
            }
        } else if (type == fourCc("iprp")) {
            quint32 inner = 0;
            Reader part(nullptr, 0);
            while (box.box(&inner, &part)) {
                if (inner == fourCc("ipco")) {
                    quint32 propertyType = 0;
                    Reader property(nullptr, 0);
                    while (part.box(&propertyType, &property)) {
                        std::pair<quint64, quint64> size {0, 0};
                        if (propertyType == fourCc("ispe")) {
                            property.skip(4);
                            size.first = property.number(4);
                            size.second = property.number(4);
                        }
                        // Properties of other types are appended too, to keep positions in step
                        // with the file's numbering, which counts them all from 1.
                        items->sizes.append(size);
                    }
                } else if (inner == fourCc("ipma")) {
                    const quint64 version = part.number(1);
                    const quint64 flags = part.number(3);
                    const quint64 entries = part.number(4);
                    // The count comes from the file and may be far larger than the box; failed()
                    // ends the loop once the bytes run out.
                    for (quint64 e = 0; e < entries && !part.failed(); ++e) {
                        const quint32 item = quint32(part.number(version < 1 ? 2 : 4));
                        const quint64 associations = part.number(1);
                        for (quint64 a = 0; a < associations && !part.failed(); ++a) {
                            // The top bit is a flag and not part of the index: 0x82 names property
                            // 2.
                            const quint64 index
                                = (flags & 1) ? part.number(2) & 0x7fff : part.number(1) & 0x7f;
                            // Index 0 names no property.
                            if (index > 0)
                                items->sizeOf.insert(item, int(index - 1));
                        }
                    }
                }
                if (part.failed())
                    return false;
            }
        }
        if (box.failed())
            return false;
    }
    return !meta.failed();
}

} // namespace

std::optional<HeifDecodeCost> HeifDecodeCost::of(const QByteArray &file)
{
    Reader top(file.constData(), file.size());
    quint32 type = 0;
    Reader box(nullptr, 0);
    Items items;
    bool found = false;
    while (!found && top.box(&type, &box)) {
        if (type == fourCc("meta"))
            found = readMeta(box, &items);
    }
    if (!found)
        return std::nullopt;
    // Whatever ispe an item's properties name last is its size. A picture made of others costs
    // theirs; depth and repeats are bounded, as a file may name itself.
    HeifDecodeCost cost;
    // The alpha picture is decoded with it, and may be a grid of its own.
    QList<std::pair<quint32, int>> pending {{items.primary, 0}};
    // Depth 0 like the primary, so an alpha grid may nest as deeply as the picture.
    for (const quint32 auxiliary : items.auxiliaries.value(items.primary))
        pending.append({auxiliary, 0});
    qint64 visits = 0;
    while (!pending.isEmpty()) {
        const auto [item, depth] = pending.takeLast();
        // A picture made of itself is taken at depths 0 to 3 and refused at 4. The depth alone
        // would still allow a vast number of visits, as each level can name thousands of parts.
        if (depth > 3 || ++visits > 1'000'000)
            return std::nullopt;
        const auto parts = items.derived.constFind(item);
        if (parts != items.derived.constEnd() && !parts->isEmpty()) {
            for (const quint32 part : *parts)
                pending.append({part, depth + 1});
            continue;
        }
        const int index = items.sizeOf.value(item, -1);
        // An item without a usable property index makes the whole cost unknown, rather than being
        // left out of the sum.
        if (index < 0 || index >= items.sizes.size())
            return std::nullopt;
        const auto [width, height] = items.sizes.at(index);
        // Checked before multiplying: 65535 × 65535 is about 4.3 billion, so even a million such
        // pictures add up well within qint64.
        if (width > 65535 || height > 65535)
            return std::nullopt;
        const qint64 pixels = qint64(width * height);
        // A grid of 48 tiles of 512 × 512 ends with tilePixels 12582912, largestTile 262144 and
        // tiles 48.
        cost.tilePixels += pixels;
        cost.largestTile = std::max(cost.largestTile, pixels);
        ++cost.tiles;
    }
    return cost;
}

} // namespace solnea
