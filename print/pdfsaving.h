// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace solnea {

class PrinterSurface;

// Prints into a PDF at path through a temporary file beside it, which replaces the old file only
// once it is complete: a failure leaves the old file as it was. print draws the document on an A4
// PDF printer and says whether the job went through. problem gets the reason, in Japanese.
bool saveAsPdf(const QString &path, const std::function<bool(PrinterSurface &)> &print, QString *problem);

} // namespace solnea
