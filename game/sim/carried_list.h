// What a saved game carries that has no region of its own, as a list of
// bytes for the spare bytes of the hospital records (game/core/rodadezi.h):
// the census sums that the month end books into the yearly arrays (the
// census block is not saved, and a month end may come before the next
// census pass), and the rivals' monthly buckets (*COMPUTERBUCKETS).
//
// The list: an entry 0xC0 with the census's staff happiness, medical staff,
// patient happiness, patients, waiting time, machine wear and machines,
// when any is not 0; then each bucket that holds something, soonest booked
// first (from month `month` on, player by player): a byte 0x80 | player << 4
// | month, the money, overall sum and count change, cures, deaths and
// patients, a 6-byte mask of the conditions whose sum or count changed and
// each such condition's two changes. Numbers are zigzag LEB128, each in its
// shortest form; a 0 byte ends the list, and zeros fill the space after it.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes the list into `size` bytes (all 0 when there is nothing to carry).
// False when it did not fit: it then holds the census and the buckets
// booked soonest.
bool write_carried_list(uint8_t* out, size_t size, int month);
// When `in` holds a list exactly as write_carried_list writes it for
// `month`, the buckets become what it lists and the census block is
// cleared but for its sums; otherwise (false) both are left as they were.
bool read_carried_list(const uint8_t* in, size_t size, int month);
