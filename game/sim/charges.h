// What the hospitals charge: a condition's fair value and the charge that
// follows it, the price level, the charging of patients (from their own
// money or through their insurer) and whether a patient accepts a charge.
#pragma once
#include <cstdint>

// A price factor of 10,000 is 100 % of a condition's value.
constexpr int32_t FULL_PRICE = 10000;

// The fair price of a condition for a hospital: its base price weighed by
// the reputation (500 is the base), never below the base; in a network game
// a hospital that alone can treat it gets the base price again on top. 0
// for a condition or player outside the tables.
int32_t disease_value(int condition, int player);
// The price level (hospital +3214): the charges of the treatable
// conditions as a percentage of their values, within 0..300; 100 when the
// values add up to nothing.
void average_disease_value(int player);

// The condition's charge follows its value times its price factor, unless
// the new charge is less than one hundredth of itself away from the stored
// one. Returns the stored charge (0 outside the tables).
int32_t recompute_charge(int condition, int player);
// recompute_charge for every player and condition.
void recompute_all_charges();

// charge_patient's kinds: a treatment given takes the pending charge; any
// other kind quotes the charge of the patient's step and takes nothing.
constexpr int CHARGE_QUOTE = 0;
constexpr int CHARGE_TREATMENT = 2;
// 1 when paid, owed by an insurer or nothing was due; 0 when the patient
// cannot pay (the amount stays pending).
int charge_patient(uint16_t patient, int kind);
// Whether the patient accepts the charge of its step (and of its deferred
// step after it); a refusal marks the patient, counts it once and, for the
// local player, tells the advisor. 1 accepted, 0 refused.
int accepts_charge(uint16_t patient);
