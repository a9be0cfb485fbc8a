// Diagnostics: the message line over the world view that any code fills.
#pragma once
#include <cstdint>

constexpr int SCREEN_MESSAGE_SIZE = 200;
constexpr uint8_t SCREEN_MESSAGE_FRAMES = 200;

struct ScreenMessage {
    char text[SCREEN_MESSAGE_SIZE];
    uint8_t frames; // shown while above 0
};

ScreenMessage& screen_message();
void screen_message_reset();

// Formats into the screen message (at most 200 bytes with its end) and
// shows it for 200 frames.
void show_screen_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
