// The language files of the sample data set, loaded by the game's own
// loader: every kept section is there, and every string that the program
// hands to a printf-style call carries exactly the conversions the call
// supplies.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "game/core/books.h"
#include "game/display/font_cache.h"
#include "game/settings/language.h"
#include "game/settings/player_details.h"
#include "game/sim/disasters.h"
#include "game/sim/level_tables.h"
#include "game/ui/menus.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/window_rects.h"
#include "game/ui/windows/build_room.h"
#include "game/ui/windows/furnish.h"
#include "game/ui/windows/hire_window.h"
#include "game/ui/windows/queue_window.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/ui/window_tables.h"
#include "game/view/screen_layout.h"
#include "game/view/view_mouse.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "library/datatable.h"
#include "library/files.h"
#include "library/memory.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/spritesheet.h"
#include "platform/files.h"
#include "tools/datakit/language_set.h"

namespace {

namespace fs = std::filesystem;

// The two resolutions and their window layouts, for the checks made at both.
struct Screen {
    int resolution;
    const WindowLayout& layout;
};
const Screen BOTH_SCREENS[] = {{RESOLUTION_HIGH, WINDOW_LAYOUT_HIGH}, {RESOLUTION_LOW, WINDOW_LAYOUT_LOW}};

// The conversions of a printf format in order, one letter each: d for
// integers (d, i, u, x), s, c; "%%" is none. "?" marks a conversion the
// program never supplies.
std::string conversions(const std::string& format)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        while (i < format.size() && std::strchr("-+ #0123456789.", format[i]))
            ++i;
        if (i >= format.size()) {
            out += '?';
            break;
        }
        const char c = format[i];
        if (c == '%')
            continue;
        out += std::strchr("diux", c) ? 'd' : (c == 's' || c == 'c') ? c : '?';
    }
    return out;
}

TEST(SampleTextConversions, ReadsPrintfFormats)
{
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {{"plain", ""},  {"%d and %s", "ds"}, {"100%%", ""}, {"%4d %%%s", "ds"},
                 {"$%-3d", "d"}, {"%c. %s%s", "css"}, {"%f", "?"},   {"ends in %", "?"}};
    for (const auto& c : cases)
        EXPECT_EQ(conversions(c.format), c.expected) << c.format;
}

struct SampleTexts : ::testing::Test {
    // The set the build generated; nothing here writes to it.
    static inline const fs::path dir = fs::path(HOSPITAL_BUILD_DIR) / "data";

    void SetUp() override
    {
        platform::set_files(std::make_unique<platform::Files>(dir.string(), "", false));
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaDataStateReset();
        player_details_reset();
        language_state_reset();
    }
    void TearDown() override
    {
        free_language_file();
        language_state_reset();
        GaMemoryStateReset();
        platform::set_files(nullptr);
    }

    // Font n's glyph widths at the resolution, from its sprite table
    // (sprite c - 31 is character c).
    static std::vector<uint8_t> font_sprites(int resolution, int font)
    {
        const std::string tab = std::string(font_name_list(resolution)[font]) + ".tab";
        std::vector<uint8_t> sprites(static_cast<size_t>(std::max(0, GaFileLengthRnc(tab.c_str()))) + 256);
        EXPECT_GT(GaFileLoadAt(tab.c_str(), sprites.data(), static_cast<uint32_t>(sprites.size())), 0) << tab;
        return sprites;
    }
    static int text_width(const std::vector<uint8_t>& sprites, const std::string& text)
    {
        int w = 0;
        for (const unsigned char c : text) {
            const size_t at = (c - 31u) * sizeof(GaSprite) + 4;
            w += at < sprites.size() ? sprites[at] : 0;
        }
        return w;
    }

    static std::vector<uint8_t> file_bytes(const std::string& name)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, GaFileLengthRnc(name.c_str()))));
        EXPECT_GT(GaFileLoadAt(name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())), 0) << name;
        return bytes;
    }
    // The first and last row of character c's glyph (plain runs: a row is
    // control bytes ended by 0, 1 to 127 a literal run of that many colours,
    // 128 to 255 a skip) that hold a literal run; {height, -1} when none.
    static std::pair<int, int> inked_rows(const std::vector<uint8_t>& tab, const std::vector<uint8_t>& dat,
        unsigned char c)
    {
        const size_t at = (c - 31u) * 6;
        if (at + 6 > tab.size())
            return {0, -1};
        size_t p = static_cast<size_t>(tab[at]) | static_cast<size_t>(tab[at + 1]) << 8 |
                   static_cast<size_t>(tab[at + 2]) << 16 | static_cast<size_t>(tab[at + 3]) << 24;
        const int height = tab[at + 5];
        int first = height;
        int last = -1;
        for (int row = 0; row < height && p < dat.size(); ++row) {
            for (uint8_t b; p < dat.size() && (b = dat[p++]) != 0;) {
                if (b < 128) {
                    first = std::min(first, row);
                    last = row;
                    p += b;
                }
            }
        }
        return {first, last};
    }

    // Sprite `index` of the fill-run sheet `stem`, drawn at (x, y) on a
    // picture of width x height (colour 0 elsewhere).
    static std::vector<uint8_t> fill_sprite_picture(const std::string& stem, size_t index, int width, int height,
        const std::function<std::pair<int, int>(const GaSprite*)>& place)
    {
        std::vector<uint8_t> tab = file_bytes(stem + ".tab");
        const std::vector<uint8_t> dat = file_bytes(stem + ".dat");
        std::vector<uint8_t> picture(static_cast<size_t>(width * height), 0);
        auto* sprites = reinterpret_cast<GaSprite*>(tab.data());
        const size_t count = tab.size() / sizeof(GaSprite);
        EXPECT_LT(index, count) << stem;
        if (index >= count ||
            GaSpriteSheetSetup(sprites, sprites + count, dat.data(), dat.data() + dat.size()) != 1)
            return picture;
        GaScreen& s = ga_screen();
        s.work_buffer = picture.data();
        s.buffer_width = width;
        s.buffer_height = height;
        GaScreenSetGraphicsWindow(0, 0, width, height);
        const auto [x, y] = place(sprites);
        GaSpriteDrawFillRuns(x, y, &sprites[index]);
        GaSpriteSheetReset(sprites, sprites + count, dat.data());
        return picture;
    }
    // The first and last inked row of a line of `text` in font `font` at
    // the resolution, and the font's line height.
    static std::tuple<int, int, int> text_rows(int resolution, int font, const std::string& text)
    {
        const std::string stem = font_name_list(resolution)[font];
        const std::vector<uint8_t> tab = file_bytes(stem + ".tab");
        const std::vector<uint8_t> dat = file_bytes(stem + ".dat");
        if (tab.size() < 2 * sizeof(GaSprite))
            return {0, -1, 0};
        int first = tab[sizeof(GaSprite) + 5]; // the space's sprite, character 32
        const int line_height = first;
        int last = -1;
        for (const unsigned char c : text) {
            const auto [top, bottom] = inked_rows(tab, dat, c);
            first = std::min(first, top);
            last = std::max(last, bottom);
        }
        return {first, last, line_height};
    }

    // The string at which entry `entry` of a list section starts: entries
    // are runs ended by ".", the list by "..".
    static int entry_start(int section, int entry)
    {
        int at = 0;
        for (int e = 0; e < entry; ++e) {
            while (at < language_section_count(section) && std::string(language_text(section, at)) != "." &&
                   std::string(language_text(section, at)) != "..")
                ++at;
            ++at;
        }
        return at;
    }
    // Entry `entry` of a list section, its strings joined by blanks.
    static std::string entry_text(int section, int entry)
    {
        std::string text;
        for (int at = entry_start(section, entry);
             at < language_section_count(section) && language_text(section, at)[0] != '.'; ++at)
            text += std::string(language_text(section, at)) + " ";
        return text;
    }
};

