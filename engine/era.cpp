#include "era.h"

#include <array>

namespace solnea {

namespace {

constexpr std::array<const char *, 5> kEraNames = {"明治", "大正", "昭和", "平成", "令和"};

std::string eraPart(std::int32_t year, std::int32_t month, std::int32_t day)
{
    const auto era = eraOfDate(year, month, day);
    return era ? eraYearText(*era) : std::string();
}

} // namespace

std::string eraYearText(EraYear eraYear)
{
    std::string text = kEraNames[static_cast<std::size_t>(eraYear.era)];
    text += eraYear.year == 1 ? "元" : std::to_string(eraYear.year);
    return text + "年";
}

std::string monthTitleWithEra(std::int32_t year, std::int32_t month)
{
    const std::string era = eraPart(year, month, 1);
    const std::string head = std::to_string(year) + "年";
    return (era.empty() ? head : head + "（" + era + "）") + std::to_string(month) + "月";
}

std::string yearTitleWithEra(std::int32_t year)
{
    const std::string first = eraPart(year, 1, 1);
    const std::string last = eraPart(year, 12, 31);
    std::string text = std::to_string(year) + "年";
    if (last.empty())
        return text;
    return text + "（" + (first == last ? first : first + "・" + last) + "）";
}

} // namespace solnea
