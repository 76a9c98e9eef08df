// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace solnea {

// The instants the old calendar is built from, as Julian Ephemeris Days (Terrestrial Time).
// Accurate to well under a minute over 1900-2100; outside that the error grows with the
// uncertainty of ΔT.

// TT - UT in seconds at a decimal year (Espenak & Meeus, "Five Millennium Canon of Solar Eclipses",
// the polynomial expressions for ΔT).
double deltaTSeconds(double decimalYear);

// Julian Day (UT) of an instant given in TT.
double universalJd(double jde);

// The civil Julian Day Number of the JST (UTC+9) date an instant falls on.
std::int64_t jstDayNumber(double jde);

// Julian Day Number of a Gregorian date; year 1..9999 (no calendar reform before 1873 matters here).
std::int64_t julianDayNumber(std::int32_t year, std::int32_t month, std::int32_t day);

// The new moon of lunation k, k = 0 being the one of 2000-01-06 (Meeus, Astronomical Algorithms,
// 2nd ed., ch. 49 with its periodic and planetary corrections).
double newMoonJde(std::int32_t lunation);

// The moon's four phases, a quarter of a lunation apart.
enum class MoonPhase : std::uint8_t { New, FirstQuarter, Full, LastQuarter };

// The instant of a phase of lunation k, k = 0 being the lunation of the new moon of 2000-01-06
// (Meeus ch. 49, each phase with its own periodic terms).
double moonPhaseJde(std::int32_t lunation, MoonPhase phase);

// The lunation whose new moon is nearest to jde, give or take one.
std::int32_t lunationNear(double jde);

// The Sun's apparent geocentric longitude in degrees [0, 360), equinox of date: VSOP87 as
// truncated in Meeus ch. 32 / Appendix III, FK5 correction (ch. 25), nutation in longitude
// (ch. 22, IAU 1980 terms above 0.01") and aberration (ch. 25).
double sunApparentLongitude(double jde);

// The instant in the given Gregorian year the Sun's apparent longitude reaches
// longitudeDegrees (a multiple of 15 for the solar terms).
double solarLongitudeJde(std::int32_t year, double longitudeDegrees);

} // namespace solnea
