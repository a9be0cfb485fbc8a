/*
 * Runs the tutorial's state machine over the local player's game. tutorial_view gathers his last
 * executed and pending commands, a few staff and room counts, the desk placement counter and door
 * state, and folds the blueprint tests' results into the shared window flags byte. tutorial_rules
 * then wraps that view and the single static TutorialState in a Rules frame and runs the branch of
 * the current step. A branch either moves on, falls back to an earlier state with the marks of the
 * states in between reset to unshown, shows a refusal text, or introduces its own text (numbered
 * as the state) once and marks it shown.
 */
#include "game/ui/panel/tutorial.h"

#include <cstring>
#include <initializer_list>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/world/blueprints.h"
#include "game/world/doors.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "game/world/staff_calls.h"

namespace {

constexpr int TEXT_TUTORIAL = 10;
constexpr int TEXT_ROOM_DESCRIPTIONS = 32;
constexpr int TEXT_INTERFACE = 31;
constexpr int TEXT_BUILD_ENTRY = 6;
constexpr int OBJECT_RECEPTION_DESK = 11;
constexpr int ROOM_KIND_RECEPTION = 4;
constexpr int ROOM_KIND_TAUGHT = 7;
constexpr int STAFF_RECEPTIONIST = 3;
constexpr int STAFF_DOCTOR = 1;
constexpr int BUILD_CATEGORY_TAUGHT = 3;
// The advisor's first request word after a blueprint refused for its size.
constexpr uint16_t REQUEST_TOO_SMALL = 4;
// Buttons the states name (WindowState::tutorial_button).
constexpr uint16_t BUTTON_HIRE_RECEPTIONIST = 3;
constexpr uint16_t BUTTON_HIRE_DOCTOR = 4;
constexpr uint16_t BUTTON_HIRE = 5;
constexpr uint16_t BUTTON_PREVIOUS = 6;
constexpr uint16_t BUTTON_NEXT = 7;
constexpr uint16_t BUTTON_FIRST_CATEGORY = 8;
constexpr uint16_t BUTTON_FURNISH_CONFIRM = 9;
constexpr uint16_t BUTTON_FURNISH_ROW = 10;
constexpr uint16_t BUTTON_FIRST_ROOM = 11;
constexpr uint16_t BUTTON_PANEL_BUILD = 18;
constexpr uint16_t BUTTON_PANEL_FURNISH = 19;
constexpr uint16_t BUTTON_PANEL_HIRE = 21;
// Forced tooltips: (screen, text id).
constexpr int HIRE_SCREEN = 4;
constexpr int INFO_BOX_KIND = 1;
constexpr int INFO_BOX_TUTORIAL_DONE = 15;
// The extra texts.
constexpr int TEXT_DESK_REFUSED = 46;
constexpr int TEXT_DRAG_BLUEPRINT = 47;
constexpr int TEXT_BLUEPRINT_BLOCKED = 51;
constexpr int TEXT_BLUEPRINT_SIZED = 52;
constexpr int TEXT_DOOR_REFUSED = 53;
constexpr int TEXT_DOOR_REFUSED_AGAIN = 54;
constexpr int TEXT_OBJECT_REFUSED = 55;
constexpr int TEXT_DROP_DOCTOR = 59;
constexpr int TEXT_DROP_RECEPTIONIST = 60;
constexpr int TEXT_TOO_SMALL_AND_BLOCKED = 61;
constexpr int TEXT_GIVE_UP_PLAN = 62;

constexpr int KEEP_BUTTON = -1;
constexpr uint8_t RESULT_SHOWN = 1;
constexpr uint8_t RESULT_EMPTIED = 0;
constexpr uint8_t RESULT_STANDS = 255;

// Accepts 29 to 58 except 46 and 51 to 55, the numbers of refusal texts that have no branch in
// run; any other step is turned away before a mark is read.
bool is_state(int s) { return s >= TUTORIAL_LEVEL_START && s <= TUTORIAL_LAST_STATE && s != 46 && (s < 51 || s > 55); }

// One frame of the rules: the state, its marks and what a rule did.
struct Rules {
    // Read-only for the frame; every test below looks at this one snapshot, so the rules see the
    // same view in each branch.
    const TutorialView& v;
    TutorialState& t;
    // show sets 1 and go_to sets it back to 255, so a frame that ends by moving to another state
    // reports 255 even after a text.
    uint8_t result = RESULT_STANDS;
    // Set instead of showing when a large text is asked for at the low table set; tutorial_rules
    // then empties the advisor's text and returns 0 in place of result.
    bool empty_after = false; // a large text at 320 x 200

