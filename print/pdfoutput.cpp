// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pdfoutput.h"

#include <QDir>
#include <QFile>

namespace solnea {

namespace {

// Lets a PDF be written to a temporary file and puts it in place only if its end is intact. The
// order is open(), printing to writerPath(), then commit().
bool isWholePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

} // namespace

PdfOutput::PdfOutput(const QString &path)
    : m_path(path)
    , m_file(path)
{ }

bool PdfOutput::open(QString *problem)
{
    if (m_file.open())
        return true;
    *problem = m_file.problem();
    return false;
}

QString PdfOutput::writerPath() const
{
    return m_file.descriptorPath();
}

bool PdfOutput::commit(QString *problem)
{
    // Checked before m_file.commit(), since afterwards a cut-off PDF would already stand under the
    // final name.
    if (!isWholePdf(m_file.descriptorPath())) {
        *problem = QStringLiteral("PDF を書き込めません（ディスクがいっぱいか、書き込めない場所です）: %1")
                       .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    if (m_file.commit())
        return true;
    *problem = m_file.problem();
    return false;
}

} // namespace solnea
