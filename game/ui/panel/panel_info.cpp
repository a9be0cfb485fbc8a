/*
 * Writes the information lines for one thing (a staff member, patient, object, room or visitor)
 * into a rectangle of the panel, and draws the percentage bars those lines use. draw_panel_info
 * checks the kind and the record, sets the info font and a LineWriter at the area's top, then
 * hands the thing to the helper for that kind. Each helper writes lines through the LineWriter,
 * which moves its y down after each line and drops anything that would start below the area. Text
 * comes from language sections through the UI hooks. The graphics window is set to the whole
 * buffer again after the bars and at the end.
 */
#include "game/ui/panel/panel_info.h"

#include <algorithm>
#include <cstdio>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_tables.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "library/boxes.h"
#include "library/screen.h"
#include "library/text.h"

namespace {

constexpr int INFO_FONT = 1;
constexpr int INFO_SECTION = 58;
constexpr int STAFF_KINDS_SECTION = 0;
constexpr int OBJECT_NAMES_SECTION = 1;
constexpr int ROOM_NAMES_SECTION = 13;
constexpr int DISEASE_SECTION = 3;
constexpr int VIP_SECTION = 40;
constexpr int QUALIFICATION_SECTION = 33;
constexpr uint8_t STAFF_KIND_DOCTOR = 1;
constexpr uint8_t STAFF_STATE_EXAMINING = 20; // a doctor with a patient
constexpr uint8_t RETURN_SERVING = 32;        // back to a patient being served
constexpr uint8_t STAFF_STATE_LOOKING_ABOUT = 52;
// Size of each formatted line's buffer; snprintf cuts longer text at 159 characters.
constexpr int LINE_SIZE = 160;

// Texts of section 58.
constexpr int TEXT_DIED = 4;
constexpr int TEXT_WAITING = 5;
constexpr int TEXT_QUEUING = 6;
constexpr int TEXT_ON_WAY = 7;
constexpr int TEXT_HAS = 12;
constexpr int TEXT_GUESSED = 13;
constexpr int TEXT_BEING_TREATED = 22;
constexpr int TEXT_DIAGNOSIS = 14;
constexpr int TEXT_SENT_HOME = 15;
constexpr int TEXT_GAVE_UP = 16;
constexpr int TEXT_GOING_HOME_CURED = 17;
constexpr int TEXT_LEAVING_ANGRY = 18;
constexpr int TEXT_REFUSED_CHARGE = 19;
constexpr int TEXT_WITH_PATIENT = 23;
// The six further patient flags' texts.
constexpr int TEXT_FEELING_BETTER = 8;
constexpr int TEXT_EMERGENCY = 24;
constexpr int TEXT_CONTAGIOUS = 9;
constexpr int TEXT_ASKS = 10;
constexpr int TEXT_NEEDS_A_ROOM = 11;
constexpr int TEXT_MARKED = 25;
constexpr int TEXT_CONSULTANT = 26;
constexpr int TEXT_LOOKING_FOR_WORK = 27;
constexpr int TEXT_VISITING = 20;
constexpr int TEXT_INSPECTOR = 21;
constexpr int TEXT_TIREDNESS = 28;
constexpr int TEXT_STRENGTH = 30;
constexpr int TEXT_USES = 31;
constexpr int TEXT_QUEUE = 32;
constexpr int TEXT_ON_THE_WAY = 33;
// Diagnosis progress at or above this counts as finished, so the bar gives way to the disease's
// name.
constexpr int DIAGNOSED = 1000;

// Looks up a language text by section and index through the UI hooks.
const char* text(int section, int index) { return ui_hooks().language_text(section, index); }

// Writes lines top down in the area, each wrapped at spaces to its width.
struct LineWriter {
    const UiRect& area;
    int y;
    int line_height;
    void line(const char* s)
    {
        // A line that would start below the area is skipped, so later lines are skipped too.
        if (y > area.y2)
            return;
        draw_text_in(s, INFO_FONT, TEXT_OWN_COLOURS, area.x1, y, area, GA_DRAW_TEXT_LEFT);
        // The info font is selected again so that the height measured below belongs to that font;
        // a line advances by at least one row even for an empty string.
        ui_hooks().select_font(INFO_FONT);
        y += std::max(1, static_cast<int>(GaTextStringHeight(s)));
    }
    void number(int section, int index, long value)
    {
        char out[LINE_SIZE];
        // The section's text is the format string and takes this one number; name below does the
        // same with a string.
        std::snprintf(out, sizeof out, text(section, index), value);
        line(out);
    }
    void name(int section, int index, const char* value)
    {
        char out[LINE_SIZE];
        std::snprintf(out, sizeof out, text(section, index), value);
        line(out);
    }
    // A labelled bar on one line.
    void bar(const char* label, int value, int marker)
    {
        // Bars below the area are skipped, just like text lines.
        if (y > area.y2)
            return;
        draw_text_in(label, INFO_FONT, TEXT_OWN_COLOURS, area.x1, y, area, GA_DRAW_TEXT_LEFT);
        ui_hooks().select_font(INFO_FONT);
        // The bar starts 4 pixels past the label and keeps 4 pixels free at the right edge; its
        // height is the line height less 4, but at least 3, so draw_panel_bar does not drop it for
        // being too thin.
        const int label_width = GaTextStringWidth(label) + 4;
        const int width = area.x2 - area.x1 - label_width - 4;
        draw_panel_bar(area.x1 + label_width, y + 2, width, std::max(3, line_height - 4), value, marker);
        y += line_height;
    }
};

// High resolution means a screen at least 640 pixels wide; only then are the extra lines shown.
bool high_resolution() { return ga_screen().screen_width >= 640; }

const char* room_kind_name(int kind)
{
    const RoomType* t = room_type(kind);
    // A room kind without a type record gets an empty name.
    return t ? text(ROOM_NAMES_SECTION, t->name_text) : "";
}

const char* object_kind_name(int kind)
{
    // An object kind outside the table's range gets an empty name, and no type lookup is made.
    if (kind < 0 || kind >= OBJECT_KIND_COUNT)
        return "";
    const ObjectType* type = object_type(kind);
    return type ? text(OBJECT_NAMES_SECTION, type->text) : "";
}

// A doctor's special titles joined with spaces: surgeon, psychiatrist and
// researcher by their qualification names, consultant last; empty for
// none.
void doctor_titles(const Thing& t, char* out, size_t size)
{
    struct Title {
        uint16_t bit;
        int section, index;
    };
    // The order of the table is the order of the titles; each entry pairs a qualification bit with
    // the text naming it.
    constexpr Title TITLES[] = {{0x20, QUALIFICATION_SECTION, 5},
                                {0x40, QUALIFICATION_SECTION, 6},
                                {0x100, QUALIFICATION_SECTION, 8},
                                {0x80, INFO_SECTION, TEXT_CONSULTANT}};
    out[0] = '\0';
    size_t used = 0;
    for (const Title& title : TITLES) {
        if (!(t.staff.qualifications & title.bit))
            continue;
        const int n = std::snprintf(out + used, size - used, "%s%s", used ? " " : "", text(title.section, title.index));
        // When a title no longer fits, the loop stops and keeps the titles written so far, so the
        // output always ends in a complete title.
        if (n < 0 || static_cast<size_t>(n) >= size - used)
            break;
        used += static_cast<size_t>(n);
    }
}

void staff_info(LineWriter& w, const Thing& t)
{
    char titles[LINE_SIZE] = "";
    if (t.sub_kind == STAFF_KIND_DOCTOR)
        doctor_titles(t, titles, sizeof titles);
    // A doctor with titles shows those titles in place of the staff kind's name.
    w.line(titles[0] ? titles : text(STAFF_KINDS_SECTION, t.sub_kind));
    if (high_resolution()) {
        // A nonzero room whose record has a kind means the staff member is heading there;
        // otherwise the next checks look for work with a patient, then for looking about.
        if (const Room* r = room_record(static_cast<int>(t.room)); r && r->kind && t.room)
            w.name(INFO_SECTION, TEXT_ON_WAY, room_kind_name(r->kind));
        else if ((t.sub_kind == STAFF_KIND_DOCTOR && t.state == STAFF_STATE_EXAMINING) ||
                 t.return_state == RETURN_SERVING)
            w.line(text(INFO_SECTION, TEXT_WITH_PATIENT));
        else if (t.state == STAFF_STATE_LOOKING_ABOUT)
            w.line(text(INFO_SECTION, TEXT_LOOKING_FOR_WORK));
    }
    const Rodadezi* h = rodadezi_record(t.owner);
    // The bar's marker sits at the owner's rest threshold scaled like tiredness, so a threshold of
    // 800 puts it at 80; with no owner record the marker is -1 and is not drawn.
    const int rest = h ? h->policy_rest_threshold / 10 : -1;
    w.bar(text(INFO_SECTION, TEXT_TIREDNESS), t.staff.tiredness / 10, rest);
}

// The patient's end, when it has one (its outcome flags in the order died,
// sent home, gave up, refused the charge): that line alone tells it.
int patient_end_text(const Thing& t)
{
    struct End {
        uint8_t flag;
        int text;
    };
    constexpr End ENDS[] = {{OUTCOME_DIED, TEXT_DIED},
                            {OUTCOME_SENT_HOME, TEXT_SENT_HOME},
                            {OUTCOME_GAVE_UP, TEXT_GAVE_UP},
                            {OUTCOME_REFUSED_CHARGE, TEXT_REFUSED_CHARGE}};
    // The first outcome flag set, in table order, picks the text, so a patient who died and was
    // also sent home shows only the death.
    for (const End& e : ENDS)
        if (t.patient.outcome_flags & e.flag)
            return e.text;
    return 0;
}

// One line for the first set of six further flags: the cure (whose text
// the patient window shows too), then the care flags a player acts on.
int patient_flag_text(const Thing& t)
{
    struct Flag {
        bool care; // in the care flags, else the diagnosis flags
        uint8_t flag;
        int text;
    };
    constexpr Flag FLAGS[] = {
        {false, DIAGNOSIS_CURED, TEXT_FEELING_BETTER}, {true, CARE_EMERGENCY, TEXT_EMERGENCY},
        {true, CARE_CONTAGIOUS, TEXT_CONTAGIOUS},      {true, CARE_WAITS_FOR_PLAYER, TEXT_ASKS},
        {true, CARE_WAITING, TEXT_NEEDS_A_ROOM},       {true, CARE_VACCINATION_MARK, TEXT_MARKED}};
    // Only the first matching flag is shown, so a cured patient's other care flags never appear.
    for (const Flag& f : FLAGS)
        if ((f.care ? t.patient.care_flags : t.patient.diagnosis_flags) & f.flag)
            return f.text;
    return 0;
}

void patient_info(LineWriter& w, const Thing& t)
{
    // An ended patient gets a single line and nothing else.
    if (const int end = patient_end_text(t)) {
        w.line(text(INFO_SECTION, end));
        return;
    }
    const Room* queue = t.patient.queue_room ? room_record(t.patient.queue_room) : nullptr;
    const Room* target = t.room_on_way ? room_record(t.room_on_way) : nullptr;
    // Leaving patients get one leaving line, whatever queue they are still in.
    if (t.patient.diagnosis_flags & (DIAGNOSIS_CURED | DIAGNOSIS_GAVE_UP)) {
        // Leaving: cured, or tired of waiting.
        w.line(text(INFO_SECTION,
                    t.patient.diagnosis_flags & DIAGNOSIS_CURED ? TEXT_GOING_HOME_CURED : TEXT_LEAVING_ANGRY));
    } else if (queue && queue->kind) {
        w.name(INFO_SECTION, TEXT_QUEUING, room_kind_name(queue->kind));
        // The destination line is shown only when it names a kind of room other than the one being
        // queued for.
        if (target && target->kind && target->kind != queue->kind)
            w.name(INFO_SECTION, TEXT_ON_WAY, room_kind_name(target->kind));
    } else {
        w.line(text(INFO_SECTION, TEXT_WAITING));
    }
    if (const int flag = patient_flag_text(t))
        w.line(text(INFO_SECTION, flag));
    // A patient without a disease stops after the status lines.
    if (t.patient.disease == 0)
        return;
    const char* disease = text(DISEASE_SECTION, t.patient.disease);
    // A patient under treatment shows the disease being treated; otherwise an unfinished, complete
    // diagnosis shows a bar, so progress 640 draws 64 with no marker, and from 1000 on, or when
    // incomplete, the disease is named as had or guessed.
    if (t.patient.diagnosis_flags & DIAGNOSIS_UNDER_WAY)
        w.name(INFO_SECTION, TEXT_BEING_TREATED, disease);
    else if (t.patient.diagnosis_progress < DIAGNOSED && !(t.patient.diagnosis_flags & DIAGNOSIS_INCOMPLETE))
        w.bar(text(INFO_SECTION, TEXT_DIAGNOSIS), t.patient.diagnosis_progress / 10, -1);
    else
        w.name(INFO_SECTION, t.patient.diagnosis_flags & DIAGNOSIS_INCOMPLETE ? TEXT_GUESSED : TEXT_HAS, disease);
}

void object_info(LineWriter& w, const Thing& t, bool strength)
{
    w.line(object_kind_name(t.sub_kind));
    // Strength is shown only for the breakable kind, and only at high resolution; the uses line is
    // always shown.
    if (strength && high_resolution())
        w.number(INFO_SECTION, TEXT_STRENGTH, t.object.strength);
    w.number(INFO_SECTION, TEXT_USES, t.object.uses);
}

void room_info(LineWriter& w, const Thing& t)
{
    // An object keeps its room in its object data, while anything else uses the thing's room
    // field.
    const int index =
        t.kind == THING_OBJECT || t.kind == THING_ANIMATED_OBJECT ? t.object.room : static_cast<int>(t.room);
    const Room* r = room_record(index);
    // Room index 0 or a room record without a kind means the thing is in no room, so nothing is
    // written.
    if (!r || !r->kind || index == 0)
        return;
    w.line(room_kind_name(r->kind));
    w.number(INFO_SECTION, TEXT_QUEUE, r->queue_length);
    if (high_resolution())
        w.number(INFO_SECTION, TEXT_ON_THE_WAY, r->queue_incoming);
}

void visitor_info(LineWriter& w, const Thing& t)
{
    if (t.kind == THING_INSPECTOR) {
        w.line(text(INFO_SECTION, TEXT_INSPECTOR));
        return;
    }
    char out[LINE_SIZE];
    // The visiting text is followed directly by the VIP's name from its sub kind, without a space
    // between them.
    std::snprintf(out, sizeof out, "%s%s", text(INFO_SECTION, TEXT_VISITING), text(VIP_SECTION, t.sub_kind));
    w.line(out);
}

bool is_person(const Thing& t, uint8_t kind) { return t.kind == kind; }
bool is_object(const Thing& t) { return t.kind == THING_OBJECT || t.kind == THING_ANIMATED_OBJECT; }

} // namespace

