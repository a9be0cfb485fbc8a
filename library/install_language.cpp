/*
 * Maps the first two letters of a LANGUAGE value to a language number, folding case through
 * unsigned char so bytes above 127 stay defined.
 */
#include "library/install_language.h"

#include <cctype>

namespace {

int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

} // namespace

int install_language_from_letters(char first, char second)
{
    switch (lower(first)) {
    case 'f':
        return 1;
    case 'g':
        return 2;
    case 'i':
        return 3;
    case 's':
        return lower(second) == 'p' ? 4 : 5;
    default:
        return 0;
    }
}
