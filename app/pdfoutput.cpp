/*
 * Passes a PDF through an OutputFile and lets it reach its final name only if it ends like a
 * finished PDF. Call open first, let the writer finish with writerPath, then commit.
 */
#include "pdfoutput.h"

#include <QFile>

namespace solnea {

namespace {

// Looks at the last 16 bytes, which leaves room for line ends after the marker; trimmed removes
// those before the comparison.
bool isWholePdf(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

} // namespace

PdfOutput::PdfOutput(const std::string &path)
    : m_path(path)
    , m_file(path)
{ }

bool PdfOutput::open(std::string *problem)
{
    return m_file.open(problem);
}

QString PdfOutput::writerPath() const
{
    return QString::fromStdString(m_file.descriptorPath());
}

bool PdfOutput::commit(std::string *problem)
{
    // Reads back what was written, so the writer must have flushed its data by now. On failure the
    // output file is not committed, and an existing PDF stays as it was.
    if (!isWholePdf(m_file.descriptorPath())) {
        *problem = "PDF を書き込めません（ディスクがいっぱいか、書き込めない場所です）: " + m_path;
        return false;
    }
    return m_file.commit(problem);
}

} // namespace solnea
