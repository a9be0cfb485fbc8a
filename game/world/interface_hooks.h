// The world's hooks into the interface above it: what the world and the
// simulation tell the view (game/view/), the interface (game/ui/), the
// pointer (game/display/) and the commands (game/session/). They never read
// or write those rooms' records; they call these entries instead. Each acts
// only on this machine's screen: none decides the world, but for the network
// game's exchanges, which every machine runs at the same step.
//
// The shell points the entries at their functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); a test program installs the
// ones it needs. An entry nobody installed keeps its default: a do-nothing,
// or the value its comment names. A default marked LEAST BODY stands for a
// part not built yet.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as interface_hooks().name(...), define the function in
// its room and install it in game/shell/hooks.cpp.
#pragma once
#include <cstdint>

// The advisor's pending message for the local player.
constexpr int ADVISOR_BLUEPRINT_REFUSED = 4;        // a blueprint's rectangle was refused
constexpr int ADVISOR_BLUEPRINT_CUTS_OFF = 5;       // a blueprint would cut off part of the hospital
constexpr int ADVISOR_DOOR_CUTS_OFF = 6;            // a door would cut off part of the hospital
constexpr int ADVISOR_CORRIDOR_OBJECT_CUTS_OFF = 7; // a corridor object would cut off a door

// The advisor's event queues (post_advisor_event(queue, value)), each
// posted for the local player only, with what each holds.
constexpr int ADVISOR_QUEUES = 14;
constexpr int ADVISOR_QUEUE_SLOTS = 4;
enum AdvisorQueue : uint8_t {
    ADVISOR_WAY_BLOCKED = 1,          // 1: a person parked before a room built moments ago
    ADVISOR_AUTOPSY_FOUND_OUT = 2,    // 1
    ADVISOR_RESEARCH_DONE = 3,        // the research category with nothing left
    ADVISOR_QUALIFIED = 4,            // 5 surgeon, 6 psychiatrist, 8 researcher
    ADVISOR_OBJECT_RESEARCHED = 5,    // the object kind research made available
    ADVISOR_DRUG_FOUND = 6,           // the condition
    ADVISOR_DRUG_IMPROVED = 7,        // the condition
    ADVISOR_MACHINE_IMPROVED = 8,     // the object kind
    ADVISOR_OBJECT_AVAILABLE = 9,     // the object kind available by date
    ADVISOR_PROMOTED_DOCTOR = 10,     // 1
    ADVISOR_STAFF_POACHED = 11,       // 1
    ADVISOR_HOSPITAL_OPENS = 12,      // the index of the player whose hospital opened
    ADVISOR_PROMOTED_CONSULTANT = 13, // 1
};

// The pointer's tool actions (set_cursor_for_action); the tool mode word
// takes the action's number.
constexpr int ACTION_NONE = 0;           // the plain pointer
constexpr int ACTION_MARK_OUT = 1;       // marking out a blueprint
constexpr int ACTION_PLACE_DOOR = 2;     // placing the door and windows
constexpr int ACTION_PLACE_OBJECT = 5;   // placing an object
constexpr int ACTION_WAIT_FOR_DOOR = 14; // a room's objects placed, its door awaited
constexpr int ACTION_BUILD_WALLS = 16;   // the walls of a stamped blueprint go up
constexpr int ACTION_INFO_BOX = 37;      // an information box is shown: nothing but it takes the mouse

struct InterfaceHooks {
    // The view (game/view/view_passes.h): the renderer's per-view tile table
    // is stale (the composite floor sprites are being rebuilt).
    void (*clear_view_tile_table)() = [] {};
    // The view (game/view/tile_order.h): recomputes bit 0x20 of the cell's
    // flags from what stands on it (a person using the object that is its
    // target, or an object covering two cells or more).
    void (*update_cell_occupied_flag)(uint16_t cell) = [](uint16_t) {};
    // The view (game/view/world_view.h): the map has changed under the world
    // views, which are drawn whole in the next frame.
    void (*redraw_world_views)() = [] {};
    // The view: the cell offset between a lifted object's cell and the
    // pointer's. Default 0.
    int (*pointer_grab_offset)() = [] { return 0; };

    // The advisor (game/ui/panel/advisor.h): the local player's balance has
    // gone far from the level's starting cash.
    void (*advise_low_balance)() = [] {};
    // The advisor: the local player's patients find the charges too high.
    void (*advise_charges_too_high)() = [] {};
    // The advisor's last priced condition: the condition whose charge a
    // patient weighed last.
    void (*set_last_priced_condition)(int condition) = [](int) {};
    // The advisor's pending message (ADVISOR_ above).
    void (*set_advisor_message)(int message) = [](int) {};
    // The advisor's count of finished rooms moves by delta (not below 0).
    void (*count_finished_rooms)(int delta) = [](int) {};
    // The local player finished building a room of the kind: the advisor's
    // last finished room, which its hints read and set back.
    void (*set_last_finished_room)(int kind) = [](int) {};

    // The pointer's tool and look for an action (ACTION_ above;
    // game/display/cursor.h).
    void (*set_cursor_for_action)(int action) = [](int) {};
    // Closes the window of a kind; no window kind is open then
    // (game/display/utilities.h).
    void (*close_window_of_kind)(int kind) = [](int) {};

