// Status icons over people and objects: a thing's icon, count and icon
// frame (Thing fields), weighed by the icons' priorities (a lower value is
// more important). A positive icon counts down (or shows endlessly); a
// negative one is armed: it waits, without counting or animating, for the
// local pointer to rest on the thing. That attention belongs to one machine
// and its view alone, so it is held apart from the thing (IconAttention) and
// never changes the thing's saved icon: every machine of a network game
// keeps *THING alike, whoever points at what.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct StatusIcon {
    uint8_t priority;   // lower = more important
    uint16_t animation; // its first frame (facing 0) starts the icon
    int16_t duration;   // ticks, when timed
    int8_t mode;        // ICON_ENDLESS, ICON_TIMED or ICON_ARMED
};
#pragma pack(pop)
static_assert(sizeof(StatusIcon) == 6);

constexpr int8_t ICON_ENDLESS = 1;
constexpr int8_t ICON_TIMED = 0;
constexpr int8_t ICON_ARMED = -1;
constexpr int STATUS_ICON_COUNT = 29;

// The program's icon table, by icon number; the data kit draws an icon for
// each row's animation.
inline constexpr StatusIcon STATUS_ICONS[STATUS_ICON_COUNT] = {
    {255, 0, 0, 0},       {20, 2000, -1, 1},  {19, 2001, -1, 1},  {18, 2002, -1, 1},  {17, 2003, -1, 1},
    {16, 2004, -1, 1},    {30, 1957, -1, 1},  {11, 2026, -1, 1},  {35, 2289, 120, 1}, {29, 2288, 120, 1},
    {30, 1995, 120, -1},  {55, 1998, 120, -1}, {60, 1993, 120, -1}, {10, 2287, -1, 1},  {9, 2285, -1, 1},
    {9, 2286, -1, 1},     {8, 2283, 120, 1},  {60, 1994, 120, -1}, {60, 1997, 120, -1}, {15, 2009, 120, 0},
    {15, 2010, 120, 0},   {15, 2022, 120, 0}, {15, 2023, 120, 0}, {1, 2024, 120, 0},  {19, 2025, 120, 0},
    {15, 2027, 120, 0},   {13, 2284, 2, 0},   {14, 2503, 120, 1}, {50, 2282, 120, 1},
};

// Icons the world and the commands name.
constexpr int ICON_PAY_CLAIM = 9;
constexpr int ICON_TOILET = 11;
constexpr int ICON_THIRSTY = 12;
constexpr int ICON_EPIDEMIC = 13;
constexpr int ICON_WAITING_FOR_PLAYER = 27;
constexpr int ICON_REPAIR = 28;

// Row `icon`, or null outside 0..28.
const StatusIcon* status_icon(int icon);

// Shows the icon unless the one shown is more important; nothing for a
// patient whose health is 0 or less.
void set_status_icon(int thing, int icon);
// Clears the named icon when it shows counting; an armed one stays.
void clear_status_icon(int thing, int icon);
// The armed icon the local pointer called up: shown over its thing for its
// duration, counted and animated here; once it has counted out it is not
// shown again for that thing and icon. Per machine, not saved.
struct IconAttention {
    uint16_t thing; // 0 none
    int8_t icon;    // the armed icon's number
    int16_t count;  // ticks it still shows
    uint16_t frame; // its animation frame
    uint8_t spent;  // counted out
};
IconAttention& icon_attention();
void icon_attention_reset();

// The pointer rests on the thing: an armed icon sounds and gets the
// attention, for its duration again while the pointer stays.
void restart_status_icon(int thing);
// Once a tick: a counting icon counts down and animates, and goes at 0; the
// attention on the thing counts and animates alike, and ends when the
// thing's icon is no longer the one it called up.
void step_status_icon(int thing);
// The icon frame to draw over the thing: its counting icon's, or the
// attention's; false when none shows.
bool shown_icon_frame(int thing, uint16_t& frame);
// The first animation frame of status icon `icon`; 0 for none.
uint16_t status_icon_first_frame(int icon);
// Clears whatever icon shows.
void reset_status_icon(int thing);