TEST_F(SampleTexts, EveryLanguageLoadsWithEveryKeptSection)
{
    for (int language = 0; language < datakit::LANGUAGE_COUNT; ++language) {
        player_details().language = static_cast<uint8_t>(language);
        ASSERT_EQ(load_language_file(), 1) << language;
        const uint8_t* file = language_state().file;
        EXPECT_GE(file[0] | file[1] << 8, TEXT_SECTION_PLACES) << language;
        for (int section = 0; section < TEXT_SECTION_PLACES; ++section)
            if (section != 64 && section != 65) {
                EXPECT_GT(language_section_count(section), 0) << "language " << language << " section " << section;
            }
    }
}

// The bank statement shows a row by the text of its transaction category:
// each category that is booked has a text of its own, and it names what
// was booked.
TEST_F(SampleTexts, TheStatementNamesEachBookedCategoryByItsOwnText)
{
    constexpr int STATEMENT_DESCRIPTIONS = 7;
    ASSERT_EQ(load_language_file(), 1);
    const struct {
        int category;
        const char* names;
    } booked[] = {
        {MONEY_WAGES, "wages"},
        {MONEY_HIRE_FEE, "hired"},
        {MONEY_OBJECTS, "Object bought"},
        {MONEY_ROOMS, "Room built"},
        {MONEY_LAND, "Land bought"},
        {MONEY_PATIENT_PAYS, "Treatment"},
        {MONEY_DRINK_SALES, "Drink"},
        {MONEY_OTHER_SALES, "income"},
        {MONEY_BONUS_CODE, "Bonus"},
        {MONEY_HEATING, "Heating"},
        {MONEY_INSURANCE, "Insurance"},
        {MONEY_LOAN_TAKEN, "Loan taken"},
        {MONEY_LOAN_REPAID, "Loan repaid"},
        {MONEY_LOAN_INTEREST, "Loan interest"},
        {MONEY_RESEARCH_REWARD, "Research"},
        {MONEY_TREATMENT, "Drug"},
        {MONEY_OVERDRAFT_INTEREST, "Overdraft"},
        {MONEY_SEVERANCE, "Severance"},
        {MONEY_BONUS_ALL, "bonus"},
        {MONEY_BONUS_ONE, "bonus"},
        {MONEY_EMERGENCY_BONUS, "Emergency"},
        {MONEY_VACCINATION, "Vaccination"},
        {MONEY_EPIDEMIC_FINE, "Epidemic"},
        {MONEY_COMPENSATION, "Compensation"},
        {MONEY_VIP_DONATION, "VIP"},
        {MONEY_EPIDEMIC_DECLARED, "Epidemic"},
        {MONEY_AWARD, "Award"},
        {MONEY_TROPHY, "Trophy"},
        {MONEY_REPLACEMENT, "replaced"},
    };
    std::set<std::string> texts;
    for (const auto& b : booked) {
        const std::string text = language_text(STATEMENT_DESCRIPTIONS, b.category);
        EXPECT_NE(text.find(b.names), std::string::npos) << "category " << b.category << ": \"" << text << "\"";
        EXPECT_TRUE(texts.insert(text).second) << "category " << b.category << " shares \"" << text << "\"";
    }
}