    // The build and furnishing window (game/ui/window_system.h): its mode (0
    // marking out, 2 the door, 4 windows, 6 furnishing, 8 picking up, 10
    // corridor objects), the room kind it shows and the object kind being
    // placed.
    void (*set_build_mode)(int mode) = [](int) {};
    void (*show_room_kind)(int room_kind) = [](int) {};
    void (*show_object_kind)(int object_kind) = [](int) {};
    // The build window's flag that one object outside rooms is being moved.
    void (*set_single_object_move)(int on) = [](int) {};
    // The modal information box of kind 0..3 with its value (kind 0: the
    // room kind's information, shown when the first room of the kind is
    // finished; game/ui/info_box.h).
    void (*show_info_box)(int kind, int value) = [](int, int) {};

    // The town map (game/ui/screens/town_map.h): the player's winning bid for
    // the parcel being auctioned (what a network game's purchase costs).
    // Default 0.
    int32_t (*parcel_bid)(int player) = [](int) -> int32_t { return 0; };

    // The control panel (game/ui/panel/control_panel.h): a new player call
    // gets one of the icon places of the panel, and a removed one gives its
    // place back; nothing for the calls of other players than the local one.
    void (*add_call_icon)(uint16_t call) = [](uint16_t) {};
    void (*release_call_icon)(uint16_t call) = [](uint16_t) {};

    // The fax: the local player answers the message shown with `answer`, the
    // message's value going with it (game/session/commands.h); the value the
    // next answer carries (game/ui/screens/fax.h).
    void (*post_fax_choice)(int answer) = [](int) {};
    void (*set_fax_message_value)(uint16_t value) = [](uint16_t) {};
    // The message type of the fax on the local screen (the mode is the
    // fax's), 0 while no fax shows. Default 0.
    int (*fax_message_shown)() = [] { return 0; };

    // What the simulation tells the interface: a value for one of the
    // advisor's queues (AdvisorQueue above; game/ui/panel/advisor.h), and the
    // game speed set to one of its presets 10, 20, 30, 40, 50
    // (game/session/game_clock.h).
    void (*post_advisor_event)(int queue, int value) = [](int, int) {};
    // The advisor's hint counters of the local player: the shortage of
    // benches (a waiting patient found one: -5, none: +1) and the patients
    // who left because they waited too long.
    void (*change_bench_shortage)(int delta) = [](int) {};
    void (*count_patient_left)() = [] {};
    // A thing leaves the world: the thing window that shows it closes.
    void (*thing_leaves_world)(uint16_t thing) = [](uint16_t) {};
    void (*change_game_speed)(int preset) = [](int) {};

    // The calendar and the level's outcome. The control panel's date is to
    // be drawn again (game/ui/panel/control_panel.h). The advisor's two
    // hints that may be given once a month are armed again.
    void (*mark_date_for_redraw)() = [] {};
    // A census pass saw a patient: the advisor's patients-present flag.
    void (*note_patients_present)() = [] {};
    void (*rearm_monthly_hints)() = [] {};
    // The end-of-level sequence's sub-state (5 won, 7 lost; the main loop's
    // record) and the wait for the end-of-level letter after a win at a
    // quarter's end (MODE_WIN_WAIT, the mode in play kept for the return).
    void (*set_level_end_state)(int state) = [](int) {};
    // The year end's awards: the information box closed, the mode in play
    // kept for the return, the game in MODE_LEVEL_END with level-end state
    // 0, whose screens end in the awards and return to the game
    // (game/ui/screens/level_end.h). Default: no screen opens and the game
    // goes on.
    void (*enter_awards_screen)() = [] {};
    // The computer players: the name of personality row 0-19 (a text of
    // the language file; default ""), the pointer's x + y that the draw of
    // a personality adds (default 0), whether the game's set-up suspends
    // them (default false), and the applicant the local player's hire window
    // shows, whom they never hire (0 none; default 0).
    const char* (*computer_player_name)(int row) = [](int) { return ""; };
    int (*pointer_x_plus_y)() = [] { return 0; };
    bool (*rivals_suspended)() = [] { return false; };
    uint16_t (*hire_window_applicant)() = []() -> uint16_t { return 0; };
    void (*enter_win_wait)() = [] {};
    // The screen is 640 x 480. Default false.
    bool (*high_resolution)() = [] { return false; };
    // The fax's hidden code for the bonus level was entered: true once, the
    // code's flag then cleared. No row of the fax keypad's code table leads
    // to it: default false.
    bool (*take_bonus_level_code)() = [] { return false; };
    // The front end (game/frontend/level_start.h): a bonus level is over;
    // the game goes on with `level` at the level start's briefing.
    void (*end_bonus_level)(int level) = [](int) {};

    // The network game (game/session/). Once a month, at the month end:
    // does nothing. Network games, at the year end: the players' start data
    // go to every machine. Network games: the local player's network
    // criterion result goes to every machine, `decide` when it is final
    // (game/session/net_exchanges.h). Default: nothing is exchanged.
    void (*empty_hook)() = [] {};
    void (*exchange_start_data)() = [] {};
    void (*exchange_player_value)(int value, int decide) = [](int, int) {};
    // The advisor's pay-claim request bit for the local player: set while a
    // claim of his staff is open, cleared when a claim is answered.
    void (*set_advisor_claim_flag)(bool on) = [](bool) {};
    // The local advisor says that a staff kind has no work in a room kind
    // it was put down in.
    void (*advise_staff_misplaced)(int staff_kind, int room_kind) = [](int, int) {};
    // The face bank's count of pictures of part 0..2 (the shell's face
    // bank), which applicants' faces are drawn modulo; without a bank none,
    // and every applicant takes part 0.
    int (*face_part_count)(int part) = [](int) { return 0; };
    // The diagnostic message line over the world view shows the text for a
    // while. Default: not shown.
    void (*show_screen_message)(const char* text) = [](const char*) {};
};

InterfaceHooks& interface_hooks();
// Every entry back to its default.
void interface_hooks_reset();