void draw_panel_bar(int x, int y, int width, int height, int value, int marker)
{
    // Too small a bar to have a frame and an inside is not drawn.
    if (width < 3 || height < 3)
        return;
    const int capped = std::clamp(value, 0, 100);
    const uint8_t white = ui_hooks().nearest_colour(63, 63, 63);
    const uint8_t red = ui_hooks().nearest_colour(55, 5, 5);
    const uint8_t black = ui_hooks().nearest_colour(0, 0, 0);
    const GaScreen& s = ga_screen();
    // The window is opened to the whole buffer first, so the boxes are not clipped to the last
    // text's area.
    GaScreenSetGraphicsWindow(0, 0, s.buffer_width, s.buffer_height);
    GaFillBox(x, y, width, height, white);
    const int inner = width - 2;
    // The inside is the bar less a 1-pixel white border on each side; for width 52 the inside is
    // 50, and a value of 75 fills 75*50/100 = 37 pixels red over black.
    const int filled = capped * inner / 100;
    GaFillBox(x + 1, y + 1, inner, height - 2, black);
    if (filled > 0)
        GaFillBox(x + 1, y + 1, filled, height - 2, red);
    if (marker >= 0)
        GaFillBox(x + 1 + std::clamp(marker, 0, 100) * inner / 100, y, 1, height, white);
}

