/*
 * Rejects a null or empty name, and any name holding a slash, backslash, colon, control character,
 * DEL or "..".
 */
#include "game/core/path_names.h"

#include <cstring>

bool is_safe_path_name(const char* name)
{
    if (!name || !name[0])
        return false;
    if (std::strpbrk(name, "/\\:"))
        return false;
    for (const char* c = name; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    return std::strstr(name, "..") == nullptr;
}
