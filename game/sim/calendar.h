// The calendar steps that the game clock calls: every 25th tick the half-day
// update, every 50th the new day, the month end when the day passes the
// month's length, then the year end after the twelfth month or, every third
// month, the check for a won level. Each runs the hospitals' periodic work
// of its boundary in a fixed order; the date is the local player's
// ControlBlock's, which every hospital shares, and the month index
// (SimState::month_index) follows it.
#pragma once

void half_day_update();
void new_day();
void end_of_month();
void end_of_year();

// The local player's graphs move one month on: each series' newest month
// takes this month's value (the patients' is left to the census), and the
// month's totals are cleared.
void shift_monthly_statistics();