// The program's printf-style uses of language strings: the string is the
// format, and the call supplies these values.
TEST_F(SampleTexts, FormatStringsCarryTheConversionsTheirCallsSupply)
{
    ASSERT_EQ(load_language_file(), 1);
    const struct {
        int section, index;
        const char* supplied;
        const char* use;
    } uses[] = {
        {2, 2, "", "a resignation request"},
        {2, 3, "d", "a pay request: the amount"},
        {2, 4, "dd", "a pay request: the amount, the new wage"},
        {2, 5, "d", "a pay request: the amount"},
        {2, 6, "dd", "a pay request: the amount, the new wage"},
        {2, 7, "d", "a pay request: the amount"},
        {2, 8, "d", "a pay request: the amount"},
        {2, 9, "ds", "a poaching offer: twice the wage, the other hospital"},
        {20, 8, "s", "the advisor announcing a visitor: its kind"},
        {61, 8, "s", "the first announcement of a visitor: its kind"},
        {26, 16, "d", "a trophy text with the year's count"},
        {26, 17, "d", "a trophy text with the year's count"},
        {26, 18, "d", "a trophy text with the year's count"},
        {26, 19, "d", "a trophy text with the year's count"},
        {26, 20, "d", "a trophy text with the year's count"},
        {26, 21, "d", "a trophy text with the year's count"},
        {28, 15, "d", "a serial port: its number"},
        {31, 148, "d", "the casebook: a drug's cure percentage"},
        {31, 157, "s", "the casebook: the missing room"},
        {34, 2, "sd", "replacing a machine: its name and price"},
        {58, 6, "s", "a patient queuing: the room"},
        {58, 7, "s", "a patient's next room"},
        {58, 12, "s", "a known disease"},
        {58, 13, "s", "a guessed disease"},
        {58, 22, "s", "a cure under way"},
        {58, 30, "d", "a machine's strength"},
        {58, 31, "d", "a machine's uses"},
        {58, 32, "d", "a room's queue"},
        {58, 33, "d", "the patients on their way"},
    };
    for (const auto& u : uses)
        EXPECT_EQ(conversions(language_text(u.section, u.index)), u.supplied)
            << "section " << u.section << " string " << u.index << " (" << u.use << "): \""
            << language_text(u.section, u.index) << "\"";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(conversions(language_text(63, i)), "dd") << "goal tooltip " << i;
    // The letters, each joined from its strings: the name, the bonus and the
    // next town for the eight ordinary ones, the name and the bonus for the
    // four of the last level.
    for (int entry = 0; entry < 12; ++entry) {
        std::string joined;
        for (int at = entry_start(38, entry);
             at < language_section_count(38) && std::string(language_text(38, at)) != "."; ++at)
            joined += language_text(38, at);
        EXPECT_EQ(conversions(joined), entry < 8 ? "sds" : "sd") << "letter " << entry << ": " << joined;
    }
    // The advisor's messages: the values each hint supplies, none for the
    // others (27/31 serves the machines' wear without a value and the
    // balance's last band, whose value it leaves out).
    std::map<std::pair<int, int>, std::string> advisor = {
        {{10, 20}, "d"},  {{10, 23}, "s"},  {{10, 24}, "s"},  {{10, 25}, "s"},  {{10, 26}, "s"},  {{10, 27}, "s"},
        {{10, 65}, "d"},  {{10, 66}, "d"},  {{10, 67}, "d"},  {{10, 68}, "s"},  {{10, 76}, "d"},  {{10, 77}, "d"},
        {{10, 81}, "d"},  {{10, 117}, "s"}, {{10, 120}, "s"}, {{10, 121}, "s"}, {{10, 126}, "s"}, {{10, 127}, "s"},
        {{10, 128}, "s"}, {{10, 129}, "s"}, {{10, 134}, "s"}, {{10, 136}, "d"}, {{27, 28}, "d"},  {{27, 29}, "d"},
        {{27, 30}, "d"},  {{27, 36}, "d"},  {{27, 37}, "d"},  {{27, 55}, "d"},  {{27, 57}, "d"},  {{27, 59}, "d"},
        {{27, 60}, "d"},  {{27, 61}, "d"},  {{27, 62}, "d"},  {{61, 8}, "s"},
    };
    for (int section : {10, 27, 61}) {
        EXPECT_GE(language_section_count(section), section == 10 ? 142 : section == 27 ? 63 : 17) << section;
        for (int i = 0; i < language_section_count(section); ++i) {
            const auto found = advisor.find({section, i});
            EXPECT_EQ(conversions(language_text(section, i)), found == advisor.end() ? "" : found->second)
                << "advisor message " << section << "/" << i;
        }
    }
    // Network objectives: the first string of entry n is a format.
    for (int criterion = 1; criterion <= 10; ++criterion) {
        const char* expected = criterion >= 4 && criterion <= 7 ? "dd" : criterion == 10 ? "" : "d";
        EXPECT_EQ(conversions(language_text(66, entry_start(66, criterion))), expected) << "criterion " << criterion;
    }
    // The fax lists of the events: per list the conversions of each
    // message text in order (after the answers and "!"), as its text
    // builder supplies them; the list ends right after them.
    const struct {
        int list;
        std::vector<std::string> texts;
    } fax[] = {
        {1, {"s", "ds", "sd", "", "ss", "s", "s", "", "d", "", "", "", ""}},
        {2, {"dd", "dd"}},
        {5, {"s", "d", "", ""}},
        {6, {"s", "", "s", "", "d", "d", "d", ""}},
        {7, {"s"}},
        {8, {"s", "s", "d", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const auto& f : fax) {
        int at = entry_start(43, f.list + 1); // list 0 is the chat codes' two runs
        while (at < language_section_count(43) && std::string(language_text(43, at)) != "!")
            ++at;
        ++at;
        for (size_t i = 0; i < f.texts.size(); ++i)
            EXPECT_EQ(conversions(language_text(43, at + static_cast<int>(i))), f.texts[i])
                << "fax list " << f.list << " text " << i << ": \"" << language_text(43, at + static_cast<int>(i))
                << "\"";
        EXPECT_EQ(std::string(language_text(43, at + static_cast<int>(f.texts.size()))), ".") << "fax list " << f.list;
    }
    // The visitors' names, one for each of the eleven kinds.
    for (int kind = 0; kind < 11; ++kind)
        EXPECT_NE(std::string(language_text(40, kind)), "") << kind;
    // Letters: the joined template is formatted with the hospital's name,
    // the bonus and (but on the last level) the next town.
    for (int entry = 0; entry < 12; ++entry) {
        std::string joined;
        for (int i = entry_start(38, entry); std::string(language_text(38, i)) != "."; ++i)
            joined += language_text(38, i);
        EXPECT_EQ(conversions(joined), entry < 8 ? "sds" : "sd") << "letter " << entry;
    }
}

TEST_F(SampleTexts, ListSectionsHoldTheirEntries)
{
    ASSERT_EQ(load_language_file(), 1);
    const struct {
        int section, entries;
    } lists[] = {{56, 31}, {53, 19}, {38, 13}, {66, 11}, {67, 4}};
    for (const auto& l : lists) {
        const int end = entry_start(l.section, l.entries);
        EXPECT_LE(end, language_section_count(l.section)) << "section " << l.section;
        EXPECT_EQ(std::string(language_text(l.section, language_section_count(l.section) - 1)), "..")
            << "section " << l.section;
    }
    // The hidden chat codes end at "..", and with it fax list 0.
    EXPECT_EQ(std::string(language_text(43, 13)), "..");
    EXPECT_EQ(std::string(language_text(43, 14)), ".");
    // The modem's two status lines start as the modem wait looks for them.
    EXPECT_EQ(language_text(28, 32)[0], 'I');
    EXPECT_EQ(language_text(28, 33)[0], 'D');
    // The credits end.
    bool ended = false;
    for (int i = 0; i < language_section_count(41) && !ended; ++i)
        ended = language_text(41, i)[0] == '.';
    EXPECT_TRUE(ended);
}

// The drop-down Screens menu (the fourth item list of section 22) sends F1
// to F8, and key F1 + d opens full screen d: bank statement, casebook,
// policy, research, graphs, staff management, bank manager, status report.
// Each of its items is named as the interface texts name the screen it
// opens.
TEST_F(SampleTexts, TheScreensMenusItemsNameTheScreensTheirKeysOpen)
{
    ASSERT_EQ(load_language_file(), 1);
    // The names of the screens in section 31, by dialog number.
    const int names[8] = {12, 16, 21, 17, 19, 14, 13, 18};
    const int first = entry_start(22, 4);
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(std::string(language_text(22, first + d)), std::string(language_text(31, names[d])))
            << "the item of F" << d + 1;
}

// The game starts at the players' default speed, which the speed submenu
// (section 22 from string 114) ticks from the start: that item reads as the
// normal speed, and each item names a speed of its own.
TEST_F(SampleTexts, TheSpeedTickedAtTheStartReadsAsTheNormalSpeed)
{
    ASSERT_EQ(load_language_file(), 1);
    default_player_details();
    menu_state_reset();
    // The menus read the player's details as the program gives them.
    const UiHooks kept = ui_hooks();
    ui_hooks().preference_byte = [](int offset) -> uint8_t* {
        return offset >= 0 && offset < static_cast<int>(sizeof(PlayerDetails))
                   ? reinterpret_cast<uint8_t*>(&player_details()) + offset
                   : nullptr;
    };
    reset_menu_state();
    ui_hooks() = kept;
    int ticked = -1;
    std::set<std::string> names;
    for (int i = 0; i < SPEED_ITEMS; ++i) {
        names.insert(language_text(22, 114 + i));
        if (menu_state().speed_marks[i])
            ticked = i;
    }
    ASSERT_GE(ticked, 0) << "the default speed is one of the items";
    EXPECT_EQ(std::string(language_text(22, 114 + ticked)), "Normal");
    EXPECT_EQ(names.size(), static_cast<size_t>(SPEED_ITEMS));
}

// Section 3 names the conditions by expertise row: the diseases 2 to 35
// each by a name of its own, and each diagnosis step 36 to 43 after the
// room it is made in (the casebook, the calls and the patients' windows
// show them).
TEST_F(SampleTexts, EachDiseaseHasItsOwnNameAndEachDiagnosisStepItsRooms)
{
    ASSERT_EQ(load_language_file(), 1);
    level_tables_reset();
    room_types_reset();
    constexpr int CONDITIONS = 3, ROOM_NAMES = 13;
    const auto first_word = [](const std::string& text) { return text.substr(0, text.find(' ')); };
    std::set<std::string> steps;
    for (int row = 36; row <= 43; ++row) {
        const RoomType* room = room_type(expertise_room_kind(row));
        ASSERT_NE(room, nullptr) << row;
        const std::string step = language_text(CONDITIONS, row);
        EXPECT_EQ(first_word(step), first_word(language_text(ROOM_NAMES, room->name_text))) << "step " << row;
        steps.insert(step);
    }
    steps.insert(language_text(CONDITIONS, 44));
    std::set<std::string> diseases;
    for (int row = 2; row <= 35; ++row) {
        const std::string name = language_text(CONDITIONS, row);
        EXPECT_FALSE(name.empty()) << row;
        EXPECT_FALSE(steps.count(name)) << "disease " << row << " is named as a diagnosis step: " << name;
        diseases.insert(name);
    }
    EXPECT_EQ(diseases.size(), 34u);
}

// The strip's messages for marking another hospital's staff member are
// texts of their own, none of them one of the room edit window's hints
// (entries 10 to 16 of the same section).
TEST_F(SampleTexts, StaffMarkingMessagesAreNotRoomEditHints)
{
    ASSERT_EQ(load_language_file(), 1);
    std::set<std::string> hints;
    for (int i = 10; i <= 16; ++i)
        hints.insert(language_text(2, i));
    std::set<std::string> marking;
    for (int m : {MESSAGE_ALREADY_MARKED, MESSAGE_SKILL_TOO_LOW, MESSAGE_MARKED}) {
        ASSERT_LT(m, language_section_count(2)) << m;
        const std::string text = language_text(2, m);
        EXPECT_FALSE(text.empty()) << m;
        EXPECT_FALSE(hints.count(text)) << m << ": " << text;
        marking.insert(text);
    }
    EXPECT_EQ(marking.size(), 3u);
}

// The advisor says a direct message by the number its sender gives: each
// number's text is about what the sender means (a refused blueprint is not
// news of an epidemic).
TEST_F(SampleTexts, AdvisorDirectMessagesSayWhatTheirSendersMean)
{
    ASSERT_EQ(load_language_file(), 1);
    const struct {
        int message;
        const char* words;
    } cases[] = {
        {ADVISOR_BLUEPRINT_REFUSED, "room can't be built"},
        {ADVISOR_BLUEPRINT_CUTS_OFF, "room there would cut off"},
        {ADVISOR_DOOR_CUTS_OFF, "door there would cut off"},
        {ADVISOR_CORRIDOR_OBJECT_CUTS_OFF, "block the way to a door"},
        {8, "visitor"},
        {ADVISOR_TOO_HOT, "too hot"},
        {ADVISOR_TOO_COLD, "freezing"},
        {ADVISOR_HEATING_MENDED, "heating is working"},
        {ADVISOR_VOMIT_WAVE, "sick"},
        {ADVISOR_VOMIT_WAVE_OVER, "cleaner"},
    };
    for (const auto& c : cases) {
        ASSERT_LT(c.message, language_section_count(20)) << c.message;
        const std::string text = language_text(20, c.message);
        EXPECT_NE(text.find(c.words), std::string::npos) << c.message << ": " << text;
    }
}

// The tutorial's texts say what the player meets: the box that opens when
// it ends (information entry 15, which leads on to 16 and 17) closes the
// tutorial rather than welcoming him to a town, the hire window's kinds
// of staff are found where the window has them, and a refusal while the
// windows are placed speaks of a window.
TEST_F(SampleTexts, TheTutorialsTextsSayWhatThePlayerMeets)
{
    ASSERT_EQ(load_language_file(), 1);
    const struct {
        std::string text;
        const char* words;
        bool present;
    } cases[] = {
        {entry_text(53, 15), "tutorial", true},
        {entry_text(53, 15) + entry_text(53, 16) + entry_text(53, 17), "Welcome to", false},
        {language_text(10, 33), "left of the window", true},
        // Once the door is in, the refusals that follow are of windows.
        {language_text(10, 54), "window", true},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.text.empty());
        EXPECT_EQ(c.text.find(c.words) != std::string::npos, c.present) << c.words << ": " << c.text;
    }
}

// What the texts promise is what the game does: the goals of a level are
// checked at quarter ends (at year ends on the last level) and a sensible
// hospital meets them in two years, so no briefing promises them within the
// year; the build window's departments whose rooms research brings (the
// diagnosis and machine rooms, none of which some levels offer at first)
// say so in their tips.
TEST_F(SampleTexts, TheBriefingsAndBuildTipsSayWhatTheGameDoes)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int BRIEFINGS = 53, BUILD_WINDOW = 15, DIAGNOSIS_TIP = 7, TREATMENT_TIP = 9;
    for (int level = 1; level <= 12; ++level) {
        const std::string briefing = entry_text(BRIEFINGS, level);
        EXPECT_EQ(briefing.find("before the year is out"), std::string::npos) << level << ": " << briefing;
        EXPECT_NE(briefing.find("within two years"), std::string::npos) << level << ": " << briefing;
        EXPECT_NE(briefing.find(level == 12 ? "each year's end" : "each quarter's end"), std::string::npos)
            << level << ": " << briefing;
    }
    for (const int tip : {DIAGNOSIS_TIP, TREATMENT_TIP})
        EXPECT_NE(std::string(language_text(BUILD_WINDOW, tip)).find("research"), std::string::npos)
            << language_text(BUILD_WINDOW, tip);
}

