// The effects that instructions have on a person (op 52): what a drink, the
// toilet, rest and research do, and the charges they make.
#include "game/world/scripts.h"

#include "game/core/rodadezi.h"
#include "game/world/effect_things.h"
#include "game/world/simulation_hooks.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

constexpr int DISEASE_SLOW_BOWELS = 29; // keeps half a full bowel after the toilet
constexpr int NUMBER_STYLE_MONEY = 3;
constexpr int NUMBER_COLOUR_MONEY = 0;  // money numbers are drawn from sprites, whatever the colour
constexpr int NUMBER_RATE = 64;

enum Takings { DRINK_TAKINGS, OTHER_TAKINGS };

// The patient pays n: from its money, shown over it, into its hospital's
// takings of the month.
void charge(Thing& t, int32_t amount, Takings takings)
{
    if (t.kind == THING_PATIENT)
        t.patient.money -= amount;
    const int cell = thing_cell(t);
    // A negative cell skips the floating number, but the money and the takings still change.
    if (cell >= 0)
        spawn_floating_number(NUMBER_STYLE_MONEY, amount, static_cast<uint16_t>(cell), NUMBER_COLOUR_MONEY,
                              NUMBER_RATE);
    // The conditional picks which total to add to, so a single += updates either the drinks total
    // or the other total. A null owner record leaves both alone.
    if (Rodadezi* hospital = rodadezi_record(t.owner))
        (takings == DRINK_TAKINGS ? hospital->drinks_takings : hospital->other_takings) += amount;
}

} // namespace

// Effect codes that are not listed change nothing except the final clamp of happiness.
void apply_script_effect(int person, int effect)
{
    Thing* p = thing_record(person);
    if (!p || !is_person(*p))
        return;
    Thing& t = *p;
    // Taken once per call from the hooks. These are the happiness, bowel and rest amounts that
    // depend on the level.
    const EffectLevelValues level = simulation_hooks().level_effect_values();
    const uint16_t index = static_cast<uint16_t>(person);
    const bool patient = t.kind == THING_PATIENT;
    switch (effect) {
    case 2: // a drink
        simulation_hooks().count_drink_sold();
        clear_status_icon(person, ICON_THIRSTY);
        t.happiness = static_cast<int16_t>(t.happiness + level.drink_happy);
        if (patient) {
            t.patient.refreshment = 100;
            // A drink feeds later needs: the litter urge and the bowel each go up by 10, so a
            // bowel of 30 becomes 40.
            t.patient.litter_urge = static_cast<uint16_t>(t.patient.litter_urge + 10);
            t.patient.bowel = static_cast<int16_t>(t.patient.bowel + 10);
        }
        // Warmth is capped, not lowered: 75 becomes 60, and 40 stays 40.
        if (t.warmth > 60)
            t.warmth = 60;
        charge(t, 20, DRINK_TAKINGS);
        break;
    case 4:
        t.happiness = static_cast<int16_t>(t.happiness + 1);
        // Gives a happiness point and charges 10 to the other takings.
        charge(t, 10, OTHER_TAKINGS);
        break;
    case 6: // the toilet
        clear_status_icon(person, ICON_TOILET);
        t.happiness = static_cast<int16_t>(t.happiness + level.toilet_happy);
        if (patient) {
            // With a bowel_full of 100, the slow-bowel disease leaves 50 and every other patient
            // goes to 0.
            t.patient.bowel = static_cast<int16_t>(t.patient.disease == DISEASE_SLOW_BOWELS ? level.bowel_full / 2 : 0);
            t.patient.waiting_time = 0;
            t.patient.visit_time = 0;
        }
        break;
    case 8:
        simulation_hooks().add_research_points(index, 200);
        break;
    case 10:
        simulation_hooks().add_research_points(index, 400);
        break;
    case 14:
        simulation_hooks().add_research_points(index, 50);
        break;
    case 16:
        simulation_hooks().add_research_points(index, 100);
        break;
    case 12:
        // The autopsy is done on the partner, not on the person running the script.
        simulation_hooks().perform_autopsy(t.partner);
        break;
    case 18:
        simulation_hooks().recover_tiredness(index, level.rest_sofa);
        break;
    case 20:
        simulation_hooks().recover_tiredness(index, level.rest_snooker);
        break;
    case 22:
        simulation_hooks().recover_tiredness(index, level.rest_game);
        break;
    case 24:
        // The use count rises only when the target is an object.
        if (Thing* o = thing_record(t.target); o && (o->kind == THING_OBJECT || o->kind == THING_ANIMATED_OBJECT))
            ++o->object.uses;
        break;
    default:
        break;
    }
    // Happiness goes through int16_t before the clamp: 95 plus a drink_happy of 10 gives 105,
    // which is clamped to 100.
    if (t.happiness < 0)
        t.happiness = 0;
    else if (t.happiness > 100)
        t.happiness = 100;
}
