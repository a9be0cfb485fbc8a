/*
 * Runs the fax screen: open_fax saves the current UI mode and queues setup, and fax_screen_step
 * drives the steps (set up, running, otherwise restore). Language section 43 is split into lists
 * by "." entries. A type's list opens with answer labels up to "!", followed by the message texts
 * read through FaxTexts. Each running frame takes a released click on an enabled answer, passing
 * it to the type's callback, or on a keypad key, then redraws. When close_delay is nonzero, a
 * close key or that many idle ticks also closes it. Message builders append lines into one buffer
 * and can clear choice_mask bits to withdraw answers.
 */
#include "game/ui/screens/fax.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/disease_needs.h"
#include "game/sim/level_tables.h"
#include "game/sim/rat_level.h"
#include "game/ui/key_commands.h"
#include "game/ui/panels.h"
#include "game/ui/screens/fax_event_texts.h"
#include "game/ui/text_format.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "library/boxes.h"
#include "library/screen.h"
#include "library/text.h"

FaxState& fax_state()
{
    // A single value-initialised instance shared by every function here; fax_state_reset restores
    // those defaults.
    static FaxState state;
    return state;
}

void fax_state_reset() { fax_state() = FaxState{}; }

namespace {

constexpr int TEXT_SECTION = 43;
constexpr int CONDITION_NAMES = 3;
constexpr int ROOM_NAMES = 52;
constexpr int QUALIFICATION_NAMES = 33;
constexpr int FAX_FONT = 30;
constexpr int SPRITE_PRESSED = 18;
constexpr int SPRITE_MARKER = 20;
constexpr int SPRITE_ANSWER = 102;
constexpr int SPRITE_ANSWER_OFF = 114;
constexpr int ANSWER_GAP = 5;
constexpr int FIRST_DIGIT = 185;
constexpr int LAST_DIGIT = 194;
constexpr int TONE_A = 195;
constexpr int TONE_B = 196;
constexpr int FADE = 1;
constexpr int MESSAGE_SIZE = 600;
constexpr int AUTOPSY_ROW = 44;

// The list of section 43 each type shows (0: none).
constexpr uint8_t TYPE_LIST[FAX_TYPES] = {0, 0, 1, 2, 4, 5, 6, 3, 7, 8, 9};

// A hidden code: up to six buttons, its length and what it does. The
// values are kept whole (some are no button and pass a byte): a row that
// holds one never matches.
struct FaxHiddenCode {
    uint16_t buttons[FAX_KEYPAD_DIGITS];
    uint8_t length;
    uint8_t action; // 0 hidden-code flag, 1 nothing more, 2 immediate rat
};
// The match loop stops at the row whose first button is 0, so that row must stay last.
constexpr FaxHiddenCode HIDDEN_CODES[] = {
    {{188, 191, 186}, 3, 1}, {{192, 187, 190}, 3, 1},      {{750, 951, 446}, 3, 1},           {{863, 996, 25}, 3, 1},
    {{187, 190, 194}, 3, 1}, {{193, 188, 186}, 3, 1},      {{185, 192, 191}, 3, 1},           {{190, 186, 188}, 3, 1},
    {{194, 189, 187}, 3, 1}, {{189, 194, 185}, 3, 1},      {{186, 187, 193}, 3, 1},           {{192, 190, 188}, 3, 1},
    {{188, 191, 186}, 3, 1}, {{194, 188, 190, 185}, 4, 2}, {{654, 739, 748, 313, 203}, 5, 0}, {{0}, 0, 0},
};

const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

const char* section_text(int i)
{
    // A missing string becomes "", so the strcmp scans below never receive null.
    const char* s = ui_hooks().language_text(TEXT_SECTION, i);
    return s ? s : "";
}

// The index of list `list`'s first string in section 43; -1 past them.
int list_start(int list)
{
    const int count = ui_hooks().language_section_count(TEXT_SECTION);
    int i = 0;
    for (int l = 0; l < list; ++l) {
        // Skips past one "." for each earlier list. Example: strings A, ".", B, "!", T, ".", C
        // give list 1 a start of 2 and list 2 a start of 6.
        while (i < count && std::strcmp(section_text(i), ".") != 0)
            ++i;
        if (i >= count)
            return -1;
        ++i;
    }
    return i < count ? i : -1;
}

// An out-of-range type maps to list 0, meaning no answers and no texts.
int type_list(int type) { return type >= 0 && type < FAX_TYPES ? TYPE_LIST[type] : 0; }

// The answers before "!" (at most FAX_MAX_ANSWERS) and where the texts
// begin.
void answers_of(int type, int& first, int& answers, int& texts)
{
    first = -1;
    answers = 0;
    texts = -1;
    const int list = type_list(type);
    if (list == 0)
        return;
    first = list_start(list);
    if (first < 0)
        return;
    const int count = ui_hooks().language_section_count(TEXT_SECTION);
    int i = first;
    while (i < count && std::strcmp(section_text(i), "!") != 0 && std::strcmp(section_text(i), ".") != 0)
        ++i;
    answers = std::min(i - first, FAX_MAX_ANSWERS);
    if (i < count && std::strcmp(section_text(i), "!") == 0)
        texts = i + 1;
}

// The next fax_screen_step sees a step other than set-up or running and restores the saved UI
// mode.
void close_fax() { fax_state().step = FAX_LEAVE; }

// The answer goes as the local player's CMD_FAX_REPLY with the message's
// value.
void post_answer(int answer)
{
    ui_hooks().post_local_command(CMD_FAX_REPLY, static_cast<uint16_t>(answer), fax_state().value);
}

void lay_out_answers()
{
    FaxState& f = fax_state();
    const UiRect& text = rect(UI_RECT_FAX_TEXT);
    const UiRect& answer = rect(UI_RECT_FAX_ANSWER);
    f.answer_w = static_cast<int16_t>(answer.x2 - answer.x1 + 1);
    f.answer_h = static_cast<int16_t>(answer.y2 - answer.y1 + 1);
    const int width = text.x2 - text.x1 + 1;
    const int height = text.y2 - text.y1 + 1;
    // Answer buttons are right-aligned and stacked up from the text box's bottom. Example: y1 0,
    // height 200, button height 20 and gap 5 with two answers give tops at 150 and 175.
    f.answer_x = static_cast<int16_t>(text.x1 + width - f.answer_w);
    for (int i = 0; i < f.answers; ++i)
        f.answer_y[i] = static_cast<int16_t>(text.y1 + height - (f.answer_h + ANSWER_GAP) * (f.answers - i));
}

bool in_answer(int i, int x, int y)
{
    const FaxState& f = fax_state();
    // Half-open bounds, unlike key_at's inclusive rectangle test.
    return x >= f.answer_x && x < f.answer_x + f.answer_w && y >= f.answer_y[i] && y < f.answer_y[i] + f.answer_h;
}

// With no close delay the close key is disabled, so the fax has to be answered.
bool key_enabled(int key) { return key != FAX_KEY_CLOSE || fax_state().close_delay != 0; }

int key_at(int x, int y)
{
    for (int key = FAX_KEY_FIRST; key <= FAX_KEY_LAST; ++key) {
        // Keys map to consecutive rectangles from UI_RECT_FAX_KEY_184; the result 0 means no
        // enabled key is there.
        const UiRect& r = rect(UI_RECT_FAX_KEY_184 + key - FAX_KEY_FIRST);
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2 && key_enabled(key))
            return key;
    }
    return 0;
}

