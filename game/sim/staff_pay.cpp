// Pay: bonuses, raises, pay claims and resignation, and the poaching mark.
#include <algorithm>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"
#include "game/world/player_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// Happiness added by each bonus or raise; cheer caps the result at 100, so 80 becomes 100 and 30
// becomes 80.
constexpr int MOOD_FROM_PAY = 50;
constexpr int CLAIM_EARLIEST_MONTHS = 6; // a claim needs 6 to 9 months of work

// Only staff whose owner is a player index below MAX_PLAYERS count as employed.
Thing* employed(uint16_t staff)
{
    Thing* t = thing_record(staff);
    return t && t->kind == THING_STAFF && t->owner < MAX_PLAYERS ? t : nullptr;
}

void cheer(Thing& t) { t.happiness = static_cast<int16_t>(std::min(t.happiness + MOOD_FROM_PAY, 100)); }

// Every staff member the player employs, in index order.
template <typename Each>
void each_of_players_staff(int player, Each each)
{
    // The walk ends at the first index with no record, so staff stored past that index are not
    // visited.
    for (int i = 1; i < MAX_THINGS; ++i) {
        Thing* t = thing_record(i);
        if (!t)
            return;
        if (t->kind == THING_STAFF && t->owner == player)
            each(static_cast<uint16_t>(i), *t);
    }
}

// The sum is taken in 64 bits and clamped to INT32_MIN..MAX_WAGE. A negative amount lowers the
// wage, yet discontent is still reset and he is still cheered.
void raise_one(Thing& t, int32_t amount)
{
    const int64_t wage = static_cast<int64_t>(t.staff.wage) + amount;
    t.staff.wage = static_cast<int32_t>(std::clamp<int64_t>(wage, INT32_MIN, MAX_WAGE));
    t.staff.discontent = 0;
    cheer(t);
}

// Marks the claim open and counts it, capped at 255. It sets the deadline CLAIM_TICKS from now and
// keeps the posted player call's handle so the call can be removed later.
void open_claim(uint16_t staff, Thing& t)
{
    t.staff.staff_flags = static_cast<uint8_t>(t.staff.staff_flags | STAFF_FLAG_CLAIM_OPEN);
    t.staff.claims_made = static_cast<uint8_t>(std::min(t.staff.claims_made + 1, 255));
    t.staff.claim_deadline = static_cast<int32_t>(game_clock().tick + CLAIM_TICKS);
    t.staff.claim_call = post_player_call(CALL_PAY_CLAIM, staff, 0, t.owner);
}

} // namespace

// For one staff member, the bonus must go to the player's own staff; otherwise 0. For staff 0,
// amount is summed over all the player's staff and booked once: three staff at 100 book -300. With
// pay 0 nothing is booked or cheered, and the amount that would be paid is returned.
int32_t give_staff_bonus(uint16_t staff, int32_t amount, int pay, int player)
{
    if (staff != 0) {
        Thing* t = employed(staff);
        if (!t || t->owner != player)
            return 0;
        if (pay) {
            cheer(*t);
            book_transaction(MONEY_BONUS_ONE, -amount, staff, static_cast<uint16_t>(player));
        }
        return amount;
    }
    int64_t sum = 0;
    each_of_players_staff(player, [&](uint16_t, Thing& t) {
        sum += amount;
        if (pay)
            cheer(t);
    });
    const int32_t total = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    if (pay)
        book_transaction(MONEY_BONUS_ALL, -total, 0, static_cast<uint16_t>(player));
    return total;
}

// Staff 0 raises every staff member of the player; a single member is raised only if that player
// owns him.
void raise_staff_wage(uint16_t staff, int32_t amount, int player)
{
    if (staff != 0) {
        if (Thing* t = employed(staff); t && t->owner == player)
            raise_one(*t, amount);
        return;
    }
    each_of_players_staff(player, [&](uint16_t, Thing& t) { raise_one(t, amount); });
}

bool staff_claim_open(uint16_t staff)
{
    const Thing* t = employed(staff);
    return t && (t->staff.staff_flags & STAFF_FLAG_CLAIM_OPEN);
}

// 0 for anything that is not an employed staff member.
int staff_claims_made(uint16_t staff)
{
    const Thing* t = employed(staff);
    return t ? t->staff.claims_made : 0;
}

// The advisor's claim flag is cleared only when asked, and only for the local player.
void drop_pay_claim(uint16_t staff, bool close_advisor)
{
    Thing* t = employed(staff);
    if (!t)
        return;
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAG_CLAIM_OPEN);
    if (t->staff.claim_call != 0)
        remove_player_call(CALL_PAY_CLAIM, t->staff.claim_call, t->owner);
    t->staff.claim_call = 0;
    if (close_advisor && is_local_player(t->owner))
        interface_hooks().set_advisor_claim_flag(false);
}

// Answers 1 while a claim is open or has just been opened, otherwise 0. An open claim shows the
// pay-claim icon on every call, and once its deadline passes it ends in dismissal.
int check_staff_resignation(uint16_t staff)
{
    Thing* t = employed(staff);
    if (!t)
        return 0;
    const uint32_t tick = game_clock().tick;
    if (t->staff.staff_flags & STAFF_FLAG_CLAIM_OPEN) {
        set_status_icon(staff, ICON_PAY_CLAIM);
        if (is_local_player(t->owner))
            interface_hooks().set_advisor_claim_flag(true);
        if (static_cast<int64_t>(tick) >= t->staff.claim_deadline) {
            if (t->staff.claim_call != 0)
                remove_player_call(CALL_PAY_CLAIM, t->staff.claim_call, t->owner);
            t->staff.claim_call = 0;
            dismiss_staff(staff, 1);
        }
        return 1;
    }
    const int16_t resign_max = level_tables().gbv.ResignMax;
    // The time worked is the stored 16 bits: more than 43 months never show.
    const int worked = static_cast<uint16_t>(static_cast<uint16_t>(tick) - t->staff.arrival_tick);
    // The earliest claim comes at 6 to 9 whole months, drawn anew on each call: a draw of 2 needs
    // more than 8 months worked.
    const int limit = (CLAIM_EARLIEST_MONTHS + static_cast<int>(game_random() & 3)) * TICKS_PER_MONTH;
    if (worked > limit && t->staff.discontent > resign_max) {
        open_claim(staff, *t);
        return 1;
    }
    // claim_again lowers the bar to a quarter of ResignMax (400 gives 100). Below that bar the
    // flag is cleared and no claim opens.
    if (!t->staff.claim_again)
        return 0;
    if (t->staff.discontent > resign_max / 4) {
        open_claim(staff, *t);
        return 1;
    }
    t->staff.claim_again = 0;
    return 0;
}

void set_poach_mark(uint16_t staff, uint8_t mark)
{
    if (Thing* t = employed(staff))
        t->staff.poach_marks = static_cast<uint8_t>(t->staff.poach_marks | mark);
}
