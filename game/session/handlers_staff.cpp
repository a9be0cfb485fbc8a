// Staff: hiring and dropping people, pay, bonuses and claims, dismissal,
// poaching, and what a staff member does.
#include "game/session/handlers.h"

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/sim/money.h"
#include "game/sim/staff.h"
#include "game/sound/sound.h"
#include "game/ui/confirm_box.h"
#include "game/ui/window_system.h"
#include "game/view/world_view.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// The return from the staff management window after a pay claim.
void leave_staff_management(int p)
{
    if (!is_local_player(p))
        return;
    enter_mode(MODE_GAME);
    close_window_of_kind(WINDOW_STAFF_MANAGE);
    // The window's picture, a second view, closes with the game windows.
    close_game_windows();
    view_state().active_view = 0;
}

// Staff commands name a staff member of the executing player, not one in
// his hand; anything else is refused alike on every machine.
Thing* players_staff(uint16_t index, int p)
{
    Thing* t = staff_thing(index);
    return t && t->owner == p && t->state != STAFF_STATE_CARRIED ? t : nullptr;
}

// A pay claim answered with a rise or a bonus: the staff member is content
// again.
void settle_pay_claim(uint16_t staff)
{
    if (Thing* t = staff_thing(staff)) {
        t->happiness = 100;
        t->staff.discontent = 0;
    }
    clear_status_icon(staff, ICON_PAY_CLAIM);
}

} // namespace

bool cmd_drop_person(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    const Thing* person = staff_thing(r.arg2);
    // Only the person this player holds.
    if (!h || !person || h->held_thing != r.arg2 || person->state != STAFF_STATE_CARRIED)
        return false;
    const bool new_hire = person->owner == HIRE_LIST_OWNER;
    if (!drop_person(r.arg1, r.arg2, 0, p))
        return false;
    if (new_hire) {
        const int64_t fee = static_cast<int64_t>(person->staff.wage) * 12 / 10;
        book_transaction(MONEY_HIRE_FEE, static_cast<int32_t>(-fee), 0, static_cast<uint16_t>(p));
    }
    if (is_local_player(p)) {
        local_sound(Sound::DROP);
        set_cursor_for_action(ACTION_NONE);
        window_state().carried_hire = 0;
    }
    return false;
}

bool cmd_hire_category(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        WindowState& w = window_state();
        w.stage = 2;
        w.choice = r.arg1;
        w.item = find_next_applicant(1, 0, r.arg1);
    }
    return false;
}

bool cmd_hire_staff(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    const Thing* hire = staff_thing(r.arg2);
    // An applicant still on the list, for a player whose hand is free: of
    // two hires of one applicant in a frame the first player's stands.
    if (!h || !hire || hire->owner != HIRE_LIST_OWNER || hire->state != STAFF_STATE_ON_HIRE_LIST || h->held_thing != 0)
        return false;
    if (is_local_player(p)) {
        close_open_window();
        window_state().carried_hire = r.arg2;
        set_cursor_for_action(TOOL_CARRY_STAFF);
    }
    hire_applicant(r.arg2);
    h->held_thing = r.arg2;
    h->held_thing_cell = 0;
    return false;
}

bool cmd_next_applicant(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        WindowState& w = window_state();
        w.item = find_next_applicant(r.arg1 & 0xFF, w.item, w.choice);
    }
    return false;
}

bool cmd_fire_staff(int p, CommandRecord& r)
{
    // Reason 2 is an explosion's, never a player's.
    if (!players_staff(r.arg1, p) || r.arg2 > 1)
        return false;
    dismiss_staff(r.arg1, r.arg2);
    if (is_local_player(p)) {
        close_confirm_box(0);
        close_game_windows();
        set_cursor_for_action(ACTION_NONE);
        local_sound(Sound::SEND_AWAY);
    }
    return false;
}

