// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/desklayout.h"

#include "drawing/detailmap.h"
#include "drawing/typesetter.h"
#include "engine/era.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace solnea {

namespace {

constexpr double U = kWallUnitsPerMm;
constexpr double kPoint = 25.4 / 72 * U; // layout units

constexpr std::array<const char *, 12> kWafuMonths
    = {"睦月", "如月", "弥生", "卯月", "皐月", "水無月", "文月", "葉月", "長月", "神無月", "霜月", "師走"};
constexpr std::array<const char *, 12> kEnglishMonths = {"January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December"};

using HAlign = Typesetter::HAlign;
using VAlign = Typesetter::VAlign;

// A size the font takes as it is: whole layout units, never below the least asked for.
double wholeUnits(double size)
{
    return std::ceil(size - 1e-9);
}

struct CardGeometry {
    QRectF trim;
    QSizeF size;
    double bleed = 0;
    double slug = 0;
    double s = 1; // the card's short side against はがき's
    bool portrait = false;
    double mm(double v) const { return v * U * s; }
};

CardGeometry geometryOf(const WallSheet &card)
{
    CardGeometry g;
    const double w = card.trim.width();
    const double h = card.trim.height();
    g.bleed = card.bleed;
    g.slug = card.bleed > 0 ? card.bleed + 7 * U : 0;
    g.trim = QRectF(g.slug, g.slug, w, h);
    g.size = QSizeF(w + 2 * g.slug, h + 2 * g.slug);
    g.s = std::clamp(std::min(w, h) / (100 * U), 0.8, 2.0);
    g.portrait = h > w;
    return g;
}

// The places of a card: the photo, and under it each month's header and grid.
struct CardPlan {
    CardGeometry g;
    QRectF frame;
    std::vector<QRectF> headers;
    std::vector<QRectF> grids;
    double weekdayH = 0;
    double leastRow = 0; // the week row a number and two lines of notes need
    int rows = 5;
};

CardPlan planOf(const WallSheet &card, const DeskOptions &options)
{
    CardPlan p;
    p.g = geometryOf(card);
    const CardGeometry &g = p.g;
    const int n = options.monthsPerCard == 2 ? 2 : 1;
    p.rows = options.wall.weekRows == 6 ? 6 : 5;
    const double headerH = g.mm(n == 2 ? 7.5 : 9);
    p.weekdayH = g.mm(n == 2 ? 3.2 : 3.6);
    const double above = g.mm(1.8);
    const double below = g.mm(1.2);
    const double margin = g.mm(3);
    // The photo takes its share of the card unless the weeks would then be too low for a
    // holiday's name under the number: a small card or six rows give the photo less.
    const double share = n == 2 ? (g.portrait ? 0.36 : 0.34) : (g.portrait ? 0.44 : 0.40);
    p.leastRow = (n == 2 ? 10.3 : 9.3) * U;
    const double leastRow = p.leastRow;
    const double weeks = g.trim.height() - above - headerH - below - p.weekdayH - margin - options.footRoom;
    const double photoH
        = std::clamp(weeks - p.rows * leastRow, g.trim.height() * 0.25, g.trim.height() * share);
    const double top = g.trim.top() - g.bleed;
    p.frame = QRectF(g.trim.left() - g.bleed, top, g.trim.width() + 2 * g.bleed, g.trim.top() + photoH - top);
    const double side = g.mm(3.5);
    const double gap = g.mm(5);
    const double bottom = g.trim.bottom() - margin - options.footRoom;
    const double blockW = (g.trim.width() - 2 * side - (n - 1) * gap) / n;
    const double headerTop = p.frame.bottom() + above;
    for (int i = 0; i < n; ++i) {
        const double left = g.trim.left() + side + i * (blockW + gap);
        p.headers.emplace_back(left, headerTop, blockW, headerH);
        const double gridTop = headerTop + headerH + below;
        p.grids.emplace_back(left, gridTop, blockW, std::max(0.0, bottom - gridTop));
    }
    return p;
}

DeskTypeScale typeScaleOf(const CardPlan &p, const DeskOptions &options)
{
    const CardGeometry &g = p.g;
    const QRectF &grid = p.grids.front();
    const QRectF &header = p.headers.front();
    // How the cells compare with a はがき's month of twenty millimetres by the least row: the sizes follow
    // the smaller of the two, down to the least a desk calendar is read at.
    const double colW = grid.width() / 7;
    const double rowH = (grid.height() - p.weekdayH) / p.rows;
    const double f = std::clamp(std::min(colW / (20 * U), rowH / p.leastRow), 0.0, 1.35);
    const bool two = options.monthsPerCard == 2;
    DeskTypeScale t;
    t.day = wholeUnits(std::max(kDeskLeastDayPt, 10.5 * f) * kPoint);
    t.sharedDay = wholeUnits(std::max(kDeskLeastDayPt, 8.5 * f) * kPoint);
    t.note = wholeUnits(std::max(kDeskLeastNotePt, 5.8 * f) * kPoint);
    t.weekday = wholeUnits(std::max(5.5, 6.5 * f) * kPoint);
    // The header's type by the card: its figures' ink stays inside the header's height.
    t.month = wholeUnits(std::min((two ? 17 : 22) * g.s * kPoint, header.height() * 0.9 / 0.72));
    t.year = wholeUnits(std::max(6.0, 7.5 * g.s) * kPoint);
    t.monthName = wholeUnits(std::max(kDeskLeastNotePt, 5.5 * g.s) * kPoint);
    t.rule = std::max(0.25, 0.3 * g.s) * kPoint;
    return t;
}

// The month's number as the hero, the year line beside its top, the month's names beside its foot.
void layoutHeader(Typesetter &ts, const TextMeasure &measure, const QRectF &header, const DeskTypeScale &type,
    const CardGeometry &g, const WallOptions &options, std::int32_t year, std::int32_t month)
{
    const WallInks inks = wallInks();
    const TextMetrics figures = measure(QStringLiteral("00"), type.month, true);
    const double monthBox = figures.advance;
    const double cy = header.center().y();
    const double headTop = cy - figures.ink.height() / 2;
    const double headBottom = cy + figures.ink.height() / 2;
    ts.place(QString::number(month), type.month, true, inks.ink, TextRole::Title,
        header.left() + monthBox / 2, cy, HAlign::Centre, VAlign::InkCentre);
    const double textLeft = header.left() + monthBox + g.mm(2.5);
    const double room = header.right() - textLeft;

    // 2027年（令和9年） 丁未, or as much of it as the month's width takes: the 干支 gives way
    // first, then the era.
    const QString western = QStringLiteral("%1年").arg(year);
    const std::string eras = options.era ? monthEraText(year, month) : std::string();
    const QString era = eras.empty() ? QString() : QStringLiteral("（%1）").arg(QString::fromStdString(eras));
    // Abroad, as on the wall: no 干支 and no 和風月名.
    const QString stem
        = options.abroad ? QString() : QStringLiteral(" ") + QString::fromStdString(yearStemBranch(year));
    QString yearLine = western;
    for (const QString &line : {western + era + stem, western + era, western}) {
        yearLine = line;
        if (measure(line, type.monthName, true).advance <= room)
            break;
    }
    const double yearSize = ts.fitWidth(yearLine, room, type.year, true, type.monthName);
    const QRectF yearInk = ts.place(yearLine, yearSize, true, inks.soft, TextRole::Subtitle, textLeft,
        headTop, HAlign::Left, VAlign::InkTop);

    const QString english = QString::fromUtf8(kEnglishMonths[static_cast<std::size_t>(month - 1)]);
    const QString wafu
        = options.abroad ? english : QString::fromUtf8(kWafuMonths[static_cast<std::size_t>(month - 1)]);
    QString name = options.abroad ? english : wafu + QStringLiteral("　") + english;
    // A narrow month keeps its Japanese name whole rather than both cut.
    if (measure(name, type.monthName, false).advance > room)
        name = wafu;
    // At the number's foot, or under the year line where its brackets reach lower.
    const TextMetrics nameMetrics = measure(name, type.monthName, false);
    const double nameTop = std::max(headBottom - nameMetrics.ink.height(), yearInk.bottom() + g.mm(0.6));
    ts.place(name, type.monthName, false, inks.quiet, TextRole::Subtitle, textLeft, nameTop, HAlign::Left,
        VAlign::InkTop);
}

void addCropMarks(PageLayout &page, const CardGeometry &g, TrimMarks marks)
{
    if (g.bleed <= 0)
        return;
    const double width = 0.25 * kPoint;
    if (marks == TrimMarks::Japanese)
        addJapaneseTrimMarks(page, g.trim, g.bleed, g.slug, width);
    else
        addCornerTrimMarks(page, g.trim, g.bleed + 1.5 * U, g.slug, width);
}

// The company's band at a card's foot, in the card's type.
class FootBand
{
public:
    FootBand(const WallSheet &card, const ImprintBand &band, const TextMeasure &measure)
        : m_g(geometryOf(card))
        , m_band(band)
        , m_style(deskImprintStyle(card))
    {
        m_width = m_g.trim.width() - 2 * m_g.mm(3.5);
        m_height = band.isEmpty() ? 0 : imprintBandHeight(band, m_style, measure, m_width);
    }
    // What the card keeps free for it above its margin.
    double room() const { return m_height > 0 ? m_height + m_g.mm(1.5) : 0; }
    double top() const { return m_g.trim.bottom() - m_g.mm(3) - m_height; }
    void layout(PageLayout &page, Typesetter &ts) const
    {
        if (m_height > 0)
            layoutImprintBand(
                page, ts, QRectF(m_g.trim.left() + m_g.mm(3.5), top(), m_width, m_height), m_band, m_style);
    }

private:
    CardGeometry m_g;
    ImprintBand m_band;
    ImprintStyle m_style;
    double m_width = 0;
    double m_height = 0;
};

} // namespace