// The panel's date, "%d %s" in font 6, fits its box on one line at both
// resolutions on every day of every month: a longer one wraps, and the
// month's name falls below the box.
TEST_F(SampleTexts, TheDateFitsThePanelsDateBoxEveryDay)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int DATE_FONT = 6;
    for (const auto& screen : BOTH_SCREENS) {
        const std::vector<uint8_t> sprites = font_sprites(screen.resolution, DATE_FONT);
        const auto width = [&](const std::string& text) { return text_width(sprites, text); };
        const UiRect& box = screen.layout.rects[UI_RECT_PANEL_DATE];
        for (int month = 0; month < 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                const std::string text = std::to_string(day) + " " + language_text(5, month);
                EXPECT_LE(width(text), box.x2 - box.x1 + 1) << screen.resolution << ": " << text;
            }
    }
}

// The panel's balance (font 5) and date (font 6), placed in their boxes as
// the panel places them, stand on the paper of the boxes the panel sheet
// draws, at both resolutions: every inked row of their characters falls
// inside the box's rectangle and, across the box's middle, on one paper
// colour, not on the box's frame or below it.
TEST_F(SampleTexts, ThePanelsBalanceAndDateStandOnTheirBoxesPaper)
{
    ASSERT_EQ(load_language_file(), 1);
    std::string dates = "0123456789 ";
    for (int month = 0; month < 12; ++month)
        dates += language_text(5, month);
    const struct {
        int font;
        int rect;
        std::string characters;
    } lines[] = {{5, UI_RECT_PANEL_MONEY, "-0123456789 "}, {6, UI_RECT_PANEL_DATE, dates}};
    const struct {
        int resolution;
        const WindowLayout& layout;
        const char* panel;
        int width, height;
    } screens[] = {{RESOLUTION_HIGH, WINDOW_LAYOUT_HIGH, "data/panel02v", 640, 480},
        {RESOLUTION_LOW, WINDOW_LAYOUT_LOW, "datam/panel02m", 320, 200}};
    for (const auto& screen : screens) {
        // The boxes' sprite beside the bank button, at the foot of the
        // screen as the panel lays its row out.
        const std::vector<uint8_t> picture = fill_sprite_picture(screen.panel, 3, screen.width, screen.height,
            [&](const GaSprite* sprites) { return std::pair{sprites[1].width, screen.height - sprites[3].height}; });
        const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * screen.width + x)]; };
        for (const auto& line : lines) {
            const auto [first, last, line_height] = text_rows(screen.resolution, line.font, line.characters);
            ASSERT_LE(first, last) << "font " << line.font << ": no character is inked";
            const UiRect& box = screen.layout.rects[line.rect];
            const int y = panel_text_top(box.y1, box.y2, line_height);
            EXPECT_GE(y + first, box.y1) << screen.resolution << ", font " << line.font;
            EXPECT_LE(y + last, box.y2) << screen.resolution << ", font " << line.font;
            const int middle = (box.x1 + box.x2) / 2;
            const uint8_t paper = at(middle, y + (first + last) / 2);
            for (int row = y + first; row <= y + last; ++row)
                EXPECT_EQ(at(middle, row), paper) << screen.resolution << ", font " << line.font << ", row " << row;
        }
    }
}

// The build window's category captions (section 18, fonts 1 and 2, the
// lit one bold) stand on the face of their buttons at both resolutions:
// no inked row of a caption falls on the button's frame or below it.
TEST_F(SampleTexts, TheBuildWindowsCategoryCaptionsStandOnTheirButtons)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int BUILD_WINDOW = 9;
    const struct {
        int resolution;
        const WindowLayout& layout;
        const char* bank;
    } screens[] = {{RESOLUTION_HIGH, WINDOW_LAYOUT_HIGH, "qdata/req09v"}, {RESOLUTION_LOW, WINDOW_LAYOUT_LOW, "datam/mutton01"}};
    for (const auto& screen : screens) {
        const int text_row = build_category_text_row(screen.resolution == RESOLUTION_HIGH);
        for (int k = 0; k < BUILD_CATEGORIES; ++k) {
            const Button& button = screen.layout.buttons[screen.layout.first_button[BUILD_WINDOW] + k];
            const std::vector<uint8_t> face = fill_sprite_picture(screen.bank, static_cast<size_t>(button.normal_sprite),
                button.width, button.height, [](const GaSprite*) { return std::pair{0, 0}; });
            const std::string caption = language_text(18, BUILD_FIRST_SHOWN_CATEGORY + k);
            for (const int font : {1, 2}) {
                const auto [first, last, line_height] = text_rows(screen.resolution, font, caption);
                ASSERT_LE(first, last) << caption;
                ASSERT_LT(text_row + last, button.height) << screen.resolution << ": " << caption;
                const int middle = button.width / 2;
                const uint8_t paper = face[static_cast<size_t>((text_row + (first + last) / 2) * button.width + middle)];
                for (int row = text_row + first; row <= text_row + last; ++row)
                    EXPECT_EQ(face[static_cast<size_t>(row * button.width + middle)], paper)
                        << screen.resolution << ", font " << font << ": " << caption << ", row " << row;
            }
        }
    }
}

