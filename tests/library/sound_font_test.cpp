// AWE32 sound fonts, against a driver of the test's own that answers the
// extension requests and keeps what it was sent.
#include <cstring>

#include "library/dos_memory.h"
#include "tests/library/sound_fixture.h"

namespace {

using namespace sound_test;

// Records each extension request it is sent and can make one chosen request fail. It hands back
// the sound-font layout the load reads, and copies what the load sends so tests can compare it
// with the file they wrote.
struct FakeAwe {
    // Request numbers in arrival order, so tests check both which requests came and their
    // sequence.
    std::vector<uint16_t> requests;
    uint16_t fail = 0;          // the request that fails (0 none)
    uint32_t begin_length = 0;  // the length request 17 was told
    std::vector<Bytes> presets; // each 512-byte block sent
    // The bytes request 25 carried, copied so they can be compared after the load has freed its
    // block.
    Bytes samples;
    // The layout handed back for request 23. write_font fills it to match the file, and the
    // failure cases spoil single fields of it.
    GaSoundFontLayout layout{};
    uint16_t layout_segment = 0; // 0: a block of the driver's own
    uint16_t layout_offset = 0;
    uint16_t layout_block = 0;
    std::vector<uint16_t> data_segments; // of the blocks requests passed
};
// fake_call is a plain function pointer with no context argument, so the fixture publishes its
// driver here. It is set in SetUp and cleared in TearDown, and must be set before any request
// arrives.
FakeAwe* awe = nullptr;

// The data block a request's parameter block names.
uint8_t* data_block(const AilDriverRegisters* in, uint16_t expect_value, uint32_t bytes)
{
    // The parameter block sits at offset 0 of the segment in words[3]: a 16-bit value the test
    // expects, then the segment of the data block. A null address makes the caller skip its
    // checks.
    const uint8_t* p = GaDosRealAddress(in->words[3], 0, 4);
    if (!p)
        return nullptr;
    uint16_t words[2];
    std::memcpy(words, p, 4);
    EXPECT_EQ(words[0], expect_value);
    // Recorded before the data block is resolved, so the segment is kept even when that block
    // cannot be addressed.
    awe->data_segments.push_back(words[1]);
    return GaDosRealAddress(words[1], 0, bytes);
}

void fake_call(AilDriver*, int32_t function, const AilDriverRegisters* in, AilDriverRegisters* out)
{
    *out = *in;
    out->words[0] = 0;
    const uint16_t request = in->words[2];
    awe->requests.push_back(request);
    EXPECT_EQ(function, AIL_DRIVER_EXTENSION_CALL);
    // A failing request still resolves its parameter block when it passes one (17 with value 2,
    // the others with 1). Its data segment is recorded, so the failure tests can check that the
    // block was freed.
    if (request == awe->fail) {
        if (request == 17 || request == 23 || request == 24 || request == 25)
            data_block(in, request == 17 ? 2 : 1, 1);
        out->words[0] = 3;
        return;
    }
    switch (request) {
    case 16:
        // GaSoundFontQuery turns these two words into 8 << 16, as QueryAnswersMinusOneOnFailure
        // expects.
        out->words[3] = 8;
        out->words[4] = 0;
        break;
    case 17:
        // The data block holds two 32-bit values. The first must be 0, and the second is the
        // length, which the tests compare with font_size().
        if (const uint8_t* t = data_block(in, 2, 8)) {
            uint32_t start[2];
            std::memcpy(start, t, 8);
            EXPECT_EQ(start[0], 0u);
            awe->begin_length = start[1];
        }
        break;
    case 23:
        // The header's block is resolved only to record its segment; its contents are not checked.
        data_block(in, 1, 512);
        // A preset layout_segment hands back an address of the test's choosing. Otherwise the
        // layout is copied 6 bytes into a block of the fake's own, allocated once and reused
        // across loads, and returned as that block's segment with offset 6.
        if (awe->layout_segment) {
            out->words[3] = awe->layout_segment;
            out->words[4] = awe->layout_offset;
        } else {
            if (!awe->layout_block)
                awe->layout_block = GaDosMemoryAlloc(sizeof(GaSoundFontLayout) + 6);
            std::memcpy(GaDosMemoryAddress(awe->layout_block) + 6, &awe->layout, sizeof awe->layout);
            out->words[3] = uint16_t(GaDosSelectorToSegment(awe->layout_block));
            out->words[4] = 6;
        }
        break;
    case 24:
        if (const uint8_t* t = data_block(in, 1, 512))
            awe->presets.emplace_back(t, t + 512);
        break;
    case 25:
        // Reads as many bytes as the layout names, so the copy equals the samples only when the
        // whole sample part came in one block.
        if (const uint8_t* t = data_block(in, 1, awe->layout.sample_size))
            awe->samples.assign(t, t + awe->layout.sample_size);
        break;
    default:
        break;
    }
}

struct SoundFontTest : SoundLayerTest {
    FakeAwe driver;
    Bytes header = Bytes(512, 0x11);
    std::vector<Bytes> presets;
    Bytes samples;

