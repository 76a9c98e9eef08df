// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/detailmap.h"

#include "platform/facefinder.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace solnea {

namespace {

// Samples per cell along each axis.
constexpr int kSamplesPerCell = 6;
// Each sample is the mean of this many points across its footprint, along each axis: enough to
// calm a photo's grain and JPEG noise, which would otherwise read as detail everywhere, at a cost
// that does not grow with the picture.
constexpr int kPointsPerSample = 4;

// Windows whose detail is this close to the best count as a tie, and the centre wins.
constexpr double kTie = 0.01;

} // namespace

DetailMap DetailMap::of(const QImage &picture, int cells)
{
    DetailMap map;
    if (picture.isNull() || cells < 1)
        return map;
    const bool wide = picture.width() >= picture.height();
    const double aspect = double(picture.width()) / picture.height();
    const int gw = wide ? cells : std::max(1, int(std::lround(cells * aspect)));
    const int gh = wide ? std::max(1, int(std::lround(cells / aspect))) : cells;
    map.m_grid = QSize(gw, gh);
    map.m_cells.assign(std::size_t(gw) * std::size_t(gh), 0.0);

    const int sw = gw * kSamplesPerCell;
    const int sh = gh * kSamplesPerCell;
    std::vector<float> luma(std::size_t(sw) * std::size_t(sh));
    std::vector<float> linear(luma.size());
    std::array<float, 256> toLinear {};
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        toLinear[std::size_t(v)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : QImage();
    std::vector<int> columns(std::size_t(sw) * kPointsPerSample);
    for (int x = 0; x < sw * kPointsPerSample; ++x)
        columns[std::size_t(x)]
            = std::min(picture.width() - 1, int((x + 0.5) * picture.width() / (sw * kPointsPerSample)));
    for (int y = 0; y < sh; ++y) {
        float *row = luma.data() + std::size_t(y) * std::size_t(sw);
        for (int j = 0; j < kPointsPerSample; ++j) {
            const int py = std::min(picture.height() - 1,
                int((y * kPointsPerSample + j + 0.5) * picture.height() / (sh * kPointsPerSample)));
            const QRgb *line = rgb.isNull() ? nullptr : reinterpret_cast<const QRgb *>(rgb.constScanLine(py));
            for (int x = 0; x < sw; ++x) {
                float sum = 0;
                float light = 0;
                for (int i = 0; i < kPointsPerSample; ++i) {
                    const int px = columns[std::size_t(x * kPointsPerSample + i)];
                    const QRgb c = line ? line[px] : picture.pixel(px, py);
                    sum += 0.2126f * qRed(c) + 0.7152f * qGreen(c) + 0.0722f * qBlue(c);
                    light += 0.2126f * toLinear[std::size_t(qRed(c))]
                        + 0.7152f * toLinear[std::size_t(qGreen(c))]
                        + 0.0722f * toLinear[std::size_t(qBlue(c))];
                }
                row[x] += sum / (kPointsPerSample * kPointsPerSample);
                linear[std::size_t(y) * std::size_t(sw) + std::size_t(x)]
                    += light / (kPointsPerSample * kPointsPerSample);
            }
        }
    }

    // Sobel magnitude, each sample adding to its cell; the border samples use their clamped
    // neighbours.
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, sw - 1);
        y = std::clamp(y, 0, sh - 1);
        return luma[std::size_t(y) * std::size_t(sw) + std::size_t(x)];
    };
    map.m_luminance.assign(map.m_cells.size(), 0.0);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            map.m_luminance[std::size_t(y / kSamplesPerCell) * std::size_t(gw)
                + std::size_t(x / kSamplesPerCell)]
                += linear[std::size_t(y) * std::size_t(sw) + std::size_t(x)]
                / (kSamplesPerCell * kSamplesPerCell);
    double total = 0;
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            const float gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1)
                - 2 * at(x - 1, y) - at(x - 1, y + 1);
            const float gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1)
                - 2 * at(x, y - 1) - at(x + 1, y - 1);
            const double e = std::sqrt(double(gx) * gx + double(gy) * gy);
            map.m_cells[std::size_t(y / kSamplesPerCell) * std::size_t(gw) + std::size_t(x / kSamplesPerCell)]
                += e;
            total += e;
        }
    }
    // Below about one grey level of change per sample the picture counts as flat.
    if (total < double(sw) * sh * 1.0) {
        std::fill(map.m_cells.begin(), map.m_cells.end(), 1.0 / double(map.m_cells.size()));
        return map;
    }
    // What every part of the photo has (grain, a texture all over) is no place's detail: only what
    // rises above the median cell counts.
    std::vector<double> sorted = map.m_cells;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
    const double floor = sorted[sorted.size() / 2];
    double above = 0;
    for (double &c : map.m_cells) {
        c = std::max(0.0, c - floor);
        above += c;
    }
    // Detail spread evenly over the whole photo: every place counts alike.
    if (above < total * 0.1) {
        std::fill(map.m_cells.begin(), map.m_cells.end(), 1.0 / double(map.m_cells.size()));
        return map;
    }
    for (double &c : map.m_cells)
        c /= above;

    // A subject stands out from the rest by its light as well as by its edges (a sun, a lit face,
    // a white boat): half the weight goes to how far each cell's light is from the photo's usual.
    std::vector<double> light = map.m_luminance;
    std::nth_element(light.begin(), light.begin() + std::ptrdiff_t(light.size() / 2), light.end());
    const double usual = light[light.size() / 2];
    double apart = 0;
    std::vector<double> salience(map.m_cells.size());
    for (std::size_t i = 0; i < salience.size(); ++i) {
        const double d = map.m_luminance[i] - usual;
        salience[i] = d * d;
        apart += salience[i];
    }
    if (apart > 1e-6 * double(salience.size())) {
        for (std::size_t i = 0; i < salience.size(); ++i)
            map.m_cells[i] = 0.5 * map.m_cells[i] + 0.5 * salience[i] / apart;
    }
    return map;
}

