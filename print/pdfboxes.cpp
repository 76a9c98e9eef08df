/*
 * Writes one trim box and one bleed box into all pages of an existing PDF. The file is parsed with
 * qpdf, the page dictionaries are changed, and the result is built in memory before the same path
 * is truncated and refilled. Errors thrown by qpdf therefore leave the file as it was, whereas a
 * failed write at the end does not.
 */
#include "pdfboxes.h"

#include <QFile>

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
    // PDF measures upwards, so top() is the lower edge here: QRectF(10, 20, 100, 200) becomes [10
    // 20 110 220].
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(r.left(), r.top(), r.right(), r.bottom()));
}

} // namespace

bool setPdfPageBoxes(
    const QString &path, const QRectF &trimPoints, const QRectF &bleedPoints, QString *problem)
{
    const auto failed = [&](const QString &why) {
        *problem = QStringLiteral("PDF に仕上がり枠を書き込めません: %1").arg(why);
        return false;
    };
    // Rewritten in memory first: the file may be one that has no name yet (a /proc/self/fd path).
    QByteArray rewritten;
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle dictionary = page.getObjectHandle();
            dictionary.replaceKey("/TrimBox", boxOf(trimPoints));
            dictionary.replaceKey("/BleedBox", boxOf(bleedPoints));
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
    // QFile buffers its output, so the flush brings out a full disk while it can still be
    // reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rewritten) != rewritten.size()
        || !file.flush())
        return failed(file.errorString());
    return true;
}

} // namespace solnea
