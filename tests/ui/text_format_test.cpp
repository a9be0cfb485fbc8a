// The formatter of texts from the language file: only the conversions the
// caller supplies, of their kinds, in order; every other % sequence as it
// stands; nothing read that was not passed; nothing written past the
// buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/ui/text_format.h"

namespace {

std::string format(const char* text, std::vector<FormatArg> args, size_t size = 128)
{
    std::vector<char> out(size + 1, '#');
    const size_t n = format_text(out.data(), size, text, args);
    EXPECT_EQ(out[size], '#') << "nothing past the buffer";
    if (size == 0)
        return {};
    EXPECT_EQ(n, std::strlen(out.data()));
    return out.data();
}

const FormatArg N5 = FormatArg::number(5);
const FormatArg N42 = FormatArg::number(-42);
const FormatArg HELLO = FormatArg::string("hello");

TEST(TextFormat, TakesOnlyTheConversionsSuppliedOfTheirKindsInOrder)
{
    const struct {
        const char* text;
        std::vector<FormatArg> args;
        const char* out;
    } cases[] = {
        {"plain", {}, "plain"},
        {"%d months", {N5}, "5 months"},
        {"%d and %d", {N5, N42}, "5 and -42"},
        {"%i", {N42}, "-42"},
        {"%s: %d", {HELLO, N5}, "hello: 5"},
        {"100%%", {}, "100%"},
        // A conversion of another kind is text, and its argument waits.
        {"%s then %d", {N5}, "%s then 5"},
        {"%d then %s", {HELLO}, "%d then hello"},
        // More conversions than arguments: the rest as they stand.
        {"%d %d %d", {N5}, "5 %d %d"},
        {"%s", {}, "%s"},
        // Conversions never supplied.
        {"%n%x%f%p%c%u", {N5, N5, N5, N5, N5, N5}, "%n%x%f%p%c%u"},
        {"ends in %", {N5}, "ends in %"},
        {"%", {}, "%"},
        // Flags and widths of up to two digits.
        {"[%4d]", {N5}, "[   5]"},
        {"[%-4d]", {N5}, "[5   ]"},
        {"[%04d]", {N42}, "[-042]"},
        {"[%7s]", {HELLO}, "[  hello]"},
        {"[%-7s]", {HELLO}, "[hello  ]"},
        {"[%999d]", {N5}, "[%999d]"},
        {"[%2d]", {FormatArg::number(12345)}, "[12345]"},
        // A text argument holding % is copied, not read as a format.
        {"%s", {FormatArg::string("50%d")}, "50%d"},
        {"%s!", {FormatArg::string(nullptr)}, "!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.text, c.args), c.out) << c.text;
}

TEST(TextFormat, WhatDoesNotFitIsCut)
{
    EXPECT_EQ(format("%d months left", {FormatArg::number(1234)}, 8), "1234 mo");
    EXPECT_EQ(format("abc", {}, 1), "");
    EXPECT_EQ(format("[%20s]", {HELLO}, 6), "[    ");
    EXPECT_EQ(format("abc", {}, 0), "");
    EXPECT_EQ(format(nullptr, {}), "");
}

} // namespace
