// SOUND.DAT and MUSIC.DAT: choosing the output format, loading banks, packed
// and plain parts, and files whose counts, offsets and sizes lie.
#include <cstring>

#include "library/sound_internal.h"
#include "platform/byte_order.h"
#include "tests/library/sound_fixture.h"

namespace {

using namespace sound_test;
using datakit::MusicBankRow;
using datakit::SoundBankPart;
using datakit::SoundBankRow;

// Indices of the parts of a MUSIC.DAT row. W = 3 is the part whose 8-byte trailer pair the trailer
// test zeroes at offset 3 * 8.
constexpr int G = 0, R = 1, F = 2, W = 3;

// Builds a sound bank part of mono tones, one per length. Each tone gets its own level so that
// images differ: the += runs before tone() is called, so three lengths give levels 1000, 1500 and
// 2000. A sample delivered out of order then fails the byte comparison.
SoundBankPart samples(std::initializer_list<uint32_t> lengths_ms, bool packed = false)
{
    SoundBankPart p;
    int16_t level = 500;
    for (uint32_t ms : lengths_ms)
        p.images.push_back(tone(ms, level += 500));
    // One flag sets both the data and the table to packed. The mixed case, with a packed table and
    // plain data, is built by hand in its own test.
    p.pack_data = p.pack_table = packed;
    return p;
}

// Builds a music part with one XMIDI song per tick length, in the order given.
SoundBankPart songs(std::initializer_list<uint32_t> lengths)
{
    SoundBankPart p;
    for (uint32_t ticks : lengths)
        p.images.push_back(song(ticks));
    return p;
}


// Where things are in a SOUND.DAT.
size_t directory(const Bytes& b) { return read_le32(b.data() + b.size() - 4); }
// A directory begins with 18 bytes of 16-bit bank counts, 2 per format. Each bank row then takes
// 144 bytes, 16 per format entry. The entry holds the table offset at +0, the data offset at +4,
// the table size at +8 and the data size at +12. For example, bank 1 in F1622 is at directory + 18
// + 144 + 32.
size_t sound_entry(const Bytes& b, int bank, int format) { return directory(b) + 18 + bank * 144 + format * 16; }
// The file ends in a 76-byte trailer: an 8-byte pair per format, followed by the 4-byte directory
// offset that directory() reads. The pair's first dword is the data size the layer allocates by.
// F1622's pair starts at size - 76 + 16.
size_t sound_trailer(const Bytes& b, int format) { return b.size() - 76 + format * 8; }

// The base fixture turns both banks off. This one writes both driver files and turns bank loading
// back on, so start-up allocates buffers and the load calls below do work.
struct BankTest : SoundLayerTest {
    void SetUp() override
    {
        SoundLayerTest::SetUp();
        put_drivers();
        settings.no_sound_bank = 0;
        settings.no_music_bank = 0;
    }
    // Captures what GaSoundLoadBank prints, so its GW lines can be matched. It also stores the
    // return value when asked.
    Lines load(uint8_t n, int* result = nullptr)
    {
        return output_of([&] {
            const int r = GaSoundLoadBank(n);
            if (result)
                *result = r;
        });
    }
    // The same capture for GaSoundLoadMusicBank, which takes a 16-bit bank number.
    Lines load_music(uint16_t n, int* result = nullptr)
    {
        return output_of([&] {
            const int r = GaSoundLoadMusicBank(n);
            if (result)
                *result = r;
        });
    }
    void put_music(const std::vector<MusicBankRow>& banks) { put("Sound/MUSIC.DAT", datakit::write_music_dat(banks)); }
    // A single G part with one short song. Music allocation then succeeds and stays out of the way
    // of the sample checks.
    void put_default_music() { put_music({MusicBankRow{songs({120})}}); }