void draw_sprite_at(int n, int x, int y)
{
    if (const GaSprite* s = panel_sheet_sprite(n))
        draw_sprite_clipped(s, x, y, screen_rect());
}

void draw_fax()
{
    FaxState& f = fax_state();
    GaScreen& screen = ga_screen();
    if (!screen.work_buffer || !panel_screen_shown())
        return;
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    const UiRect& text = rect(UI_RECT_FAX_TEXT);
    char message[MESSAGE_SIZE];
    // The message is rebuilt every frame, so its builder can clear choice bits again before the
    // answers are drawn.
    fax_message_text(f.type, message, sizeof message);
    draw_text_in(message, FAX_FONT, TEXT_OWN_COLOURS, text.x1, text.y1, text, GA_DRAW_TEXT_CENTRE);
    for (int i = 0; i < f.answers; ++i) {
        // An answer whose choice bit is cleared is still drawn, using the off sprite, and takes no
        // clicks.
        draw_sprite_at((f.choice_mask >> i) & 1 ? SPRITE_ANSWER : SPRITE_ANSWER_OFF, f.answer_x, f.answer_y[i]);
        const UiRect label{text.x1, f.answer_y[i], static_cast<int16_t>(f.answer_x - 1),
                           static_cast<int16_t>(f.answer_y[i] + f.answer_h - 1)};
        // Labels sit left of their button and are centred on it by the height of "A": a 20-pixel
        // button and 8-pixel text give an offset of 6.
        draw_text_in(fax_answer_label(f.type, i), FAX_FONT, TEXT_OWN_COLOURS, label.x1,
                     label.y1 + std::max(0, (f.answer_h - GaTextStringHeight("A")) / 2), label, 0);
    }
    if (f.close_delay == 0) {
        const UiRect& m = rect(UI_RECT_FAX_MARKER);
        draw_sprite_at(SPRITE_MARKER, m.x1, m.y1);
    }
    if (screen.held_left) {
        const int x = screen.pointer_x;
        const int y = screen.pointer_y;
        for (int i = 0; i < f.answers; ++i)
            if ((f.choice_mask >> i) & 1 && in_answer(i, x, y))
                draw_sprite_at(SPRITE_PRESSED, f.answer_x, f.answer_y[i]);
        if (const int key = key_at(x, y)) {
            const UiRect& r = rect(UI_RECT_FAX_KEY_184 + key - FAX_KEY_FIRST);
            draw_sprite_at(SPRITE_PRESSED, r.x1, r.y1);
        }
    }
}

