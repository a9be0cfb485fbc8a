// The advisor: a figure at the foot of the game screen that comments on
// the local hospital in a speech bubble. A static table of hints names, per
// row, a condition code, how long its message stays and how its repeats back
// off; once a frame, while nothing shows, the first row whose back-off lets
// it and whose condition holds becomes current. The conditions read the
// local hospital's record, the census and the level's goals, and the inputs
// below that the world and the simulation fill through the interface hooks
// (game/world/interface_hooks.h): fourteen event queues, two request words,
// request bits, counters and one-shot records. The advisor only reads the
// simulation; it changes its own bits, counters, records and queues, and
// its random choices draw from the presentation stream alone.
#pragma once
#include <cstdint>

#include "game/world/interface_hooks.h"

// Request bits (AdvisorState::saved_flags, saved with the game).
constexpr uint32_t ADVISOR_FLAG_PAY_CLAIM = 0x01;        // a staff member claims a raise
constexpr uint32_t ADVISOR_FLAG_CHARGES_TOO_HIGH = 0x02; // a patient refused a charge
constexpr uint32_t ADVISOR_FLAG_PATIENT_QUESTION = 0x04; // a question about a patient was put
constexpr uint32_t ADVISOR_FLAG_EPIDEMIC = 0x08;         // an epidemic started
constexpr uint32_t ADVISOR_FLAG_QUAKE = 0x10;            // an earthquake ended (its strength: SimState)
constexpr uint32_t ADVISOR_FLAG_LOW_BALANCE = 0x20;      // the balance is far from the start cash
constexpr uint32_t ADVISOR_FLAG_CURE = 0x40;             // a patient was cured
constexpr uint32_t ADVISOR_FLAG_DEATH = 0x80;            // a patient died
constexpr uint32_t ADVISOR_FLAG_COVER_UP = 0x100;        // the player covers up an epidemic

constexpr int ADVISOR_ROWS = 83;       // rows 1..83 of the hint table
constexpr int ADVISOR_TEXT_SIZE = 270; // the advisor text, its end included
constexpr int ADVISOR_ONE_SHOTS = 20;  // PlayerDetails::advisor_hints

// The fixed part of a hint row.
struct AdvisorHint {
    uint16_t code;     // the condition and message
    uint16_t interval; // ticks the message stays current
    uint16_t backoff;  // 0, 15, 20 or 30
};
// Rows 0..83 (row 0 empty).
const AdvisorHint& advisor_hint(int row);

// A row's run-time fields.
struct AdvisorHintRun {
    uint8_t shown;       // times shown this level
    uint8_t spare;       // cleared when shown
    uint32_t last_shown; // tick
    uint32_t spare_word; // cleared when shown
};

// The figure's states (0 absent .. 10).
constexpr int ADVISOR_FIGURE_STATES = 11;

struct AdvisorFigure {
    uint8_t state;
    uint32_t frame;  // its current animation frame
    uint8_t leaving; // cleared while talking
};

// The bubble's layout.
struct AdvisorBubble {
    uint8_t lines;                    // 1..3; 0: the text fits no width and is not drawn
    uint8_t extra_tiles;              // middle tiles beyond the smallest step
    uint8_t step;                     // the width step chosen (middle tiles)
    int16_t right_limit;              // the text's right limit
    char text[ADVISOR_TEXT_SIZE + 4]; // the text cut into lines
};