// The build window's room rows hold the names of the room kinds the four
// categories offer (section 13; font 1, and the bold font 2 for the row
// under the pointer) at both resolutions: a name fits the row's width, and
// its letters, descenders aside, stand within the row with their foot on
// its last line, the rule of the row's paper, not below it.
TEST_F(SampleTexts, TheBuildWindowsRoomNamesStandOnTheirRows)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int BUILD_WINDOW = 9;
    std::vector<std::string> names;
    for (int k = 0; k < BUILD_CATEGORIES; ++k) {
        const BuildGroup* group = build_group(BUILD_FIRST_SHOWN_CATEGORY + k);
        ASSERT_NE(group, nullptr);
        for (int i = 0; i < group->count && i < 10; ++i)
            if (const RoomType* type = room_type(group->kinds[i]))
                names.push_back(language_text(13, type->name_text));
    }
    ASSERT_FALSE(names.empty());
    for (const Screen& screen : BOTH_SCREENS) {
        const bool high = screen.resolution == RESOLUTION_HIGH;
        const BuildRowText place = build_room_row_text(high);
        const Button* rows = &screen.layout.buttons[screen.layout.first_button[BUILD_WINDOW] + BUILD_FIRST_ROW - 1];
        for (int row = 1; row < BUILD_ROWS; ++row) {
            EXPECT_EQ(rows[row].width, rows[0].width) << screen.resolution << ", row " << row;
            EXPECT_EQ(rows[row].height, rows[0].height) << screen.resolution << ", row " << row;
        }
        for (const int font : {1, 2}) {
            const std::vector<uint8_t> sprites = font_sprites(screen.resolution, font);
            for (const std::string& name : names) {
                EXPECT_LE(place.x + text_width(sprites, name), rows[0].width)
                    << screen.resolution << ", font " << font << ": " << name;
                std::string body;
                for (const char c : name)
                    if (!std::strchr("gjpqyJQ,", c))
                        body += c;
                const auto [first, last, line_height] = text_rows(screen.resolution, font, body);
                ASSERT_LE(first, last) << name;
                EXPECT_GE(place.y + first, 0) << screen.resolution << ", font " << font << ": " << name;
                EXPECT_EQ(place.y + last, rows[0].height - 1) << screen.resolution << ", font " << font << ": " << name;
            }
        }
    }
}

// The furnish window's rows show each object kind's name (section 1; font
// 1, and the bold font 2 for the row under the pointer) clear of the
// row's counter, which holds up to 99 and stays within the row, at both
// resolutions.
TEST_F(SampleTexts, TheFurnishWindowsRowsShowEachNameClearOfItsCounter)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int FURNISH_WINDOW = 10;
    std::vector<std::string> names;
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        if (const ObjectType* type = object_type(kind))
            if (const std::string name = language_text(1, type->text); !name.empty())
                names.push_back(name);
    ASSERT_FALSE(names.empty());
    for (const Screen& screen : BOTH_SCREENS) {
        const FurnishRowText place = furnish_row_text(screen.resolution == RESOLUTION_HIGH);
        const Button& row = screen.layout.buttons[screen.layout.first_button[FURNISH_WINDOW] + FURNISH_FIRST_ROW - 1];
        for (const int font : {1, 2}) {
            const std::vector<uint8_t> sprites = font_sprites(screen.resolution, font);
            EXPECT_LE(place.count_x + text_width(sprites, "99"), row.width) << screen.resolution << ", font " << font;
            for (const std::string& name : names)
                EXPECT_LT(place.name_x + text_width(sprites, name), place.count_x)
                    << screen.resolution << ", font " << font << ": " << name;
        }
    }
}

// The room edit window's list of objects to place shows each object
// kind's name (section 1; font 1, and the bold font 2 for the row under the
// pointer) clear of the row's counter, which holds up to 99 and ends
// within the row, at both resolutions.
TEST_F(SampleTexts, TheRoomEditListShowsEachNameClearOfItsCounter)
{
    ASSERT_EQ(load_language_file(), 1);
    std::vector<std::string> names;
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
        if (const ObjectType* type = object_type(kind))
            if (const std::string name = language_text(1, type->text); !name.empty())
                names.push_back(name);
    ASSERT_FALSE(names.empty());
    for (const Screen& screen : BOTH_SCREENS) {
        const EditRowText place = room_edit_row_text(screen.resolution == RESOLUTION_HIGH);
        for (const int font : {1, 2}) {
            const std::vector<uint8_t> sprites = font_sprites(screen.resolution, font);
            EXPECT_LE(place.count_x + text_width(sprites, "99"), place.right) << screen.resolution << ", font " << font;
            for (const std::string& name : names)
                EXPECT_LT(place.name_x + text_width(sprites, name), place.count_x)
                    << screen.resolution << ", font " << font << ": " << name;
        }
    }
}

// A staff member's name, "X. " and the two parts of the surname (sections 8
// and 9) in font 1, wraps in the name boxes of the hire, staff and salary
// windows at the space only: the surname fits the box's width, and the
// lines the name takes show whole within the box's height, at both
// resolutions. Every pair of parts is tried, after the widest initial.
TEST_F(SampleTexts, EveryStaffNameShowsWholeInItsBoxes)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int TEXT_FONT = 1;
    const int firsts = language_section_count(8);
    const int seconds = language_section_count(9);
    ASSERT_GT(firsts, 0);
    ASSERT_GT(seconds, 0);
    for (const auto& screen : BOTH_SCREENS) {
        const std::vector<uint8_t> sprites = font_sprites(screen.resolution, TEXT_FONT);
        const auto [first_ink, last_ink, line_height] =
            text_rows(screen.resolution, TEXT_FONT, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.abcdefghijklmnopqrstuvwxyz");
        ASSERT_LE(first_ink, last_ink);
        std::string initial = "A. ";
        for (char c = 'B'; c <= 'Z'; ++c)
            if (text_width(sprites, std::string(1, c) + ". ") > text_width(sprites, initial))
                initial = std::string(1, c) + ". ";
        for (const int rect : {UI_RECT_HIRE_NAME, UI_RECT_STAFF_NAME, UI_RECT_SALARY_NAME}) {
            const UiRect& box = screen.layout.rects[rect];
            const int width = box.x2 - box.x1 + 1;
            const int height = box.y2 - box.y1 + 1;
            // The widest surname, and the name that takes the most lines.
            std::string widest;
            int lines = 1;
            std::string longest;
            for (int a = 0; a < firsts; ++a)
                for (int b = 0; b < seconds; ++b) {
                    const std::string surname = std::string(language_text(8, a)) + language_text(9, b);
                    if (text_width(sprites, surname) > text_width(sprites, widest))
                        widest = surname;
                    const std::string name = initial + surname;
                    if (text_width(sprites, name) > width && lines == 1) {
                        lines = 2;
                        longest = name;
                    }
                }
            EXPECT_LE(text_width(sprites, widest), width) << screen.resolution << ", box " << rect << ": " << widest;
            EXPECT_LE((lines - 1) * line_height + last_ink, height - 1)
                << screen.resolution << ", box " << rect << ": " << longest << " in " << lines << " lines";
        }
    }
}