void set_up(uint32_t now)
{
    FaxState& f = fax_state();
    // Every answer is enabled before the message builders run, since they can only clear bits.
    f.choice_mask = 0xFFFF;
    // Without the panel's art the fax still runs: a message that must be
    // answered is never lost to a missing picture.
    enter_panel_screen(FAX_PANEL, FADE, FAX_TOOL_MODE, 0, PANEL_MODE_HIGH);
    int first = 0;
    int answers = 0;
    int texts = 0;
    answers_of(f.type, first, answers, texts);
    f.answers = static_cast<uint8_t>(answers);
    lay_out_answers();
    // The text builder may clear answers it does not offer.
    char message[MESSAGE_SIZE];
    fax_message_text(f.type, message, sizeof message);
    f.step = FAX_RUNNING;
    f.idle_since = now;
    f.digit_count = 0;
    GaScreen& screen = ga_screen();
    // The pointer's x+y sum is the idle baseline that run compares against.
    f.pointer_sum = static_cast<uint16_t>(screen.pointer_x + screen.pointer_y);
    // Clears pending clicks so a click made before the fax opened is not read as an answer.
    screen.press_left = screen.release_left = 0;
    sound_hooks().play_world_sound(Sound::FAX_OPEN);
    draw_fax();
}

void run(uint32_t now)
{
    FaxState& f = fax_state();
    GaScreen& screen = ga_screen();
    if (screen.release_left) {
        const int x = screen.last_release_x;
        const int y = screen.last_release_y;
        screen.release_left = 0;
        screen.press_left = 0;
        bool taken = false;
        // Only the first enabled answer under the release point is taken; keypad keys are tested
        // only when no answer was hit.
        for (int i = 0; i < f.answers && !taken; ++i) {
            if (!((f.choice_mask >> i) & 1) || !in_answer(i, x, y))
                continue;
            taken = true;
            sound_hooks().play_world_sound(Sound::CONFIRM);
            if (FaxCallback callback = fax_choice_callback(f.type))
                callback(i);
        }
        if (!taken)
            if (const int key = key_at(x, y))
                fax_keypad_button(key);
    }
    // An answer callback or the keypad may have closed the fax, so drawing stops here.
    if (f.step != FAX_RUNNING)
        return;
    draw_fax();
    // With no close delay, neither the close key nor the idle timeout can close the fax.
    if (f.close_delay == 0)
        return;
    // Esc or Space closes it (sound 66), a key released is forgotten.
    if (close_screen_on_key()) {
        close_fax();
        return;
    }
    const auto sum = static_cast<uint16_t>(screen.pointer_x + screen.pointer_y);
    if (sum != f.pointer_sum) {
        f.pointer_sum = sum;
        f.idle_since = now;
    }
    // Unsigned subtraction survives tick wraparound. Example: a delay of 100 with idle_since 1000
    // closes at tick 1101.
    if (now - f.idle_since > f.close_delay)
        close_fax();
}

