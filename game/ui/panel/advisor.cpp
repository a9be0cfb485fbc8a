#include "game/ui/panel/advisor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/ticks.h"
#include "game/sim/census.h"
#include "game/sim/level_tables.h"
#include "game/sim/rat_level.h"
#include "game/sim/sim_state.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"

AdvisorState& advisor_state()
{
    static AdvisorState state;
    return state;
}

void advisor_state_reset() { advisor_state() = AdvisorState{}; }

namespace {

// A hint may be sought again this many ticks after the current one began.
constexpr uint16_t SEEK_AFTER = 100;
// The monthly rows (codes 111 and 114).
constexpr int MONTHLY_ROWS[] = {14, 15};
// Staff kinds the staff-drop record names.
constexpr int STAFF_HANDYMAN = 2;

bool valid_queue(int queue) { return queue >= 0 && queue < ADVISOR_QUEUES; }

} // namespace

void set_advisor_message(int message) { advisor_state().pending_message = static_cast<uint16_t>(message); }

void advise_low_balance() { advisor_state().saved_flags |= ADVISOR_FLAG_LOW_BALANCE; }

void advise_quake_ended() { advisor_state().saved_flags |= ADVISOR_FLAG_QUAKE; }

void advise_charges_too_high() { advisor_state().saved_flags |= ADVISOR_FLAG_CHARGES_TOO_HIGH; }

void set_last_priced_condition(int condition)
{
    advisor_state().last_priced_condition = static_cast<uint16_t>(condition);
}

void count_finished_rooms(int delta)
{
    const int count = advisor_state().finished_rooms + delta;
    advisor_state().finished_rooms = static_cast<uint8_t>(count < 0 ? 0 : count > 255 ? 255 : count);
}

void set_last_finished_room(int kind) { advisor_state().last_room = static_cast<uint8_t>(kind); }

void change_bench_shortage(int delta)
{
    // Held well inside 32 bits: the hint scales it by 1024.
    constexpr int32_t LIMIT = 1 << 20;
    AdvisorState& a = advisor_state();
    a.bench_shortage = std::clamp(a.bench_shortage + delta, -LIMIT, LIMIT);
}

void count_patient_left()
{
    AdvisorState& a = advisor_state();
    if (a.patients_left < 255)
        ++a.patients_left;
}

void note_patients_present() { advisor_state().patients_present = 1; }

void set_advisor_claim_flag(bool on)
{
    AdvisorState& a = advisor_state();
    if (on)
        a.saved_flags |= ADVISOR_FLAG_PAY_CLAIM;
    else
        a.saved_flags &= ~ADVISOR_FLAG_PAY_CLAIM;
}

void advise_staff_misplaced(int staff_kind, int room_kind)
{
    if (staff_kind == STAFF_HANDYMAN)
        return;
    AdvisorState& a = advisor_state();
    a.staff_drop_pending = 1;
    a.staff_drop_kind = static_cast<uint8_t>(staff_kind);
    a.staff_drop_room = static_cast<uint8_t>(room_kind);
}

void post_advisor_event(int queue, int value)
{
    if (!valid_queue(queue) || value == 0)
        return;
    uint16_t* q = advisor_state().queues[queue];
    const auto v = static_cast<uint16_t>(value);
    for (int i = 0; i < ADVISOR_QUEUE_SLOTS; ++i) {
        if (q[i] == v)
            return;
        if (q[i] == 0) {
            q[i] = v;
            return;
        }
    }
}

void pop_advisor_event(int queue)
{
    if (!valid_queue(queue))
        return;
    uint16_t* q = advisor_state().queues[queue];
    for (int i = 0; i + 1 < ADVISOR_QUEUE_SLOTS; ++i)
        q[i] = q[i + 1];
    q[ADVISOR_QUEUE_SLOTS - 1] = 0;
    advisor_state().new_message = 1;
}

void rearm_monthly_hints()
{
    for (int row : MONTHLY_ROWS)
        advisor_state().rows[row].shown = 0;
}

int find_criteria_row(int criterion, bool win)
{
    const CriteriaRow* rows = win ? level_tables().win_criteria : level_tables().lose_criteria;
    for (int i = CRITERIA_ROWS - 1; i >= 1; --i)
        if (rows[i].Criteria == criterion)
            return i;
    return 0;
}

