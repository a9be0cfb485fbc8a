// Packed fields are compared by value: a test macro takes its arguments by
// reference, and a reference to a packed field may be misaligned.
#pragma once

template <typename T>
T val(T value)
{
    return value;
}