// The patient's condition name.
const char* condition_name(int condition)
{
    const char* s = ui_hooks().language_text(CONDITION_NAMES, condition);
    return s ? s : "";
}

void append_line(char* out, size_t size, const char* line)
{
    const size_t used = std::strlen(out);
    // A full buffer takes no more lines; otherwise a newline separates each line from the previous
    // one, and snprintf truncates the rest.
    if (used + 1 >= size)
        return;
    std::snprintf(out + used, size - used, "%s%s", used ? "\n" : "", line);
}

// The missing-resources line of a condition for the local player: text
// `first` room and staff, the next room only, then staff only, then neither.
void missing_line(int condition, const FaxTexts& texts, char* out, size_t size, int first = 0)
{
    check_disease_needs(condition, local_player());
    const DiseaseNeeds& d = disease_needs();
    // A room counts as missing only when a kind is missing and that kind is offered at all.
    const bool room = d.missing_room_kind != 0 && !d.room_kind_not_offered;
    const bool staff = d.staff_mask != 0;
    const char* room_name = ui_hooks().language_text(ROOM_NAMES, d.missing_room_kind);
    const char* staff_name = ui_hooks().language_text(QUALIFICATION_NAMES, d.missing_qualification);
    const FormatArg both[] = {FormatArg::string(room_name ? room_name : ""),
                              FormatArg::string(staff_name ? staff_name : "")};
    const FormatArg one_staff[] = {FormatArg::string(staff_name ? staff_name : "")};
    char line[MESSAGE_SIZE];
    // Uses texts first to first+3 in the order given in the comment above.
    if (room && staff)
        format_text(line, sizeof line, texts.text(first), both);
    else if (room)
        format_text(line, sizeof line, texts.text(first + 1), std::span<const FormatArg>(both, 1));
    else if (staff)
        format_text(line, sizeof line, texts.text(first + 2), one_staff);
    else
        format_text(line, sizeof line, texts.text(first + 3), {});
    append_line(out, size, line);
}

} // namespace

// These wrappers expose the file-local helpers outside this file.
const char* fax_condition_name(int condition) { return condition_name(condition); }
void fax_append_line(char* out, size_t size, const char* line) { append_line(out, size, line); }
void fax_missing_line(int condition, const FaxTexts& texts, int first, char* out, size_t size)
{
    missing_line(condition, texts, out, size, first);
}

const char* FaxTexts::text(int i) const
{
    // Out-of-range indices and types without texts give "".
    if (first < 0 || i < 0 || i >= count)
        return "";
    return section_text(first + i);
}

FaxTexts fax_texts(int type)
{
    int first = 0;
    int answers = 0;
    int texts = 0;
    answers_of(type, first, answers, texts);
    // Texts run from just after "!" up to the next "." or the section's end; without "!" the start
    // stays -1 and the count 0.
    FaxTexts t{texts, 0};
    if (texts < 0)
        return t;
    const int count = ui_hooks().language_section_count(TEXT_SECTION);
    int i = texts;
    while (i < count && std::strcmp(section_text(i), ".") != 0)
        ++i;
    t.count = i - texts;
    return t;
}

const char* fax_answer_label(int type, int i)
{
    int first = 0;
    int answers = 0;
    int texts = 0;
    answers_of(type, first, answers, texts);
    // The section is rescanned on every call.
    return i >= 0 && i < answers ? section_text(first + i) : "";
}

void save_ui_mode()
{
    FaxState& f = fax_state();
    // Records type, step, game mode, value and close delay; open_fax calls this before switching
    // modes, so the mode saved is the one in use before the fax.
    f.saved = FaxSaved{f.type, f.step, static_cast<uint16_t>(ui_hooks().game_mode()), f.value, f.close_delay};
    f.saved_held = 1;
}

void open_fax(int player, int type, uint16_t value, uint16_t close_delay)
{
    // Faxes for other players are ignored, so nothing is saved or changed.
    if (!is_local_player(player))
        return;
    save_ui_mode();
    FaxState& f = fax_state();
    ui_hooks().enter_game_mode(FAX_MODE_FAX);
    f.step = FAX_SET_UP;
    f.type = static_cast<uint16_t>(type);
    f.value = value;
    f.close_delay = close_delay;
}

void fax_screen_step_at(uint32_t now)
{
    switch (fax_state().step) {
    case FAX_SET_UP:
        set_up(now);
        break;
    case FAX_RUNNING:
        run(now);
        break;
    default:
        // Covers FAX_LEAVE and any other step value.
        restore_ui_mode();
        break;
    }
}

