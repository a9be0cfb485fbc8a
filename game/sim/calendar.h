// The calendar steps that the game clock calls: every 25th tick the half-day
// update, every 50th the new day, the month end when the day passes the
// month's length, then the year end after the twelfth month or, every third
// month, the check for a won level.
#pragma once

void half_day_update();
void new_day();
void end_of_month();
void end_of_year();