DetailMap DetailMap::of(const QImage &picture, const FaceFinder *finder, std::optional<QPointF> focus)
{
    DetailMap map = of(picture);
    if (finder)
        map.setFaces(finder->facesOf(picture));
    map.setFocus(focus);
    return map;
}

double DetailMap::share(const QRectF &part) const
{
    return isNull() ? 0 : sumOver(m_cells, part);
}

double DetailMap::luminance(const QRectF &part) const
{
    if (isNull())
        return 1;
    double area = 0;
    const double sum = sumOver(m_luminance, part, &area);
    return area > 0 ? sum / area : 1;
}

double DetailMap::sumOver(const std::vector<double> &values, const QRectF &part, double *area) const
{
    const QRectF r = part.intersected(QRectF(0, 0, 1, 1));
    if (r.isEmpty())
        return 0;
    const int gw = m_grid.width();
    const int gh = m_grid.height();
    const int x0 = std::clamp(int(std::floor(r.left() * gw)), 0, gw - 1);
    const int x1 = std::clamp(int(std::ceil(r.right() * gw)), 1, gw);
    const int y0 = std::clamp(int(std::floor(r.top() * gh)), 0, gh - 1);
    const int y1 = std::clamp(int(std::ceil(r.bottom() * gh)), 1, gh);
    double sum = 0;
    double covered = 0;
    for (int y = y0; y < y1; ++y) {
        const double top = std::max(r.top() * gh, double(y));
        const double bottom = std::min(r.bottom() * gh, double(y + 1));
        for (int x = x0; x < x1; ++x) {
            const double left = std::max(r.left() * gw, double(x));
            const double right = std::min(r.right() * gw, double(x + 1));
            if (right > left && bottom > top) {
                const double part = (right - left) * (bottom - top);
                sum += values[std::size_t(y * gw + x)] * part;
                covered += part;
            }
        }
    }
    if (area)
        *area = covered;
    return sum;
}

QRectF DetailMap::headOf(const QRectF &face)
{
    // A detector's box runs from the brow to about the chin: the hair rises more than half of it
    // above, and the chin and ears reach a little past it.
    return face.adjusted(
        -0.12 * face.width(), -0.6 * face.height(), 0.12 * face.width(), 0.25 * face.height());
}