// The game clock's tick is the time base for the idle timeout.
void fax_screen_step() { fax_screen_step_at(game_clock().tick); }

FaxCallback fax_choice_callback(int type)
{
    // Types without a callback return null, and run then plays the confirm sound but does nothing
    // more.
    switch (type) {
    case FAX_EMERGENCY_OFFER:
        return emergency_fax_choice;
    case FAX_EMERGENCY_RESULT:
        return emergency_result_choice;
    case FAX_DISEASE_CALL:
        return disease_call_answer;
    case FAX_EPIDEMIC:
        return epidemic_fax_choice;
    case FAX_INSPECTOR_VERDICT:
        return epidemic_result_choice;
    case FAX_PATIENT_CALL:
        return patient_call_answer;
    case FAX_VIP_INVITATION:
        return vip_invitation_choice;
    case FAX_VIP_VERDICT:
        return vip_result_choice;
    case FAX_PATIENT:
        return patient_call_choice;
    default:
        return nullptr;
    }
}

void fax_message_text(int type, char* out, size_t size)
{
    if (size == 0)
        return;
    // Emptied first, so an unknown type yields an empty message.
    out[0] = '\0';
    ui_hooks().select_font(FAX_FONT);
    const FaxTexts texts = fax_texts(type);
    const FaxState& f = fax_state();
    const int player = local_player();
    switch (type) {
    case FAX_EMERGENCY_OFFER:
        emergency_fax_text(texts, player, out, size);
        break;
    case FAX_EMERGENCY_RESULT:
        emergency_result_text(texts, player, out, size);
        break;
    case FAX_DISEASE_CALL:
        // Disease calls and VIP invitations use only the low byte of the message value.
        format_disease_call_text(f.value & 0xFF, texts, out, size);
        break;
    case FAX_EPIDEMIC:
        epidemic_fax_text(texts, out, size);
        break;
    case FAX_INSPECTOR_VERDICT:
        inspector_verdict_text(texts, player, out, size);
        break;
    case FAX_PATIENT_CALL:
        format_patient_call_text(f.value, texts, out, size);
        break;
    case FAX_VIP_INVITATION:
        vip_invitation_text(texts, f.value & 0xFF, out, size);
        break;
    case FAX_VIP_VERDICT:
        vip_result_text(texts, player, out, size);
        break;
    case FAX_PATIENT:
        patient_hover_text(f.value, texts, out, size);
        break;
    default:
        break;
    }
}

void fax_keypad_button(int button)
{
    FaxState& f = fax_state();
    if (button >= FIRST_DIGIT && button <= LAST_DIGIT) {
        // Digits past FAX_KEYPAD_DIGITS still sound but are not stored; each digit's tone is
        // offset by its position from the first digit.
        if (f.digit_count < FAX_KEYPAD_DIGITS)
            f.digits[f.digit_count++] = static_cast<uint8_t>(button);
        sound_hooks().play_world_sound(sound_after(Sound::FAX_TONE, button - FIRST_DIGIT));
        return;
    }
    if (button == TONE_A || button == TONE_B) {
        sound_hooks().play_world_sound(Sound::FAX_TONE);
        return;
    }
    if (button == FAX_KEY_CLOSE) {
        if (f.close_delay != 0) {
            sound_hooks().play_world_sound(Sound::CLOSE);
            close_fax();
        }
        return;
    }
    // Only buttons 184, 197 and 198 submit the entered digits; any other button does nothing.
    if (button != 184 && button != 197 && button != 198)
        return;
    bool matched = false;
    // Every row is checked, so each row that matches applies its action and plays its sound.
    for (const FaxHiddenCode& row : HIDDEN_CODES) {
        if (row.buttons[0] == 0)
            break;
        if (row.length != f.digit_count)
            continue;
        bool same = true;
        for (int i = 0; i < row.length; ++i)
            same = same && row.buttons[i] == f.digits[i];
        if (!same)
            continue;
        matched = true;
        if (row.action == 0) {
            uint8_t& flag = key_command_state().hidden_code;
            // Action 0 toggles the flag, so entering the same code again undoes it.
            flag = flag ? 0 : 1;
        } else if (row.action == 2)
            arm_immediate_rat();
        sound_hooks().play_world_sound(Sound::FAX_MATCH);
    }
    if (!matched)
        sound_hooks().play_world_sound(Sound::FAX_NO_MATCH);
    // The digits are cleared after every submission, matched or not.
    f.digit_count = 0;
}

