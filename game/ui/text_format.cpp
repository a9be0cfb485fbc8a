#include "game/ui/text_format.h"

#include <cstdio>

namespace {

struct Writer {
    char* out;
    size_t size;
    size_t length = 0;

    void put(char c)
    {
        if (length + 1 < size)
            out[length++] = c;
    }
    void put(const char* text)
    {
        for (; text && *text; ++text)
            put(*text);
    }
};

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
        const char conversion = p[1];
        if (conversion == '%') {
            w.put('%');
            ++p;
            continue;
        }
        const bool number = conversion == 'd' || conversion == 'i';
        const bool text = conversion == 's';
        if ((number || text) && next < args.size() &&
            args[next].kind == (number ? FormatArg::NUMBER : FormatArg::TEXT)) {
            if (number) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%d", static_cast<int>(args[next].value));
                w.put(digits);
            } else {
                w.put(args[next].text);
            }
            ++next;
            ++p;
            continue;
        }
        // Copied as it stands: the '%' now, what follows it as plain text.
        w.put('%');
    }
    if (size > 0)
        out[w.length] = '\0';
    return w.length;
}
