// The one formatter of texts that come from the language file and serve
// as formats. Such a text is outside input: it may hold any % sequence, so
// it takes only the conversions the caller supplies, of the kinds supplied,
// in order, and no argument that was not passed is ever read.
//
//     char out[128];
//     const FormatArg args[] = {FormatArg::number(value), FormatArg::number(months)};
//     format_text(out, sizeof out, ui_text(66, first_string), args);
//
// Every use of a language text as a format joins the table of format uses
// in tests/datakit/sample_texts_test.cpp, which checks the sample texts
// against the conversions each caller supplies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct FormatArg {
    enum Kind : uint8_t { NUMBER, TEXT };
    Kind kind;
    int32_t value;
    const char* text;

    static constexpr FormatArg number(int32_t v) { return FormatArg{NUMBER, v, nullptr}; }
    static constexpr FormatArg string(const char* t) { return FormatArg{TEXT, 0, t}; }
};

// Writes `format` into `out` (`size` bytes, always ended when size > 0): a
// "%d" or "%i" takes the next argument when it is a number, a "%s" the next
// when it is a text, "%%" is one '%'; a conversion may carry the flags '-'
// (left-aligned) and '0' (a number padded with zeros) and a width of one or
// two digits. Any other % sequence, a conversion whose next argument is of
// the other kind and every conversion once the arguments are used up are
// copied as they stand. What does not fit is cut. The length written.
size_t format_text(char* out, size_t size, const char* format, std::span<const FormatArg> args);
