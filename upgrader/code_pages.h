// The two code pages the installer's texts are kept in: DOS code page 850
// (the console messages, and the documents for the DOS build) and Windows
// code page 1252 (the documents for the Windows 95 build). The texts are
// written in UTF-8 in the source and become a code page's bytes at compile
// time, so the program carries them as the DOS program did; what it prints
// goes back to UTF-8 for the terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum class CodePage { dos_850, windows_1252 };

// The character of each byte from 0x80 up; 0 where the page has none.
inline constexpr char16_t CP850_HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
inline constexpr char16_t CP1252_HIGH[128] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr const char16_t* code_page_high_half(CodePage page)
{
    return page == CodePage::dos_850 ? CP850_HIGH : CP1252_HIGH;
}

// A text in one code page, NUL-terminated.
template <size_t N>
struct CodePageText {
    char bytes[N]{};
    uint32_t length = 0;
};

// A UTF-8 string literal as a template argument.
template <size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
};

// The bytes of a UTF-8 text in the code page. A character the page lacks,
// or broken UTF-8, stops the compilation.
template <size_t N>
consteval CodePageText<N> encode_text(const char (&utf8)[N], CodePage page)
{
    CodePageText<N> out;
    const char16_t* high = code_page_high_half(page);
    size_t i = 0;
    while (i + 1 < N) {
        const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[k])); };
        uint32_t c = byte(i);
        size_t more = 0;
        if (c >= 0xF0)
            throw "only characters of the basic plane are written";
        if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            throw "broken UTF-8";
        }
        if (i + more + 1 >= N)
            throw "broken UTF-8";
        for (size_t k = 1; k <= more; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                throw "broken UTF-8";
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        i += more + 1;
        if (c < 0x80) {
            out.bytes[out.length++] = static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (int b = 0; b < 128 && found < 0; ++b) {
            if (high[b] == c)
                found = b;
        }
        if (found < 0)
            throw "a character the code page does not have";
        out.bytes[out.length++] = static_cast<char>(0x80 + found);
    }
    return out;
}

template <Utf8Literal S, CodePage P>
inline constexpr CodePageText<sizeof(S.text)> encoded_text = encode_text(S.text, P);

// A text literal's bytes in code page 850.
template <Utf8Literal S>
inline constexpr const char* cp850 = encoded_text<S, CodePage::dos_850>.bytes;

// Bytes of the code page as UTF-8.
std::string code_page_to_utf8(const char* bytes, size_t n, CodePage page);
