// SPDX-License-Identifier: GPL-3.0-or-later
// 行事 by rule, and the notes of a month as every layout reads them.
#include "engine/daynotes.h"
#include "engine/gyoji.h"

#include <gtest/gtest.h>

using namespace solnea;

namespace {

struct GyojiCase {
    std::int32_t year, month, day;
    std::string names; // joined by ・, empty for none
};

void PrintTo(const GyojiCase &c, std::ostream *os)
{
    *os << c.year << '-' << c.month << '-' << c.day << ' ' << c.names;
}

class GyojiDay : public ::testing::TestWithParam<GyojiCase>
{
};

TEST_P(GyojiDay, CarriesItsObservances)
{
    const GyojiCase c = GetParam();
    const MonthNotes notes = notesOfMonth(c.year, c.month, {false, true, false});
    EXPECT_EQ(joinNotes(notes.days[static_cast<std::size_t>(c.day)].gyoji), c.names);
}

INSTANTIATE_TEST_SUITE_P(Rules, GyojiDay,
    ::testing::Values(GyojiCase {2026, 1, 7, "七草"}, GyojiCase {2026, 3, 3, "桃の節句"},
        GyojiCase {2026, 5, 10, "母の日"}, GyojiCase {2026, 6, 21, "父の日"}, GyojiCase {2026, 6, 14, ""},
        GyojiCase {2020, 5, 31, ""}, // May 2020 had five Sundays; the 2nd is the 10th
        GyojiCase {2020, 5, 10, "母の日"}, GyojiCase {2026, 7, 7, "七夕"},
        // 十五夜 by the old calendar's 8月15日.
        GyojiCase {2024, 9, 17, "十五夜"}, GyojiCase {2025, 10, 6, "十五夜"},
        GyojiCase {2026, 9, 25, "十五夜"},
        // こどもの日 is the holiday from 1949 on; the 節句 is named only before.
        GyojiCase {1948, 5, 5, "端午の節句"}, GyojiCase {1949, 5, 5, ""},
        GyojiCase {2026, 12, 24, "クリスマス・イブ"}, GyojiCase {2026, 12, 31, "大晦日"}));

TEST(NthWeekday, LastFittingAndMissing)
{
    EXPECT_EQ(nthWeekdayOfMonth(2026, 3, 5, 3), 31); // the 5th Tuesday of March 2026
    EXPECT_EQ(nthWeekdayOfMonth(2026, 2, 5, 1), 0); // February 2026 has four Sundays
    EXPECT_EQ(nthWeekdayOfMonth(2026, 2, 1, 1), 1);
}

TEST(MonthNotes, GroupsSwitchedOffStayEmpty)
{
    const MonthNotes none = notesOfMonth(2026, 7, {});
    const MonthNotes zassetsu = notesOfMonth(2026, 7, {true, false, false});
    EXPECT_EQ(none.dayCount, 31);
    bool anyZassetsu = false;
    for (std::int32_t d = 1; d <= 31; ++d) {
        EXPECT_TRUE(none.days[static_cast<std::size_t>(d)].empty());
        EXPECT_TRUE(zassetsu.days[static_cast<std::size_t>(d)].gyoji.empty());
        anyZassetsu |= !zassetsu.days[static_cast<std::size_t>(d)].zassetsu.empty();
    }
    EXPECT_TRUE(anyZassetsu);
    EXPECT_EQ(zassetsu.zassetsuStatus, KoyomiStatus::Computed);
}

struct GroupsCase {
    std::string text;
    std::optional<NoteGroups> groups;
};

void PrintTo(const GroupsCase &c, std::ostream *os)
{
    *os << (c.text.empty() ? "(empty)" : c.text);
}

class NoteGroupWords : public ::testing::TestWithParam<GroupsCase>
{
};

TEST_P(NoteGroupWords, Read)
{
    EXPECT_EQ(parseNoteGroups(GetParam().text), GetParam().groups);
}

INSTANTIATE_TEST_SUITE_P(Words, NoteGroupWords,
    ::testing::Values(GroupsCase {"zassetsu,events,gyoji", NoteGroups::all()},
        GroupsCase {"gyoji", NoteGroups {false, true, false}}, GroupsCase {"none", NoteGroups {}},
        GroupsCase {"", NoteGroups {}}, GroupsCase {"all", NoteGroups::all()},
        GroupsCase {"gyoji,", std::nullopt}, GroupsCase {"holidays", std::nullopt},
        GroupsCase {"zassetsu,,gyoji", std::nullopt},
        GroupsCase {"kichijitsu,events", NoteGroups {false, false, true, true}}));

// What the window keeps: all until the user chooses, and a choice of none stays none.
TEST(KeptNoteGroups, AllUntilChosen)
{
    EXPECT_EQ(keptNoteGroups(""), NoteGroups::all());
    EXPECT_EQ(keptNoteGroups("none"), NoteGroups {});
    EXPECT_EQ(keptNoteGroups("gyoji"), (NoteGroups {false, true, false}));
    EXPECT_EQ(keptNoteGroups("holidays"), NoteGroups::all());
}

} // namespace