    // Mark index is s - 29, so only states 29 to 66 fit the 38 marks; run only passes 29 to 58.
    uint8_t& mark(int s) { return t.marks[s - TUTORIAL_LEVEL_START]; }
    // Sets every listed state's mark to the same value; used to rewind a chain so each state
    // reintroduces itself on the way back.
    void marks(std::initializer_list<int> states, uint8_t value)
    {
        for (int s : states)
            mark(s) = value;
    }
    // Compares with the command the last pass executed for the local player, not the one he has
    // just posted.
    bool after(int code) const { return v.last_code == code; }
    bool after(int code, int arg) const { return v.last_code == code && v.last_arg1 == arg; }
    // The same command with any first argument except arg, e.g. choosing a hire category other
    // than the receptionist's.
    bool after_other(int code, int arg) const { return v.last_code == code && v.last_arg1 != arg; }
    // The command posted and not yet executed, so a rule can react a frame before the command
    // runs.
    bool pending(int code) const { return v.pending_code == code; }
    // The window flags byte that tutorial_view writes the blueprint problems into; the rules read
    // and clear its bits.
    uint8_t& flags() { return window_state().flags; }
    bool invalid() { return flags() & WINDOW_FLAG_PLACEMENT_INVALID; }
    bool too_small() { return flags() & WINDOW_FLAG_BLUEPRINT_TOO_SMALL; }
    // Clears only the placement bit and keeps the too-small bit.
    void clear_invalid() { flags() &= static_cast<uint8_t>(~WINDOW_FLAG_PLACEMENT_INVALID); }
    void clear_both()
    {
        flags() &= static_cast<uint8_t>(~(WINDOW_FLAG_PLACEMENT_INVALID | WINDOW_FLAG_BLUEPRINT_TOO_SMALL));
    }
    // The advisor's pending request word, compared with REQUEST_TOO_SMALL and zeroed by the
    // blueprint states.
    uint16_t& request() { return advisor_state().pending_message; }

    // Stores n as the last shown text, shows section 10's string n (an empty string when the
    // lookup gives null) and reports 1.
    void show(int n)
    {
        t.text = static_cast<uint8_t>(n);
        const char* text = ui_hooks().language_text(TEXT_TUTORIAL, n);
        show_advisor_text(text ? text : "");
        result = RESULT_SHOWN;
    }
    // At 640 x 480 the large text is shown; otherwise nothing is shown and the frame ends with the
    // advisor emptied.
    void show_large(int n)
    {
        if (v.high)
            show(n);
        else
            empty_after = true;
    }
    void button(uint16_t code) { window_state().tutorial_button = code; }
    // Marks s done and moves on; a later return to s then takes its done branch instead of
    // reintroducing it.
    void done_to(int s, int next)
    {
        mark(s) = MARK_DONE;
        go_to(next);
    }
    // A state's own text (large or not), its button (unless KEEP_BUTTON)
    // and forced tooltip (screen -1 none); its mark becomes 1.
    void introduce(int s, bool large, int code, int screen = -1, int tip = 0)
    {
        if (large)
            show_large(s);
        else
            show(s);
        if (code != KEEP_BUTTON)
            button(static_cast<uint16_t>(code));
        if (screen >= 0)
            force_hotspot(screen, tip);
        mark(s) = MARK_SHOWN;
    }
    // The new state starts with no forced tooltip and no named button; its introduction sets its
    // own on the next frame.
    void go_to(int s)
    {
        t.step = static_cast<uint8_t>(s);
        clear_forced_hotspot();
        window_state().tutorial_button = 0;
        result = RESULT_STANDS;
    }
    // Only the switch and the button are reset here; the forced tooltip is cleared by the caller
    // where needed.
    void end()
    {
        t.running = 0;
        window_state().tutorial_button = 0;
    }
    // The forced tooltip cleared and no button named, as the blueprint's
    // refusals ask.
    void quiet()
    {
        clear_forced_hotspot();
        window_state().tutorial_button = 0;
    }

