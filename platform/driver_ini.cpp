/*
 * Parses a driver record's text line by line into an AilIniRecord. Each line that is neither blank
 * nor a comment is split at its first blank into a key and the trimmed rest. The keys it knows
 * fill the device name, the driver name and the four I/O numbers, and unknown keys are skipped.
 * The record is cleared first, so settings the text never names stay zero or -1, and a key given
 * twice keeps its last value.
 */
#include "platform/driver_ini.h"

#include <cstring>
#include <string_view>

namespace platform {

namespace {

// Carriage return counts as blank, so lines ending in "\r\n" trim to the same text as lines ending
// in "\n".
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Only a–z in `a` are folded to upper case, so "irq" and "Irq" both match "IRQ"; `b` must be
// written in upper case to match at all.
bool same_key(std::string_view a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i])
            return false;
    }
    return true;
}

// A number with an optional sign; anything that is not one gives -1. Only
// the low 16 bits are kept, as the I/O record holds.
int16_t number(std::string_view s, int base)
{
    // A lone "-" or "+" leaves nothing and gives -1. "-5" in base 10 becomes 0xFFFFFFFB, whose low
    // 16 bits read back as -5.
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Eight digits at most keep `v` within 32 bits: eight hex digits reach at most 0xFFFFFFFF.
    if (s.empty() || s.size() > 8)
        return -1;
    uint32_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    }
    if (negative)
        v = 0u - v;
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

void copy_text(char (&to)[128], std::string_view from)
{
    // At most 127 bytes are copied and the text is always terminated, so a longer value is cut.
    const size_t n = from.size() < sizeof to - 1 ? from.size() : sizeof to - 1;
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

void clear(AilIniRecord& r)
{
    std::memset(&r, 0, sizeof r);
    // -1 marks an I/O setting the text did not give.
    r.io.io = r.io.irq = r.io.dma_8_bit = r.io.dma_16_bit = -1;
}

} // namespace

bool parse_driver_ini(const char* text, size_t size, AilIniRecord& record)
{
    clear(record);
    if (!text || size > DRIVER_INI_MAX_BYTES)
        return false;
    std::string_view rest(text, size);
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        std::string_view line = trim(rest.substr(0, eol));
        // A last line with no newline is taken whole, and the rest becomes empty so the loop ends.
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        if (line.empty() || line.front() == ';')
            continue;
        size_t k = 0;
        // The key ends at the first blank: "IRQ 7" gives key "IRQ" and value "7". A bare key gets
        // an empty value, which number() turns into -1.
        while (k < line.size() && !is_blank(line[k]))
            ++k;
        const std::string_view key = line.substr(0, k);
        const std::string_view value = trim(line.substr(k));
        if (same_key(key, "DEVICE_NAME")) {
            copy_text(record.device_name, value);
        } else if (same_key(key, "DRIVER_NAME")) {
            // Only the first word of the value is the driver name, while DEVICE_NAME keeps its
            // inner blanks.
            size_t w = 0;
            while (w < value.size() && !is_blank(value[w]))
                ++w;
            copy_text(record.driver_name, value.substr(0, w));
        } else if (same_key(key, "IO_ADDR")) {
            record.io.io = number(value, 16);
        } else if (same_key(key, "IRQ")) {
            record.io.irq = number(value, 10);
        } else if (same_key(key, "DMA_8_BIT")) {
            record.io.dma_8_bit = number(value, 10);
        } else if (same_key(key, "DMA_16_BIT")) {
            record.io.dma_16_bit = number(value, 10);
        }
    }
    // A record is only usable with a driver name, so without one it is cleared again, including
    // any I/O numbers read.
    if (record.driver_name[0] == 0) {
        clear(record);
        return false;
    }
    return true;
}

} // namespace platform
