// rodadezi.cfg as the upgrade installer reads it: LANGUAGE within four
// lines, INSTALL_TYPE heeded only before it, any other key before it
// making the file unusable, each line losing its last two bytes' worth of
// line end, and files too long for the 1024-byte buffer refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/datakit/install_settings.h"
#include "tools/datakit/rnc_pack.h"
#include "upgrader/install_config.h"

namespace {

// Bundles the return value with the two parsed fields so that each case needs a single comparison.
// The defaulted == compares all three.
struct Parsed {
    int result;
    int32_t state;
    int32_t language;
    bool operator==(const Parsed&) const = default;
};

// Lets gtest print the three fields when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Parsed& p)
{
    return o << "{" << p.result << ", state " << p.state << ", language " << p.language << "}";
}

// The fields are read even when parsing fails, so a failure case also checks what the parser
// leaves in the state and language fields.
Parsed parse(const std::string& text)
{
    InstallConfig c;
    const int r = parse_install_config(reinterpret_cast<const uint8_t*>(text.data()),
                                       static_cast<uint32_t>(text.size()), c);
    return {r, c.state, c.language};
}

// A failed parse returns -1, marks the state unusable and leaves the language at 0.
constexpr Parsed UNUSABLE = {-1, INSTALL_CONFIG_UNUSABLE, 0};

Parsed usable(int32_t language) { return {1, INSTALL_CONFIG_USABLE, language}; }

// The value is matched without regard to letter case. "S" followed by "P" means Spanish and any
// other "S" means Swedish. Unknown values and an empty value fall back to 0, so "DEUTSCH" gives
// English.
TEST(InstallConfigTest, TheLanguageIsTakenFromTheFirstLettersOfItsValue)
{
    const struct {
        const char* value;
        int32_t language;
    } cases[] = {
        {"ENGLISH", 0}, {"french", 1},  {"German", 2},  {"ITALIAN", 3}, {"i", 3},      {"SPANISH", 4},
        {"sP", 4},      {"SWEDISH", 5}, {"Svenska", 5}, {"S", 5},       {"DEUTSCH", 0}, {"", 0},
        {"xyz", 0},
    };
    for (const auto& c : cases) {
        // Each value sits on the second line, after INSTALL_PATH, and every line ends in CRLF.
        const std::string text = std::string("INSTALL_PATH=C:\\SANAVELD\\\r\nLANGUAGE=") + c.value + "\r\n";
        EXPECT_EQ(parse(text), usable(c.language)) << c.value;
    }
}

// An INSTALL_TYPE before LANGUAGE whose second letter is E or I, in either case, gives NOT_FULL
// but still parses the language. MAXIMUM, and a type of one letter, count as full. A fifth line,
// an empty line, a lowercase key or a line without '=' before LANGUAGE makes the file unusable.
TEST(InstallConfigTest, KeysAndTheirOrderDecide)
{
    const struct {
        const char* what;
        std::string text;
        Parsed parsed;
    } cases[] = {
        {"the installer's own file", datakit::format_rodadezi_cfg({"C:\\S\\", "MAXIMUM", "ITALIAN", ""}), usable(3)},
        {"LANGUAGE first", "LANGUAGE=FRENCH\r\n", usable(1)},
        {"a smaller installation before LANGUAGE", "INSTALL_TYPE=MEDIUM\r\nLANGUAGE=GERMAN\r\n",
         {1, INSTALL_CONFIG_NOT_FULL, 2}},
        {"the minimum installation", "INSTALL_TYPE=MINIMUM\r\nLANGUAGE=GERMAN\r\n", {1, INSTALL_CONFIG_NOT_FULL, 2}},
        {"second letters in lower case", "INSTALL_TYPE=me\r\nLANGUAGE=E\r\n", {1, INSTALL_CONFIG_NOT_FULL, 0}},
        {"a second letter A is accepted", "INSTALL_TYPE=MAXIMUM\r\nLANGUAGE=SPANISH\r\n", usable(4)},
        {"a one-letter type is accepted", "INSTALL_TYPE=E\r\nLANGUAGE=SPANISH\r\n", usable(4)},
        {"INSTALL_TYPE after LANGUAGE is never read", "LANGUAGE=SWEDISH\r\nINSTALL_TYPE=MINIMUM\r\n", usable(5)},
        {"SAVE_OVERRIDE before LANGUAGE", "INSTALL_PATH=C:\\\r\nSAVE_OVERRIDE=D:\\\r\nLANGUAGE=ENGLISH\r\n", UNUSABLE},
        {"SAVE_OVERRIDE after LANGUAGE", "LANGUAGE=ENGLISH\r\nSAVE_OVERRIDE=D:\\\r\n", usable(0)},
        {"a key in lower case", "language=ITALIAN\r\n", UNUSABLE},
        {"a line without =", "INSTALL_PATH C:\\\r\nLANGUAGE=ITALIAN\r\n", UNUSABLE},
        {"LANGUAGE on the fourth line", "INSTALL_PATH=A\r\nINSTALL_PATH=B\r\nINSTALL_TYPE=MAXIMUM\r\nLANGUAGE=G\r\n",
         usable(2)},
        {"LANGUAGE on the fifth line",
         "INSTALL_PATH=A\r\nINSTALL_PATH=B\r\nINSTALL_PATH=C\r\nINSTALL_TYPE=MAXIMUM\r\nLANGUAGE=G\r\n", UNUSABLE},
        {"no LANGUAGE", "INSTALL_PATH=A\r\nINSTALL_TYPE=MAXIMUM\r\n", UNUSABLE},
        {"a smaller installation and no LANGUAGE", "INSTALL_TYPE=MEDIUM\r\n", UNUSABLE},
        {"an empty line", "\r\nLANGUAGE=ITALIAN\r\n", UNUSABLE},
        {"one byte", "L", UNUSABLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.parsed) << c.what;
}

// Each line's last two bytes are dropped. With CRLF they are the line end itself, but with LF
// alone the last value byte goes too, so "SP\n" becomes "S" (Swedish, 5), "ME" becomes "M" (full),
// and "LANGUAGE=\n" loses its '='. Without any line end, the last byte alone goes.
TEST(InstallConfigTest, EachLineLosesTheByteBeforeItsLineFeed)
{
    const struct {
        const char* what;
        std::string text;
        Parsed parsed;
    } cases[] = {
        {"CR LF: the value whole", "LANGUAGE=SP\r\n", usable(4)},
        {"LF only: SP loses its P", "LANGUAGE=SP\n", usable(5)},
        {"LF only: a one-letter value is lost", "LANGUAGE=F\n", usable(0)},
        {"CR LF: a smaller installation", "INSTALL_TYPE=ME\r\nLANGUAGE=GG\r\n", {1, INSTALL_CONFIG_NOT_FULL, 2}},
        {"LF only: the type loses its E", "INSTALL_TYPE=ME\nLANGUAGE=GG\n", usable(2)},
        {"LF only: the key of a short line is cut", "LANGUAGE=\nLANGUAGE=G\n", UNUSABLE},
        {"no line end: the last byte goes", "LANGUAGE=SP", usable(5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.parsed) << c.what;
}

// A NUL or non-ASCII byte as the value falls back to 0. Runs of 5000 '=' or newlines must come
// back unusable rather than crash.
TEST(InstallConfigTest, AnyBytesAreReadWithoutHarm)
{
    std::string text = "LANGUAGE=";
    text += '\0';
    text += "\r\n";
    EXPECT_EQ(parse(text), usable(0));
    EXPECT_EQ(parse(std::string("INSTALL_PATH=\xff\xfe\r\nLANGUAGE=\xe9\r\n")), usable(0));
    EXPECT_EQ(parse(std::string(5000, '=')), UNUSABLE);
    EXPECT_EQ(parse(std::string(5000, '\n')), UNUSABLE);
}

// Each test works in its own temporary folder.
struct InstallConfigFileTest : ::testing::Test {
    void SetUp() override { platform::set_files(platform::make_temp_files()); }
    void TearDown() override { platform::set_files(nullptr); }

    static void put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // Opening the file truncates it, so each put replaces whatever the previous case wrote.
        std::ofstream(platform::files().host_path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Pads with spaces after the final CRLF, so the length can be chosen freely while the language
    // stays Italian. A length of 18 is exactly the text.
    static std::vector<uint8_t> config_of_length(size_t n)
    {
        std::string text = "LANGUAGE=ITALIAN\r\n";
        text.resize(n, ' ');
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    static Parsed read()
    {
        InstallConfig c;
        const int r = read_install_config(c);
        return {r, c.state, c.language};
    }
};

// With no file the read is unusable. The uppercase name is found even though the reader is asked
// for no particular case.
TEST_F(InstallConfigFileTest, TheFileIsReadFromTheCurrentFolderInAnyLetterCase)
{
    EXPECT_EQ(read(), UNUSABLE) << "no file";
    put("RODADEZI.CFG", config_of_length(18));
    EXPECT_EQ(read(), usable(3));
}

// The limit applies to the unpacked size. A packed file whose contents unpack to 1025 bytes is
// refused even though its packed bytes are fewer, and an empty file is refused.
TEST_F(InstallConfigFileTest, FilesTooLongForTheBufferAreRefused)
{
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        Parsed parsed;
    } cases[] = {
        {"empty", {}, UNUSABLE},
        {"1024 bytes", config_of_length(1024), usable(3)},
        {"1025 bytes", config_of_length(1025), UNUSABLE},
        {"a million bytes", config_of_length(1 << 20), UNUSABLE},
        {"packed, 1024 bytes unpacked", *datakit::rnc_pack(config_of_length(1024)), usable(3)},
        {"packed, 1025 bytes unpacked", *datakit::rnc_pack(config_of_length(1025)), UNUSABLE},
    };
    for (const auto& c : cases) {
        put("rodadezi.cfg", c.bytes);
        EXPECT_EQ(read(), c.parsed) << c.what;
    }
}

} // namespace
