// What the installer says and writes: its console messages in six
// languages (kept in code page 850, shown in UTF-8), the lining up of the
// status words, and the two documents in both code pages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "upgrader/code_pages.h"
#include "upgrader/console_messages.h"
#include "upgrader/console_output.h"
#include "upgrader/documents.h"
#include "upgrader/upgrader_state.h"

namespace {

// Fetches the row as it is stored in code page 850 and converts it, so it can be compared with the
// UTF-8 literals in this file. Because the length comes from strlen, the conversion stops at the
// row's first NUL.
std::string utf8(int language, int row)
{
    const char* text = console_message(language, row);
    return code_page_to_utf8(text, std::strlen(text), CodePage::dos_850);
}

// Runs f while standard output is captured and returns everything it printed. The capture must
// start before f runs and be collected afterwards, or the text goes to the real console.
template <typename F>
std::string printed(F f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// Language 0 is English. After conversion each row must match byte for byte, including its spacing
// and spelling, because the comparison is exact.
TEST(ConsoleMessagesTest, TheEnglishRowsReadAsTheProgramHasAlwaysPrintedThem)
{
    const char* const english[CONSOLE_ROWS] = {
        "Can't find Sanaveld configuration file (Rodadezi.cfg) - check you are running in the directory where "
        "Sanaveld is installed, or try doing a full re-install.",
        "Then run the upgrade installer again.",
        "Sanaveld %s Upgrade Installer",
        "The upgrade installer requires a full installation.",
        "Please use your original Sanaveld CD to perform a full install.",
        "Cannot recognise the installed version of Sanaveld.",
        "Recognised Sanaveld Windows 95 version (%s).",
        "Recognised Sanaveld DOS version (%s).",
        "checking",
        "recognised - patching",
        "already patched",
        "not recognised",
        "patched",
        "file not found",
        "Error opening/reading file. Please reboot your computer or try a full re-install,and run the upgade "
        "installer again.",
        "Sanaveld has successfully been upgraded to version %s.\nSee the ReadMe.txt file for a list of changes.",
        "Beta 4",
        "Beta 5",
    };
    // The streamed row index names the failing row in the failure message.
    for (int row = 0; row < CONSOLE_ROWS; ++row)
        EXPECT_EQ(utf8(0, row), english[row]) << row;
}

TEST(ConsoleMessagesTest, TheStatusWordsOfEveryLanguage)
{
    // Languages run English, French, German, Italian, Spanish, Swedish (indices 0 to 5). The six
    // status words must sit in consecutive rows starting at MSG_CHECKING, because the loop reaches
    // them as MSG_CHECKING + i.
    const char* const words[LANGUAGES][6] = {
        {"checking", "recognised - patching", "already patched", "not recognised", "patched", "file not found"},
        {"vérification", "identifié - mise à jour", "déjà mis à jour", "non identifié", "mis à jour",
         "fichier pas trouvé"},
        {"Überprüfung", "Erkannt - wird überarbeitet", "Bereits überarbeitet", "Nicht erkannt", "Überarbeitet",
         "Datei nicht gefunden"},
        {"controllo", "riconosciuto - correzione", "già corretto", "non riconosciuto", "corretto",
         "file non trovato"},
        {"comprobando", "reconocido - parcheando", "ya está parcheado", "no reconocido", "parcheado",
         "archivo no encontrado"},
        {"kontrollerar", "känner igen - ändrar", "redan ändrad", "känner inte igen", "ändrad", "hittar inte filen"},
    };
    for (int language = 0; language < LANGUAGES; ++language)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(utf8(language, MSG_CHECKING + i), words[language][i]) << language << " " << i;
    // The German title starts with a space and puts the release placeholder before the words.
    EXPECT_EQ(utf8(2, MSG_TITLE), " %s-Upgrade-Installation von Sanaveld.");
}

// Only the title, the two version rows and the upgraded row may hold a placeholder, and then
// exactly one "%s". Every other row holds no '%' at all.
TEST(ConsoleMessagesTest, EveryLanguageHasItsPlaceholdersAndTheReleaseNames)
{
    for (int language = 0; language < LANGUAGES; ++language) {
        for (int row = 0; row < CONSOLE_ROWS; ++row) {
            const std::string text = console_message(language, row);
            EXPECT_FALSE(text.empty()) << language << " " << row;
            const bool placeholder =
                row == MSG_TITLE || row == MSG_WINDOWS_VERSION || row == MSG_DOS_VERSION || row == MSG_UPGRADED;
            const size_t first = text.find('%');
            if (placeholder) {
                EXPECT_EQ(text.compare(first, 2, "%s"), 0) << language << " " << row;
                // Searching again from first + 1 rules out a second conversion anywhere after the
                // first.
                EXPECT_EQ(text.find('%', first + 1), std::string::npos) << language << " " << row;
            } else {
                EXPECT_EQ(first, std::string::npos) << language << " " << row;
            }
        }
        // The release names are not translated, so every language returns the same two strings.
        EXPECT_STREQ(console_message(language, MSG_OLD_RELEASE), "Beta 4");
        EXPECT_STREQ(console_message(language, MSG_NEW_RELEASE), "Beta 5");
    }
    // A language or row just past the table gives an empty string rather than failing.
    EXPECT_STREQ(console_message(6, 0), "");
    EXPECT_STREQ(console_message(0, CONSOLE_ROWS), "");
}

// The table keeps its bytes in code page 850, and the print functions convert on output. The
// expected strings also show that nothing adds a newline and that print_message_with puts its
// argument where "%s" stands.
TEST(ConsoleMessagesTest, TheTableKeepsCodePage850AndTheConsoleShowsUtf8)
{
    // "Überprüfung" in code page 850.
    EXPECT_STREQ(console_message(2, MSG_CHECKING), "\x9a" "berpr\x81" "fung");
    EXPECT_EQ(printed([] { print_message(3, MSG_ALREADY_PATCHED); }), "già corretto");
    EXPECT_EQ(printed([] { print_message_with(2, MSG_TITLE, "Beta 5"); }), " Beta 5-Upgrade-Installation von Sanaveld.");
    EXPECT_EQ(printed([] { print_message_with(0, MSG_DOS_VERSION, "Beta 4"); }),
              "Recognised Sanaveld DOS version (Beta 4).");
}

// Each case gives raw bytes in one code page and the UTF-8 text they must decode to. Byte 0x81 has
// no character in Windows-1252 and becomes U+FFFD, and bytes below 0x80, control bytes included,
// pass through unchanged.
TEST(CodePagesTest, BytesAboveAsciiBecomeTheirCharacters)
{
    const struct {
        CodePage page;
        std::string bytes;
        const char* text;
    } cases[] = {
        {CodePage::dos_850, "\x82\x85\x94\x99\xe1\xa4", "éàöÖßñ"},
        {CodePage::dos_850, "\xc9\xcd\xbb", "╔═╗"},
        {CodePage::windows_1252, "\xe9\xe0\xf6\xd6\xdf\xf1", "éàöÖßñ"},
        {CodePage::windows_1252, "\x80\x93\x94", "€“”"},
        {CodePage::windows_1252, "\x81", "\uFFFD"},
        {CodePage::dos_850, "plain\r\n\a", "plain\r\n\a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_page_to_utf8(c.bytes.data(), c.bytes.size(), c.page), c.text) << c.text;
    // The compile-time encoder and the decoder agree on every character.
    for (int b = 0x80; b < 0x100; ++b) {
        // Each of the 128 high entries must be nonzero and distinct from every earlier one. That
        // makes the table one-to-one, so text encoded from it decodes back to the same characters.
        EXPECT_NE(CP850_HIGH[b - 0x80], 0) << b;
        for (int other = 0x80; other < b; ++other)
            EXPECT_NE(CP850_HIGH[b - 0x80], CP850_HIGH[other - 0x80]) << b << " " << other;
    }
    // Compile-time encoding yields one byte per character: "Överarbetad ß" has 13 characters,
    // although its UTF-8 source is 15 bytes because Ö and ß take two bytes each.
    static_assert(encoded_text<"Överarbetad ß", CodePage::dos_850>.length == 13);
    static_assert(encoded_text<"Överarbetad ß", CodePage::dos_850>.bytes[0] == '\x99');
    // The same letter encodes to a different first byte in each code page.
    static_assert(encoded_text<"Överarbetad ß", CodePage::windows_1252>.bytes[0] == '\xd6');
}

// Dots fill out to column 25, so a length of 8 gets 17 dots and 24 gets one. At 25 or more nothing
// is printed, including for 40, so an overlong name cannot give a negative count.
TEST(ConsoleOutputTest, StatusWordsLineUpAfterTheDots)
{
    const struct {
        size_t length;
        std::string dots;
    } cases[] = {{0, std::string(25, '.')}, {8, std::string(17, '.')}, {24, "."}, {25, ""}, {40, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(printed([&] { pad_to_column(c.length); }), c.dots) << c.length;
    // The rule line is 40 '=' characters followed by a newline. The bell is the single BEL byte.
    EXPECT_EQ(printed([] { print_rule_line(); }), "========================================\n");
    EXPECT_EQ(printed([] { print_bell(); }), "\a");
}

// Variant 0 decodes as Windows-1252 and any other variant as code page 850. This matches the entry
// layout, where entries from LANGUAGES onward are the DOS texts.
std::string document_utf8(DocumentText t, int variant)
{
    return code_page_to_utf8(t.bytes, t.length, variant == 0 ? CodePage::windows_1252 : CodePage::dos_850);
}

TEST(DocumentsTest, BothVariantsHoldTheSameWordsInTheirCodePagesWithCrLfLines)
{
    // Entry language is the Windows text and entry LANGUAGES + language is the DOS text of the
    // same language.
    for (auto text : {readme_text, netplay_text}) {
        for (int language = 0; language < LANGUAGES; ++language) {
            const DocumentText windows = text(language);
            const DocumentText dos = text(LANGUAGES + language);
            const std::string words = document_utf8(windows, 0);
            // Both variants must decode to identical UTF-8, so they carry the same words in
            // different encodings.
            EXPECT_EQ(document_utf8(dos, 1), words) << language;
            // The 200-byte floor rules out an empty or placeholder document.
            EXPECT_GT(words.size(), 200u) << language;
            EXPECT_EQ(words.substr(words.size() - 2), "\r\n") << language;
            // Every LF must follow a CR and every CR must precede an LF, so all lines end in CRLF
            // with no bare line ends.
            for (size_t i = 0; i < words.size(); ++i) {
                if (words[i] == '\n') {
                    EXPECT_EQ(words[i - 1], '\r') << language << " at " << i;
                }
                if (words[i] == '\r') {
                    EXPECT_EQ(words[i + 1], '\n') << language << " at " << i;
                }
            }
            // strlen of the bytes must equal the stored length, so there is no NUL inside the
            // text.
            EXPECT_EQ(std::string(windows.bytes).size(), windows.length) << "no NUL inside";
            // Each language must differ from all earlier ones, so no language repeats another's
            // text.
            for (int other = 0; other < language; ++other)
                EXPECT_NE(document_utf8(text(other), 0), words) << language << " " << other;
        }
        // The entry index just past the table returns an empty document.
        EXPECT_EQ(text(DOCUMENT_ENTRIES).length, 0u);
    }
    // Accented letters are bytes of each page: é is E9 for Windows, 82 for DOS.
    const std::string french_windows(readme_text(1).bytes, readme_text(1).length);
    // Entry 7 is French DOS (6 + 1). The next check shows it contains no E9 byte, so it is not the
    // Windows text relabelled.
    const std::string french_dos(readme_text(7).bytes, readme_text(7).length);
    EXPECT_NE(french_windows.find('\xe9'), std::string::npos);
    EXPECT_NE(french_dos.find('\x82'), std::string::npos);
    EXPECT_EQ(french_dos.find('\xe9'), std::string::npos);
}

// The members are initialised in declaration order, so table and patches exist before release is
// built from them. Both version-table arguments refer to the same zeroed table.
struct SaveDocumentsTest : ::testing::Test {
    VersionTable table{};
    PatchBlocks patches{};
    ReleaseData release{table, table, patches};

    void SetUp() override
    {
        // Each test gets fresh temporary files, and the reset clears the installed kind and
        // language that an earlier test set.
        platform::set_files(platform::make_temp_files());
        upgrader_state_reset(release);
    }
    void TearDown() override { platform::set_files(nullptr); }

    // Reads the whole file in binary, so CR bytes survive. A missing file reads as an empty
    // string.
    static std::string file(const char* name)
    {
        std::ifstream f(platform::files().host_path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
};

// A return of 1 means a save succeeded. Each pass overwrites the files of the previous one, so
// what is read back is always the latest save.
TEST_F(SaveDocumentsTest, TheInstalledBuildsVariantInTheConfiguredLanguageIsWritten)
{
    for (int kind : {INSTALLED_WINDOWS_95, INSTALLED_DOS}) {
        for (int language = 0; language < LANGUAGES; ++language) {
            upgrader_state().installed_kind = kind;
            upgrader_state().config.language = language;
            ASSERT_EQ(save_readme_file(), 1);
            ASSERT_EQ(save_netplay_file(), 1);
            // For example, DOS with French selects entry 6 + 1 = 7, and Windows 95 with French
            // selects entry 1.
            const int entry = (kind == INSTALLED_WINDOWS_95 ? 0 : 6) + language;
            EXPECT_EQ(file("readme.txt"), std::string(readme_text(entry).bytes, readme_text(entry).length));
            EXPECT_EQ(file("netplay.txt"), std::string(netplay_text(entry).bytes, netplay_text(entry).length));
        }
    }
}

// An uppercase README.TXT of 20000 bytes, far longer than the document, is already there. The save
// must reuse it, leave none of the old bytes, and add no second file.
TEST_F(SaveDocumentsTest, AnExistingDocumentIsReplacedWholeWhateverItsLetterCase)
{
    const std::filesystem::path root = platform::files().root();
    std::ofstream(root / "README.TXT") << std::string(20000, 'x');
    upgrader_state().installed_kind = INSTALLED_DOS;
    ASSERT_EQ(save_readme_file(), 1);
    // Entry 6 is the English DOS text, which also shows the reset left the language at 0.
    EXPECT_EQ(file("README.TXT"), std::string(readme_text(6).bytes, readme_text(6).length));
    const auto entries = std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no second file beside it";
}

TEST_F(SaveDocumentsTest, ADocumentThatCannotBeWrittenFails)
{
    // A directory with the document's name cannot be opened as a file, so the save reports -1.
    std::filesystem::create_directory(std::filesystem::path(platform::files().root()) / "netplay.txt");
    upgrader_state().installed_kind = INSTALLED_WINDOWS_95;
    EXPECT_EQ(save_netplay_file(), -1);
}

} // namespace
