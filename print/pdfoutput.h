// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/atomicfile.h"

#include <QString>

namespace solnea {

// A PDF the print jobs write by name: into a temporary file beside it, which becomes the PDF only
// when it is whole. Qt's PDF writer does not report a write that failed, so a whole PDF is one
// that ends with its end-of-file mark.
class PdfOutput
{
public:
    explicit PdfOutput(const QString &path);

    bool open(QString *problem);
    QString writerPath() const; // for the PDF printer
    bool commit(QString *problem);

private:
    QString m_path;
    AtomicFile m_file;
};

} // namespace solnea
