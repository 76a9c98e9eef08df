// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include <cstdint>

namespace solnea {

struct PageLayout;

// The marks the cutter aligns to: thin corner marks, or Japanese double トンボ (the trim and the
// bleed at each corner, and a cross at the middle of each side).
enum class TrimMarks : std::uint8_t { Western, Japanese };

// Japanese トンボ round trim, in the page's units: the bleed lines bleed outside it, every mark
// reaching reach (the page's edge) and width wide; on the bleed's edge at the most, never inside it.
void addJapaneseTrimMarks(PageLayout &page, const QRectF &trim, double bleed, double reach, double width);

// Western corner marks round trim: on the trim's lines, from near to reach outside it.
void addCornerTrimMarks(PageLayout &page, const QRectF &trim, double near, double reach, double width);

} // namespace solnea
