// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdffinishing.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

// Has to stand before the qpdf headers, which read it as they are included.
#define POINTERHOLDER_TRANSITION 4 // qpdf's own std::shared_ptr, no old PointerHolder

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace solnea {

namespace {

QPDFObjectHandle boxOf(const QRectF &r)
{
    // The array runs left, bottom, right, top in PDF's upward coordinates, so the rectangle's
    // top() supplies the lower edge.
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(r.left(), r.top(), r.right(), r.bottom()));
}

// A destination code of a ToUnicode map: a Kangxi or supplementary radical becomes the
// ideograph it stands for (NFKC); everything else stays.
QString mendedCode(const QString &hex)
{
    bool ok = false;
    // A destination may spell several characters. One too long for 32 bits fails to parse, and a
    // shorter one such as 00660069 lies above the range; both are returned untouched.
    const uint code = hex.toUInt(&ok, 16);
    if (!ok || code < 0x2E80 || code > 0x2FDF)
        return hex;
    const QString ideograph = QString(QChar(char16_t(code))).normalized(QString::NormalizationForm_KC);
    // A radical without a compatibility mapping normalizes to itself and keeps its original
    // spelling.
    if (ideograph.size() != 1 || ideograph.at(0).unicode() == code)
        return hex;
    // Four padded digits make one UTF-16 unit, as the map requires: 2F47 (⽇) becomes 65E5 (日).
    return QStringLiteral("%1").arg(ideograph.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// Only destinations change: in "<from> <to> [<dst>...]", "<from> <to> <dst>" and "<src> <dst>".
QByteArray mendedToUnicode(const QByteArray &cmap)
{
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>"));
    // Latin-1 maps bytes to characters one to one, so whatever isn't replaced comes back byte for
    // byte.
    QStringList lines = QString::fromLatin1(cmap).split(QLatin1Char('\n'));
    bool inRange = false;
    bool inChar = false;
    // The flags carry the current section from line to line. A line holding a begin or end marker
    // is itself left alone, so entries are looked for on the lines between markers.
    for (QString &line : lines) {
        if (line.contains(QLatin1String("beginbfrange"))) {
            inRange = true;
        } else if (line.contains(QLatin1String("endbfrange"))) {
            inRange = false;
        } else if (line.contains(QLatin1String("beginbfchar"))) {
            inChar = true;
        } else if (line.contains(QLatin1String("endbfchar"))) {
            inChar = false;
        } else if (inRange || inChar) {
            // Source codes must survive, or glyphs would lose their mapping. A range line starts
            // with two of them, a char line with one: in "<0003> <0003> <2F47>" just the token at
            // index 2 changes, to <65E5>.
            const int firstDestination = inRange ? 2 : 1;
            QString out;
            qsizetype last = 0;
            int index = 0;
            for (auto it = token.globalMatch(line); it.hasNext(); ++index) {
                const auto m = it.next();
                // Copies the spaces and brackets between tokens, which the pattern doesn't
                // capture.
                out += line.mid(last, m.capturedStart() - last);
                out += index >= firstDestination
                    ? QLatin1Char('<') + mendedCode(m.captured(1)) + QLatin1Char('>')
                    : m.captured(0);
                last = m.capturedEnd();
            }
            // Adds what follows the last token; a line with no token is kept whole.
            line = out + line.mid(last);
        }
    }
    return lines.join(QLatin1Char('\n')).toLatin1();
}

} // namespace

// Without boxes the file is still rewritten for its text maps. Until the final open it is merely
// read, so an exception from qpdf leaves it unchanged.
bool finishPdf(const QString &path, const std::optional<PdfPageBoxes> &boxes, QString *problem)
{
    const auto failed = [&](const QString &why) {
        *problem = QStringLiteral("PDF を仕上げられません: %1").arg(why);
        return false;
    };
    // Rewritten in memory first: the file may be one that has no name yet (a /proc/self/fd path).
    QByteArray rewritten;
    try {
        QPDF pdf;
        // A PDF cut short (a full disk) is refused, never mended into a shorter calendar.
        pdf.setSuppressWarnings(true);
        // With recovery off, a damaged cross-reference table throws, and the catch below turns
        // that into a false return.
        pdf.setAttemptRecovery(false);
        pdf.processFile(QFile::encodeName(path).constData());
        // Object numbers of the maps already done, since pages often share fonts and one map needs
        // a single pass.
        QSet<int> mended;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle dictionary = page.getObjectHandle();
            if (boxes) {
                dictionary.replaceKey("/TrimBox", boxOf(boxes->trim));
                dictionary.replaceKey("/BleedBox", boxOf(boxes->bleed));
            }
            // Comes after the boxes, because a page without fonts is skipped here and still needs
            // them.
            QPDFObjectHandle fonts = dictionary.getKey("/Resources").getKey("/Font");
            if (!fonts.isDictionary())
                continue;
            for (auto &[name, font] : fonts.ditems()) {
                QPDFObjectHandle map = font.getKey("/ToUnicode");
                if (!map.isStream() || mended.contains(map.getObjectID()))
                    continue;
                mended.insert(map.getObjectID());
                // Decodes general filters such as Flate, giving the map's plain text for the
                // line-by-line work.
                const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
                const QByteArray text(
                    reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
                // The new data is plain, so filter and parameters are set to null; keeping the old
                // filter would make readers try to decompress it.
                map.replaceStreamData(mendedToUnicode(text).toStdString(), QPDFObjectHandle::newNull(),
                    QPDFObjectHandle::newNull());
            }
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        rewritten
            = QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &e) {
        return failed(QString::fromLocal8Bit(e.what()));
    }
    QFile file(path);
    // A short write counts as failure, and flush() forces buffered bytes out so that a full disk
    // shows here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rewritten) != rewritten.size()
        || !file.flush())
        return failed(file.errorString());
    return true;
}

} // namespace solnea
