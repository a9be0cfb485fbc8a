/*
 * Turns code page bytes back into UTF-8 one byte at a time, looking bytes from 0x80 up in the
 * page's table.
 */
#include "upgrader/code_pages.h"

std::string code_page_to_utf8(const char* bytes, size_t n, CodePage page)
{
    const char16_t* high = code_page_high_half(page);
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // A byte the page leaves unassigned shows as the replacement mark.
        const uint32_t c = b < 0x80 ? b : high[b - 0x80] ? high[b - 0x80] : 0xFFFD;
        // The tables hold char16_t values, so three UTF-8 bytes are always enough. For example,
        // U+00E9 becomes 0xC3 0xA9, and the mark 0xFFFD becomes 0xEF 0xBF 0xBD.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
