/*
 * Expands %d, %i, %s and %% in a text against a typed argument list, writing into a fixed buffer.
 * format_text scans the format, read_conversion parses the flags, width and letter after each '%',
 * and Writer appends characters. Writer drops any character beyond size - 1, keeping a byte for
 * the terminator, so the length returned is what was stored, not what the whole result would need.
 */
#include "game/ui/text_format.h"

#include <cstdio>
#include <cstring>

namespace {

// The widest field a conversion may ask for.
constexpr int WIDTH_DIGITS = 2;

struct Writer {
    char* out;
    size_t size;
    size_t length = 0;

    void put(char c)
    {
        if (length + 1 < size)
            out[length++] = c;
    }
    void put(const char* text, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            put(text[i]);
    }
    void pad(int n)
    {
        for (int i = 0; i < n; ++i)
            put(' ');
    }
};

// A conversion's parts after its '%': flags ('-' left-aligns, '0' pads a
// number with zeros), a width of at most two digits, then its letter.
struct Conversion {
    bool left = false;
    bool zeros = false;
    int width = 0;
    char letter = 0;
    size_t length = 0; // the characters after the '%'
};

Conversion read_conversion(const char* p)
{
    Conversion c;
    size_t i = 0;
    for (; p[i] == '-' || p[i] == '0'; ++i)
        (p[i] == '-' ? c.left : c.zeros) = true;
    for (int digits = 0; p[i] >= '0' && p[i] <= '9'; ++i, ++digits) {
        // A third width digit gives an empty Conversion whose letter 0 matches nothing, so the '%'
        // is copied as text: "%123d" prints as it stands.
        if (digits == WIDTH_DIGITS)
            return Conversion{};
        c.width = c.width * 10 + (p[i] - '0');
    }
    c.letter = p[i];
    // length counts flags, digits and letter: "%-05d" gives left, zeros, width 5, letter 'd' and
    // length 4.
    c.length = i + 1;
    return c;
}

} // namespace

size_t format_text(char* out, size_t size, const char* format, std::span<const FormatArg> args)
{
    Writer w{out, size};
    size_t next = 0;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            w.put(*p);
            continue;
        }
        if (p[1] == '%') {
            w.put('%');
            ++p;
            continue;
        }
        const Conversion c = read_conversion(p + 1);
        const bool number = c.letter == 'd' || c.letter == 'i';
        const bool text = c.letter == 's';
        // Only the '%' is put here, and the loop's ++p steps past it alone, so a "%s" facing a
        // number argument prints "%s" and consumes no argument.
        if (!(number || text) || next >= args.size() ||
            args[next].kind != (number ? FormatArg::NUMBER : FormatArg::TEXT)) {
            // Copied as it stands: the '%' now, what follows it as plain text.
            w.put('%');
            continue;
        }
        const FormatArg& a = args[next++];
        char digits[16];
        const char* value = a.text ? a.text : "";
        if (number) {
            std::snprintf(digits, sizeof digits, "%d", static_cast<int>(a.value));
            value = digits;
        }
        const size_t n = std::strlen(value);
        const int fill = c.width > static_cast<int>(n) ? c.width - static_cast<int>(n) : 0;
        if (c.left) {
            w.put(value, n);
            w.pad(fill);
        } else if (number && c.zeros) {
            const bool negative = value[0] == '-';
            if (negative)
                w.put('-');
            for (int i = 0; i < fill; ++i)
                w.put('0');
            w.put(value + (negative ? 1 : 0), n - (negative ? 1 : 0));
        } else {
            w.pad(fill);
            w.put(value, n);
        }
        // p now sits on the letter; the loop's ++p moves past it.
        p += c.length;
    }
    if (size > 0)
        out[w.length] = '\0';
    return w.length;
}