struct AdvisorState {
    uint32_t saved_flags;           // the request bits (ADVISOR_FLAG_), saved with the game
    uint16_t pending_message;       // first request word: a message of section 20 (ADVISOR_ in interface_hooks.h)
    uint16_t second_message;        // second request word: a message of section 21
    uint8_t hospital_named[4];      // message 2: the hospitals whose names follow it
    uint8_t finished_rooms;         // rooms finished and not taken down since
    uint16_t last_priced_condition; // the condition whose charge a patient weighed last
    uint8_t advisor_switch = 1;     // 0: switched off (Shift+A)
    uint16_t queues[ADVISOR_QUEUES][ADVISOR_QUEUE_SLOTS]; // 0 an empty slot
    uint8_t patients_present;                             // the census saw a patient
    int32_t bench_shortage;                               // +1 a patient found no bench, -5 one sat down
    uint8_t patients_left;                                // local patients who walked out
    uint16_t infections;                                  // patients infected by contagion
    uint8_t last_room;                                    // the kind of room finished last; 0 none
    uint8_t helicopter_landed;
    uint8_t staff_drop_pending; // a staff member was put down where he cannot work
    uint8_t staff_drop_kind;
    uint8_t staff_drop_room;
    AdvisorHintRun rows[ADVISOR_ROWS + 1];
    uint8_t current;   // the current row; 0 none
    int16_t countdown; // the bubble's frames; -1 spent
    uint8_t dismissed;
    uint8_t new_message;
    uint8_t moved_on; // the figure was sent on once while the countdown ran
    char text[ADVISOR_TEXT_SIZE];
    AdvisorFigure figure;
    AdvisorBubble bubble;
    int16_t figure_box[4]; // where the figure and the bubble were drawn last (x1, y1, x2, y2)
    int16_t bubble_box[4];
};

AdvisorState& advisor_state();
void advisor_state_reset();

// At level start and after loading: every row unshown, nothing current,
// the text, request words, request bits, last priced condition and
// patients-present flag cleared; the request bits, a saved word, stay.
void reset_advisor();
// The advisor switched off (from 1) or on (from anything else), its queues
// and message state cleared.
void toggle_advisor_switch();
// Once a frame in MODE_GAME and MODE_GAME_MODAL.
void run_advisor();
// The same on a given tick counter (tests).
void run_advisor_at(uint32_t now);
// Tests the row's condition: writes the advisor text and gives true when
// it holds.
bool evaluate_advisor_hint(int row);
// The value is added to queue 0..13 unless it is there already; with the
// four slots full it is dropped.
void post_advisor_event(int queue, int value);
// The queue's first value taken off (the rest move forward); the advisor
// has something new to say.
void pop_advisor_event(int queue);
// At each month's end rows 14 and 15 (codes 111 and 114) may show again.
void rearm_monthly_hints();
// The row (9 down to 1) of the win (lose false) criteria whose criterion is
// the given one; 0 none.
int find_criteria_row(int criterion, bool win);

// Inputs the world and the simulation give through the interface hooks.
void advise_low_balance();
void advise_quake_ended();
void advise_charges_too_high();
void set_last_priced_condition(int condition);
void set_advisor_message(int message);
void count_finished_rooms(int delta);
// The kind of the room the local player finished last.
void set_last_finished_room(int kind);
void change_bench_shortage(int delta);
void count_patient_left();
void note_patients_present();
void set_advisor_claim_flag(bool on);
void advise_staff_misplaced(int staff_kind, int room_kind);

// The advisor's text shown in its bubble with the new-message flag set
// (the tutorial's texts), or emptied.
void show_advisor_text(const char* text);
void clear_advisor_text();

// The figure and its bubble.
void advisor_anim_step();
// The same on a given tick counter (tests).
void advisor_anim_step_at(uint32_t now);
void draw_advisor_bubble();
// The figure goes on to its state's next state at that state's first frame.
void advisor_figure_move_on();
// A right press at the point lies on the figure or its bubble while the
// bubble shows; the click then dismisses the current hint.
bool advisor_hit(int x, int y);
void request_advisor_click();
// Whether a figure state shows the bubble.
bool advisor_state_shows_bubble(int state);
// Where the figure and the bubble go at a resolution: the figure's box
// corner, the bubble's anchor (the right end's corner), the text's fixed
// margin and its y below the anchor for three, two and one lines.
constexpr int ADVISOR_BUBBLE_LINES = 3;
struct AdvisorPlace {
    int figure_x, figure_y; // above the panel's top
    int anchor_x, anchor_y; // above the panel's top
    int margin;
    int text_y[ADVISOR_BUBBLE_LINES];
};
const AdvisorPlace& advisor_place(bool low_resolution);
// Lays out the text for the bubble at the middle-tile steps first..last,
// a middle tile `tile` pixels wide and `margin` pixels of fixed width,
// measuring with `width_of` (pixels of a string). False when it fits no
// step.
bool layout_advisor_bubble(const char* text, int first, int last, int tile, int margin, int (*width_of)(const char*),
                           AdvisorBubble& out);
