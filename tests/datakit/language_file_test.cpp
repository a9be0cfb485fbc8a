// The language file writer and its text source.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/datakit/language_file.h"

namespace {

TEST(LanguageSource, SectionsStringsAndEscapes)
{
    // Shows what the parser keeps and drops: both line endings work, a '#' line before any heading
    // is skipped, the text after a heading's number is ignored, and the blank line inside section
    // 0 is left out, so an empty string has to be written as \0, as in section 2.
    const char* source = "# texts\r\n"
                         "[0] Menu\n"
                         "File\n"
                         "\n"
                         "Two words\r\n"
                         "[2]\n"
                         "\\#1 in a \\[list]\\nnext\\tline\\\\\n"
                         "\\0\n"
                         "\\x0e\\x21red\\xFF\n"
                         "[3] empty, and the last\n";
    datakit::LanguageSections sections;
    std::string error;
    ASSERT_TRUE(datakit::parse_language_source(source, sections, &error)) << error;
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0], (std::vector<std::string>{"File", "Two words"}));
    EXPECT_TRUE(sections[1].empty()) << "a skipped number is an empty section";
    EXPECT_EQ(sections[2], (std::vector<std::string>{"#1 in a [list]\nnext\tline\\", "", "\x0e!red\xff"}));
    EXPECT_TRUE(sections[3].empty());
}

TEST(LanguageSource, ErrorsNameTheLine)
{
    // Each source must be refused with exactly this message, which names the line counted from 1.
    // Heading numbers must rise strictly, so a repeated or falling number fails, and 70000 is
    // refused as a bad heading.
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"text\n", "line 1: a string before the first heading"},
        {"[1]\n[1]\n", "line 2: section 1 is not above the one before"},
        {"[2]\n[1]\n", "line 2: section 1 is not above the one before"},
        {"[x]\n", "line 1: bad heading"},
        {"[70000]\n", "line 1: bad heading"},
        {"[0]\nab\\q\n", "line 2: unknown escape \\q"},
        {"[0]\nab\\\n", "line 2: a backslash ends the line"},
        {"[0]\n\\x00\n", "line 2: \\x needs two hex digits, not 00"},
        {"[0]\n\\x4\n", "line 2: \\x needs two hex digits, not 00"},
    };
    for (const Case& c : cases) {
        datakit::LanguageSections sections;
        std::string error;
        EXPECT_FALSE(datakit::parse_language_source(c.source, sections, &error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(LanguageFile, LayoutOfCountsAndStrings)
{
    const datakit::LanguageSections sections{{"ab", ""}, {}, {"c"}};
    const std::vector<uint8_t> bytes = datakit::make_language_file(sections);
    // Traced layout: first the section count 3, low byte first. Then the string count of each
    // section in two bytes: 2, 0 and 1. Then every string in order, each ended by a zero byte:
    // "ab", "" and "c". That makes 2 + 6 + 6 = 14 bytes.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 2, 0, 0, 0, 1, 0, 'a', 'b', 0, 0, 'c', 0}));
    EXPECT_EQ(datakit::make_language_file({}), (std::vector<uint8_t>{0, 0}));
    // A zero byte inside a string would end it early in the file, so the writer throws.
    EXPECT_THROW(datakit::make_language_file({{std::string("a\0b", 3)}}), std::invalid_argument);
    // 65536 sections do not fit in the two-byte count.
    EXPECT_THROW(datakit::make_language_file(datakit::LanguageSections(65536)), std::invalid_argument);
}

} // namespace
