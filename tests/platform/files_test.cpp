#include <gtest/gtest.h>

#include "platform/files.h"

namespace {

TEST(DosWildcard, MatchesNameAndExtensionApart)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "LANG-0.DAT", true},
        {"*.*", "README", true},
        {"*.DAT", "lang-0.dat", true},
        {"*.DAT", "lang-0.dta", false},
        {"*", "README", true},
        {"*", "LANG.DAT", false}, // no extension in the pattern: none in the name
        {"LANG-?.DAT", "LANG-5.DAT", true},
        {"LANG-?.DAT", "LANG-.DAT", true}, // "?" may match nothing at the end
        {"LANG-?.DAT", "LANG-10.DAT", false},
        {"L*.D*", "LEVEL.DAT", true},
        {"L*X.DAT", "LEVEL.DAT", true}, // "*" takes the rest of its part
        {"HOSP.R?", "HOSP.R1", true},
        {"HOSP.R?", "HOSP.R12", false},
        {"A?C", "ABC", true},
        {"A?C", "AC", false},
        {"ABC", "ABCD", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

} // namespace