// The one-line texts of the thing windows (font 1, drawn from the top
// left of their boxes, or of the box's equal lines) show whole at both
// resolutions: no text is wider than its box, and no inked row falls
// below it. A machine's name is in parentheses while a handyman is called.
TEST_F(SampleTexts, TheThingWindowsLinesShowWholeInTheirBoxes)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int TEXT_FONT = 1;
    std::vector<std::string> machines;
    for (int k = 0; k < language_section_count(1); ++k)
        machines.push_back("(" + std::string(language_text(1, k)) + ")");
    std::vector<std::string> counts;
    for (int k = 0; k < 4; ++k)
        counts.push_back(std::string(language_text(48, k)) + " 30");
    const std::vector<std::string> menu = {language_text(48, 4), language_text(48, 5)};
    const std::vector<std::string> wages = {"$99999", "$12345", "$67890"};
    const struct {
        int rect;
        int lines; // the box's equal lines
        int dx, dy; // where the text starts in its line
        std::vector<std::string> texts;
    } boxes[] = {
        {UI_RECT_MACHINE_NAME, 1, 0, 0, machines},
        {UI_RECT_MACHINE_PATIENTS, 1, 0, 0, {"0123456789", "9999"}},
        {UI_RECT_STAFF_WAGE, 1, 0, 0, wages},
        {UI_RECT_HIRE_WAGE, 1, 0, 0, wages},
        {UI_RECT_SALARY_WAGE, 1, 0, 0, wages},
        {UI_RECT_QUEUE_LABELS, 4, 0, 0, counts},
        {UI_RECT_QUEUE_MENU_ROW, 1, 2, 1, menu},
    };
    for (const auto& screen : BOTH_SCREENS) {
        const std::vector<uint8_t> sprites = font_sprites(screen.resolution, TEXT_FONT);
        for (const auto& box : boxes) {
            const UiRect& r = screen.layout.rects[box.rect];
            const int width = r.x2 - r.x1 + 1;
            const int height = (r.y2 - r.y1 + 1) / box.lines;
            for (const std::string& text : box.texts) {
                const auto [first, last, line_height] = text_rows(screen.resolution, TEXT_FONT, text);
                EXPECT_LE(box.dx + text_width(sprites, text), width)
                    << screen.resolution << ", box " << box.rect << ": " << text;
                EXPECT_LE(box.dy + last, height - 1) << screen.resolution << ", box " << box.rect << ": " << text;
            }
        }
    }
}

// A thing window's picture is a second view of the world, drawn before the
// window: the pieces of the window's plate leave its well open (the bank's
// transparent pixels) at both resolutions, the machine window's as the
// person windows'.
TEST_F(SampleTexts, EveryThingWindowsPlateLeavesItsPictureOpen)
{
    const struct {
        int kind;
        int rect;
    } windows[] = {{2, UI_RECT_PATIENT_PICTURE}, {0, UI_RECT_STAFF_PICTURE}, {1, UI_RECT_STAFF_PICTURE},
        {3, UI_RECT_MACHINE_PICTURE}, {12, UI_RECT_SALARY_PICTURE}};
    for (const bool high : {true, false}) {
        const WindowLayout& layout = high ? WINDOW_LAYOUT_HIGH : WINDOW_LAYOUT_LOW;
        for (const auto& w : windows) {
            char stem[32];
            std::snprintf(stem, sizeof stem, high ? "qdata/req%02dv" : "datam/mutton01", w.kind);
            const Window& window = layout.windows[w.kind];
            const UiRect& r = layout.rects[w.rect];
            int open = 0;
            for (int i = 0; i < layout.button_count[w.kind]; ++i) {
                const Button& piece = layout.buttons[layout.first_button[w.kind] + i];
                if (piece.flags != 0)
                    continue; // a push button, not the plate
                const std::vector<uint8_t> picture = fill_sprite_picture(stem, static_cast<size_t>(piece.normal_sprite),
                    window.width, window.height, [&](const GaSprite*) { return std::pair{piece.x, piece.y}; });
                for (int y = std::max<int>(r.y1, piece.y); y <= std::min<int>(r.y2, piece.y + piece.height - 1); ++y)
                    for (int x = std::max<int>(r.x1, piece.x); x <= std::min<int>(r.x2, piece.x + piece.width - 1); ++x) {
                        ++open;
                        EXPECT_EQ(picture[static_cast<size_t>(y * window.width + x)], 0)
                            << stem << ", window " << w.kind << " at " << x << "," << y;
                    }
            }
            EXPECT_EQ(open, (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1)) << stem << ", window " << w.kind;
        }
    }
}

// The hire window's counts of applicants (font 13, up to two digits)
// stand beside their staff kinds' buttons at both resolutions, clear of
// the applicant area and its sunken edge, which is drawn (or cleared) after
// them.
TEST_F(SampleTexts, TheHireWindowsCountsStandClearOfTheApplicantArea)
{
    constexpr int COUNT_FONT = 13;
    constexpr int HIRE_WINDOW = 11;
    for (const auto& screen : BOTH_SCREENS) {
        const std::vector<uint8_t> sprites = font_sprites(screen.resolution, COUNT_FONT);
        int widest = 0;
        for (int n = 10; n < 100; ++n)
            widest = std::max(widest, text_width(sprites, std::to_string(n)));
        const auto [first, last, line_height] = text_rows(screen.resolution, COUNT_FONT, "0123456789");
        ASSERT_LE(first, last);
        const UiRect& applicant = screen.layout.rects[UI_RECT_HIRE_APPLICANT];
        const Window& window = screen.layout.windows[HIRE_WINDOW];
        for (int button = HIRE_DOCTORS; button <= HIRE_RECEPTIONISTS; ++button) {
            const Button& b = screen.layout.buttons[screen.layout.first_button[HIRE_WINDOW] + button - 1];
            const HireCountPlace at = hire_count_place(b);
            EXPECT_LE(at.x + widest, applicant.x1 - 1) << screen.resolution << ", button " << button;
            EXPECT_GE(at.y + first, 0) << screen.resolution << ", button " << button;
            EXPECT_LT(at.y + last, window.height) << screen.resolution << ", button " << button;
        }
    }
}

// The queue window's menu shows its items in font 1 on rows of its own
// colours: the font's ink and either row colour differ by at least half
// the palette's range of lightness at both resolutions, so the items read
// whether the pointer lights their row or not.
TEST_F(SampleTexts, TheQueueMenusItemsReadOnTheirRows)
{
    constexpr int TEXT_FONT = 1;
    const std::vector<uint8_t> palette = file_bytes("data/mpalette.dat");
    ASSERT_EQ(palette.size(), 768u);
    // Lightness on the palette's 0 to 63 scale.
    const auto light = [&](int colour) {
        const uint8_t* c = &palette[static_cast<size_t>(colour) * 3];
        return 0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2];
    };
    for (const int resolution : {RESOLUTION_HIGH, RESOLUTION_LOW}) {
        const std::string stem = font_name_list(resolution)[TEXT_FONT];
        const std::vector<uint8_t> tab = file_bytes(stem + ".tab");
        const std::vector<uint8_t> dat = file_bytes(stem + ".dat");
        // Every colour of the letters' literal runs.
        std::set<uint8_t> inks;
        for (unsigned char c = 'A'; c <= 'z'; ++c) {
            const size_t at = (c - 31u) * sizeof(GaSprite);
            ASSERT_LE(at + 6, tab.size());
            size_t p = static_cast<size_t>(tab[at]) | static_cast<size_t>(tab[at + 1]) << 8 |
                       static_cast<size_t>(tab[at + 2]) << 16 | static_cast<size_t>(tab[at + 3]) << 24;
            for (int row = 0; row < tab[at + 5] && p < dat.size(); ++row)
                for (uint8_t b; p < dat.size() && (b = dat[p++]) != 0;)
                    if (b < 128)
                        for (int k = 0; k < b && p < dat.size(); ++k)
                            inks.insert(dat[p++]);
        }
        ASSERT_FALSE(inks.empty()) << stem;
        for (const int row : {QUEUE_MENU_COLOUR, QUEUE_MENU_LIT_COLOUR})
            for (const uint8_t ink : inks)
                EXPECT_GE(std::abs(light(ink) - light(row)), 31.5) << stem << ": ink " << +ink << " on " << row;
    }
}

