/*
 * Prices each condition for a hospital and takes payment from patients. disease_value weighs a
 * condition's base price by reputation and, in a network game, by whether any rival also treats
 * it. recompute_charge turns that value and the condition's price factor into the stored charge,
 * and accepts_price calls it before reading the charge, so a patient always weighs the current
 * one. charge_patient keeps the amount pending in the patient's charge_due: a quote sets it, and a
 * treatment takes it as cash or books it as a debt in the insurer's month slot.
 */
#include "game/sim/charges.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patients.h"
#include "game/world/effect_things.h"
#include "game/world/interface_hooks.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// A reputation of exactly 500 leaves the base price as it is: base 200 at reputation 750 gives 200
// * 750 / 500 = 300.
constexpr int REPUTATION_BASE = 500;
constexpr int LAST_SINGLE_REPUTATION_ROW = 35; // rows above follow the overall reputation
constexpr int GENERAL_DIAGNOSIS = 1;           // so does the GP's office
constexpr int64_t PRICE_LEVEL_NONE = 100;
constexpr int64_t PRICE_LEVEL_MAX = 300;
constexpr int ICON_CHARGE_REFUSED = 19;
constexpr int NUMBER_STYLE_MONEY = 3;
constexpr int NUMBER_COLOUR_CASH = 0; // money numbers are drawn from sprites
constexpr int NUMBER_COLOUR_INSURER = 64;
constexpr int NUMBER_RATE = 64;
constexpr uint8_t INSURER_BITS = 0x07;

bool condition_ok(int condition) { return condition >= 0 && condition < DISEASE_COUNT; }

// Adds in unsigned arithmetic, so an earnings or debt total that passes INT32_MAX wraps round
// instead of overflowing a signed int.
int32_t wrap_add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The lowest insurer (0-2) that both the patient has and the hospital
// accepts, or -1.
int shared_insurer(const Thing& t, const Rodadezi& h)
{
    // A patient mask of 0b110 and an accepted mask of 0b011 share 0b010, so insurer 1 pays.
    const uint8_t shared = t.patient.insurer_mask & h.accepted_insurers & INSURER_BITS;
    for (int i = 0; i < LEVEL_INSURERS; ++i)
        if (shared & (1u << i))
            return i;
    return -1;
}

void show_amount(const Thing& t, int32_t amount, int colour)
{
    const int cell = thing_cell(t);
    if (cell >= 0)
        spawn_floating_number(NUMBER_STYLE_MONEY, amount, static_cast<uint16_t>(cell), colour, NUMBER_RATE);
}

// One round of the price test for a condition: the value, raised by the
// insurer's bonus or nothing to a patient who cannot pay, plus a random
// share of up to half the charge, must reach the charge.
bool accepts_price(const Thing& t, const Rodadezi& h, int condition, int player)
{
    if (!condition_ok(condition))
        return true;
    recompute_charge(condition, player);
    const int64_t charge = static_cast<uint16_t>(h.diseases[condition].charge);
    int64_t value = disease_value(condition, player);
    const int insurer = shared_insurer(t, h);
    if (insurer >= 0)
        value += value * level_insurer(insurer).bonus / 100;
    else if (t.patient.money < charge)
        value = 0;
    // For a charge of 300 the draw is 0 to 150: a value of 150 passes only on the top draw, and a
    // value of 300 always passes.
    const uint32_t draw = game_random() % static_cast<uint32_t>(charge / 2 + 1);
    return value + draw >= charge;
}

} // namespace

int32_t disease_value(int condition, int player)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h || !condition_ok(condition))
        return 0;
    const int64_t base = level_tables().expertise[condition].StartPrice;
    // The GP's office and the rows above 35 use the hospital's overall reputation; the others use
    // their own row's.
    const bool overall = condition == GENERAL_DIAGNOSIS || condition > LAST_SINGLE_REPUTATION_ROW;
    const int64_t reputation = overall ? h->reputation : h->diseases[condition].reputation;
    int64_t bonus = 0;
    if (is_network_game()) {
        bool alone = true;
        for (int other = 0; other < MAX_PLAYERS; ++other) {
            const Rodadezi* o = rodadezi_record(other);
            if (other != player && o && o->diseases[condition].treatable == 1)
                alone = false;
        }
        if (alone)
            bonus = base;
    }
    // Base 100 at reputation 250 gives 50, which is raised to the floor of 100. A hospital alone
    // in a network game gets 50 + 100 = 150 instead.
    const int64_t value = base * reputation / REPUTATION_BASE + bonus;
    return static_cast<int32_t>(value < base ? base : value);
}