void reset_advisor()
{
    AdvisorState& a = advisor_state();
    for (AdvisorHintRun& r : a.rows)
        r = AdvisorHintRun{};
    a.current = 0;
    a.countdown = 0;
    a.dismissed = 0;
    a.text[0] = '\0';
    a.pending_message = 0;
    a.second_message = 0;
    a.last_priced_condition = 0;
    // The request bits are the saved flag word: a load has just read them,
    // and a new game's reset of the state registry cleared them.
    a.patients_present = 0;
    // The census block is the level start's and the load's to set: a load
    // keeps the sums that a month end before the next census pass books.
}

void toggle_advisor_switch()
{
    AdvisorState& a = advisor_state();
    a.advisor_switch = a.advisor_switch == 1 ? 0 : 1;
    std::memset(a.queues, 0, sizeof a.queues);
    a.pending_message = 0;
    a.second_message = 0;
    a.current = 0;
    a.text[0] = '\0';
}

void show_advisor_text(const char* text)
{
    AdvisorState& a = advisor_state();
    std::snprintf(a.text, sizeof a.text, "%s", text ? text : "");
    a.new_message = 1;
}

void clear_advisor_text()
{
    AdvisorState& a = advisor_state();
    a.text[0] = '\0';
    a.new_message = 1;
}

namespace {

bool eligible(const AdvisorHintRun& r, const AdvisorHint& h, uint32_t now)
{
    if (now <= r.last_shown)
        return false;
    // In 64 bits: shown count x back-off x 1024 needs more than 16.
    const uint64_t weight = static_cast<uint64_t>(r.shown) * h.backoff * 1024;
    return weight / (now - r.last_shown) < 10;
}

void seek_hint(uint32_t now)
{
    AdvisorState& a = advisor_state();
    // The text shown stays when no other hint takes its place.
    char shown[ADVISOR_TEXT_SIZE];
    std::memcpy(shown, a.text, sizeof shown);
    for (int row = 1; row <= ADVISOR_ROWS; ++row) {
        const AdvisorHint& h = advisor_hint(row);
        if (h.code == 0)
            break;
        AdvisorHintRun& r = a.rows[row];
        if (!eligible(r, h, now))
            continue;
        a.text[0] = '\0';
        if (!evaluate_advisor_hint(row) || a.text[0] == '\0')
            continue;
        a.current = static_cast<uint8_t>(row);
        if (r.shown < 255)
            ++r.shown;
        r.last_shown = now;
        r.spare = 0;
        r.spare_word = 0;
        a.countdown = static_cast<int16_t>(h.interval / 2);
        a.second_message = 0;
        a.new_message = 1;
        a.moved_on = 0;
        return;
    }
    std::memcpy(a.text, shown, sizeof shown);
}

} // namespace

void run_advisor_at(uint32_t now)
{
    AdvisorState& a = advisor_state();
    if (rat_level_state().row != 0 || a.advisor_switch == 0)
        return;
    if (tutorial_state().running) {
        // The tutorial's rules decide the text; the figure shows it. A
        // right click on her bubble dismisses nothing here, and is dropped
        // so that it does not cut short the first hint after the tutorial.
        a.dismissed = 0;
        tutorial_step();
        a.current = a.text[0] != '\0' ? 1 : 0;
        advisor_anim_step_at(now);
        if (a.current != 0 && advisor_state_shows_bubble(a.figure.state))
            draw_advisor_bubble();
        return;
    }
    bool seek = a.current == 0;
    if (a.current != 0) {
        AdvisorHintRun& r = a.rows[a.current];
        const AdvisorHint& h = advisor_hint(a.current);
        const uint8_t open = window_state().open_kind;
        if (ui_hooks().low_resolution_layout() && open != WINDOW_NONE && open != WINDOW_ROOM_EDIT) {
            // The small screen is covered: the hint waits.
            r.last_shown = now - h.interval / 4;
        } else {
            const auto d = static_cast<uint16_t>(now - r.last_shown);
            if (d > SEEK_AFTER || a.dismissed)
                seek = true;
            if (d >= h.interval || a.dismissed)
                a.current = 0;
        }
    }
    if (seek)
        seek_hint(now);
    advisor_anim_step_at(now);
    if (!advisor_state_shows_bubble(a.figure.state))
        return;
    if (a.current != 0 && !a.dismissed) {
        draw_advisor_bubble();
        request_control_panel_redraw();
        return;
    }
    --a.countdown;
    if (a.countdown <= 0 || a.dismissed) {
        a.dismissed = 0;
        a.countdown = -1;
        advisor_figure_move_on();
    } else if (!a.moved_on) {
        a.moved_on = 1;
        advisor_figure_move_on();
    }
}

void run_advisor() { run_advisor_at(game_clock().tick); }