bool cmd_pay_bonus(int p, CommandRecord& r)
{
    const Rodadezi* h = rodadezi_record(p);
    if (!h || (r.arg2 != 0 && !players_staff(r.arg2, p)))
        return false;
    const int32_t balance = h->balance;
    const int32_t amount = r.arg1;
    if (r.arg2 != 0) {
        if (balance >= amount && balance > 0)
            give_staff_bonus(r.arg2, amount, 1, p);
        return false;
    }
    const int32_t total = give_staff_bonus(0, amount, 0, p);
    if (balance >= total && balance > 0)
        give_staff_bonus(0, amount, 1, p);
    return false;
}

bool cmd_staff_leaves(int p, CommandRecord& r)
{
    if (!players_staff(r.arg1, p))
        return false;
    transfer_staff(r.arg1, r.arg2);
    if (is_local_player(p)) {
        enter_mode(MODE_GAME);
        close_window_of_kind(WINDOW_STAFF_MANAGE);
        close_game_windows();
        view_state().active_view = 0;
        unlock_menu_bar();
    }
    return false;
}

bool cmd_raise_salary(int p, CommandRecord& r)
{
    if (r.arg2 != 0 && !players_staff(r.arg2, p))
        return false;
    raise_staff_wage(r.arg2, r.arg1, p);
    return false;
}

// The low nibble of a staff member's staff_flags.
template <uint8_t MODE>
bool cmd_set_thing_mode(int, CommandRecord& r)
{
    if (Thing* t = staff_thing(r.arg1))
        t->staff.staff_flags = static_cast<uint8_t>((t->staff.staff_flags & 0xF0) | MODE);
    return false;
}
template bool cmd_set_thing_mode<1>(int, CommandRecord&);
template bool cmd_set_thing_mode<2>(int, CommandRecord&);
template bool cmd_set_thing_mode<4>(int, CommandRecord&);
template bool cmd_set_thing_mode<8>(int, CommandRecord&);

bool cmd_pick_up_staff(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    Rodadezi* h = rodadezi_record(p);
    // Nobody with an open pay claim, nobody while the hand is full.
    if (h && h->held_thing == 0 && players_staff(staff, p) && !staff_claim_open(staff) && staff_can_be_dropped(staff)) {
        detach_staff_from_work(staff);
        pick_up_staff(staff);
    }
    if (is_local_player(p))
        close_person_window(2);
    return false;
}

bool cmd_pick_up_staff_unchecked(int p, CommandRecord& r)
{
    const Rodadezi* h = rodadezi_record(p);
    if (h && h->held_thing == 0 && players_staff(r.arg1, p))
        pick_up_staff(r.arg1);
    return false;
}

bool cmd_refuse_raise(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    if (!players_staff(staff, p))
        return false;
    const uint32_t odds = static_cast<uint32_t>(staff_claims_made(staff)) + 1;
    if (game_random() % odds != 0) {
        dismiss_staff(staff, 1);
    } else {
        drop_pay_claim(staff, false);
        if (Thing* t = staff_thing(staff))
            t->staff.discontent = 0;
        clear_status_icon(staff, ICON_PAY_CLAIM);
    }
    leave_staff_management(p);
    return false;
}

// The raise goes through the wage rule, capped like every raise.
bool cmd_grant_raise(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    if (!players_staff(staff, p))
        return false;
    drop_pay_claim(staff, false);
    raise_staff_wage(staff, r.arg2, p);
    settle_pay_claim(staff);
    leave_staff_management(p);
    return false;
}

bool cmd_grant_bonus(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    if (!players_staff(staff, p))
        return false;
    drop_pay_claim(staff, true);
    give_staff_bonus(staff, r.arg2, 1, p);
    settle_pay_claim(staff);
    leave_staff_management(p);
    return false;
}

bool cmd_handyman_priority(int, CommandRecord& r)
{
    set_handyman_priority(r.arg1, r.arg2 & 0xFF);
    return false;
}

bool cmd_mark_thing(int p, CommandRecord& r)
{
    set_poach_mark(r.arg1, static_cast<uint8_t>(1u << p));
    return false;
}