void draw_panel_info(int kind, uint16_t index, const UiRect& area)
{
    const Thing* t = index ? thing_record(index) : nullptr;
    // Index 0, a missing record or a kind outside NONE..USES draws nothing.
    if (!t || kind <= PANEL_INFO_NONE || kind > PANEL_INFO_USES)
        return;
    ui_hooks().select_font(INFO_FONT);
    // The line height is the font's height for "A", at least 1, and bars advance by this amount.
    LineWriter w{area, area.y1, std::max(1, static_cast<int>(GaTextStringHeight("A")))};
    switch (kind) {
    case PANEL_INFO_STAFF:
        if (is_person(*t, THING_STAFF))
            staff_info(w, *t);
        break;
    case PANEL_INFO_PATIENT:
        if (is_person(*t, THING_PATIENT))
            patient_info(w, *t);
        break;
    case PANEL_INFO_BREAKABLE:
        if (is_object(*t))
            object_info(w, *t, true);
        break;
    case PANEL_INFO_ROOM:
        // The room entry runs for any kind of thing, since room_info itself picks the room field
        // to use.
        room_info(w, *t);
        break;
    case PANEL_INFO_VISITOR:
        if (t->kind == THING_VIP || t->kind == THING_INSPECTOR)
            visitor_info(w, *t);
        break;
    default:
        // The remaining kinds up to PANEL_INFO_USES show an object's name and uses without its
        // strength.
        if (is_object(*t))
            object_info(w, *t, false);
        break;
    }
    const GaScreen& s = ga_screen();
    // The window is left covering the whole buffer for whatever is drawn next.
    GaScreenSetGraphicsWindow(0, 0, s.buffer_width, s.buffer_height);
}
