// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pdffinishing.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#define POINTERHOLDER_TRANSITION 4 // qpdf's own std::shared_ptr, no old PointerHolder

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace solnea {

namespace {

QPDFObjectHandle boxOf(const QRectF &r)
{
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(r.left(), r.top(), r.right(), r.bottom()));
}

// Unicode's Equivalent_Unified_Ideograph: first, last, the ideograph a radical or stroke looks like.
struct Equivalent {
    char32_t first;
    char32_t last;
    char32_t ideograph;
};
constexpr Equivalent kEquivalents[] = {
#include "equivalentideographs.inc"
};

QString hexOf(char32_t code)
{
    const auto unit
        = [](char32_t u) { return QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper(); };
    if (code <= 0xFFFF)
        return unit(code);
    return unit(0xD800 + ((code - 0x10000) >> 10)) + unit(0xDC00 + ((code - 0x10000) & 0x3FF));
}

// A destination of a ToUnicode map: a radical or stroke becomes the ideograph whose glyph it
// shares; everything else (other code points, several code units) stays.
QString mendedCode(const QString &hex)
{
    bool ok = false;
    const uint code = hex.size() == 4 ? hex.toUInt(&ok, 16) : 0;
    if (!ok)
        return hex;
    const auto *it = std::upper_bound(std::begin(kEquivalents), std::end(kEquivalents), code,
        [](uint c, const Equivalent &e) { return c < e.first; });
    if (it == std::begin(kEquivalents) || code > (--it)->last)
        return hex;
    return hexOf(it->ideograph);
}

QString tokenOf(const QString &hex)
{
    return QLatin1Char('<') + hex + QLatin1Char('>');
}

// Only destinations change: in "<from> <to> [<dst>...]", "<src> <dst>" and "<from> <from> <dst>".
// A range onto consecutive code points stays as it is (Qt writes a list for every longer range).
QString mendedLine(const QString &line, bool inRange)
{
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>"));
    QList<QRegularExpressionMatch> tokens;
    for (auto it = token.globalMatch(line); it.hasNext();)
        tokens << it.next();
    if (inRange && tokens.size() == 3 && !line.contains(QLatin1Char('['))
        && tokens[0].captured(1).toUInt(nullptr, 16) != tokens[1].captured(1).toUInt(nullptr, 16))
        return line;
    const int firstDestination = inRange ? 2 : 1;
    QString out;
    qsizetype last = 0;
    for (int index = 0; index < tokens.size(); ++index) {
        const auto &m = tokens[index];
        out += line.mid(last, m.capturedStart() - last);
        out += index >= firstDestination ? tokenOf(mendedCode(m.captured(1))) : m.captured(0);
        last = m.capturedEnd();
    }
    return out + line.mid(last);
}

QByteArray mendedToUnicode(const QByteArray &cmap)
{
    QStringList lines = QString::fromLatin1(cmap).split(QLatin1Char('\n'));
    bool inRange = false;
    bool inChar = false;
    for (QString &line : lines) {
        if (line.contains(QLatin1String("beginbfrange")))
            inRange = true;
        else if (line.contains(QLatin1String("endbfrange")))
            inRange = false;
        else if (line.contains(QLatin1String("beginbfchar")))
            inChar = true;
        else if (line.contains(QLatin1String("endbfchar")))
            inChar = false;
        else if (inRange || inChar)
            line = mendedLine(line, inRange);
    }
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// The writer's output straight into one QByteArray, without a second copy of the whole file.
class ByteArrayPipeline final : public Pipeline
{
public:
    explicit ByteArrayPipeline(QByteArray &out)
        : Pipeline("PDF", nullptr)
        , m_out(out)
    { }
    void write(unsigned char const *data, size_t length) override
    {
        m_out.append(reinterpret_cast<const char *>(data), qsizetype(length));
    }
    void finish() override { }

private:
    QByteArray &m_out;
};

// The writer's output straight into a file as it comes: a finished PDF never waits in memory.
class FilePipeline final : public Pipeline
{
public:
    explicit FilePipeline(QFile &file)
        : Pipeline("PDF file", nullptr)
        , m_file(file)
    { }
    void write(unsigned char const *data, size_t length) override
    {
        if (m_file.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
            throw std::runtime_error(m_file.errorString().toStdString());
    }
    void finish() override
    {
        if (!m_file.flush())
            throw std::runtime_error(m_file.errorString().toStdString());
    }

private:
    QFile &m_file;
};

// Reads the document with read, mends it, and writes it into the pipeline that output gives once
// the document is read and mended (so that output may empty the file it was read from).
bool finished(const std::function<void(QPDF &)> &read, const std::optional<PdfPageBoxes> &boxes,
    const std::function<Pipeline &()> &output, QString *problem)
{
    try {
        QPDF document;
        // A PDF cut short (a full disk) is refused, never mended into a shorter calendar.
        document.setSuppressWarnings(true);
        document.setAttemptRecovery(false);
        read(document);
        QSet<int> mended;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(document).getAllPages()) {
            QPDFObjectHandle dictionary = page.getObjectHandle();
            if (boxes) {
                dictionary.replaceKey("/TrimBox", boxOf(boxes->trim));
                dictionary.replaceKey("/BleedBox", boxOf(boxes->bleed));
            }
            QPDFObjectHandle fonts = dictionary.getKey("/Resources").getKey("/Font");
            if (!fonts.isDictionary())
                continue;
            for (auto &[name, font] : fonts.ditems()) {
                QPDFObjectHandle map = font.getKey("/ToUnicode");
                if (!map.isStream() || mended.contains(map.getObjectID()))
                    continue;
                mended.insert(map.getObjectID());
                const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
                const QByteArray text(
                    reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
                map.replaceStreamData(mendedToUnicode(text).toStdString(), QPDFObjectHandle::newNull(),
                    QPDFObjectHandle::newNull());
            }
        }
        if (boxes && boxes->printShop)
            makePrintShopPdf(document, *boxes->printShop);
        QPDFWriter writer(document);
        if (boxes && boxes->printShop)
            writer.setMinimumPDFVersion("1.6");
        writer.setOutputPipeline(&output());
        // The page contents and photos are copied as Qt compressed them: the cost stays that of
        // copying the bytes, however large the photos.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
    } catch (const std::exception &e) {
        *problem = QStringLiteral("PDF を仕上げられません: %1").arg(QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

} // namespace

QByteArray finishedPdf(const QByteArray &pdf, const std::optional<PdfPageBoxes> &boxes, QString *problem)
{
    QByteArray out;
    ByteArrayPipeline pipeline(out);
    if (!finished(
            [&](QPDF &document) {
                document.processMemoryFile("PDF", pdf.constData(), std::size_t(pdf.size()));
            },
            boxes, [&]() -> Pipeline & { return pipeline; }, problem))
        return {};
    return out;
}

bool finishPdfFile(const QString &path, const std::optional<PdfPageBoxes> &boxes, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        *problem = QStringLiteral("PDF を仕上げられません: %1").arg(file.errorString());
        return false;
    }
    // The photos are held once, as read, not again in a growing copy of the finished document.
    const QByteArray pdf = file.readAll();
    FilePipeline pipeline(file);
    return finished(
        [&](QPDF &document) { document.processMemoryFile("PDF", pdf.constData(), std::size_t(pdf.size())); },
        boxes,
        [&]() -> Pipeline & {
            if (!file.seek(0) || !file.resize(0))
                throw std::runtime_error(file.errorString().toStdString());
            return pipeline;
        },
        problem);
}

} // namespace solnea
