/*
 * Holds the single player-details record: a reset zeroes it whole, defaults then fill its
 * settings, and loading fails so the defaults stay.
 */
#include "game/shell/player_details.h"

#include <cstring>

PlayerDetails& player_details()
{
    static PlayerDetails details;
    return details;
}

void player_details_reset() { std::memset(&player_details(), 0, sizeof(PlayerDetails)); }

// Volumes go to 127, sound, announcements, music, autosave and the advisor on, speed 25; tracks,
// room intros and hints are cleared, and fields not named here keep their values.
void default_player_details()
{
    PlayerDetails& d = player_details();
    d.level_start_count = 0;
    d.announcer_option = 0;
    d.music_volume = 127;
    d.second_volume = 127;
    d.third_volume = 127;
    d.sound_on = 1;
    d.announcements_on = 1;
    d.music_on = 1;
    std::memset(d.music_tracks, 0, sizeof d.music_tracks);
    d.interface_option = 1;
    d.game_speed = 25;
    d.menu_option = 2;
    d.autosave_on = 1;
    std::memset(d.room_intro_shown, 0, sizeof d.room_intro_shown);
    std::memset(d.advisor_hints, 0, sizeof d.advisor_hints);
    d.advisor_on = 1;
}

// There is no player-details file yet: the defaults stay.
bool load_player_details() { return false; }
