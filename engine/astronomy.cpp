// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/astronomy.h"

#include "engine/calendar.h"

#include <array>
#include <cmath>
#include <numbers>

namespace solnea {

namespace {

// Finds when the Sun reaches a given apparent longitude and when the Moon reaches a phase, and
// turns such instants into Japanese calendar days. Instants travel as Julian Ephemeris Days on the
// uniform dynamical time scale; universalJd takes Delta T off, and jstDayNumber then picks the
// civil day. moonPhaseJde sums its terms directly, while solarLongitudeJde iterates: a short solar
// formula brings it near, then the full series in sunApparentLongitude settles the root. The
// functions share constant tables and no mutable state, so they can be called in any order. Units
// change along the way: radians in the series, degrees at the interfaces, centuries or millennia
// for time.
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kArcsecond = kDegree / 3600.0;
// Noon on 1 January 2000 in dynamical time, the zero point of t and tau below.
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
// Used just for the starting guess in solarLongitudeJde, so its exact value affects how far the
// iteration has to go, not where it ends.
constexpr double kMeanTropicalYear = 365.242189;

double sinDegrees(double degrees)
{
    return std::sin(degrees * kDegree);
}

double normalisedDegrees(double degrees)
{
    // fmod keeps the sign of its first argument, so a negative angle needs one more turn: -30
    // stays -30 and becomes 330.
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Difference a - b folded into (-180, 180].
double degreesBetween(double a, double b)
{
    // Folding matters where longitudes wrap at 0. From 359.5 to a target of 0 the raw difference
    // is -359.5, which normalises to 0.5, a short step forward instead of nearly a year back.
    const double d = normalisedDegrees(a - b);
    return d > 180.0 ? d - 360.0 : d;
}

// One series of VSOP87: amplitude (1e-8 rad or AU), phase (rad), frequency (rad per millennium).
struct VsopTerm {
    double amplitude;
    double phase;
    double frequency;
};

// tau is in Julian millennia from J2000, not centuries. The result is still in units of 1e-8,
// which the caller scales after combining the powers of tau. A row with zero phase and frequency
// adds its amplitude unchanged, since cos(0) is 1.
template<std::size_t N> double sumSeries(const std::array<VsopTerm, N> &series, double tau)
{
    double sum = 0;
    for (const VsopTerm &t : series)
        sum += t.amplitude * std::cos(t.phase + t.frequency * tau);
    return sum;
}

// The Earth's heliocentric longitude, Meeus Appendix III (truncated VSOP87, about 1" over millennia).
constexpr std::array<VsopTerm, 64> kEarthL0 = {{
    {175347046, 0, 0},
    {3341656, 4.6692568, 6283.0758500},
    {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},
    {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},
    {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},
    {1199, 1.1096, 1577.3435},
    {990, 5.233, 5884.927},
    {902, 2.045, 26.298},
    {857, 3.508, 398.149},
    {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},
    {492, 4.205, 775.523},
    {357, 2.920, 0.067},
    {317, 5.849, 11790.629},
    {284, 1.899, 796.298},
    {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},
    {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},
    {202, 2.458, 6069.777},
    {156, 0.833, 213.299},
    {132, 3.411, 2942.463},
    {126, 1.083, 20.775},
    {115, 0.645, 0.980},
    {103, 0.636, 4694.003},
    {102, 0.976, 15720.839},
    {102, 4.267, 7.114},
    {99, 6.21, 2146.17},
    {98, 0.68, 155.42},
    {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},
    {85, 3.67, 71430.70},
    {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},
    {74, 3.50, 3154.69},
    {74, 4.68, 801.82},
    {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},
    {57, 2.78, 6286.60},
    {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},
    {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},
    {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},
    {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},
    {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},
    {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
}};

// Multiplied by tau once. The first row is the mean motion, 6283.32 radians per millennium, or
// about a thousand turns; the others are periodic terms whose size grows with time.
constexpr std::array<VsopTerm, 34> kEarthL1 = {{
    {628331966747, 0, 0},
    {206059, 2.678235, 6283.075850},
    {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523},
    {119, 5.796, 26.298},
    {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},
    {72, 1.14, 529.69},
    {68, 1.87, 398.15},
    {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},
    {56, 2.17, 155.42},
    {45, 0.40, 796.30},
    {36, 0.47, 775.52},
    {29, 2.65, 7.11},
    {21, 5.43, 0.98},
    {19, 1.85, 5486.78},
    {19, 4.97, 213.30},
    {17, 2.99, 6275.96},
    {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},
    {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},
    {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},
    {12, 2.08, 4694.00},
    {11, 0.77, 553.57},
    {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},
    {9, 2.70, 242.73},
    {9, 5.64, 951.72},
    {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},
    {6, 4.67, 4690.48},
}};

// Multiplied by tau squared, so the weight of this table and the following ones fades close to
// 2000 and is nil at J2000 itself.
constexpr std::array<VsopTerm, 20> kEarthL2 = {{
    {52919, 0, 0},
    {8720, 1.0721, 6283.0758},
    {309, 0.867, 12566.152},
    {27, 0.05, 3.52},
    {16, 5.19, 26.30},
    {16, 3.68, 155.42},
    {10, 0.76, 18849.23},
    {9, 2.06, 77713.77},
    {7, 0.83, 775.52},
    {5, 4.66, 1577.34},
    {4, 1.03, 7.11},
    {4, 3.44, 5573.14},
    {3, 5.14, 796.30},
    {3, 6.05, 5507.55},
    {3, 1.19, 242.73},
    {3, 6.12, 529.69},
    {3, 0.31, 398.15},
    {3, 2.28, 553.57},
    {2, 4.38, 5223.69},
    {2, 3.75, 0.98},
}};

constexpr std::array<VsopTerm, 7> kEarthL3 = {{
    {289, 5.844, 6283.076},
    {35, 0, 0},
    {17, 5.49, 12566.15},
    {3, 5.20, 155.42},
    {1, 4.72, 3.52},
    {1, 5.30, 18849.23},
    {1, 5.97, 242.73},
}};

// The first row has frequency 0 and a phase of about pi, so its cosine is -1 and it acts as a
// constant of -114.
constexpr std::array<VsopTerm, 3> kEarthL4 = {{
    {114, 3.142, 0},
    {8, 4.13, 6283.08},
    {1, 3.84, 12566.15},
}};

constexpr std::array<VsopTerm, 1> kEarthL5 = {{{1, 3.14, 0}}};

// The radius vector only feeds the aberration (20.5" / R): its largest terms are plenty.
constexpr std::array<VsopTerm, 6> kEarthR0 = {{
    {100013989, 0, 0},
    {1670700, 3.0984635, 6283.0758500},
    {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715},
    {1628, 1.1739, 5753.3849},
    {1576, 2.8469, 7860.4194},
}};

constexpr std::array<VsopTerm, 2> kEarthR1 = {{
    {103019, 1.107490, 6283.075850},
    {1721, 1.0644, 12566.1517},
}};

constexpr std::array<VsopTerm, 1> kEarthR2 = {{{4359, 5.7846, 6283.0758}}};

// IAU 1980 nutation in longitude, the terms of Meeus Table 22.A above 0.01": multiples of
// D, M, M', F, Ω, then the coefficient and its rate per century in 0.0001".
struct NutationTerm {
    // Small signed multiples of the five angles. Their order must match the sum in
    // nutationInLongitude, as the rows are filled by position.
    std::int8_t d, m, mp, f, omega;
    double coefficient;
    double rate;
};

constexpr std::array<NutationTerm, 13> kNutation = {{
    {0, 0, 0, 0, 1, -171996, -174.2},
    {-2, 0, 0, 2, 2, -13187, -1.6},
    {0, 0, 0, 2, 2, -2274, -0.2},
    {0, 0, 0, 0, 2, 2062, 0.2},
    {0, 1, 0, 0, 0, 1426, -3.4},
    {0, 0, 1, 0, 0, 712, 0.1},
    {-2, 1, 0, 2, 2, -517, 1.2},
    {0, 0, 0, 2, 1, -386, -0.4},
    {0, 0, 1, 2, 2, -301, 0},
    {-2, -1, 0, 2, 2, 217, -0.5},
    {-2, 0, 1, 0, 0, -158, 0},
    {-2, 0, 0, 2, 1, 129, 0.1},
    {0, 0, -1, 2, 2, 123, 0},
}};

// Nutation in longitude in degrees; t in Julian centuries from J2000 (Meeus ch. 22).
double nutationInLongitude(double t)
{
    // t is in centuries here, ten times the tau of the VSOP87 series. The five angles are in
    // degrees and may run to many turns; they need no reduction because the sine does not depend
    // on whole turns.
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double d = 297.85036 + 445267.111480 * t - 0.0019142 * t2 + t3 / 189474;
    const double m = 357.52772 + 35999.050340 * t - 0.0001603 * t2 - t3 / 300000;
    const double mp = 134.96298 + 477198.867398 * t + 0.0086972 * t2 + t3 / 56250;
    const double f = 93.27191 + 483202.017538 * t - 0.0036825 * t2 + t3 / 327270;
    const double omega = 125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000;
    double sum = 0;
    for (const NutationTerm &n : kNutation) {
        const double argument = n.d * d + n.m * m + n.mp * mp + n.f * f + n.omega * omega;
        // The coefficient drifts linearly with t. The leading row gives -171996 units, or -17.1996
        // arcseconds, times the sine of omega.
        sum += (n.coefficient + n.rate * t) * sinDegrees(argument);
    }
    // From units of 0.0001 arcsecond to arcseconds, then to degrees.
    return sum * 0.0001 / 3600.0;
}

// The Sun's apparent longitude to 0.01° (Meeus ch. 25, the lower accuracy method) and its rate in
// degrees per day, for the first approach to an instant.
struct LongitudeEstimate {
    double longitude;
    double degreesPerDay;
};

LongitudeEstimate sunLongitudeEstimate(double jde)
{
    const double t = (jde - kJ2000) / kDaysPerCentury;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    // The anomaly is held in radians for std::sin and std::cos, whereas omega below stays in
    // degrees for sinDegrees.
    const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDegree;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m)
        + (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double omega = 125.04 - 1934.136 * t;
    // Derivative of the two main centre terms by the anomaly. The centre is in degrees but m in
    // radians, so kDegree makes this a plain ratio that can multiply the anomaly's degrees per
    // century.
    const double centreRate = (1.914602 * std::cos(m) + 2 * 0.019993 * std::cos(2 * m)) * kDegree;
    // The constants stand for aberration and the main nutation term, so the value is comparable
    // with sunApparentLongitude. The rate stays near one degree per day, about 1.019 in early
    // January when the Earth is closest to the Sun, and never approaches zero, so callers can
    // divide by it.
    return {normalisedDegrees(l0 + centre - 0.00569 - 0.00478 * sinDegrees(omega)),
        (36000.76983 + 35999.05029 * centreRate) / kDaysPerCentury};
}

} // namespace

// Takes a decimal year and returns dynamical time minus Universal Time in seconds. The branches
// are tested in ascending order, each covering the years from the previous limit up to but
// excluding its own, so their order matters. Each polynomial counts from its own base year, which
// need not be where its range starts: 1941 to 1961 counts from 1950.
double deltaTSeconds(double y)
{
    if (y < 1800) { // the long-term parabola; the calendar never asks so early
        const double u = (y - 1820) / 100;
        return -20 + 32 * u * u;
    }
    if (y < 1860) {
        const double t = y - 1800;
        return 13.72 - 0.332447 * t + 0.0068612 * t * t + 0.0041116 * t * t * t - 0.00037436 * std::pow(t, 4)
            + 0.0000121272 * std::pow(t, 5) - 0.0000001699 * std::pow(t, 6) + 0.000000000875 * std::pow(t, 7);
    }
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * std::pow(t, 4)
            + std::pow(t, 5) / 233174;
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * std::pow(t, 4);
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * std::pow(t, 4)
            + 0.00002373599 * std::pow(t, 5);
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // The same parabola as before 1800, reached by way of a linear term up to 2150. At 2050 it
    // gives 149.28 - 56.28 = 93.0 seconds, meeting the previous branch; at 2150 the term is zero,
    // so there is no jump there either.
    const double u = (y - 1820) / 100;
    if (y < 2150)
        return -20 + 32 * u * u - 0.5628 * (2150 - y);
    return -20 + 32 * u * u;
}

double universalJd(double jde)
{
    // The year only selects a slowly changing Delta T, so the mean Gregorian year is accurate
    // enough and no calendar conversion is needed. At J2000 it is 2000.0, giving 63.86 seconds, or
    // about 0.00074 day.
    const double year = 2000.0 + (jde - kJ2000) / 365.2425;
    return jde - deltaTSeconds(year) / 86400.0;
}

std::int64_t jstDayNumber(double jde)
{
    // Julian days turn over at noon UT. Nine hours move to Japanese time and half a day moves the
    // turnover to midnight. Noon UT on 1 January 2000 is 2451545.0, becomes 2451545.875 and floors
    // to 2451545; three hours later the sum is 2451546.0, already 2 January in Japan.
    return static_cast<std::int64_t>(std::floor(universalJd(jde) + 9.0 / 24.0 + 0.5));
}

// Uses the same numbering as jstDayNumber, so the two results can be compared directly. day counts
// from 1, which is why the constant below is one less than the JDN of that first day.
std::int64_t julianDayNumber(std::int32_t year, std::int32_t month, std::int32_t day)
{
    // daysBefore counts from 1 January of year 0, which is JDN 1721060.
    return daysBefore(year, month) + day + 1721059;
}

// Returns dynamical time, so it must go through universalJd or jstDayNumber before it is read as a
// date. Lunation 0 is the cycle that begins with the new moon of 6 January 2000; earlier ones are
// negative.
double moonPhaseJde(std::int32_t lunation, MoonPhase phase)
{
    // Meeus ch. 49: mean phase (49.1), the periodic terms of the phase, then the planetary
    // arguments A1..A14 all phases share.
    const double k = lunation + 0.25 * static_cast<int>(phase);
    // Centuries from 2000, as about 1236.85 lunations fill 36525 days. The fractional k carries
    // the phase, so all the polynomials below are evaluated at the quarter itself.
    const double t = k / 1236.85;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;

    // Accounts for the slowly shrinking eccentricity of the Earth's orbit. It scales the larger
    // terms containing the Sun's anomaly m, once for m and squared for 2m.
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = (2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3) * kDegree;
    const double mp
        = (201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) * kDegree;
    const double f
        = (160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) * kDegree;
    const double omega = (124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3) * kDegree;

    switch (phase) {
    case MoonPhase::New:
    case MoonPhase::Full: {
        // The two tables differ in their seven largest terms only.
        const bool isNew = phase == MoonPhase::New;
        // These corrections are in days and far from negligible: the leading term alone can move
        // the mean phase by 0.407 day, nearly ten hours, enough to change the calendar day.
        jde += (isNew ? -0.40720 : -0.40614) * std::sin(mp) + (isNew ? 0.17241 : 0.17302) * e * std::sin(m)
            + (isNew ? 0.01608 : 0.01614) * std::sin(2 * mp) + (isNew ? 0.01039 : 0.01043) * std::sin(2 * f)
            + (isNew ? 0.00739 : 0.00734) * e * std::sin(mp - m)
            - (isNew ? 0.00514 : 0.00515) * e * std::sin(mp + m)
            + (isNew ? 0.00208 : 0.00209) * e * e * std::sin(2 * m) - 0.00111 * std::sin(mp - 2 * f)
            - 0.00057 * std::sin(mp + 2 * f) + 0.00056 * e * std::sin(2 * mp + m) - 0.00042 * std::sin(3 * mp)
            + 0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f)
            - 0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(omega) - 0.00007 * std::sin(mp + 2 * m)
            + 0.00004 * std::sin(2 * mp - 2 * f) + 0.00004 * std::sin(3 * m)
            + 0.00003 * std::sin(mp + m - 2 * f) + 0.00003 * std::sin(2 * mp + 2 * f)
            - 0.00003 * std::sin(mp + m + 2 * f) + 0.00003 * std::sin(mp - m + 2 * f)
            - 0.00002 * std::sin(mp - m - 2 * f) - 0.00002 * std::sin(3 * mp + m)
            + 0.00002 * std::sin(4 * mp);
        break;
    }
    case MoonPhase::FirstQuarter:
    case MoonPhase::LastQuarter: {
        jde += -0.62801 * std::sin(mp) + 0.17172 * e * std::sin(m) - 0.01183 * e * std::sin(mp + m)
            + 0.00862 * std::sin(2 * mp) + 0.00804 * std::sin(2 * f) + 0.00454 * e * std::sin(mp - m)
            + 0.00204 * e * e * std::sin(2 * m) - 0.00180 * std::sin(mp - 2 * f)
            - 0.00070 * std::sin(mp + 2 * f) - 0.00040 * std::sin(3 * mp) - 0.00034 * e * std::sin(2 * mp - m)
            + 0.00032 * e * std::sin(m + 2 * f) + 0.00032 * e * std::sin(m - 2 * f)
            - 0.00028 * e * e * std::sin(mp + 2 * m) + 0.00027 * e * std::sin(2 * mp + m)
            - 0.00017 * std::sin(omega) - 0.00005 * std::sin(mp - m - 2 * f)
            + 0.00004 * std::sin(2 * mp + 2 * f) - 0.00004 * std::sin(mp + m + 2 * f)
            + 0.00004 * std::sin(mp - 2 * m) + 0.00003 * std::sin(mp + m - 2 * f) + 0.00003 * std::sin(3 * m)
            + 0.00002 * std::sin(2 * mp - 2 * f) + 0.00002 * std::sin(mp - m + 2 * f)
            - 0.00002 * std::sin(3 * mp + m);
        // An extra shift for the quarters, about 0.003 day or four and a half minutes. It is added
        // for the first quarter and subtracted for the last, so the sign must follow the phase.
        const double w = 0.00306 - 0.00038 * e * std::cos(m) + 0.00026 * std::cos(mp)
            - 0.00002 * std::cos(mp - m) + 0.00002 * std::cos(mp + m) + 0.00002 * std::cos(2 * f);
        jde += phase == MoonPhase::FirstQuarter ? w : -w;
        break;
    }
    }

    // Amplitude in days, base in degrees and rate in degrees per lunation.
    struct Planetary {
        double amplitude, base, rate;
    };
    static constexpr std::array<Planetary, 13> kPlanetary = {{
        {0.000165, 251.88, 0.016321},
        {0.000164, 251.83, 26.651886},
        {0.000126, 349.42, 36.412478},
        {0.000110, 84.66, 18.206239},
        {0.000062, 141.74, 53.303771},
        {0.000060, 207.14, 2.453732},
        {0.000056, 154.84, 7.306860},
        {0.000047, 34.52, 27.261239},
        {0.000042, 207.19, 0.121824},
        {0.000040, 291.34, 1.844379},
        {0.000037, 161.72, 24.198154},
        {0.000035, 239.56, 25.513099},
        {0.000023, 331.55, 3.592518},
    }};
    // The first planetary argument stands outside the table because it alone has a quadratic term.
    // Its amplitude is about 28 seconds.
    jde += 0.000325 * sinDegrees(299.77 + 0.107408 * k - 0.009173 * t2);
    for (const Planetary &p : kPlanetary)
        jde += p.amplitude * sinDegrees(p.base + p.rate * k);
    return jde;
}

double newMoonJde(std::int32_t lunation)
{
    return moonPhaseJde(lunation, MoonPhase::New);
}

// Inverts just the linear part of the mean new moon and rounds to the nearest, so the true new
// moon of the result may fall before or after jde. For 2451545.0 the quotient is -0.17, giving
// lunation 0, whose new moon comes five days later. A caller wanting the last new moon before an
// instant has to compare and step back.
std::int32_t lunationNear(double jde)
{
    return static_cast<std::int32_t>(std::lround((jde - 2451550.09766) / 29.530588861));
}

double sunApparentLongitude(double jde)
{
    // Both time units are needed: the series take millennia, the nutation takes centuries.
    const double tau = (jde - kJ2000) / (10 * kDaysPerCentury);
    const double t = tau * 10;
    // Horner in tau over the series L0..L5 and R0..R2 (Meeus 32.1, 32.2).
    const double earthLongitude
        = (sumSeries(kEarthL0, tau)
              + tau
                  * (sumSeries(kEarthL1, tau)
                      + tau
                          * (sumSeries(kEarthL2, tau)
                              + tau
                                  * (sumSeries(kEarthL3, tau)
                                      + tau * (sumSeries(kEarthL4, tau) + tau * sumSeries(kEarthL5, tau))))))
        * 1e-8;
    const double radius
        = (sumSeries(kEarthR0, tau) + tau * (sumSeries(kEarthR1, tau) + tau * sumSeries(kEarthR2, tau)))
        * 1e-8;

    // The series place the Earth as seen from the Sun; half a turn gives the Sun as seen from the
    // Earth. The constant term of L0 alone gives 100.466 degrees, hence 280.466, the same mean
    // longitude that sunLongitudeEstimate starts from.
    const double geometric = earthLongitude / kDegree + 180.0;
    const double fk5 = -0.09033 / 3600.0; // VSOP87 to FK5 (Meeus 32.3 / 25.9)
    // Arcseconds become degrees through the ratio of the two constants. At a distance of 1 AU this
    // is -0.00569 degree, the fixed value in the estimate; dividing by the radius makes it
    // slightly larger when the Earth is nearer.
    const double aberration = -20.4898 * kArcsecond / kDegree / radius;
    return normalisedDegrees(geometric + fk5 + nutationInLongitude(t) + aberration);
}

// Expects a longitude from 0 up to 360 and returns dynamical time, like moonPhaseJde.
double solarLongitudeJde(std::int32_t year, double longitudeDegrees)
{
    // Start from the mean March equinox of the year (Meeus Table 27.B, first term); the terms from
    // 285° on fall in January to March, before it.
    const double equinox = 2451623.80984 + 365.24237404 * (year - 2000);
    // Keeps the answer in the requested year. For 315 the part is -45, about 45.7 days before the
    // equinox, in early February; without the shift the search would start in the following year.
    // 270 stays positive and lands in December.
    const double part = longitudeDegrees >= 285.0 ? longitudeDegrees - 360.0 : longitudeDegrees;
    // Assumes the Sun moves evenly, which leaves the guess up to a few days off because its speed
    // varies over the year.
    double jde = equinox + part / 360.0 * kMeanTropicalYear;

    // Newton steps with the low-accuracy longitude bring it to about ten minutes, then two with the
    // full one to well under a second.
    for (int i = 0; i < 3; ++i) {
        const LongitudeEstimate e = sunLongitudeEstimate(jde);
        jde += degreesBetween(longitudeDegrees, e.longitude) / e.degreesPerDay;
    }
    // The slope still comes from the cheap formula: it only affects how fast the steps shrink,
    // while the zero they approach is set by the full longitude.
    for (int i = 0; i < 3; ++i) {
        const double step = degreesBetween(longitudeDegrees, sunApparentLongitude(jde))
            / sunLongitudeEstimate(jde).degreesPerDay;
        jde += step;
        // 1e-6 day is about 0.09 second. The step has already been applied, so leaving here loses
        // nothing, and the loop limit ends the search even if the threshold is not met.
        if (std::abs(step) < 1e-6)
            break;
    }
    return jde;
}

} // namespace solnea