    void SetUp() override
    {
        SoundLayerTest::SetUp();
        // Set before any load, since fake_call reaches the driver only through this pointer.
        awe = &driver;
        GaSoundState& s = ga_sound_state();
        // These settings meet each condition OnlyTheAwe32DriverWithTypeWTakesAFont varies: music
        // installed, the AWE32 driver and type "w". The font lives in the directory write_font
        // writes to.
        s.music_installed = 1;
        std::strcpy(s.music_ini.driver_name, "sbawe32.mdi");
        std::strcpy(s.music_type, "w");
        std::strcpy(s.music_directory, "Sound");
        s.font.call_driver = fake_call;
        // Every test starts with a font named Gantrel on disk: three presets and 3000 sample
        // bytes.
        write_font(3, 3000);
    }
    void TearDown() override
    {
        awe = nullptr;
        SoundLayerTest::TearDown();
    }

    // A font of `preset_count` 512-byte preset blocks and `sample_size`
    // bytes of samples behind the header block.
    void write_font(int16_t preset_count, uint32_t sample_size, const char* name = "Gantrel")
    {
        presets.clear();
        Bytes file = header;
        for (int i = 0; i < preset_count; ++i) {
            // Each preset block has its own fill byte (0x20, 0x21, ...), so presets sent out of
            // order or twice fail the comparison.
            presets.emplace_back(512, uint8_t(0x20 + i));
            file.insert(file.end(), presets.back().begin(), presets.back().end());
        }
        samples.clear();
        // i * 7 truncated to a byte gives a running pattern, so a shifted or short sample copy
        // shows up.
        for (uint32_t i = 0; i < sample_size; ++i)
            samples.push_back(uint8_t(i * 7));
        // The layout matches the file. The third value is where the samples start, after the
        // 512-byte header and the presets: 512 + 512 × 3 = 2048 for three presets.
        driver.layout = {preset_count, 512, uint32_t(512 + 512 * preset_count), sample_size};
        file.insert(file.end(), samples.begin(), samples.end());
        put(std::string("Sound/") + name + ".sbk", file);
    }
    // The length request 17 must carry: 512 + 512 × 3 + 3000 = 5048 for the default font.
    uint32_t font_size() const { return uint32_t(512 + 512 * presets.size() + samples.size()); }
    static uint8_t loaded() { return ga_sound_state().sound_font_loaded; }
};

TEST_F(SoundFontTest, SendsHeaderPresetsAndSamplesInOrder)
{
    bool first = true;
    // With 0 presets, header and samples are still sent, with no request 24 between them.
    for (int16_t count : {3, 1, 0}) {
        // A fresh driver clears the recorded requests and blocks, but the previous font stays
        // loaded in the sound state.
        driver = FakeAwe{};
        write_font(count, 3000);
        GaSoundFontLoad("Gantrel");
        ASSERT_EQ(loaded(), 1) << count;
        std::vector<uint16_t> want = {16, 17, 23};
        if (!first)
            want.insert(want.begin(), 18); // the previous font goes first
        first = false;
        want.insert(want.end(), size_t(count), 24);
        want.push_back(25);
        EXPECT_EQ(driver.requests, want) << count;
        EXPECT_EQ(driver.begin_length, font_size());
        EXPECT_EQ(driver.presets, presets);
        EXPECT_EQ(driver.samples, samples);
        // While a font is loaded, its transfer buffer and sample block stay allocated. Unloading
        // must free both, and the parameter block too.
        EXPECT_NE(ga_sound_state().font.transfer_buffer, 0);
        EXPECT_NE(ga_sound_state().font.sample_block, 0);
    }
    driver.requests.clear();
    GaSoundFontUnload();
    EXPECT_EQ(driver.requests, (std::vector<uint16_t>{18}));
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(ga_sound_state().font.transfer_buffer, 0);
    EXPECT_EQ(ga_sound_state().font.sample_block, 0);
    EXPECT_EQ(ga_sound_state().font.parameter_block, 0);
}

TEST_F(SoundFontTest, LoadingWhileLoadedReleasesTheOldFontFirst)
{
    GaSoundFontLoad("Gantrel");
    ASSERT_EQ(loaded(), 1);
    write_font(2, 100, "Other");
    driver.requests.clear();
    GaSoundFontLoad("Other");
    // The old font is released with 18 before the new font's full sequence.
    EXPECT_EQ(driver.requests, (std::vector<uint16_t>{18, 16, 17, 23, 24, 24, 25}));
    EXPECT_EQ(loaded(), 1);
    EXPECT_STREQ(ga_sound_state().font.name, "Other");
}

// Start-up loads the font the state names (its default unless set): the
// name given is then the state's own buffer.
TEST_F(SoundFontTest, LoadsTheFontNamedByTheStateItself)
{
    ASSERT_STREQ(ga_sound_state().font.name, "Gantrel");
    // The argument points into the very buffer the load stores the name in, so source and
    // destination are the same.
    GaSoundFontLoad(ga_sound_state().font.name);
    EXPECT_EQ(loaded(), 1);
    EXPECT_STREQ(ga_sound_state().font.name, "Gantrel");
    EXPECT_EQ(driver.samples, samples);
}

TEST_F(SoundFontTest, TheNoSoundFontSwitchCountsAsLoadedWithoutTheDriver)
{
    // The switch alone counts as loaded. The driver need not be the AWE32 one, and no request
    // reaches the driver.
    ga_sound_state().no_sound_font = 1;
    std::strcpy(ga_sound_state().music_ini.driver_name, "GMSYNTH.MDI");
    GaSoundFontLoad("Gantrel");
    EXPECT_EQ(loaded(), 1);
    GaSoundFontUnload();
    // Unloading leaves the flag set while the switch is on.
    EXPECT_EQ(loaded(), 1);
    EXPECT_TRUE(driver.requests.empty());
}

TEST_F(SoundFontTest, OnlyTheAwe32DriverWithTypeWTakesAFont)
{
    const struct {
        const char* driver;
        const char* type;
        uint8_t installed;
    } cases[] = {{"GMSYNTH.MDI", "w", 1}, {"SBAWE32.MDI", "g", 1}, {"SBAWE32.MDI", "w", 0}};
    for (const auto& c : cases) {
        GaSoundState& s = ga_sound_state();
        std::strcpy(s.music_ini.driver_name, c.driver);
        std::strcpy(s.music_type, c.type);
        s.music_installed = c.installed;
        GaSoundFontLoad("Gantrel");
        GaSoundFontUnload();
        EXPECT_EQ(loaded(), 0) << c.driver;
        EXPECT_TRUE(driver.requests.empty()) << c.driver;
    }
}

struct FontFailure {
    const char* name;
    void (*spoil)(SoundFontTest& t);
};

// Each entry spoils one thing after SetUp wrote the font. Every one must leave nothing loaded and
// each request's block freed.
const FontFailure FONT_FAILURES[] = {
    {"no file", [](SoundFontTest&) { std::strcpy(ga_sound_state().music_directory, "Elsewhere"); }},
    {"query fails", [](SoundFontTest& t) { t.driver.fail = 16; }},
    {"begin fails", [](SoundFontTest& t) { t.driver.fail = 17; }},
    {"header fails", [](SoundFontTest& t) { t.driver.fail = 23; }},
    {"presets fail", [](SoundFontTest& t) { t.driver.fail = 24; }},
    {"samples fail", [](SoundFontTest& t) { t.driver.fail = 25; }},
    {"layout outside conventional memory",
     [](SoundFontTest& t) {
         // Real-mode 0xFFFF:0xFFF8 is 0xFFFF0 + 0xFFF8 = 0x10FFE8, past the first megabyte.
         t.driver.layout_segment = 0xFFFF;
         t.driver.layout_offset = 0xFFF8;
     }},
    {"more presets than the file holds", [](SoundFontTest& t) { t.driver.layout.preset_count = 30; }},
    {"samples past the end", [](SoundFontTest& t) { t.driver.layout.sample_offset = 1u << 30; }},
    {"samples larger than conventional memory", [](SoundFontTest& t) { t.driver.layout.sample_size = 1u << 24; }},
    {"samples running off the file", [](SoundFontTest& t) { t.driver.layout.sample_size += 1; }},
};

// Each FONT_FAILURES entry runs once with a fresh fixture.
class SoundFontFailure : public SoundFontTest, public ::testing::WithParamInterface<FontFailure> {};

TEST_P(SoundFontFailure, LeavesNothingLoadedAndFreesItsBlocks)
{
    GetParam().spoil(*this);
    GaSoundFontLoad("Gantrel");
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(ga_sound_state().font.transfer_buffer, 0);
    EXPECT_EQ(ga_sound_state().font.sample_block, 0);
    // The blocks the requests were given are free again.
    for (uint16_t segment : driver.data_segments)
        EXPECT_EQ(GaDosSegmentToSelector(segment), -1) << segment;
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundFontFailure, ::testing::ValuesIn(FONT_FAILURES),
                         [](const ::testing::TestParamInfo<FontFailure>& i) {
                             // Test parameter names may hold only letters, digits and underscores,
                             // so any other character becomes '_'. The cast keeps std::isalnum
                             // from seeing a negative char.
                             std::string n;
                             for (const char* c = i.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST_F(SoundFontTest, QueryAnswersMinusOneOnFailure)
{
    // The fake answers 8 and 0 to request 16, with no font loaded.
    EXPECT_EQ(GaSoundFontQuery(), 8 << 16);
    driver.fail = 16;
    EXPECT_EQ(GaSoundFontQuery(), -1);
}

} // namespace
