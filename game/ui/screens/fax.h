// The fax screen (MODE_FAX): the full-screen message through which the
// hospital is told of events and answers them. Each message type has its
// text, its answer buttons and its answer callback; this screen owns the
// buttons, the closing rules and the keypad on the machine, through which
// hidden codes are entered.
#pragma once
#include <cstddef>
#include <cstdint>

// The answers a fax sends back: CMD_FAX_REPLY's first argument.
enum FaxChoice : uint16_t {
    // A call about a disease the hospital cannot treat (the patient in the
    // second argument).
    FAX_SEND_HOME = 0,
    FAX_WAIT = 1,
    FAX_AUTOPSY = 2,
    FAX_DECLARE_EPIDEMIC = 10,
    FAX_COVER_UP = 11,
    FAX_ACCEPT_VIP = 20,
    FAX_DECLINE_VIP = 21,
    FAX_DECLINE_EMERGENCY = 30,
    FAX_ACCEPT_EMERGENCY = 31, // the offer's key in the second argument
    // A patient waiting for the player's decision (the patient in the
    // second argument).
    FAX_PATIENT_SEND_HOME = 40,
    FAX_PATIENT_GUESS = 41,
    FAX_PATIENT_WAIT = 42,
};

// The message types.
enum FaxMessageType : uint16_t {
    FAX_EMERGENCY_OFFER = 2,
    FAX_EMERGENCY_RESULT = 3,
    FAX_DISEASE_CALL = 4, // value: the condition
    FAX_EPIDEMIC = 5,
    FAX_INSPECTOR_VERDICT = 6,
    FAX_PATIENT_CALL = 7,   // value: the patient
    FAX_VIP_INVITATION = 8, // value: the visitor's kind
    FAX_VIP_VERDICT = 9,
    FAX_PATIENT = 10, // value: the patient
};
constexpr int FAX_TYPES = 11;
// A result's close delay: it closes after this many ticks without the
// pointer moving.
constexpr uint16_t FAX_RESULT_CLOSE_DELAY = 400;

// The main loop's mode words the fax sets and restores (MODE_GAME,
// MODE_FAX and MODE_GAME_MODAL of game/display/main_loop_state.h, which the
// shell checks are the same).
constexpr uint16_t FAX_MODE_GAME = 0;
constexpr uint16_t FAX_MODE_FAX = 9;
constexpr uint16_t FAX_MODE_GAME_MODAL = 11;

// The fax's steps.
constexpr uint8_t FAX_SET_UP = 90;
constexpr uint8_t FAX_RUNNING = 91;
constexpr uint8_t FAX_LEAVE = 92;

constexpr int FAX_PANEL = 19;
constexpr int FAX_TOOL_MODE = 36;
constexpr int FAX_MAX_ANSWERS = 10; // answer regions 174..183, below the keypad's 184
constexpr int FAX_KEYPAD_DIGITS = 6;
// Keypad regions.
constexpr int FAX_KEY_FIRST = 184;
constexpr int FAX_KEY_LAST = 199;
constexpr int FAX_KEY_CLOSE = 199;

// What a fax keeps while open, and the copy it takes of the one it covers.
struct FaxSaved {
    uint16_t type;
    uint8_t step;
    uint16_t mode;
    uint16_t value;
    uint16_t close_delay;
};

struct FaxState {
    uint16_t type;        // FaxMessageType
    uint16_t value;       // the message value
    uint8_t step;         // FAX_SET_UP, FAX_RUNNING, FAX_LEAVE
    uint16_t close_delay; // ticks; 0: the fax must be answered
    uint16_t choice_mask; // bit i: answer i is enabled
    uint8_t answers;
    uint32_t idle_since;  // the tick of the pointer's last movement
    uint16_t pointer_sum; // the pointer's x + y then
    uint8_t digits[FAX_KEYPAD_DIGITS];
    uint8_t digit_count;
    uint8_t hidden_code;                         // the flag the hidden key commands need
    FaxSaved saved;                              // the fax or mode this one covers
    uint8_t saved_held;                          // a copy is held
    int16_t answer_x, answer_y[FAX_MAX_ANSWERS]; // the answer buttons' corners
    int16_t answer_w, answer_h;
};

FaxState& fax_state();
void fax_state_reset();

// A message's text strings (after its answers in language section 43).
struct FaxTexts {
    int first; // the index of the first text of section 43
    int count;
    const char* text(int i) const;
};

// What the message texts share: the condition's name (language section 3),
// a line appended to a message (after a line break when it holds one), and
// the line that says what the local player lacks to treat a condition,
// from the four texts from `first` on (room and staff, room, staff,
// neither).
const char* fax_condition_name(int condition);
void fax_append_line(char* out, size_t size, const char* line);
void fax_missing_line(int condition, const FaxTexts& texts, int first, char* out, size_t size);

// The per-frame step of MODE_FAX.
void fax_screen_step();
// The same on a given tick counter (tests).
void fax_screen_step_at(uint32_t now);
// Nothing unless the player is the local player; otherwise the mode and
// the fax shown are kept (save_ui_mode) and MODE_FAX entered at set-up with
// the type, value and close delay.
void open_fax(int player, int type, uint16_t value, uint16_t close_delay);
// Keeps the fax state and the mode word for restore_ui_mode
// (game/ui/panels.h), which brings them back.
void save_ui_mode();
// The answer buttons of a type laid out from its answer labels; the
// callback its buttons call. Null for a type outside the table.
using FaxCallback = void (*)(int index);
FaxCallback fax_choice_callback(int type);
// The type's message text, into `out`.
void fax_message_text(int type, char* out, size_t size);
// The callback of the sixteen keypad regions (184..199).
void fax_keypad_button(int button);
// The label of answer i of the type's list ("" past them), and the texts.
const char* fax_answer_label(int type, int i);
FaxTexts fax_texts(int type);

// The value the next answer to the fax carries.
void set_fax_message_value(uint16_t value);

// The texts and answers of the calls about a local patient (type 7) and
// a condition (type 4), and of a patient's message (type 10).
void format_patient_call_text(uint16_t patient, const FaxTexts& texts, char* out, size_t size);
void format_disease_call_text(int condition, const FaxTexts& texts, char* out, size_t size);
void patient_hover_text(uint16_t patient, const FaxTexts& texts, char* out, size_t size);
void patient_call_answer(int index);
void disease_call_answer(int index);
void patient_call_choice(int index);