void average_disease_value(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    int64_t charges = 0;
    int64_t values = 0;
    for (int c = 0; c < DISEASE_COUNT; ++c) {
        if (h->diseases[c].treatable != 1)
            continue;
        charges += h->diseases[c].charge;
        values += disease_value(c, player);
    }
    // Condition 0 is always treatable and worth nothing: a hospital that
    // treats nothing else has no values to divide by.
    int64_t level = values > 0 ? charges * 100 / values : PRICE_LEVEL_NONE;
    // Charges of 600 against values of 400 give a level of 150; anything above 300 is held at 300.
    level = level < 0 ? 0 : level > PRICE_LEVEL_MAX ? PRICE_LEVEL_MAX : level;
    h->price_level = static_cast<uint16_t>(level);
}

int32_t recompute_charge(int condition, int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || !condition_ok(condition))
        return 0;
    RodadeziDisease& d = h->diseases[condition];
    const int64_t fresh = int64_t{disease_value(condition, player)} * d.price_factor / FULL_PRICE;
    const int64_t moved = fresh - d.charge;
    // With a fresh charge of 600, a stored 595 is 5 away, under 600 / 100 = 6, and stays; a stored
    // 590 is 10 away and becomes 600. Below a fresh charge of 100 the threshold is 0, so any value
    // is written.
    if ((moved < 0 ? -moved : moved) >= fresh / 100)
        d.charge = static_cast<int32_t>(fresh < INT32_MIN ? INT32_MIN : fresh > INT32_MAX ? INT32_MAX : fresh);
    return d.charge;
}

void recompute_all_charges()
{
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (int c = 0; c < DISEASE_COUNT; ++c)
            recompute_charge(c, p);
}

int charge_patient(uint16_t patient, int kind)
{
    Thing* t = thing_record(patient);
    if (!t || t->kind != THING_PATIENT)
        return 1;
    Rodadezi* h = rodadezi_record(t->owner);
    const int condition = t->patient.step;
    if (!h || !condition_ok(condition))
        return 1;
    RodadeziDisease& d = h->diseases[condition];
    if (kind != CHARGE_TREATMENT) {
        t->patient.charge_due = d.charge;
        return 1;
    }
    // A treatment with nothing quoted takes the current charge; a quoted amount is kept even if
    // the charge has moved since.
    if (t->patient.charge_due == 0)
        t->patient.charge_due = d.charge;
    const int32_t amount = t->patient.charge_due;
    // A zero or negative amount goes into the earnings and clears the pending charge, with no
    // money taken, no insurer involved and no floating number.
    if (amount <= 0) {
        d.earnings = wrap_add(d.earnings, amount);
        t->patient.charge_due = 0;
        return 1;
    }
    const int insurer = shared_insurer(*t, *h);
    if (insurer < 0 && amount > t->patient.money)
        return 0; // the amount stays pending; the caller decides
    t->patient.charge_due = 0;
    d.earnings = wrap_add(d.earnings, amount);
    if (insurer >= 0) {
        const ControlBlock* c = control_block();
        // The debt lands the insurer's delay after the current month: month 10 with a delay of 3
        // goes to slot 1. A month still 12 or more after one wrap falls back to slot 0, and
        // without a control block the count starts from month 0.
        int month = (c ? c->month : 0) + level_insurer(insurer).delay;
        if (month >= 12)
            month -= 12;
        if (month >= 12)
            month = 0;
        h->insurance_owed[insurer][month] = wrap_add(h->insurance_owed[insurer][month], amount);
        show_amount(*t, amount, NUMBER_COLOUR_INSURER);
        return 1;
    }
    t->patient.money -= amount;
    book_transaction(MONEY_PATIENT_PAYS, amount, static_cast<uint16_t>(condition), t->owner);
    show_amount(*t, amount, NUMBER_COLOUR_CASH);
    return 1;
}

int accepts_charge(uint16_t patient)
{
    Thing* t = thing_record(patient);
    if (!t || t->kind != THING_PATIENT)
        return 1;
    const int player = t->owner;
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return 1;
    interface_hooks().set_last_priced_condition(t->patient.step);
    bool accepted = accepts_price(*t, *h, t->patient.step, player);
    // A deferred step of 0 means none. Otherwise its charge must pass its own test with its own
    // random draw, and a first refusal skips that test.
    if (accepted && t->patient.deferred_step != 0)
        accepted = accepts_price(*t, *h, t->patient.deferred_step, player);
    if (accepted)
        return 1;
    set_status_icon(patient, ICON_CHARGE_REFUSED);
    t->patient.outcome_flags |= OUTCOME_REFUSED_CHARGE;
    count_patient_once(patient);
    if (is_local_player(player))
        interface_hooks().advise_charges_too_high();
    return 0;
}