    // Sample n of the loaded bank equals this image.
    static void expect_sample(int n, const Bytes& image)
    {
        // Samples are numbered from 1. The returned pointer lies inside the loaded data buffer.
        uint32_t size = 0;
        const uint8_t* p = GaSoundSampleImage(n, &size);
        ASSERT_NE(p, nullptr) << n;
        // The layer may report a size larger than the image, so only the image's own length is
        // compared.
        ASSERT_GE(size, image.size());
        EXPECT_EQ(std::memcmp(p, image.data(), image.size()), 0) << n;
    }
};

// --- the output format -------------------------------------------------------

struct FormatCase {
    // The test's name, turned into an identifier by the name generator below.
    const char* name;
    std::vector<int> formats; // parts present in bank 0; empty: no SOUND.DAT
    // The output format code put in the settings before start-up.
    uint16_t requested;
    // The format the layer settles on, or 0 when none is usable.
    uint16_t chosen;
    // The expected GW19 lines in order. A trailing '*' matches by prefix, because the data size
    // varies.
    Lines gw19;
};

// The cases show the order the layer walks down from the requested code: 1644, 1640, 1622, 1620,
// 1611, 1610, 822, 811, 800. A code outside that list is tried alone and then given up.
const FormatCase FORMAT_CASES[] = {
    {"falls to 1622", {F1622, F1620}, 1644, 1622,
     {"GW19 - 1644 - not present in sound.dat", "GW19 - 1640 - not present in sound.dat",
      "GW19 - 1622  Sound Data size = *"}},
    {"falls to 800", {F800}, 822, 800,
     {"GW19 - 822 - not present in sound.dat", "GW19 - 811 - not present in sound.dat",
      "GW19 - 800  Sound Data size = *"}},
    {"none below", {F1644}, 1620, 0,
     {"GW19 - 1620 - not present in sound.dat", "GW19 - 1611 - not present in sound.dat",
      "GW19 - 1610 - not present in sound.dat", "GW19 - 822 - not present in sound.dat",
      "GW19 - 811 - not present in sound.dat", "GW19 - 800 - not present in sound.dat"}},
    {"no file", {}, 1622, 0, {"GW19 - 1622 - no sound.dat"}},
    {"a code of no format", {F1622}, 1234, 0, {"GW19 - 1234 - not present in sound.dat"}},
};

class FormatChoice : public BankTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatChoice, TriesLowerFormatsInOrder)
{
    const FormatCase& c = GetParam();
    if (!c.formats.empty()) {
        SoundBankRow row;
        // Every present format gets the same two-tone part. The data size in the success line is
        // therefore the same whichever format is chosen.
        for (int f : c.formats)
            row[size_t(f)] = samples({50, 80});
        put("Sound/SOUND.DAT", datakit::write_sound_dat({row}));
    }
    settings.output_format = c.requested;
    const Lines log = start();
    expect_lines(lines_starting(log, "GW19"), c.gw19);
    EXPECT_EQ(ga_sound_state().output_format, c.chosen);
    EXPECT_EQ(GaSoundIsSoundInstalled(), c.chosen != 0);
    // When no format is chosen, exactly one GW20 line is written. When a format is chosen, none
    // is.
    EXPECT_EQ(lines_starting(log, "GW20").size(), c.chosen != 0 ? 0u : 1u);
    if (c.chosen) {
        // The allocation line reports the part's data size plus 256. For a part of N data bytes it
        // reads N + 256, while the state keeps N alone.
        const uint32_t largest = uint32_t(datakit::sound_bank_data(samples({50, 80})).size());
        const std::string line = "GW19 - " + std::to_string(c.chosen) +
                                 "  Sound Data size = " + std::to_string(largest + 256) + "   - allocation successful";
        EXPECT_EQ(lines_starting(log, "GW19").back(), line);
        EXPECT_EQ(ga_sound_state().samples.data_size, largest);
    } else {
        EXPECT_EQ(lines_starting(log, "GW57").at(0), "GW57 - sound driver = none");
        // This test writes no MUSIC.DAT, so music cannot be installed either.
        EXPECT_EQ(GaSoundIsMusicInstalled(), 0) << "no MUSIC.DAT";
    }
    GaSoundShutdown();
}