    void run(int s);
};

// Each case tests in priority order: its done mark, a rewind on a closed window or ended build, a
// refusal, progress, and lastly the one-time introduction while its mark is unshown.
void Rules::run(int s)
{
    // Read once because states 56, 49 and 58 all name the room edit window's confirm button.
    const uint16_t edit_confirm = static_cast<uint16_t>(edit_confirm_button());
    switch (s) {
    case 29:
        if (mark(29) == MARK_DONE)
            return;
        if (after(CMD_OPEN_CORRIDOR_FURNISH)) {
            done_to(29, 40);
        } else if (mark(29) == MARK_UNSHOWN) {
            introduce(29, false, BUTTON_PANEL_FURNISH);
        }
        return;
    case 40:
        if (mark(40) == MARK_DONE)
            return;
        // Closing the furnish window, or placing objects before the desk is ordered, rewinds to 29
        // with both marks unshown, so 29 shows its text again.
        if (pending(CMD_CLOSE_FURNISH_WINDOW) || after(CMD_PLACE_ORDERED_OBJECTS)) {
            marks({29, 40}, MARK_UNSHOWN);
            go_to(29);
        } else if (after(CMD_ORDER_OBJECT, OBJECT_RECEPTION_DESK)) {
            done_to(40, 42);
        } else if (mark(40) == MARK_UNSHOWN) {
            introduce(40, true, BUTTON_FURNISH_ROW, HOTSPOT_SCREEN_FURNISH, 267);
        }
        return;
    case 42:
        if (mark(42) == MARK_DONE)
            return;
        if (pending(CMD_CLOSE_FURNISH_WINDOW)) {
            marks({29, 40, 42}, MARK_UNSHOWN);
            go_to(29);
        } else if (after(CMD_UNORDER_OBJECT, OBJECT_RECEPTION_DESK) && v.desks_to_place == 0) {
            marks({42, 40}, MARK_UNSHOWN);
            go_to(40);
        } else if (after(CMD_PLACE_ORDERED_OBJECTS)) {
            done_to(42, 41);
        } else if (mark(42) == MARK_UNSHOWN) {
            introduce(42, true, BUTTON_FURNISH_CONFIRM, HOTSPOT_SCREEN_FURNISH, 39);
        }
        return;
    case 41:
        if (mark(41) == MARK_DONE)
            return;
        if (pending(CMD_END_BUILD)) {
            marks({41, 42, 40, 29}, MARK_UNSHOWN);
            go_to(29);
        } else if (invalid()) {
            show(TEXT_DESK_REFUSED);
            mark(41) = MARK_UNSHOWN;
        } else if (v.reception) {
            done_to(41, 30);
        } else if (mark(41) == MARK_UNSHOWN) {
            introduce(41, false, KEEP_BUTTON);
        }
        return;
    case 30:
        // A receptionist already hired skips the whole hiring chain to state 32.
        if (mark(30) == MARK_DONE || v.receptionist) {
            done_to(30, 32);
        } else if (after(CMD_OPEN_HIRE_WINDOW)) {
            done_to(30, 33);
        } else if (mark(30) == MARK_UNSHOWN) {
            introduce(30, false, BUTTON_PANEL_HIRE);
        }
        return;
    case 33:
        if (mark(33) == MARK_DONE) {
            go_to(37);
        } else if (after(CMD_END_BUILD) || after_other(CMD_HIRE_STAFF, STAFF_RECEPTIONIST)) {
            marks({30, 33}, MARK_UNSHOWN);
            go_to(30);
        } else if (after_other(CMD_HIRE_CATEGORY, STAFF_RECEPTIONIST)) {
            show_large(33);
            button(BUTTON_HIRE_RECEPTIONIST);
            force_hotspot(HIRE_SCREEN, 25);
        } else if (after(CMD_HIRE_CATEGORY, STAFF_RECEPTIONIST)) {
            done_to(33, 37);
        } else if (mark(33) == MARK_UNSHOWN) {
            introduce(33, true, BUTTON_HIRE_RECEPTIONIST, HIRE_SCREEN, 25);
        }
        return;
    case 37:
        if (mark(37) == MARK_DONE) {
            go_to(38);
        } else if (after(CMD_END_BUILD) || after_other(CMD_HIRE_STAFF, STAFF_RECEPTIONIST)) {
            // Marking 37 and 38 done before rewinding means the retry passes through them by their
            // done branches, straight from 33 on to 34.
            marks({37, 38}, MARK_DONE);
            marks({30, 33}, MARK_UNSHOWN);
            go_to(30);
        } else if (after(CMD_HIRE_STAFF, STAFF_RECEPTIONIST)) {
            marks({37, 38}, MARK_DONE);
            go_to(36);
        } else if (after_other(CMD_HIRE_CATEGORY, STAFF_RECEPTIONIST)) {
            marks({37, 38}, MARK_DONE);
            mark(33) = MARK_UNSHOWN;
            go_to(33);
        } else if (after(CMD_NEXT_APPLICANT, 1)) {
            done_to(37, 38);
        } else if (mark(37) == MARK_UNSHOWN) {
            introduce(37, true, BUTTON_NEXT, HIRE_SCREEN, 27);
        }
        return;
    case 38:
        if (mark(38) == MARK_DONE) {
            go_to(34);
        } else if (after(CMD_END_BUILD) || after_other(CMD_HIRE_STAFF, STAFF_RECEPTIONIST)) {
            mark(38) = MARK_DONE;
            marks({30, 33}, MARK_UNSHOWN);
            go_to(30);
        } else if (after(CMD_HIRE_STAFF, STAFF_RECEPTIONIST)) {
            done_to(38, 36);
        } else if (after_other(CMD_HIRE_CATEGORY, STAFF_RECEPTIONIST)) {
            mark(38) = MARK_DONE;
            mark(33) = MARK_UNSHOWN;
            go_to(33);
        } else if (after(CMD_NEXT_APPLICANT, 0)) {
            done_to(38, 34);
        } else if (mark(38) == MARK_UNSHOWN) {
            introduce(38, true, BUTTON_PREVIOUS, HIRE_SCREEN, 26);
        }
        return;
    case 34:
        if (mark(34) == MARK_DONE) {
            go_to(36);
        } else if (after(CMD_END_BUILD)) {
            marks({34, 30, 33}, MARK_UNSHOWN);
            go_to(30);
        } else if (after_other(CMD_HIRE_CATEGORY, STAFF_RECEPTIONIST)) {
            mark(33) = MARK_UNSHOWN;
            go_to(33);
        } else if (after(CMD_HIRE_STAFF)) {
            done_to(34, 36);
        } else if (mark(34) == MARK_UNSHOWN) {
            introduce(34, true, BUTTON_HIRE, HIRE_SCREEN, 28);
        }
        return;
    case 36:
        if (mark(36) == MARK_DONE) {
            go_to(32);
        } else if (after(CMD_END_BUILD)) {
            mark(36) = MARK_DONE;
            marks({30, 33}, MARK_UNSHOWN);
            go_to(30);
        } else if (!v.may_drop) {
            show(TEXT_DROP_RECEPTIONIST);
            mark(36) = MARK_UNSHOWN;
        } else if (v.receptionist) {
            done_to(36, 32);
        } else if (mark(36) == MARK_UNSHOWN) {
            introduce(36, false, 0);
        }
        return;
    case 32:
        // A room of kind 7 already present skips the building chain and goes straight to the
        // doctor.
        if (mark(32) == MARK_DONE || v.room_7) {
            done_to(32, 31);
        } else if (after(CMD_OPEN_BUILD_WINDOW)) {
            done_to(32, 43);
        } else if (v.build_refused) {
            // Another room's plan (the wrong kind chosen in state 44) holds
            // the build entry: it has to be given up first.
            show(TEXT_GIVE_UP_PLAN);
            mark(32) = MARK_UNSHOWN;
        } else if (mark(32) == MARK_UNSHOWN) {
            introduce(32, false, BUTTON_PANEL_BUILD, HOTSPOT_SCREEN_CONTROL_PANEL, 11);
        }
        return;
    case 43:
        if (after(CMD_END_BUILD)) {
            marks({32, 43}, MARK_UNSHOWN);
            go_to(32);
        } else if (mark(43) == MARK_DONE) {
            return;
        } else if (after(CMD_SELECT_ROOM_CATEGORY, BUILD_CATEGORY_TAUGHT)) {
            done_to(43, 44);
        } else if (mark(43) == MARK_UNSHOWN) {
            introduce(43, true, BUTTON_FIRST_CATEGORY, HOTSPOT_SCREEN_BUILD_ROOM, 1);
        }
        return;
    case 44:
        if (after(CMD_CLOSE_BUILD_WINDOW)) {
            marks({32, 43, 44}, MARK_UNSHOWN);
            go_to(32);
        } else if (mark(44) == MARK_DONE) {
            return;
        } else if (after_other(CMD_NEW_BLUEPRINT, ROOM_KIND_TAUGHT)) {
            marks({32, 43, 44}, MARK_UNSHOWN);
            go_to(32);
        } else if (after(CMD_NEW_BLUEPRINT, ROOM_KIND_TAUGHT)) {
            done_to(44, 57);
        } else if (mark(44) == MARK_UNSHOWN) {
            show_large(44);
            button(BUTTON_FIRST_ROOM);
            const char* description = ui_hooks().language_text(TEXT_ROOM_DESCRIPTIONS, ROOM_KIND_TAUGHT);
            set_tooltip_text(description ? description : "");
            force_hotspot(HOTSPOT_SCREEN_BUILD_ROOM, 237);
            mark(44) = MARK_SHOWN;
        }
        return;
    case 57:
        if (after(CMD_END_BUILD)) {
            marks({32, 43, 44, 57}, MARK_UNSHOWN);
            go_to(32);
        } else if (!after(CMD_BLUEPRINT_PRESS)) {
            show(TEXT_DRAG_BLUEPRINT);
            mark(57) = MARK_UNSHOWN;
        } else {
            done_to(57, 47);
        }
        return;
    case 47:
        if (after(CMD_END_BUILD)) {
            marks({32, 43, 44, 57, 47}, MARK_UNSHOWN);
            go_to(32);
        } else if (too_small() && invalid()) {
            quiet();
            show(TEXT_TOO_SMALL_AND_BLOCKED);
            mark(56) = MARK_UNSHOWN;
            clear_both();
        } else if (!too_small() && !invalid()) {
            quiet();
            show(TEXT_BLUEPRINT_SIZED);
            flags() &= static_cast<uint8_t>(~WINDOW_FLAG_BLUEPRINT_TOO_SMALL);
            // The too-small request is dropped here so it cannot trigger the blocked branch on a
            // later frame.
            request() = 0;
        } else if (invalid() || request() == REQUEST_TOO_SMALL) {
            quiet();
            show(TEXT_BLUEPRINT_BLOCKED);
            mark(47) = MARK_UNSHOWN;
            clear_invalid();
        } else {
            mark(47) = MARK_DONE;
            clear_both();
            go_to(56);
        }
        return;
    case 56:
        if (after(CMD_END_BUILD)) {
            // Ending the build rewinds every state from 32 through the room chain, including the
            // later 48, 49, 50 and 58.
            marks({32, 43, 44, 57, 47, 56, 48, 49, 50, 58}, MARK_UNSHOWN);
            go_to(32);
        } else if (too_small() && invalid()) {
            quiet();
            show(TEXT_TOO_SMALL_AND_BLOCKED);
            mark(56) = MARK_UNSHOWN;
            clear_both();
        } else if (too_small()) {
            quiet();
            show(TEXT_BLUEPRINT_SIZED);
            mark(56) = MARK_UNSHOWN;
            clear_both();
        } else if (invalid() || request() == REQUEST_TOO_SMALL) {
            quiet();
            show(TEXT_BLUEPRINT_BLOCKED);
            mark(56) = MARK_UNSHOWN;
            clear_invalid();
            request() = 0;
        } else if (after(CMD_CONFIRM_BLUEPRINT)) {
            done_to(56, 48);
        } else if (mark(56) == MARK_UNSHOWN) {
            // The placement bit is cleared at introduction so only refusals raised after it count.
            introduce(56, false, edit_confirm, HOTSPOT_SCREEN_ROOM_EDIT, 134);
            clear_invalid();
        }
        return;
    case 48:
        // Clearing the room for a rebuild goes back to the blueprint state 56, not to the build
        // entry.
        if (after(CMD_CLEAR_ROOM_FOR_REBUILD)) {
            marks({32, 43, 44, 57, 47, 56, 48}, MARK_UNSHOWN);
            go_to(56);
        } else if (after(CMD_PLACE_DOOR) && v.door_refused) {
            show(TEXT_DOOR_REFUSED);
        } else if (after(CMD_PLACE_DOOR)) {
            done_to(48, 49);
        } else if (mark(48) == MARK_UNSHOWN) {
            introduce(48, false, KEEP_BUTTON);
        }
        return;
    case 49:
        if (after(CMD_CLEAR_ROOM_FOR_REBUILD)) {
            marks({32, 43, 44, 57, 47, 56, 48, 49}, MARK_UNSHOWN);
            go_to(56);
        } else if (after(CMD_PLACE_DOOR) && v.door_refused) {
            show(TEXT_DOOR_REFUSED_AGAIN);
        } else if (after(CMD_PLACE_DOOR)) {
            introduce(49, false, KEEP_BUTTON);
        } else if (after(CMD_BUILD_WALLS)) {
            clear_invalid();
            go_to(50);
        } else if (mark(49) == MARK_UNSHOWN) {
            introduce(49, false, edit_confirm, HOTSPOT_SCREEN_ROOM_EDIT, 134);
        }
        return;
    case 50:
        if (after(CMD_CLEAR_ROOM_FOR_REBUILD)) {
            marks({32, 43, 44, 57, 47, 56, 48, 49, 50}, MARK_UNSHOWN);
            go_to(56);
        } else if (invalid()) {
            show(TEXT_OBJECT_REFUSED);
            clear_invalid();
            mark(50) = MARK_UNSHOWN;
        } else if (!(window_state().flags & WINDOW_FLAG_ROOM_COMPLETE)) {
            if (mark(50) == MARK_UNSHOWN) {
                introduce(50, false, KEEP_BUTTON);
            }
        } else {
            mark(58) = MARK_UNSHOWN;
            go_to(58);
        }
        return;
    case 58:
        if (after(CMD_CLEAR_ROOM_FOR_REBUILD)) {
            marks({32, 43, 44, 57, 47, 56, 48, 49, 50, 58}, MARK_UNSHOWN);
            go_to(56);
        } else if (after(CMD_FINISH_ROOM)) {
            done_to(58, 31);
        } else if (mark(58) == MARK_UNSHOWN) {
            introduce(58, false, edit_confirm, HOTSPOT_SCREEN_ROOM_EDIT, 134);
        }
        return;
    case 31:
        // A doctor already hired ends the tutorial at once with no closing box.
        if (mark(31) == MARK_DONE || v.doctor) {
            mark(31) = MARK_DONE;
            clear_forced_hotspot();
            end();
        } else if (after(CMD_OPEN_HIRE_WINDOW)) {
            done_to(31, 35);
        } else if (mark(31) == MARK_UNSHOWN) {
            introduce(31, false, BUTTON_PANEL_HIRE);
        }
        return;
    case 35:
        if (mark(35) == MARK_DONE) {
            go_to(45);
        } else if (after(CMD_END_BUILD) || after_other(CMD_HIRE_STAFF, STAFF_DOCTOR)) {
            marks({31, 35}, MARK_UNSHOWN);
            go_to(31);
        } else if (after(CMD_HIRE_CATEGORY, STAFF_DOCTOR)) {
            done_to(35, 45);
        } else if (mark(35) == MARK_UNSHOWN) {
            introduce(35, true, BUTTON_HIRE_DOCTOR);
        }
        return;
    case 45:
        if (mark(45) == MARK_DONE) {
            go_to(39);
        } else if (after(CMD_END_BUILD)) {
            marks({31, 35, 45}, MARK_UNSHOWN);
            go_to(31);
        } else if (after_other(CMD_HIRE_CATEGORY, STAFF_DOCTOR)) {
            mark(35) = MARK_UNSHOWN;
            go_to(35);
        } else if (after(CMD_HIRE_STAFF)) {
            done_to(45, 39);
        } else if (mark(45) == MARK_UNSHOWN) {
            introduce(45, true, BUTTON_HIRE);
        }
        return;
    case 39:
        if (mark(39) == MARK_DONE) {
            end();
        } else if (after(CMD_END_BUILD)) {
            marks({39, 31, 35, 45}, MARK_UNSHOWN);
            go_to(31);
        } else if (!v.may_drop) {
            show(TEXT_DROP_DOCTOR);
            mark(39) = MARK_UNSHOWN;
        } else if (v.doctor) {
            // The tutorial ends with the closing info box only when a doctor was put down from
            // this state.
            mark(39) = MARK_DONE;
            end();
            interface_hooks().show_info_box(INFO_BOX_KIND, INFO_BOX_TUTORIAL_DONE);
        } else if (mark(39) == MARK_UNSHOWN) {
            introduce(39, false, KEEP_BUTTON);
        }
        return;
    default:
        return;
    }
}

} // namespace

