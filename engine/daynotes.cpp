// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/daynotes.h"

#include "engine/calendar.h"
#include "engine/gyoji.h"
#include "engine/kichijitsu.h"
#include "engine/zassetsu.h"

namespace solnea {

// Turns a stored choice of note groups into flags, then gathers the chosen notes day by day for
// one month. Parsing gives no value for an unknown word, which keptNoteGroups replaces with the
// default set. notesOfMonth fills each group on its own into one shared day array, using year or
// month data the caller passes and working it out otherwise. Events stay empty here.
std::optional<NoteGroups> parseNoteGroups(std::string_view text)
{
    NoteGroups groups;
    if (text == "none")
        return groups;
    if (text == "all")
        return NoteGroups::all();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // With no comma left, comma is npos and substr takes the whole rest. An empty word, as in
        // "gyoji,,events", matches no name and rejects the text.
        const std::string_view word = text.substr(0, comma);
        if (word == "zassetsu")
            groups.zassetsu = true;
        else if (word == "gyoji")
            groups.gyoji = true;
        else if (word == "events")
            groups.events = true;
        else if (word == "kichijitsu")
            groups.kichijitsu = true;
        else
            return std::nullopt;
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        if (text.empty())
            return std::nullopt; // a trailing comma is a typo, not "nothing more"
    }
    return groups;
}

NoteGroups keptNoteGroups(std::string_view kept)
{
    // Empty text means nothing was chosen and gives the defaults, though parseNoteGroups alone
    // reads it as no groups. Only "none" keeps them all off.
    return kept.empty() ? NoteGroups::all() : parseNoteGroups(kept).value_or(NoteGroups::all());
}

MonthNotes notesOfMonth(std::int32_t year, std::int32_t month, NoteGroups groups,
    const ZassetsuYear *zassetsu, const KoyomiMonth *koyomi)
{
    MonthNotes out;
    out.year = year;
    out.month = month;
    if (month < 1 || month > 12)
        return out;
    out.dayCount = monthDayCount(year, month);
    if (groups.zassetsu) {
        ZassetsuYear own;
        // A passed year is not computed again, so its status comes from the year number. Otherwise
        // own holds the dates and must outlive the loop below.
        out.zassetsuStatus = zassetsu ? koyomiStatusOf(year) : zassetsuOfYear(year, own);
        if (!zassetsu)
            zassetsu = &own;
        if (out.zassetsuStatus != KoyomiStatus::OutOfRange) {
            for (const ZassetsuDate &d : zassetsu->dates()) {
                if (d.month == month)
                    out.days[static_cast<std::size_t>(d.day)].zassetsu.emplace_back(zassetsuName(d.kind));
            }
        }
    }
    if (groups.kichijitsu) {
        KichijitsuMonth days;
        if (kichijitsuOfMonth(year, month, days, koyomi) != KoyomiStatus::OutOfRange) {
            for (std::int32_t d = 1; d <= days.dayCount; ++d) {
                const KichijitsuDay &k = days.days[static_cast<std::size_t>(d)];
                std::vector<std::string> &names = out.days[static_cast<std::size_t>(d)].kichijitsu;
                if (k.tensha)
                    names.emplace_back(kichijitsuName(Kichijitsu::Tensha));
                if (k.ichiryumanbai)
                    names.emplace_back(kichijitsuName(Kichijitsu::Ichiryumanbai));
            }
        }
    }
    if (groups.gyoji) {
        for (const Gyoji &g : gyojiOfMonth(year, month, koyomi))
            out.days[static_cast<std::size_t>(g.day)].gyoji.emplace_back(g.name);
    }
    return out;
}

std::string joinNotes(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &n : names) {
        // Tests the text so far, not the position, so empty names at the front add no separator.
        if (!text.empty())
            text += "・";
        text += n;
    }
    return text;
}

} // namespace solnea
