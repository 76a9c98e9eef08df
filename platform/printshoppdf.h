// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPDF;

namespace solnea {

// The colour profiles a PDF for a print shop names: the press it is made for (the output intent)
// and the one the photos and coloured type are in. Both come with Ghostscript (libgs-common);
// no free Japan Color or FOGRA39 profile is packaged, so the press is Ghostscript's coated CMYK.
struct PdfPrintShop {
    QString outputProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
    QString outputCondition = QStringLiteral("Artifex CMYK SWOP Profile (coated offset)");
    QString rgbProfile = QStringLiteral("/usr/share/color/icc/ghostscript/srgb.icc");
};

// Makes document one a print shop takes as it stands (PDF/X-4): the output intent and PDF/X keys
// in the catalog, the information dictionary and the XMP metadata; neutral greys and black in
// DeviceGray, so that they print with black ink alone; every RGB colour, photos included, tied
// to the sRGB profile; the subset fonts tagged as subsets. The caller writes it as PDF 1.6 or
// later, unencrypted. Throws std::runtime_error, its text in Japanese, when a profile is missing.
void makePrintShopPdf(QPDF &document, const PdfPrintShop &shop);

} // namespace solnea