ImprintStyle deskImprintStyle(const WallSheet &card)
{
    const CardGeometry g = geometryOf(card);
    const WallInks inks = wallInks();
    ImprintStyle style;
    style.name = wholeUnits(std::max(6.5, 6.5 * g.s) * kPoint);
    style.text = wholeUnits(std::max(kDeskLeastNotePt, 5.5 * g.s) * kPoint);
    style.rule = std::max(0.25, 0.3 * g.s) * kPoint;
    style.ink = inks.ink;
    style.softInk = inks.soft;
    return style;
}

DeskTypeScale deskTypeScale(const WallSheet &card, const DeskOptions &options)
{
    return typeScaleOf(planOf(card, options), options);
}

QRectF deskPhotoFrame(const WallSheet &card, const DeskOptions &options)
{
    return planOf(card, options).frame;
}

PageLayout layoutDeskCard(const WallSheet &card, const DeskOptions &asked, std::span<const DeskMonth> months,
    const WallPicture &picture, const TextMeasure &measure)
{
    // The band first, at the card's foot: the photo and the weeks share what it leaves.
    DeskOptions options = asked;
    const FootBand band(card, options.wall.imprint, measure);
    options.footRoom += band.room();
    const CardPlan plan = planOf(card, options);
    const CardGeometry &g = plan.g;
    const DeskTypeScale type = typeScaleOf(plan, options);
    PageLayout page;
    page.size = g.size;
    page.paper = Qt::white;
    if (g.slug > 0)
        page.trim = g.trim;
    if (!picture.picture.isNull()) {
        PhotoPlacement photo;
        photo.picture = picture.picture;
        // The faces (or the focus) the picture comes with, else its detail or its crop.
        photo.source = picture.subject
            ? picture.subject->coveringCrop(picture.picture.size(), plan.frame.size())
            : options.cropByDetail
            ? DetailMap::of(picture.picture).coveringCrop(picture.picture.size(), plan.frame.size())
            : coverSource(picture.picture.size(), plan.frame.size(), picture.crop);
        photo.target = plan.frame;
        page.photos.push_back(photo);
    } else {
        BoxItem empty;
        empty.rect = plan.frame;
        empty.fill = QColor(0xe4, 0xe4, 0xe2);
        page.boxes.push_back(empty);
    }
    Typesetter ts(page, measure, wallTypesetterStyle(options.wall.family));
    band.layout(page, ts);
    WallGridStyle grid;
    grid.family = options.wall.family;
    grid.weekday = type.weekday;
    grid.day = type.day;
    grid.sharedDay = type.sharedDay;
    grid.note = type.note;
    grid.rule = type.rule;
    grid.headHeight = plan.weekdayH;
    grid.weekStart = options.wall.weekStart;
    grid.weekRows = plan.rows;
    grid.compact = true;
    grid.holidayNames = !options.wall.abroad;
    const std::size_t count = std::min(months.size(), plan.grids.size());
    for (std::size_t i = 0; i < count; ++i) {
        const DeskMonth &m = months[i];
        layoutHeader(ts, measure, plan.headers[i], type, g, options.wall, m.year, m.month);
        grid.today = m.today;
        layoutWallMonthGrid(page, plan.grids[i], m.year, m.month, grid, m.notes, measure);
    }
    addCropMarks(page, g, card.marks);
    return page;
}