std::optional<double> DetailMap::keepFaces(bool slideX, double window, double room, double detailBest) const
{
    if (m_faces.empty())
        return std::nullopt;
    struct Head {
        double lo; // the head with its hair
        double hi;
        double faceLo; // the face alone
        double faceHi;
        double weight;
    };
    std::vector<Head> heads;
    for (const QRectF &face : m_faces) {
        const QRectF head = headOf(face).intersected(QRectF(0, 0, 1, 1));
        if (head.isEmpty())
            continue;
        // The larger and the nearer the middle, the more the photo is about that face.
        const QPointF off = face.center() - QPointF(0.5, 0.5);
        const double central = 1.0 - std::min(0.9, std::hypot(off.x(), off.y()));
        // The face itself, brow to below the chin, which the box stops short of.
        const QRectF own = face.adjusted(0, 0, 0, 0.2 * face.height()).intersected(QRectF(0, 0, 1, 1));
        heads.push_back({slideX ? head.left() : head.top(), slideX ? head.right() : head.bottom(),
            slideX ? own.left() : own.top(), slideX ? own.right() : own.bottom(),
            face.width() * face.height() * central});
    }
    if (heads.empty())
        return std::nullopt;
    std::stable_sort(
        heads.begin(), heads.end(), [](const Head &a, const Head &b) { return a.weight > b.weight; });
    // Every head that fits beside the more important ones: faces kept whole rather than all cut.
    double lo = heads.front().lo;
    double hi = heads.front().hi;
    for (const Head &h : heads) {
        if (std::max(hi, h.hi) - std::min(lo, h.lo) <= window + 1e-9) {
            lo = std::min(lo, h.lo);
            hi = std::max(hi, h.hi);
        }
    }
    const double first = std::max(0.0, hi - window);
    const double last = std::min(room, lo);
    if (first > last + 1e-9) {
        // A close portrait: the face itself whole, then as much of the hair above it as the frame
        // has; a face larger than the frame fills it.
        const Head &main = heads.front();
        const double slack = window - (main.faceHi - main.faceLo);
        if (slack < 0 || slideX)
            return std::clamp((main.faceLo + main.faceHi) / 2 - window / 2, 0.0, room);
        return std::clamp(main.faceLo - std::min(slack, main.faceLo - main.lo), 0.0, room);
    }
    // Across, the group in the middle; up and down a little above it, as a portrait is framed.
    const double preferred = detailBest >= first - 1e-9 && detailBest <= last + 1e-9
        ? detailBest
        : std::clamp((lo + hi) / 2 - window * (slideX ? 0.5 : 0.45), first, last);
    // The faces left out are left out whole where the room allows.
    const auto cut = [&](double offset) {
        int n = 0;
        for (const Head &h : heads) {
            const bool in = h.faceLo >= offset - 1e-9 && h.faceHi <= offset + window + 1e-9;
            const bool out = h.faceHi <= offset + 1e-9 || h.faceLo >= offset + window - 1e-9;
            n += in || out ? 0 : 1;
        }
        return n;
    };
    double best = preferred;
    int fewest = cut(preferred);
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps && fewest > 0; ++i) {
        const double offset = first + (last - first) * i / kSteps;
        const int n = cut(offset);
        if (n < fewest || (n == fewest && std::abs(offset - preferred) < std::abs(best - preferred))) {
            best = offset;
            fewest = n;
        }
    }
    return best;
}

QRectF DetailMap::coveringCrop(QSizeF picture, QSizeF target) const
{
    if (picture.isEmpty() || target.isEmpty())
        return QRectF(QPointF(0, 0), picture);
    const double scale = std::max(target.width() / picture.width(), target.height() / picture.height());
    const QSizeF source(std::min(picture.width(), target.width() / scale),
        std::min(picture.height(), target.height() / scale));
    const double fw = source.width() / picture.width();
    const double fh = source.height() / picture.height();
    const bool slideX = fw < 1.0 - 1e-9;
    const double room = slideX ? 1.0 - fw : 1.0 - fh;
    double best = room / 2; // the centre
    if (!isNull() && room > 1e-9) {
        const auto window
            = [&](double offset) { return slideX ? QRectF(offset, 0, fw, 1) : QRectF(0, offset, 1, fh); };
        constexpr int kSteps = 48;
        std::array<double, kSteps + 1> shares {};
        for (int i = 0; i <= kSteps; ++i)
            shares[std::size_t(i)] = share(window(room * i / kSteps));
        const double most = *std::max_element(shares.begin(), shares.end());
        double nearest = 2;
        for (int i = 0; i <= kSteps; ++i) {
            const double offset = room * i / kSteps;
            if (shares[std::size_t(i)] >= most - kTie && std::abs(offset - room / 2) < nearest) {
                nearest = std::abs(offset - room / 2);
                best = offset;
            }
        }
    }
    if (room > 1e-9) {
        if (m_focus) {
            const double at = slideX ? m_focus->x() : m_focus->y();
            best = std::clamp(at - (slideX ? fw : fh) / 2, 0.0, room);
        } else if (const std::optional<double> kept = keepFaces(slideX, slideX ? fw : fh, room, best)) {
            best = *kept;
        }
    }
    const QPointF origin = slideX ? QPointF(best * picture.width(), 0) : QPointF(0, best * picture.height());
    return QRectF(origin, source);
}

} // namespace solnea
