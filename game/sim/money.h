// Money: every change of a hospital's balance goes through book_transaction,
// which also keeps the local player's books in the ControlBlock.
#pragma once
#include <cstdint>

#include "game/core/books.h"
#include "game/core/rodadezi.h"

constexpr int32_t MAX_BALANCE = 9999999;

// The disease's value for the player's hospital; the charge commands take
// the price factor / 10,000 of it.
int32_t disease_value(int disease, int player);