// The advisor's bubble (the panel sheet's middle tile, sprite 38) holds
// the one, two or three lines of font 29 it is laid out for, at the rows
// the advisor puts them, at both resolutions: every inked row of every
// line stands on the bubble's face, inside its outline; and the bubble
// stands above the panel.
TEST_F(SampleTexts, TheAdvisorsBubbleHoldsItsThreeLines)
{
    constexpr int BUBBLE_FONT = 29;
    constexpr size_t MIDDLE_TILE = 38;
    const struct {
        int resolution;
        const char* panel;
        bool low;
    } screens[] = {{RESOLUTION_HIGH, "data/panel02v", false}, {RESOLUTION_LOW, "datam/panel02m", true}};
    for (const auto& screen : screens) {
        const auto [first, last, line_height] =
            text_rows(screen.resolution, BUBBLE_FONT, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,!?'");
        ASSERT_LE(first, last);
        constexpr int SIZE = 100;
        int height = 0;
        const std::vector<uint8_t> tile = fill_sprite_picture(screen.panel, MIDDLE_TILE, SIZE, SIZE,
            [&](const GaSprite* sprites) {
                height = sprites[MIDDLE_TILE].height;
                return std::pair{0, 0};
            });
        ASSERT_GT(height, 0);
        const AdvisorPlace& place = advisor_place(screen.low);
        EXPECT_GE(place.anchor_y, height) << screen.resolution << ": the bubble reaches into the panel";
        const uint8_t face = tile[static_cast<size_t>(height / 2 * SIZE)];
        for (int lines = 1; lines <= ADVISOR_BUBBLE_LINES; ++lines) {
            const int top = place.text_y[ADVISOR_BUBBLE_LINES - lines];
            for (int line = 0; line < lines; ++line)
                for (int row = top + line * line_height + first; row <= top + line * line_height + last; ++row)
                    EXPECT_EQ(row >= 0 && row < SIZE ? tile[static_cast<size_t>(row * SIZE)] : -1, face)
                        << screen.resolution << ", " << lines << " lines: row " << row;
        }
    }
}

// The tooltips of the control panel (hotspot list 3) stand above the
// pointed row, a box of font 0 three pixels round its lines, and they show
// while the advisor talks (the tutorial forces the build entry's); the
// advisor's bubble stands above the tallest of them, so that neither hides
// the other. Every panel text wraps to at most two lines of the tooltip's
// rule (12 characters a line, 16 for two).
TEST_F(SampleTexts, TheAdvisorsBubbleStandsClearOfThePanelsTooltips)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int TOOLTIP_FONT = 0;
    constexpr int INTERFACE_SECTION = 31;
    constexpr int PANEL_SCREEN = 3;
    constexpr int MARGIN = 3, RISE = 6; // the box's margin; it reaches 6 rows into the row
    constexpr int TWO_LINES = 2 * 16;
    constexpr int VALUE_CHARACTERS = 7; // " (1000)" after the reputation
    const struct {
        int resolution;
        const WindowLayout* layout;
        const char* panel;
        int height;
        bool low;
    } screens[] = {{RESOLUTION_HIGH, &WINDOW_LAYOUT_HIGH, "data/panel02v", 480, false},
                   {RESOLUTION_LOW, &WINDOW_LAYOUT_LOW, "datam/panel02m", 200, true}};
    for (const auto& screen : screens) {
        const std::vector<uint8_t> tab = file_bytes(std::string(screen.panel) + ".tab");
        ASSERT_GT(tab.size(), 39 * sizeof(GaSprite)) << screen.panel;
        const auto height_of = [&](size_t n) { return int{tab[n * sizeof(GaSprite) + 5]}; };
        const int top = screen.height - height_of(1); // the panel's first row stands on the bottom edge
        const int bubble_bottom = top - advisor_place(screen.low).anchor_y + height_of(38);
        const int line_height = std::get<2>(text_rows(screen.resolution, TOOLTIP_FONT, "A"));
        ASSERT_GT(line_height, 0);
        int list = 0;
        int rows = 0;
        for (int i = 0; i < screen.layout->hotspot_rows && list <= PANEL_SCREEN; ++i) {
            const Hotspot& row = screen.layout->hotspots[i];
            if (row.x1 < 0) {
                ++list;
                continue;
            }
            if (list != PANEL_SCREEN || row.y1 < top)
                continue; // another screen's, or the alarm clock over the view
            ++rows;
            const std::string text = language_text(INTERFACE_SECTION, row.text);
            EXPECT_LE(text.size() + (row.provider ? VALUE_CHARACTERS : 0), size_t{TWO_LINES})
                << screen.resolution << ": \"" << text << "\"";
            const int box_top = row.y1 + RISE - MARGIN - (2 * line_height + 2 * MARGIN);
            EXPECT_LE(bubble_bottom, box_top) << screen.resolution << ": the row at " << row.x1 << "," << row.y1;
        }
        EXPECT_GT(rows, 0) << screen.resolution;
    }
}

// The two parts make as many different surnames as there are pairs: no
// part is given twice, and no two pairs spell the same name.
TEST_F(SampleTexts, EveryPairOfSurnamePartsSpellsADifferentSurname)
{
    ASSERT_EQ(load_language_file(), 1);
    const int firsts = language_section_count(8);
    const int seconds = language_section_count(9);
    std::map<std::string, std::pair<int, int>> seen;
    for (int a = 0; a < firsts; ++a)
        for (int b = 0; b < seconds; ++b) {
            const std::string surname = std::string(language_text(8, a)) + language_text(9, b);
            const auto [at, added] = seen.emplace(surname, std::pair{a, b});
            EXPECT_TRUE(added) << surname << ": parts " << a << "," << b << " and " << at->second.first << ","
                               << at->second.second;
        }
    EXPECT_EQ(seen.size(), static_cast<size_t>(firsts) * static_cast<size_t>(seconds));
}

// The bank manager's labels (section 35, font 27, centred at the top of
// their rectangles) each stand on one colour of the screen's picture, and
// just above what they name: the four figures, the two rates, and the
// insurers' list for the last, "Insurance claims". Both layouts give the
// screen's places: it shows at 640 x 480 in either game resolution.
TEST_F(SampleTexts, TheBankManagersLabelsStandOnThePictureAboveWhatTheyName)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int LABEL_FONT = 27;
    constexpr int WIDTH = 640;
    const std::vector<uint8_t> picture = file_bytes("qdata/bank01v.dat");
    ASSERT_EQ(picture.size(), static_cast<size_t>(WIDTH * 480));
    const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * WIDTH + x)]; };
    std::string characters;
    for (int k = 0; k < 7; ++k)
        characters += language_text(35, k);
    const auto [first, last, line_height] = text_rows(RESOLUTION_HIGH, LABEL_FONT, characters);
    ASSERT_LE(first, last);
    const int labels[7] = {UI_RECT_BM_LABEL_0, UI_RECT_BM_LABEL_1, UI_RECT_BM_LABEL_2, UI_RECT_BM_LABEL_3,
        UI_RECT_BM_LABEL_4, UI_RECT_BM_LABEL_5, UI_RECT_BM_LABEL_6};
    const int subjects[7] = {UI_RECT_BM_VALUE_0, UI_RECT_BM_VALUE_1, UI_RECT_BM_VALUE_2, UI_RECT_BM_VALUE_3,
        UI_RECT_BM_RATE_0, UI_RECT_BM_RATE_1, UI_RECT_BM_COMPANY_0};
    for (const WindowLayout* layout : {&WINDOW_LAYOUT_HIGH, &WINDOW_LAYOUT_LOW})
        for (int k = 0; k < 7; ++k) {
            const UiRect& label = layout->rects[labels[k]];
            const UiRect& subject = layout->rects[subjects[k]];
            EXPECT_LE(label.y1 + last, label.y2) << "label " << k;
            const int middle = (label.x1 + label.x2) / 2;
            const uint8_t ground = at(middle, label.y1 + first);
            for (int row = label.y1 + first; row <= label.y1 + last; ++row)
                EXPECT_EQ(at(middle, row), ground) << "label " << k << ", row " << row;
            EXPECT_GT(subject.y1, label.y2) << "label " << k;
            EXPECT_LE(subject.y1 - label.y2, line_height) << "label " << k;
            EXPECT_TRUE(subject.x1 <= middle && middle <= subject.x2) << "label " << k;
        }
}