INSTANTIATE_TEST_SUITE_P(Sound, FormatChoice, ::testing::ValuesIn(FORMAT_CASES),
                         [](const ::testing::TestParamInfo<FormatCase>& i) {
                             // Test names may hold only letters, digits and underscores. Every
                             // other character becomes '_', so "falls to 1622" gives
                             // falls_to_1622.
                             std::string n;
                             for (const char* c = i.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST_F(BankTest, AFormatThatCannotBeAllocatedFallsToTheNext)
{
    SoundBankRow row;
    row[F1622] = samples({50});
    row[F1620] = samples({40});
    Bytes file = datakit::write_sound_dat({row});
    // F1622's trailer size is raised beyond the library heap. Its allocation fails, and the layer
    // moves on to F1620, the next format in its order.
    write_le32(file.data() + sound_trailer(file, F1622), 100000000); // more than the heap
    put("Sound/SOUND.DAT", file);
    put_default_music();
    const Lines log = start();
    expect_lines(lines_starting(log, "GW19"), {"GW19 - 1622  Sound Data size = 100000256   - cannot allocate",
                                               "GW19 - 1620  Sound Data size = *"});
    EXPECT_EQ(ga_sound_state().output_format, 1620);
    GaSoundShutdown();
}

// --- loading sample banks ----------------------------------------------------------

TEST_F(BankTest, LoadsABankOnceAndRefusesItAgain)
{
    const SoundBankPart bank0 = samples({50, 60, 70});
    const SoundBankPart bank1 = samples({90});
    SoundBankRow row0, row1;
    row0[F1622] = bank0;
    row1[F1622] = bank1;
    put("Sound/SOUND.DAT", datakit::write_sound_dat({row0, row1}));
    put_default_music();
    start();
    ASSERT_EQ(GaSoundIsSoundInstalled(), 1);
    // Start-up allocates but loads nothing, so no samples exist until a bank is loaded.
    EXPECT_EQ(GaSoundGetSampleCount(), 0);

    int r = -1;
    expect_lines(load(0, &r), {"GW42 - load sound bank 0", "GW45 - load sound bank - passed"});
    EXPECT_EQ(r, 0);
    EXPECT_EQ(GaSoundGetSampleCount(), 3);
    for (int n = 1; n <= 3; ++n)
        expect_sample(n, bank0.images[size_t(n - 1)]);
    // Number 0 and numbers past the count give no image.
    EXPECT_EQ(GaSoundSampleImage(0, nullptr), nullptr);
    EXPECT_EQ(GaSoundSampleImage(4, nullptr), nullptr);

    // The bank that is current is refused with return 1, without being read again.
    expect_lines(load(0, &r), {"GW42 - load sound bank 0", "GW47 - load sound bank - failed - already loaded"});
    EXPECT_EQ(r, 1);

    expect_lines(load(1, &r), {"GW42 - load sound bank 1", "GW45 - load sound bank - passed"});
    EXPECT_EQ(r, 0);
    // Loading another bank replaces the samples: bank 1 has a single tone.
    EXPECT_EQ(GaSoundGetSampleCount(), 1);
    expect_sample(1, bank1.images[0]);

    // The file has only rows 0 and 1, so bank 2 is not found.
    expect_lines(load(2, &r), {"GW42 - load sound bank 2", "GW43 - load sound bank - failed - bank not found"});
    EXPECT_EQ(r, 1);
    GaSoundShutdown();
}

TEST_F(BankTest, PackedAndPlainPartsLoadAlike)
{
    const SoundBankPart plain = samples({50, 60, 300});
    SoundBankPart packed = plain;
    packed.pack_data = packed.pack_table = true;
    // Only the table is packed. The loader must handle each half on its own.
    SoundBankPart half = plain; // packed table, plain data
    half.pack_table = true;
    SoundBankRow a, b, c;
    a[F1622] = plain;
    b[F1622] = packed;
    c[F1622] = half;
    const Bytes file = datakit::write_sound_dat({a, b, c});
    // The packed parts really are packed.
    ASSERT_EQ(std::memcmp(file.data() + read_le32(file.data() + sound_entry(file, 1, F1622) + 4), "RNC", 3), 0);
    put("Sound/SOUND.DAT", file);
    put_default_music();
    start();
    // Reloading bank 0 would be refused as already loaded. Clearing the current bank first forces
    // a real read, both the first time and after bank 2.
    for (uint8_t bank : {0, 1, 2, 0}) {
        if (bank == 0)
            ga_sound_state().current_sound_bank = -1;
        ASSERT_EQ(GaSoundLoadBank(bank), 0) << int(bank);
        ASSERT_EQ(GaSoundGetSampleCount(), 3);
        for (int n = 1; n <= 3; ++n)
            expect_sample(n, plain.images[size_t(n - 1)]);
    }
    GaSoundShutdown();
}

TEST_F(BankTest, ABankWithoutThePartOfTheFormatIsRefusedAndLeavesSoundOn)
{
    SoundBankRow row0, row1, row2;
    row0[F1622] = samples({50, 60});
    // Row 1 holds only an F822 part while F1622 is chosen. Its F1622 entry is empty and the load
    // fails at allocation.
    row1[F822] = samples({50});
    row2[F1622] = SoundBankPart{}; // a table of row 0 alone
    put("Sound/SOUND.DAT", datakit::write_sound_dat({row0, row1, row2}));
    put_default_music();
    start();
    ASSERT_EQ(GaSoundLoadBank(0), 0);
    int r = -1;
    expect_lines(load(1, &r), {"GW42 - load sound bank 1", "GW44 - load sound bank - failed - cannot allocate"});
    EXPECT_EQ(r, 1);
    // A failed load keeps sound enabled and leaves bank 0's samples and number in place.
    EXPECT_EQ(GaSoundIsSoundEnabled(), 1);
    EXPECT_EQ(GaSoundGetSampleCount(), 2);
    EXPECT_EQ(ga_sound_state().current_sound_bank, 0);

    // An empty part loads successfully but yields zero samples.
    EXPECT_EQ(GaSoundLoadBank(2), 0);
    EXPECT_EQ(GaSoundGetSampleCount(), 0);
    GaSoundShutdown();
}

TEST_F(BankTest, LoadsAreRefusedWhileSoundIsNotThere)
{
    SoundBankRow row;
    row[F1622] = samples({50});
    put("Sound/SOUND.DAT", datakit::write_sound_dat({row}));
    ga_sound_state().debug_log = 1; // start-up has not switched it on yet
    // Before start-up nothing is installed. The load is refused even though SOUND.DAT exists.
    expect_lines(load(0), {"GW42 - load sound bank 0", "GW47 - load sound bank - failed - Sound not installed"});
    put_default_music();
    start();
    // Each of the start-up switches is checked on every load, in this order, before the file is
    // opened.
    ga_sound_state().SoundAble = 0;
    expect_lines(load(0), {"GW42 - load sound bank 0", "GW47 - load sound bank - failed - SoundAble = 0"});
    ga_sound_state().SoundAble = 1;
    ga_sound_state().no_sound_bank = 1;
    expect_lines(load(0), {"GW42 - load sound bank 0", "GW47 - load sound bank - failed - LoadSounds disabled"});
    ga_sound_state().no_sound_bank = 0;
    // The file has gone since start-up.
    std::filesystem::remove(platform::files().host_path("Sound/SOUND.DAT"));
    expect_lines(load(0), {"GW42 - load sound bank 0", "GW46 - load sound bank - failed - no sound.dat"});
    GaSoundShutdown();
}

// --- files that lie ------------------------------------------------------------------

struct Corruption {
    const char* name;
    // Edits the written file in place. Because this runs after writing, the layout helpers still
    // read the intact directory.
    void (*spoil)(Bytes& file);
    uint8_t bank;
    // A load may print several lines. Only the last, which gives the reason for refusal, is
    // compared.
    const char* line; // the load's last line
};

// "At the very end" leaves 10 bytes, fewer than the 18-byte count header. The count case asks for
// bank 200 of 2 real rows, whose entry would lie far beyond the file. Data at size - 20 keeps its
// true size and so runs off the end.
const Corruption CORRUPTIONS[] = {
    {"directory past the end", [](Bytes& f) { write_le32(f.data() + f.size() - 4, uint32_t(f.size()) + 100); }, 0,
     "GW43 - load sound bank - failed - bank not found"},
    {"directory at the very end", [](Bytes& f) { write_le32(f.data() + f.size() - 4, uint32_t(f.size()) - 10); }, 0,
     "GW43 - load sound bank - failed - bank not found"},
    {"count beyond the rows", [](Bytes& f) { write_le16(f.data() + directory(f) + F1622 * 2, 60000); }, 200,
     "GW43 - load sound bank - failed - bank not found"},
    {"data part past the end", [](Bytes& f) { write_le32(f.data() + sound_entry(f, 0, F1622) + 4, uint32_t(f.size()) + 8); }, 0,
     "GW44 - load sound bank - failed - cannot allocate"},
    {"table part past the end", [](Bytes& f) { write_le32(f.data() + sound_entry(f, 0, F1622), 0x7FFFFFF0); }, 0,
     "GW44 - load sound bank - failed - cannot allocate"},
    {"data larger than the buffer", [](Bytes& f) { write_le32(f.data() + sound_entry(f, 0, F1622) + 12, 5000000); }, 0,
     "GW44 - load sound bank - failed - cannot allocate"},
    {"data running off the file", [](Bytes& f) { write_le32(f.data() + sound_entry(f, 0, F1622) + 4, uint32_t(f.size()) - 20); },
     0, "GW44 - load sound bank - failed - cannot allocate"},
    {"table larger than the buffer", [](Bytes& f) { write_le32(f.data() + sound_entry(f, 0, F1622) + 8, 1u << 20); }, 0,
     "GW44 - load sound bank - failed - cannot allocate"},
    {"packed part larger than the buffer",
     [](Bytes& f) {
         // Bank 1 is the packed row. Its data offset points at the RNC header, whose unpacked size
         // is the big-endian dword at bytes 4 to 7.
         const size_t at = read_le32(f.data() + sound_entry(f, 1, F1622) + 4);
         // 0x00100000 is 1048576 bytes, more than the buffer allocated from the trailer.
         f[at + 4] = 0x00, f[at + 5] = 0x10, f[at + 6] = 0, f[at + 7] = 0; // unpacked size, big-endian
     },
     1, "GW44 - load sound bank - failed - cannot allocate"},
    {"packed stream past the end",
     [](Bytes& f) {
         const size_t at = read_le32(f.data() + sound_entry(f, 1, F1622) + 4);
         // Bytes 8 and 9 are the high half of the big-endian packed size. Setting them makes it at
         // least 0x007F0000 bytes, far past the file's end.
         f[at + 8] = 0x00, f[at + 9] = 0x7F; // packed size
     },
     1, "GW44 - load sound bank - failed - cannot allocate"},
    {"packed stream corrupt",
     [](Bytes& f) {
         const size_t at = read_le32(f.data() + sound_entry(f, 1, F1622) + 4);
         // Overwrites 22 bytes of the stream that follows the 18-byte header, so unpacking must
         // detect bad input instead of writing beyond its output.
         for (size_t i = at + 18; i < at + 40; ++i)
             f[i] = 0xFF;
     },
     1, "GW44 - load sound bank - failed - cannot allocate"},
};

class BankCorruption : public BankTest, public ::testing::WithParamInterface<Corruption> {};

TEST_P(BankCorruption, IsRefusedWithoutReadingOrWritingOutOfBounds)
{
    const Corruption& c = GetParam();
    SoundBankRow plain, packed;
    plain[F1622] = samples({50, 60});
    packed[F1622] = samples({50, 60}, true);
    Bytes file = datakit::write_sound_dat({plain, packed});
    c.spoil(file);
    put("Sound/SOUND.DAT", file);
    put_default_music();
    start();
    // Start-up does not inspect bank entries. Every corruption surfaces only when a load is
    // attempted.
    ASSERT_EQ(GaSoundIsSoundInstalled(), 1);
    int r = -1;
    const Lines log = load(c.bank, &r);
    EXPECT_EQ(r, 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), c.line);
    // Sound goes on; nothing of a spoilt bank can be played.
    EXPECT_EQ(GaSoundIsSoundEnabled(), 1);
    // The load runs on a freshly started layer, so a refused bank leaves no samples at all.
    EXPECT_EQ(GaSoundGetSampleCount(), 0);
    EXPECT_EQ(GaSoundSampleImage(1, nullptr), nullptr);
    GaSoundShutdown();
}

INSTANTIATE_TEST_SUITE_P(Sound, BankCorruption, ::testing::ValuesIn(CORRUPTIONS),
                         [](const ::testing::TestParamInfo<Corruption>& i) {
                             std::string n;
                             for (const char* c = i.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST_F(BankTest, ARowPointingOutsideItsDataGivesNoImage)
{
    SoundBankRow row;
    row[F1622] = samples({50, 60});
    Bytes file = datakit::write_sound_dat({row});
    const size_t table = read_le32(file.data() + sound_entry(file, 0, F1622));
    const uint32_t data_size = read_le32(file.data() + sound_entry(file, 0, F1622) + 12);
    // Table rows are 32 bytes, and row 0 comes before the samples. The dword at byte 18 of row 2,
    // sample 2's start, is set to the data size, so the sample begins exactly at the data's end.
    write_le32(file.data() + table + 2 * 32 + 18, data_size); // sample 2 starts at the data's end
    put("Sound/SOUND.DAT", file);
    put_default_music();
    start();
    ASSERT_EQ(GaSoundLoadBank(0), 0);
    // The row still counts as a sample, but it has no image, while sample 1 remains readable.
    EXPECT_EQ(GaSoundGetSampleCount(), 2);
    EXPECT_NE(GaSoundSampleImage(1, nullptr), nullptr);
    EXPECT_EQ(GaSoundSampleImage(2, nullptr), nullptr);
    GaSoundShutdown();
}

TEST_F(BankTest, EveryRowThatStartsInsideTheTableIsASample)
{
    // Two samples: rows 0 to 2, 96 bytes; the entry's table size says where
    // the table ends, and a row cut short by it still counts.
    const struct {
        uint32_t table_size;
        uint16_t count;
    } cases[] = {{32, 0}, {33, 1}, {64, 1}, {86, 2}, {96, 2}};
    for (const auto& c : cases) {
        // Each case begins from a fresh temporary root, heap and layer state. The fixture's own
        // SetUp and TearDown still wrap the whole loop.
        SetUp();
        SoundBankRow row;
        row[F1622] = samples({50, 60});
        Bytes file = datakit::write_sound_dat({row});
        // Only the table size at entry + 8 changes. The rows themselves stay intact.
        write_le32(file.data() + sound_entry(file, 0, F1622) + 8, c.table_size);
        put("Sound/SOUND.DAT", file);
        put_default_music();
        start();
        ASSERT_EQ(GaSoundLoadBank(0), 0) << c.table_size;
        EXPECT_EQ(GaSoundGetSampleCount(), c.count) << c.table_size;
        for (int n = 1; n <= c.count; ++n)
            EXPECT_NE(GaSoundSampleImage(n, nullptr), nullptr) << c.table_size << " " << n;
        GaSoundShutdown();
        TearDown();
    }
}

// --- music banks ---------------------------------------------------------------------

TEST_F(BankTest, MusicBankAllocatesByTheTrailersOwnOrderAndLoads)
{
    // F is larger than G, so taking F's pair for G would show.
    MusicBankRow row;
    row[G] = songs({120, 240});
    row[F] = songs({120, 240, 360, 480, 600});
    put_music({row});
    const Lines log = start();
    expect_lines(lines_starting(log, "GW40"), {"GW40 - musicg bank allocation - allocation successful"});
    ASSERT_EQ(GaSoundIsMusicInstalled(), 1);
    // The buffers match G's part and not F's. The allocation therefore read G's own trailer pair.
    EXPECT_EQ(ga_sound_state().songs.data_size, datakit::sound_bank_data(*row[G]).size());
    EXPECT_EQ(ga_sound_state().songs.table_size, datakit::sound_bank_table(*row[G]).size());

    int r = -1;
    expect_lines(load_music(0, &r), {"GW48 - load music bank 0", "GW51 - load music bank - passed"});
    EXPECT_EQ(r, 0);
    EXPECT_EQ(GaSoundGetSongCount(), 2);
    // Music banks have no number: a second load loads again.
    expect_lines(load_music(0, &r), {"GW48 - load music bank 0", "GW51 - load music bank - passed"});
    // The file holds a single row, so music bank 1 is not found.
    expect_lines(load_music(1, &r), {"GW48 - load music bank 1", "GW49 - load music bank - failed - bank not found"});
    EXPECT_EQ(r, 1);

    uint32_t size = 0;
    const uint8_t* image = GaSoundSongImage(2, &size);
    ASSERT_NE(image, nullptr);
    // Starts song 2 from the loaded bank, so the reload below has a playing sequence to end.
    GaSoundPlayMusic(127, image, size);
    EXPECT_EQ(AIL_sequence_status(GaSoundGetSequence()), AIL_SEQUENCE_PLAYING);
    // Loading ends the song that plays.
    EXPECT_EQ(GaSoundLoadMusicBank(0), 0);
    // The reload clears the started flag and stops the sequence before overwriting the buffers the
    // song played from.
    EXPECT_EQ(ga_sound_state().song_started, 0);
    EXPECT_NE(AIL_sequence_status(GaSoundGetSequence()), AIL_SEQUENCE_PLAYING);
    GaSoundShutdown();
}

TEST_F(BankTest, NewBuffersHoldNoImageOfTheBankLoadedBefore)
{
    put_music({MusicBankRow{songs({120, 240, 360, 480, 600, 720, 840, 960, 1080, 1200})}});
    start();
    ASSERT_EQ(GaSoundLoadMusicBank(0), 0);
    ASSERT_NE(GaSoundSongImage(1, nullptr), nullptr);
    // Smaller buffers for a smaller file: what was loaded is gone, and no
    // image may reach past the new data buffer.
    put_music({MusicBankRow{songs({10})}});
    ASSERT_EQ(GaSoundAllocateMusicBank(), 1);
    uint32_t size = 0;
    const uint8_t* image = GaSoundSongImage(1, &size);
    const GaSoundBank& bank = ga_sound_state().songs;
    // If an image still came back, it must at least end within the new data buffer plus the slack.
    // This check is separate from the null check below.
    if (image) {
        EXPECT_LE(image - bank.data + size, bank.data_size + GA_SOUND_BANK_SLACK);
    }
    EXPECT_EQ(image, nullptr);
    GaSoundShutdown();
}

TEST_F(BankTest, MusicBankRefusals)
{
    ga_sound_state().debug_log = 1; // start-up has not switched it on yet
    expect_lines(load_music(0), {"GW48 - load music bank 0", "GW53 - load music bank - failed - music not installed"});
    put_default_music();
    start();
    ga_sound_state().MusicAble = 0;
    expect_lines(load_music(0), {"GW48 - load music bank 0", "GW53 - load music bank - failed - MusicAble = 0"});
    ga_sound_state().MusicAble = 1;
    ga_sound_state().no_music_bank = 1;
    expect_lines(load_music(0),
                 {"GW48 - load music bank 0", "GW53 - load music bank - failed - LoadMusic Disabled = 0"});
    ga_sound_state().no_music_bank = 0;
    std::filesystem::remove(platform::files().host_path("Sound/MUSIC.DAT"));
    expect_lines(load_music(0), {"GW48 - load music bank 0", "GW52 - load music bank - failed - no music.dat"});
    GaSoundShutdown();
}

TEST_F(BankTest, MusicWithoutItsBankIsSwitchedOff)
{
    // No MUSIC.DAT is written, and the music bank stays on. Start-up then reports the missing file
    // and switches music off.
    settings.no_sound_bank = 1;
    const Lines log = start();
    expect_lines(lines_starting(log, "GW40"), {"GW40 - musicg bank allocation - no music.dat"});
    // No GW41 line follows once the allocation has failed.
    EXPECT_EQ(lines_starting(log, "GW41").size(), 0u);
    EXPECT_EQ(GaSoundIsMusicInstalled(), 0);
    EXPECT_EQ(GaSoundIsMusicEnabled(), 0);
    EXPECT_EQ(GaSoundGetMusicDriver(), nullptr);
    // The digital half keeps the kit.
    EXPECT_EQ(GaSoundIsSoundInstalled(), 1);
    // Sound remains installed, so the shared audio device must stay open.
    EXPECT_NE(platform::null_audio_device(), nullptr);
    GaSoundShutdown();
}

TEST_F(BankTest, AWPartMissingFromTheTrailerIsNotPresent)
{
    MusicBankRow row;
    row[G] = songs({120});
    row[W] = songs({120});
    Bytes file = datakit::write_music_dat({row});
    // MUSIC.DAT's trailer is four 8-byte pairs plus the 4-byte directory offset, 36 bytes in all.
    // W's size dword lies at size - 36 + 24, and zeroing it marks the part as absent.
    write_le32(file.data() + file.size() - 36 + 3 * 8, 0); // W's pair
    put("Sound/MUSIC.DAT", file);
    start();
    ASSERT_EQ(GaSoundIsMusicInstalled(), 1);
    // The type is set directly and the bank reallocated. An absent part and an unknown letter both
    // give -2, while "g" allocates and returns 1.
    std::strcpy(ga_sound_state().music_type, "W");
    EXPECT_EQ(GaSoundAllocateMusicBank(), -2);
    std::strcpy(ga_sound_state().music_type, "x");
    EXPECT_EQ(GaSoundAllocateMusicBank(), -2);
    std::strcpy(ga_sound_state().music_type, "g");
    EXPECT_EQ(GaSoundAllocateMusicBank(), 1);
    GaSoundShutdown();
}

TEST_F(BankTest, AForcedMusicTypeStaysEvenWithoutItsPart)
{
    put_default_music(); // G only
    // The forced type is not replaced by one that is present. Music stays uninstalled while the
    // type remains "w".
    env("GW_FORCE_MIDI_TYPE", "w");
    const Lines log = start();
    expect_lines(lines_starting(log, "GW40"), {"GW40 - musicw bank allocation - not present in music.dat"});
    EXPECT_EQ(GaSoundIsMusicInstalled(), 0);
    EXPECT_STREQ(ga_sound_state().music_type, "w");
    GaSoundShutdown();
}

} // namespace