void set_fax_message_value(uint16_t value) { fax_state().value = value; }

void format_disease_call_text(int condition, const FaxTexts& texts, char* out, size_t size)
{
    if (size == 0)
        return;
    out[0] = '\0';
    // Conditions 0 and 1 and anything past the expertise table produce an empty message.
    if (condition <= 1 || condition >= EXPERTISE_ROWS)
        return;
    const Rodadezi* h = rodadezi_record(local_player());
    if (h && h->diseases[condition].treatable) {
        append_line(out, size, texts.text(3));
    } else {
        missing_line(condition, texts, out, size);
    }
    char line[MESSAGE_SIZE];
    const FormatArg name[] = {FormatArg::string(condition_name(condition))};
    format_text(line, sizeof line, texts.text(4), name);
    append_line(out, size, line);
}

void format_patient_call_text(uint16_t patient, const FaxTexts& texts, char* out, size_t size)
{
    if (size == 0)
        return;
    out[0] = '\0';
    const Thing* t = thing_record(patient);
    if (!t || t->kind != THING_PATIENT)
        return;
    const int condition = t->patient.disease;
    char line[MESSAGE_SIZE];
    // Progress runs from 0 to 1000, and the shown percent is capped at 99, so 995 shows 99.
    // Progress of 1000 or more uses text 4 without a percentage.
    if (t->patient.diagnosis_progress < 1000) {
        const int percent = std::clamp(t->patient.diagnosis_progress * 100 / 1000, 0, 99);
        const FormatArg args[] = {FormatArg::number(percent), FormatArg::string(condition_name(condition))};
        format_text(line, sizeof line, texts.text(6), args);
    } else {
        const FormatArg args[] = {FormatArg::string(condition_name(condition))};
        format_text(line, sizeof line, texts.text(4), args);
    }
    append_line(out, size, line);
    append_line(out, size, "");
    missing_line(condition, texts, out, size);
    append_line(out, size, texts.text(5));
    // The autopsy is offered only where the hospital can do one.
    const Rodadezi* h = rodadezi_record(local_player());
    if (h && !h->diseases[AUTOPSY_ROW].treatable)
        fax_state().choice_mask &= static_cast<uint16_t>(~0x04);
}

void patient_hover_text(uint16_t patient, const FaxTexts& texts, char* out, size_t size)
{
    if (size == 0)
        return;
    out[0] = '\0';
    const Thing* t = thing_record(patient);
    if (!t || t->kind != THING_PATIENT)
        return;
    append_line(out, size, texts.text(0));
    append_line(out, size, "");
    append_line(out, size, texts.text(1));
    // Uses the patient's owner's hospital rather than the local player's.
    const Rodadezi* h = rodadezi_record(t->owner);
    const int condition = t->patient.disease;
    const bool treatable =
        h && condition < EXPERTISE_ROWS && h->diseases[condition].treatable && h->diseases[condition].known;
    if (!treatable) {
        // Withdraws the second answer unless the condition is both known and treatable.
        fax_state().choice_mask &= static_cast<uint16_t>(~0x02);
        return;
    }
    append_line(out, size, "");
    const int percent = std::clamp(t->patient.diagnosis_progress * 100 / 1000, 0, 99);
    const FormatArg args[] = {FormatArg::number(percent), FormatArg::string(condition_name(condition))};
    char line[MESSAGE_SIZE];
    format_text(line, sizeof line, texts.text(2), args);
    append_line(out, size, line);
}

void patient_call_answer(int index)
{
    // Answers 0 to 2 map to consecutive replies starting at FAX_SEND_HOME; other indices post
    // nothing.
    if (index >= 0 && index <= 2)
        post_answer(FAX_SEND_HOME + index);
}

void disease_call_answer(int index)
{
    // Only the first answer has an effect, and it just closes the fax.
    if (index == 0)
        close_fax();
}

void patient_call_choice(int index)
{
    // Answers 0 to 2 map to consecutive replies starting at FAX_PATIENT_SEND_HOME.
    if (index >= 0 && index <= 2)
        post_answer(FAX_PATIENT_SEND_HOME + index);
}