// The casebook (picture qdata/drugn01v) writes its six column headings
// (section 30, strings 0 to 5, in capitals, font 14) each on one line
// within its column; the columns' headings and value boxes stand on the
// right page's paper, and the title (string 7) on a slip of the same paper
// on the book's dark cover, so that its ink reads.
TEST_F(SampleTexts, TheCasebooksTitleAndColumnsStandOnItsPaperAndItsHeadingsFit)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int HEADING_FONT = 14;
    const std::vector<uint8_t> sprites = font_sprites(RESOLUTION_HIGH, HEADING_FONT);
    const std::vector<uint8_t> picture = file_bytes("qdata/drugn01v.dat");
    ASSERT_EQ(picture.size(), size_t{640 * 480});
    const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * 640 + x)]; };
    const uint8_t paper = at(400, 130); // the right page between the values and the icons
    const int headings[6] = {UI_RECT_CB_HEADING_0, UI_RECT_CB_HEADING_1, UI_RECT_CB_HEADING_2,
        UI_RECT_CB_HEADING_3, UI_RECT_CB_HEADING_4, UI_RECT_CB_HEADING_5};
    const int values[6] = {UI_RECT_CB_VALUE_0, UI_RECT_CB_VALUE_1, UI_RECT_CB_VALUE_2, UI_RECT_CB_VALUE_3,
        UI_RECT_CB_VALUE_4, UI_RECT_CB_VALUE_5};
    for (const WindowLayout* layout : {&WINDOW_LAYOUT_HIGH, &WINDOW_LAYOUT_LOW})
        for (int k = 0; k < 6; ++k) {
            const UiRect& h = layout->rects[headings[k]];
            const UiRect& v = layout->rects[values[k]];
            std::string text = language_text(30, k);
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_LE(text_width(sprites, text), h.x2 - h.x1 + 1) << "\"" << text << "\"";
            for (const UiRect* r : {&h, &v})
                for (const auto& [x, y] : {std::pair{r->x1, r->y1}, std::pair{r->x2, r->y1}, std::pair{r->x2, r->y2}})
                    EXPECT_EQ(at(x, y), paper) << "column " << k << " at " << x << "," << y;
        }
    const UiRect& title = WINDOW_LAYOUT_HIGH.rects[UI_RECT_CB_TITLE];
    EXPECT_EQ(at((title.x1 + title.x2) / 2, (title.y1 + title.y2) / 2), paper);
}

// The fax machine's keypad (picture qdata/fax01v) holds all sixteen keys
// in its well: beside each key, left and right, lies the well's colour,
// as between the first two keys.
TEST_F(SampleTexts, TheFaxKeypadsWellHoldsEveryKey)
{
    const std::vector<uint8_t> picture = file_bytes("qdata/fax01v.dat");
    ASSERT_EQ(picture.size(), size_t{640 * 480});
    const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * 640 + x)]; };
    const UiRect& first = WINDOW_LAYOUT_HIGH.rects[UI_RECT_FAX_KEY_185];
    const uint8_t well = at(first.x2 + 2, (first.y1 + first.y2) / 2);
    for (const WindowLayout* layout : {&WINDOW_LAYOUT_HIGH, &WINDOW_LAYOUT_LOW})
        for (int key = UI_RECT_FAX_KEY_184; key <= UI_RECT_FAX_KEY_199; ++key) {
            const UiRect& r = layout->rects[key];
            const int middle = (r.y1 + r.y2) / 2;
            ASSERT_LT(r.x2 + 2, 640) << "key " << key - UI_RECT_FAX_KEY_184 + 184;
            EXPECT_EQ(at(r.x1 - 2, middle), well) << "left of key " << key - UI_RECT_FAX_KEY_184 + 184;
            EXPECT_EQ(at(r.x2 + 2, middle), well) << "right of key " << key - UI_RECT_FAX_KEY_184 + 184;
        }
}

// The room edit window's hints (section 2, entries 10 to 16) wrap to at
// most the two lines their place above the buttons holds: 170 pixels of
// font 1 at 640 x 480.
TEST_F(SampleTexts, RoomEditHintsTakeTwoLinesAtMost)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int HINT_WIDTH = 170;
    const std::vector<uint8_t> sprites = font_sprites(RESOLUTION_HIGH, 1);
    for (int hint = 10; hint <= 16; ++hint) {
        const std::string text = language_text(2, hint);
        int lines = 1;
        std::string line;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = std::min(text.find(' ', at), text.size());
            const std::string word = text.substr(at, end - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && text_width(sprites, longer) > HINT_WIDTH) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
            at = end + 1;
        }
        EXPECT_LE(lines, 2) << hint << ": " << text;
    }
}

// The town map's information line, font 24 at 640 x 480: each label with the
// widest value it can get fits its box on one line (a longer one wraps, and
// what follows falls below the line): a plot number of three digits; as the
// owner, land for sale, nobody, every rival's name or a player name of eight
// capitals; a tile count of the whole map; a price of seven digits.
TEST_F(SampleTexts, TheTownMapsInformationLineFitsItsBoxes)
{
    ASSERT_EQ(load_language_file(), 1);
    constexpr int INFO_FONT = 24;
    constexpr int TOWN_MAP = 12, RIVALS = 57;
    const std::vector<uint8_t> sprites = font_sprites(RESOLUTION_HIGH, INFO_FONT);
    std::string widest_capital = "A";
    for (char c = 'A'; c <= 'Z'; ++c)
        if (text_width(sprites, std::string(1, c)) > text_width(sprites, widest_capital))
            widest_capital = std::string(1, c);
    std::vector<std::string> owners = {language_text(TOWN_MAP, 2), language_text(TOWN_MAP, 3)};
    for (int i = 0; i < language_section_count(RIVALS); ++i)
        owners.push_back(language_text(RIVALS, i));
    std::string player;
    for (int i = 0; i < 8; ++i)
        player += widest_capital;
    owners.push_back(player);
    const std::vector<std::vector<std::string>> values = {{": 199"}, {}, {": 16384"}, {": $9999999"}};
    const int rects[4] = {UI_RECT_TM_INFO_0, UI_RECT_TM_INFO_1, UI_RECT_TM_INFO_2, UI_RECT_TM_INFO_3};
    for (int k = 0; k < 4; ++k) {
        const UiRect& box = WINDOW_LAYOUT_HIGH.rects[rects[k]];
        std::vector<std::string> shown = values[static_cast<size_t>(k)];
        if (k == 1)
            for (const std::string& owner : owners)
                shown.push_back(": " + owner);
        shown.push_back(": -");
        for (const std::string& value : shown) {
            const std::string text = language_text(TOWN_MAP, 4 + k) + value;
            EXPECT_LE(text_width(sprites, text), box.x2 - box.x1 + 1) << text;
        }
    }
}

} // namespace