PageLayout layoutDeskCover(const WallSheet &card, const DeskOptions &options, std::int32_t year,
    std::int32_t startMonth, const WallPicture &picture, const QString &title, const TextMeasure &measure)
{
    // The wall cover scales with the sheet's short side: on a card it is the same cover, smaller,
    // with the band in the card's own type.
    const FootBand band(card, options.wall.imprint, measure);
    WallOptions wall = options.wall;
    wall.imprint = {};
    PageLayout page = layoutWallCover(card, wall, year, startMonth, picture, title, measure);
    if (band.room() > 0) {
        // The photo and the title as one group, made as much smaller about the card's top as
        // the band needs.
        const CardGeometry g = geometryOf(card);
        const double top = g.trim.top();
        double bottom = top;
        for (const PhotoPlacement &p : page.photos)
            bottom = std::max(bottom, p.target.bottom());
        for (const TextRun &t : page.texts) {
            const TextMetrics m = measure(t.text, t.size, t.bold);
            bottom = std::max(bottom, t.box.top() + m.ascent + m.ink.bottom());
        }
        const double room = band.top() - g.mm(1.5);
        if (bottom > room) {
            const double k = (room - top) / (bottom - top);
            const double centre = g.trim.center().x();
            const auto moved
                = [&](QPointF p) { return QPointF(centre + (p.x() - centre) * k, top + (p.y() - top) * k); };
            for (PhotoPlacement &p : page.photos)
                p.target = QRectF(moved(p.target.topLeft()), moved(p.target.bottomRight()));
            for (TextRun &t : page.texts) {
                t.box = QRectF(moved(t.box.topLeft()), moved(t.box.bottomRight()));
                t.size *= k;
            }
        }
        Typesetter ts(page, measure, wallTypesetterStyle(wall.family));
        band.layout(page, ts);
    }
    return page;
}

} // namespace solnea
