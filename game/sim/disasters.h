// The disaster schedule's state: the earthquake that the level's
// quake_control rows schedule, its phases and which rows have been
// considered. A saved word of the interaction block (game/sim/saved_words.h).
#pragma once
#include <cstdint>

constexpr int DISASTER_ROWS = 16; // the level's quake_control rows

// DisasterState::phase.
enum DisasterPhase : uint8_t {
    DISASTER_WAITING = 0,
    DISASTER_START = 1,
    DISASTER_LIGHT_SHAKING = 2,
    DISASTER_STRONG_SHAKING = 3,
    DISASTER_DYING_DOWN = 4,
};

#pragma pack(push, 1)
struct DisasterState {
    uint8_t phase;       // DisasterPhase
    uint32_t deadline;   // the tick at which the current phase ends at the latest
    uint32_t start_tick; // from which the scheduled disaster may begin
    uint8_t scheduled;   // 1 when a disaster is scheduled
    uint8_t severity;    // wear the strong shaking adds to each machine
    uint16_t rows_used;  // bit r: quake_control row r has been considered
};
#pragma pack(pop)
static_assert(sizeof(DisasterState) == 13);

DisasterState& disaster_state();
void disaster_state_reset();

// The quake's shake (the strengths, the chance divisor), its announcements
// (this + 0..2), and how long the strong shaking and the dying down last at
// most.
constexpr int QUAKE_LIGHT_STRENGTH = 4;
constexpr int QUAKE_STRONG_STRENGTH = 16;
constexpr uint8_t QUAKE_DIVISOR = 4;
constexpr int QUAKE_ANNOUNCEMENT = 171;
constexpr uint32_t STRONG_SHAKING_TICKS = 200;
constexpr uint32_t DYING_DOWN_TICKS = 100;

// A hospital's incidents (Rodadezi::incident).
enum Incident : uint8_t {
    INCIDENT_NONE = 0,
    INCIDENT_TOO_COLD = 1,
    INCIDENT_TOO_HOT = 2,
    INCIDENT_VOMIT_WAVE = 3,
};
// The advisor's messages of the incidents.
constexpr int ADVISOR_TOO_HOT = 10;
constexpr int ADVISOR_TOO_COLD = 11;
constexpr int ADVISOR_HEATING_MENDED = 12;
constexpr int ADVISOR_VOMIT_WAVE = 13;
constexpr int ADVISOR_VOMIT_WAVE_OVER = 14;
constexpr int RADIATOR_KIND = 44;
// A vomit wave needs more litter than this; at or below it a wave ends
// twice as fast.
constexpr int LITTER_FOR_VOMIT_WAVE = 10;

// Once a day: the earthquake's phases. At the level start and at the end
// of each quake, schedule_disaster (game/sim/events.h) picks the next.
void run_disaster();
// The strong shaking's wear: every machine outside an exempt room gains the
// quake's severity in uses, and is checked for wear once worn to 75 %.
void damage_all_objects();
// Once a day for each working hospital: the heating and sickness
// incidents.
void start_player_incidents(int player);

// What a sweep over the patients of one player (or all, player -1) does.
enum PatientSweep { SWEEP_NAUSEA, SWEEP_SHAKE, SWEEP_STOP_SHAKING };
void sweep_patients(int player, PatientSweep effect);