// One function-local static state for the whole program, zero-initialised before first use.
TutorialState& tutorial_state()
{
    static TutorialState state;
    return state;
}

// Value-initialises every field: switch off, step 0, no marks, no text.
void tutorial_state_reset() { tutorial_state() = TutorialState{}; }

// Zero is MARK_UNSHOWN, so every state will introduce itself again.
void clear_tutorial_marks() { std::memset(tutorial_state().marks, 0, TUTORIAL_MARKS); }

void stop_tutorial()
{
    // Nothing is touched when the tutorial is already off, so the advisor's text number is only
    // cleared for a running one.
    if (!tutorial_state().running)
        return;
    tutorial_state().running = 0;
    tutorial_state().text = 0;
    window_state().tutorial_button = 0;
    clear_forced_hotspot();
}

TutorialView tutorial_view()
{
    TutorialView v{};
    ui_hooks().local_last_command(&v.last_code, &v.last_arg1);
    v.pending_code = ui_hooks().local_pending_code();
    const int p = local_player();
    // A nonzero list head counts as having one; offsets 0 and 4 of the staff list feed
    // receptionist and doctor.
    v.receptionist = list_head(p, LIST_STAFF_COUNT + 0) != 0;
    v.doctor = list_head(p, LIST_STAFF_COUNT + 4) != 0;
    v.reception = list_head(p, LIST_FIRST_ROOM + ROOM_KIND_RECEPTION) != 0;
    v.room_7 = list_head(p, LIST_FIRST_ROOM + ROOM_KIND_TAUGHT) != 0;
    v.desks_to_place = placement_state().to_place[OBJECT_RECEPTION_DESK];
    v.may_drop = ui_hooks().may_drop();
    v.build_refused = building_busy(ui_hooks().tool_mode());
    // Only player slots 0 to 3 are read; any other player reads as no refusal.
    v.door_refused = p >= 0 && p < 4 && door_state().preview_refused[p] != 0;
    v.high = window_tables().current == TABLES_HIGH;
    // The blueprint's tests ran for the command just executed, and run
    // every frame that the plan being marked out is drawn: their refusals
    // are the tutorial's to report while they last.
    const Blueprint* plan = player_blueprint(p);
    // A plan being marked out keeps its tests current on frames where no blueprint command ran.
    const bool marking_out = plan && plan->show == SHOW_MARKING_OUT;
    if (marking_out || v.last_code == CMD_BLUEPRINT_PRESS || v.last_code == CMD_BLUEPRINT_DRAG ||
        v.last_code == CMD_CONFIRM_BLUEPRINT) {
        uint8_t& f = window_state().flags;
        const uint8_t problems = blueprint_state().problems;
        // The too-small bit follows the latest tests both ways, while the placement bit is only
        // ever set here and is left for the rules to clear.
        if (problems & BP_TOO_SMALL)
            f |= WINDOW_FLAG_BLUEPRINT_TOO_SMALL;
        else
            f &= static_cast<uint8_t>(~WINDOW_FLAG_BLUEPRINT_TOO_SMALL);
        if (problems & BP_BAD_CELL)
            f |= WINDOW_FLAG_PLACEMENT_INVALID;
    }
    return v;
}

// The live view and the rules in one call, for the frame loop.
uint8_t tutorial_step() { return tutorial_rules(tutorial_view()); }

uint8_t tutorial_rules(const TutorialView& v)
{
    TutorialState& t = tutorial_state();
    // A state outside the machine does nothing and reads no mark.
    if (!is_state(t.step))
        return RESULT_STANDS;
    Rules rules{v, t};
    rules.run(t.step);
    // Emptying wins over any result the branch set, so a frame that asked for a large text at the
    // low table set reports 0.
    if (rules.empty_after) {
        t.text = 0;
        clear_advisor_text();
        return RESULT_EMPTIED;
    }
    return rules.result;
}

// The row is not read; the tooltip is always section 31's build entry text, or an empty string
// when that lookup gives null.
void tutorial_build_tip(const Hotspot*)
{
    const char* text = ui_hooks().language_text(TEXT_INTERFACE, TEXT_BUILD_ENTRY);
    set_tooltip_text(text ? text : "");
}
