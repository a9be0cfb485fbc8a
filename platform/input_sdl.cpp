// The real input: the SDL display's key and mouse events. Each physical key
// (by its position, SDL's scancode) becomes the PC key at that position and
// so the same scan-code bytes as a script's key; mouse motion in window
// pixels becomes driver units of one frame pixel each.
#include <SDL.h>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/sdl_events.h"

namespace platform {

namespace {

constexpr uint16_t E = PC_KEY_EXTENDED;

// Maps SDL's positional scancode to the PC key at the same place; 0 for keys without one, which
// event() drops.
uint16_t pc_key_of(SDL_Scancode sc)
{
    // The three ranges rely on SDL numbering A to Z, 1 through 0, and F1 to F10 consecutively;
    // SDL_SCANCODE_0 follows 9, so 0 gives 0x02 + 9 = 0x0B.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // Letters by their place on the keyboard's rows.
        static constexpr uint8_t LETTERS[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        // Indexed by the letter's offset from A.
        return LETTERS[sc - SDL_SCANCODE_A];
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return static_cast<uint16_t>(0x02 + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return static_cast<uint16_t>(0x3B + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: return 0x2B; // the key left of Enter (# on a UK keyboard)
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    // F11 and F12 do not follow F10 in either numbering, so they are listed one by one.
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_PRINTSCREEN: return PC_KEY_PRINT_SCREEN;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_PAUSE: return PC_KEY_PAUSE;
    // The editing and arrow keys carry PC_KEY_EXTENDED, while the keypad keys at the same places
    // send the same codes without it: Home is E|0x47, keypad 7 is 0x47.
    case SDL_SCANCODE_INSERT: return E | 0x52;
    case SDL_SCANCODE_HOME: return E | 0x47;
    case SDL_SCANCODE_PAGEUP: return E | 0x49;
    case SDL_SCANCODE_DELETE: return E | 0x53;
    case SDL_SCANCODE_END: return E | 0x4F;
    case SDL_SCANCODE_PAGEDOWN: return E | 0x51;
    case SDL_SCANCODE_RIGHT: return E | 0x4D;
    case SDL_SCANCODE_LEFT: return E | 0x4B;
    case SDL_SCANCODE_DOWN: return E | 0x50;
    case SDL_SCANCODE_UP: return E | 0x48;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_KP_DIVIDE: return E | 0x35;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_ENTER: return E | 0x1C;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_APPLICATION: return E | 0x5D;
    // Right ctrl and right alt differ from the left ones only by the extended flag, which the BIOS
    // handler uses to set separate bits; right shift has its own code.
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_LGUI: return E | 0x5B;
    case SDL_SCANCODE_RCTRL: return E | 0x1D;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_RALT: return E | 0x38;
    case SDL_SCANCODE_RGUI: return E | 0x5C;
    default: return 0;
    }
}

// Floor division keeping the remainder, so slow motion is not lost.
int scale_motion(int delta, int frame, int picture, int& remainder)
{
    // With no sizes known the motion passes unscaled and the remainder is left alone.
    if (frame <= 0 || picture <= 0)
        return delta;
    // The result is delta * frame / picture rounded down, with the rest carried in remainder,
    // which stays from 0 to picture - 1: with frame 320 and picture 640, two steps of 1 give 0
    // then 1, and a step of -1 from remainder 0 gives -1 with remainder 320.
    const int64_t total = int64_t{delta} * frame + remainder;
    int64_t q = total / picture;
    if (total % picture != 0 && total < 0)
        --q;
    remainder = static_cast<int>(total - q * picture);
    return static_cast<int>(q);
}

class SdlInput;
// The listener is a plain static function, so it reaches the live instance through this pointer.
SdlInput*& current_sdl_input()
{
    static SdlInput* p = nullptr;
    return p;
}

class SdlInput : public Input {
public:
    // Takes over the SDL listener when constructed, so the newest SdlInput receives all events.
    explicit SdlInput(const InputConfig& config) : Input(config)
    {
        current_sdl_input() = this;
        set_sdl_event_listener(&SdlInput::listen);
    }

    ~SdlInput() override
    {
        // Only the current instance unregisters, so destroying an older one does not cut off a
        // newer one.
        if (current_sdl_input() == this) {
            current_sdl_input() = nullptr;
            set_sdl_event_listener(nullptr);
        }
    }

    bool ended() const override { return ended_; }

private:
    static void listen(const SDL_Event& e)
    {
        // Events that arrive while no SdlInput is alive are dropped.
        if (SdlInput* self = current_sdl_input())
            self->event(e);
    }

    void event(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats arrive as further SDL_KEYDOWNs and so become further make codes;
            // unmapped keys are dropped.
            if (const uint16_t k = pc_key_of(e.key.keysym.scancode))
                key(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            int w = 0;
            int h = 0;
            // Each axis is scaled from the picture size to the frame size and keeps its own
            // remainder.
            display().picture_size(w, h);
            const int dx = scale_motion(e.motion.xrel, display().width(), w, remainder_x_);
            const int dy = scale_motion(e.motion.yrel, display().height(), h, remainder_y_);
            // Motion smaller than one unit is not sent; it waits in the remainders.
            if (dx || dy)
                mouse_event(dx, dy, 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            uint16_t bits = 0;
            // Other buttons produce no event.
            if (e.button.button == SDL_BUTTON_LEFT)
                bits = down ? MOUSE_LEFT_DOWN : MOUSE_LEFT_UP;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                bits = down ? MOUSE_RIGHT_DOWN : MOUSE_RIGHT_UP;
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                bits = down ? MOUSE_MIDDLE_DOWN : MOUSE_MIDDLE_UP;
            if (bits)
                mouse_event(0, 0, bits);
            break;
        }
        case SDL_WINDOWEVENT:
            // The pointer is the game's own and scrolls the view at the
            // screen's edges, so the mouse is held in the window (relative
            // motion) while it has the focus, and let go when it loses it.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                SDL_SetRelativeMouseMode(SDL_TRUE);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                SDL_SetRelativeMouseMode(SDL_FALSE);
            break;
        case SDL_QUIT:
            // Once the window is closed, ended() stays true.
            ended_ = true;
            break;
        default:
            break;
        }
    }

    // Carried from one motion event to the next by scale_motion.
    int remainder_x_ = 0;
    int remainder_y_ = 0;
    bool ended_ = false;
};

} // namespace

std::unique_ptr<Input> make_sdl_input(const InputConfig& config) { return std::make_unique<SdlInput>(config); }

// Fills the keysym from the scancode as a real event would have it; true only when SDL_PushEvent
// queued the event and returned 1.
bool sdl_push_key(int scancode, bool down, bool repeat)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    return SDL_PushEvent(&e) == 1;
}

// SdlInput::event reads only xrel and yrel.
bool sdl_push_mouse_motion(int x, int y, int xrel, int yrel)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return SDL_PushEvent(&e) == 1;
}

// A button number other than left, middle or right is still queued, but event() turns it into no
// mouse event.
bool sdl_push_mouse_button(int button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<uint8_t>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    return SDL_PushEvent(&e) == 1;
}

} // namespace platform
