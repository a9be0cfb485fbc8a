// For back ends inside platform/ only: the SDL display polls the window
// system's events on the main thread and hands every event that is not its
// own (keys, mouse, quit) to one listener, the input back end.
#pragma once
#include <SDL.h>

namespace platform {

using SdlEventListener = void (*)(const SDL_Event& event);
void set_sdl_event_listener(SdlEventListener listener);

} // namespace platform
