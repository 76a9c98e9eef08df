// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/atomicfile.h"

#include <QString>

#include <string>

namespace solnea {

// A PDF that the print commands write by name: into a temporary file beside it, which becomes the
// PDF only when it is whole. Qt's PDF writer does not report a write that failed, so a whole PDF
// is one that ends with its end-of-file mark.
class PdfOutput
{
public:
    explicit PdfOutput(const std::string &path);

    bool open(std::string *problem);
    QString writerPath() const; // for the PDF printer
    bool commit(std::string *problem);

private:
    std::string m_path;
    AtomicFile m_file;
};

} // namespace solnea
