// The window system: the two-entry stack, the buttons' marks and actions
// frame by frame, drawing, resizing, sliders, minimising and maximising, the
// pointer's tool mode over a window, and the tables the layouts give.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/ui/confirm_box.h"
#include "game/view/dirty_cells.h"
#include "game/view/world_view.h"
#include "library/boxes.h"
#include "ui_fixture.h"

namespace {

// Windows of the test's own, with buttons whose handler counts its calls.
struct Calls {
    // Every button whose handler ran, one entry per call in call order; of() counts the entries
    // equal to b, so a button that acted twice counts 2.
    std::vector<const Button*> buttons;
    int of(const Button* b) const { return static_cast<int>(std::count(buttons.begin(), buttons.end(), b)); }
};
// A function-local static, so that the plain function count_call (a handler pointer cannot
// capture) can reach it; WindowSystem::SetUp resets it, and the looped tests reset it again for
// each case.
Calls& calls()
{
    static Calls c;
    return c;
}
// The handler put on every TestWindow button: it records only which button acted, not the window.
void count_call(Window*, Button* b) { calls().buttons.push_back(b); }

// The window system keeps pointers into this object (window.first, each button's next, the stack's
// entry), so it must stay alive and in place while it is open.
struct TestWindow {
    // Value-initialised, so flags, flags2, draw and every other field not set below start at zero.
    Window window{};
    Button buttons[4]{};

    // A window at (x, y) of w x h whose buttons are laid out by the caller.
    TestWindow(int x, int y, int w, int h)
    {
        // saved_x and saved_y start at the window's own place; the minimise test expects x back at
        // 500 after a maximise moved it.
        window.x = window.saved_x = static_cast<int16_t>(x);
        window.y = window.saved_y = static_cast<int16_t>(y);
        window.width = static_cast<uint16_t>(w);
        window.height = static_cast<uint16_t>(h);
        // Defaults of 10 x 10 up to 400 x 300; the resize and minimise tests set their own limits.
        window.min_width = window.min_height = 10;
        window.max_width = 400;
        window.max_height = 300;
    }
    // Clears slot i (0 to 3, unchecked) and links it after slot i - 1, so buttons must be added in
    // order from 0; the last one's next stays null from Button{}. The normal, active and disabled
    // looks share one place and use sprites 1, 2 and 3 of whatever bank is loaded.
    Button& add(int i, int x, int y, int w, int h, uint32_t flags)
    {
        Button& b = buttons[i];
        b = Button{};
        b.x = b.active_x = b.disabled_x = static_cast<int16_t>(x);
        b.y = b.active_y = b.disabled_y = static_cast<int16_t>(y);
        b.width = static_cast<uint16_t>(w);
        b.height = static_cast<uint16_t>(h);
        b.flags = flags;
        b.handler = count_call;
        b.normal_sprite = 1;
        b.active_sprite = 2;
        b.disabled_sprite = 3;
        if (i == 0)
            window.first = &b;
        else
            buttons[i - 1].next = &b;
        return b;
    }
};

// UiTest with the call record cleared, so counts never carry over from an earlier test.
struct WindowSystem : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        calls() = Calls{};
    }
    // system() and stack() return the same state; stack() is the read-only view the stack checks
    // use.
    static WindowSystemState& system() { return window_system_state(); }
    static const WindowSystemState& stack() { return window_system_state(); }
};

// ---- the stack

TEST_F(WindowSystem, OpeningAnOpenWindowRaisesItAndKeepsItsPlaceAndState)
{
    // Each kind's record from the tables; open_window takes that record, so reopening staff below
    // is the same object.
    Window* staff = window_of_kind(WINDOW_STAFF);
    Window* hire = window_of_kind(WINDOW_HIRE);
    ASSERT_TRUE(open_window(staff));
    ASSERT_TRUE(open_window(hire));
    EXPECT_EQ(front_window(), hire);
    // The place and the minimised mark are changed while it is open; the test expects reopening to
    // raise it and leave both as they are.
    staff->x = 77;
    staff->flags |= WINDOW_MINIMISED;
    EXPECT_TRUE(open_window(staff));
    EXPECT_EQ(front_window(), staff);
    // Entry 0 is the front window and entry 1 the one behind it; hire, now behind, moved to entry
    // 1.
    EXPECT_EQ(stack().window_stack[1], hire);
    EXPECT_EQ(count_windows(), 2);
    EXPECT_EQ(staff->x, 77);
    EXPECT_TRUE(staff->flags & WINDOW_MINIMISED);
}

TEST_F(WindowSystem, AThirdWindowIsRefusedAndLeavesBothOpen)
{
    Window* a = window_of_kind(WINDOW_PATIENT);
    Window* b = window_of_kind(WINDOW_QUEUE);
    ASSERT_TRUE(open_window(a));
    ASSERT_TRUE(open_window(b));
    // The stack has two entries, so a third open returns false and changes neither.
    EXPECT_FALSE(open_window(window_of_kind(WINDOW_BUILD)));
    EXPECT_EQ(count_windows(), 2);
    EXPECT_EQ(stack().window_stack[0], b);
    EXPECT_EQ(stack().window_stack[1], a);
    // Closing one moves the other to the front; a window not open is not
    // closed.
    EXPECT_TRUE(close_window(b));
    EXPECT_EQ(front_window(), a);
    // Closing the front moves the back window to entry 0 and empties entry 1.
    EXPECT_EQ(stack().window_stack[1], nullptr);
    EXPECT_FALSE(close_window(b));
    EXPECT_FALSE(raise_window(b));
}

TEST_F(WindowSystem, ALeftPressOnTheBackWindowRaisesItAndActsOnItsButtonInThatFrame)
{
    // The back button spans screen (20..49, 20..39), so (25, 25) lies on it; the front window at x
    // 200 covers none of that.
    TestWindow back(10, 10, 100, 80), front(200, 10, 100, 80);
    const Button& target = back.add(0, 10, 10, 30, 20, BUTTON_PRESS_LEFT);
    front.add(0, 10, 10, 30, 20, BUTTON_PRESS_LEFT);
    ASSERT_TRUE(open_window(&back.window));
    ASSERT_TRUE(open_window(&front.window));
    point(25, 25);
    hold_left();
    // A single frame both raises the back window and runs its button's handler.
    frame();
    EXPECT_EQ(front_window(), &back.window);
    EXPECT_EQ(calls().of(&target), 1);
}

TEST_F(WindowSystem, AModalFrontWindowStripsTheMarksOfTheWindowBehindAndKeepsTheFront)
{
    TestWindow back(10, 10, 100, 80), modal(200, 10, 100, 80);
    // The lit button covers screen (10..59, 10..59) and the toggle (60..109, 10..59); (20, 20)
    // below lands on the lit one.
    Button& lit = back.add(0, 0, 0, 50, 50, BUTTON_LIT_OVER);
    Button& toggle = back.add(1, 50, 0, 50, 50, BUTTON_TOGGLE);
    lit.flags |= BUTTON_HOVER | BUTTON_PRESSED;
    toggle.flags |= BUTTON_PRESSED;
    modal.window.flags2 = 0x02;
    ASSERT_TRUE(open_window(&back.window));
    ASSERT_TRUE(open_window(&modal.window));
    point(20, 20);
    hold_left();
    frame();
    EXPECT_EQ(front_window(), &modal.window) << "a press behind a modal window raises nothing";
    // The press strips hover and pressed from the plain button but leaves the toggle's pressed
    // mark, and the modal window stays in front.
    EXPECT_EQ(lit.flags & (BUTTON_HOVER | BUTTON_PRESSED), 0u);
    EXPECT_TRUE(toggle.flags & BUTTON_PRESSED) << "a toggle keeps its state";
    EXPECT_FALSE(open_window(&back.window)) << "nothing opens over a modal window";
}

TEST_F(WindowSystem, ClosingClearsHoverAndNonTogglePressedMarks)
{
    TestWindow w(10, 10, 100, 80);
    Button& push = w.add(0, 0, 0, 10, 10, BUTTON_PUSH);
    Button& toggle = w.add(1, 20, 0, 10, 10, BUTTON_TOGGLE);
    push.flags |= BUTTON_HOVER | BUTTON_PRESSED;
    toggle.flags |= BUTTON_HOVER | BUTTON_PRESSED;
    ASSERT_TRUE(open_window(&w.window));
    // Set by hand as though the pointer were over the window, to check that closing clears it.
    system().pointer_over_window = 1;
    ASSERT_TRUE(close_window(&w.window));
    // The push button keeps only its type flag; the toggle loses hover but keeps pressed.
    EXPECT_EQ(push.flags, BUTTON_PUSH);
    EXPECT_EQ(toggle.flags, BUTTON_TOGGLE | BUTTON_PRESSED);
    EXPECT_EQ(system().pointer_over_window, 0);
}

// ---- buttons, frame by frame

// A script of frames: the pointer over the button or off it, the left and
// right buttons held or not.
struct Step {
    // over puts the pointer at (140, 130), the middle of the case's button, or at (300, 300),
    // outside its window.
    bool over;
    bool left;
    bool right;
    // Cumulative: the count after this step, not the calls in this frame.
    int acted;      // the handler's calls so far
    uint32_t marks; // hover and pressed after the frame
};

struct ButtonCase {
    const char* what;
    uint32_t flags;
    std::vector<Step> steps;
};

TEST_F(WindowSystem, ButtonsLightAndActAsTheirFlagsSay)
{
    constexpr uint32_t H = BUTTON_HOVER, P = BUTTON_PRESSED;
    // For a push button: held over it gives H for two frames with no call; the release over it
    // calls once and shows P for that frame only; the next frame clears both. A toggle's P
    // persists until the next release flips it off.
    const ButtonCase cases[] = {
        {"passive", BUTTON_PASSIVE, {{true, true, false, 0, 0}, {true, false, false, 0, 0}}},
        {"push: lit while held over it, acts on the release over it",
         BUTTON_PUSH,
         {{true, true, false, 0, H},
          {true, true, false, 0, H},
          {true, false, false, 1, P},
          {true, false, false, 1, 0}}},
        {"push: moving off before the release cancels",
         BUTTON_PUSH,
         {{true, true, false, 0, H}, {false, true, false, 0, 0}, {false, false, false, 0, 0}}},
        {"push either: the right button too",
         BUTTON_PUSH_EITHER,
         {{true, false, true, 0, H},
          {true, false, false, 1, P},
          {true, true, false, 1, H},
          {true, false, false, 2, P}}},
        {"push: the right button does nothing", BUTTON_PUSH, {{true, false, true, 0, 0}, {true, false, false, 0, 0}}},
        {"repeat: acts in every held frame",
         BUTTON_REPEAT,
         {{true, true, false, 1, H | P},
          {true, true, false, 2, H | P},
          {true, true, false, 3, H | P},
          {true, false, false, 3, 0}}},
        {"toggle: each release flips the pressed mark, which stays",
         BUTTON_TOGGLE | BUTTON_PUSH,
         {{true, true, false, 0, H},
          {true, false, false, 1, P},
          {false, false, false, 1, P},
          {true, true, false, 1, H | P},
          {true, false, false, 2, 0}}},
        {"inactive: drawn, never acts", BUTTON_INACTIVE | BUTTON_REPEAT, {{true, true, false, 0, 0}}},
        {"acts whenever over it", BUTTON_ACTS_OVER, {{true, false, false, 1, P}, {false, false, false, 1, 0}}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        calls() = Calls{};
        // A fresh window per case: the button at (20, 20), 40 x 20, covers screen (120..159,
        // 120..139).
        TestWindow w(100, 100, 120, 80);
        const Button& b = w.add(0, 20, 20, 40, 20, c.flags);
        ASSERT_TRUE(open_window(&w.window));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(i);
            point(s.over ? 140 : 300, s.over ? 130 : 300);
            GaScreen& g = ga_screen();
            // The press or release latch is set only when the held state changes, so a button held
            // across steps gets one press latch, which frame() clears; the later frames see only
            // the held state.
            if (s.left && !g.held_left)
                hold_left();
            else if (!s.left && g.held_left)
                release_left();
            if (s.right && !g.held_right)
                hold_right();
            else if (!s.right && g.held_right)
                release_right();
            frame();
            EXPECT_EQ(calls().of(&b), s.acted);
            EXPECT_EQ(b.flags & (H | P), s.marks);
        }
        // Closing and clearing the held states makes each case start with both buttons up; no
        // release latch is set, so nothing acts here.
        close_window(&w.window);
        GaScreen& g = ga_screen();
        g.held_left = g.held_right = 0;
    }
}

TEST_F(WindowSystem, AReleaseBegunBeforeTheWindowOpenedDoesNotAct)
{
    TestWindow w(100, 100, 120, 80);
    const Button& b = w.add(0, 20, 20, 40, 20, BUTTON_PUSH);
    TestWindow other(400, 300, 50, 50);
    // A window is open during the press, so the window system handles that frame; the other window
    // at (400, 300) is nowhere near the pointer.
    ASSERT_TRUE(open_window(&other.window));
    point(140, 130);
    hold_left();
    frame();
    // w opens only after the press, and the test expects the release over its button to do
    // nothing.
    ASSERT_TRUE(open_window(&w.window));
    release_left();
    frame();
    EXPECT_EQ(calls().of(&b), 0);
}

// A press and its release that both come between two frames (a quick
// click, which the mouse driver latches and the frame never sees held) act
// on a push button when both fell on it; the latches are taken, so they do
// not act again in the frames after, in which (as in the game's modal
// frames) nothing else clears them. A quick click that began or ended off
// the button does nothing, and nor does a click latched earlier elsewhere
// when the pointer then moves onto the button.
TEST_F(WindowSystem, AQuickClickActsOnceOnAPushButtonWhenItFellOnIt)
{
    struct QuickCase {
        const char* what;
        bool right;            // the right button (a push-either button)
        int press_x, release_x; // the click's two places (y 130: the button's row)
        int acted;
    };
    const QuickCase cases[] = {
        {"left, on the button", false, 140, 140, 1},
        {"right, on the button", true, 150, 145, 1},
        {"pressed off the button", false, 300, 140, 0},
        {"released off the button", false, 140, 300, 0},
        {"latched earlier elsewhere", false, 300, 300, 0},
    };
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(c.what);
        calls() = Calls{};
        // 300 wide, so x 300 lies inside the window yet off the button (120..159).
        TestWindow w(100, 100, 300, 80);
        const Button& b = w.add(0, 20, 20, 40, 20, c.right ? BUTTON_PUSH_EITHER : BUTTON_PUSH);
        ASSERT_TRUE(open_window(&w.window));
        point(c.press_x, 130);
        // hold_* records last_press at the pointer, but release_* records no place, so the release
        // place is written by hand below.
        c.right ? hold_right() : hold_left();
        point(c.release_x, 130);
        GaScreen& g = ga_screen();
        g.last_release_x = g.pointer_x;
        g.last_release_y = g.pointer_y;
        c.right ? release_right() : release_left();
        // The pointer on the button in the frames that follow.
        point(140, 130);
        // window_mouse and draw_windows run directly instead of frame(), so the latches are never
        // cleared; three frames check that a latched click acts at most once.
        for (int frame = 0; frame < 3; ++frame) {
            window_mouse();
            draw_windows();
        }
        EXPECT_EQ(calls().of(&b), c.acted);
        close_window(&w.window);
        // Clears the latches this case left, since nothing else does.
        g.press_left = g.release_left = g.press_right = g.release_right = 0;
    }
}

TEST_F(WindowSystem, HoldingDMakesTheFirstEnabledButtonActEveryFrame)
{
    TestWindow w(100, 100, 120, 80);
    // Buttons in order: disabled, first, second; the pointer at (500, 400) is off the window, so
    // only the key can make a button act.
    Button& disabled = w.add(0, 0, 0, 10, 10, BUTTON_PUSH | BUTTON_DISABLED);
    const Button& first = w.add(1, 20, 0, 10, 10, BUTTON_PUSH);
    const Button& second = w.add(2, 40, 0, 10, 10, BUTTON_PUSH);
    ASSERT_TRUE(open_window(&w.window));
    point(500, 400);
    // Key code 32 held for two frames and then released: the first enabled button acts once per
    // held frame, and the disabled one before it is skipped.
    key(32, true);
    frame();
    frame();
    key(32, false);
    frame();
    EXPECT_EQ(calls().of(&first), 2);
    EXPECT_EQ(calls().of(&second), 0);
    EXPECT_EQ(calls().of(&disabled), 0);
}

// The sprite drawn: the active one for hover or pressed alone, the normal
// one for both or neither, the disabled one at its own place.
TEST_F(WindowSystem, TheActiveSpriteShowsForHoverOrPressedAloneAndTheDisabledOneAtItsPlace)
{
    Window* box = open(WINDOW_CONFIRM);
    Button* yes = window_button(box, CONFIRM_YES_HIGH);
    ASSERT_NE(yes, nullptr);
    const struct {
        uint32_t marks;
        int sprite;
    } cases[] = {{0, yes->normal_sprite},
                 {BUTTON_HOVER, yes->active_sprite},
                 {BUTTON_PRESSED, yes->active_sprite},
                 {BUTTON_HOVER | BUTTON_PRESSED, yes->normal_sprite},
                 {BUTTON_DISABLED, yes->disabled_sprite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marks);
        // The marks are set directly and drawn without window_mouse, so nothing changes them
        // before the pixel is read.
        yes->flags = (BUTTON_PUSH | c.marks);
        clear_screen();
        draw_windows();
        EXPECT_EQ(pixel_at(box, yes), bank_colour(c.sprite));
    }
    // The disabled sprite at the disabled position, the button's place
    // left to what lies under it (the socket).
    yes->disabled_x = static_cast<int16_t>(yes->x + 200);
    clear_screen();
    draw_windows();
    EXPECT_EQ(pixel(box->x + yes->x + 200 + 2, box->y + yes->y + 2), bank_colour(yes->disabled_sprite));
    EXPECT_EQ(pixel_at(box, yes), bank_colour(7));
    // Hidden and undrawn buttons are not drawn.
    for (const uint32_t hidden : {uint32_t{BUTTON_HIDDEN}, uint32_t{BUTTON_UNDRAWN}}) {
        // With either flag the button's middle shows sprite 7's colour, the same as the socket
        // seen when the disabled look was elsewhere.
        yes->flags = BUTTON_PUSH | hidden;
        clear_screen();
        draw_windows();
        EXPECT_EQ(pixel_at(box, yes), bank_colour(7));
    }
}

TEST_F(WindowSystem, WindowsDrawBackToFrontWithTheirProcedureLastAndMarkTheirRectangle)
{
    std::vector<int> marked;
    // The hook and the draw procedure are capture-free lambdas, so they reach the test through
    // statics, reset here.
    static std::vector<int>* marks = nullptr;
    marks = &marked;
    ui_hooks().mark_screen_dirty = [](int x1, int y1, int x2, int y2, int count) {
        marks->insert(marks->end(), {x1, y1, x2, y2, count});
    };
    TestWindow back(100, 100, 60, 40), front(120, 110, 60, 40);
    back.window.flags = WINDOW_MARK_ONLY;
    front.window.flags = WINDOW_MARK_ONLY;
    back.add(0, 0, 0, 60, 40, BUTTON_PASSIVE).normal_sprite = 4;
    front.add(0, 0, 0, 60, 40, BUTTON_PASSIVE).normal_sprite = 5;
    static int drawn = 0;
    drawn = 0;
    front.window.draw = [](Window* w) {
        ++drawn;
        // The procedure draws over the buttons.
        GaScreenSetGraphicsWindow(0, 0, 640, 480);
        GaFillBox(w->x, w->y, 2, 2, 250);
    };
    // Sprites 4 and 5 of the confirmation box's bank.
    load_window_sprites(WINDOW_CONFIRM, 0);
    ASSERT_TRUE(open_window(&back.window));
    ASSERT_TRUE(open_window(&front.window));
    draw_windows();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(pixel(105, 105), bank_colour(4));
    EXPECT_EQ(pixel(125, 115), bank_colour(5)) << "the front window over the back one";
    // (120, 110) is the front window's top-left, inside its sprite 5; colour 250 there shows that
    // the procedure runs after the buttons are drawn.
    EXPECT_EQ(pixel(120, 110), 250);
    // One rectangle for each window, back first, as x1, y1, x1 + width, y1 + height and a count of
    // 3: (100, 100, 160, 140), then (120, 110, 180, 150).
    EXPECT_EQ(marked, (std::vector<int>{100, 100, 160, 140, 3, 120, 110, 180, 150, 3}));
}

TEST_F(WindowSystem, AFramedBorderTilesItsPiecesWithinTheGameArea)
{
    // The window spans (300..349, 400..449); the corners are 8 x 8, the top edge piece 16 wide and
    // the side pieces 16 tall, so 320 lies on the top edge and y 440 lies past the game area.
    TestWindow w(300, 400, 50, 50); // reaching below the game area (432)
    w.window.flags = WINDOW_FRAMED_1;
    ASSERT_TRUE(open_window(&w.window));
    draw_windows();
    EXPECT_EQ(pixel(300, 400), menu_colour(11)) << "top-left corner";
    EXPECT_EQ(pixel(320, 400), menu_colour(12)) << "top edge";
    EXPECT_EQ(pixel(349, 400), menu_colour(13)) << "top-right corner";
    EXPECT_EQ(pixel(300, 420), menu_colour(18)) << "left edge";
    EXPECT_EQ(pixel(349, 420), menu_colour(14)) << "right edge";
    EXPECT_EQ(pixel(300, 440), BACKGROUND) << "nothing below the game area";
    EXPECT_EQ(pixel(351, 420), BACKGROUND) << "nothing right of the window";
}

// ---- resizing, sliders, minimising

TEST_F(WindowSystem, AResizeStaysWithinTheSizesAndACentredWindowsEdgeMovesTwice)
{
    const struct {
        const char* what;
        uint8_t flags;
        int pointer_dx; // the drag, from the handle's middle
        int width;      // the width after it
    } cases[] = {
        {"grows by the drag", 0, 30, 130},
        {"stops at the maximum", 0, 400, 200},
        {"stops at the minimum", 0, -300, 40},
        {"centred: twice the drag", WINDOW_CENTRE_X, 20, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWindow w(200, 100, 100, 80);
        w.window.flags = c.flags;
        w.window.min_width = 40;
        w.window.max_width = 200;
        w.window.max_height = 300;
        // The handle fills the bottom-right corner; its middle is at window.x + 95, y 100 + 75 =
        // 175.
        Button& handle = w.add(0, 90, 70, 10, 10, BUTTON_RESIZE | BUTTON_PRESS_LEFT | BUTTON_REPEAT_LEFT);
        if (c.flags & WINDOW_CENTRE_X)
            w.window.x = static_cast<int16_t>((640 - 100) / 2);
        ASSERT_TRUE(open_window(&w.window));
        const int x0 = w.window.x + 95;
        point(x0, 175);
        frame(); // the previous pointer known
        hold_left();
        frame();
        ASSERT_EQ(system().drag_state, WINDOW_DRAG_RESIZE);
        // In steps of 10 toward the end, as a hand drags.
        const int step = c.pointer_dx > 0 ? 10 : -10;
        // Each drag is a multiple of 10, so moved reaches pointer_dx exactly and the loop ends.
        for (int moved = 0; moved != c.pointer_dx; moved += step) {
            point(ga_screen().pointer_x + step, 175);
            frame();
        }
        EXPECT_EQ(w.window.width, c.width);
        EXPECT_GE(w.window.width, w.window.min_width);
        EXPECT_LE(w.window.width, w.window.max_width);
        release_left();
        frame();
        EXPECT_EQ(system().drag_state, WINDOW_DRAG_NONE);
        // The release ends the drag and the handle does not stay pressed.
        EXPECT_EQ(handle.flags & BUTTON_PRESSED, 0u);
        close_window(&w.window);
    }
}

TEST_F(WindowSystem, ASliderStaysInItsRangeAndARightClickMovesItOneStep)
{
    load_window_sprites(WINDOW_CONFIRM, 0); // sprite 5 (6 x 6) is the knob
    TestWindow w(100, 100, 200, 60);
    int32_t value = 50;
    // A track 106 wide with a 6-wide knob leaves 100 pixels for the range 0 to 100, one value per
    // pixel; the knob of value v spans screen x 100 + v to 105 + v, and y 122 lies in its 6-pixel
    // row.
    Button& slider = w.add(0, 0, 20, 106, 6, BUTTON_PRESS_LEFT | BUTTON_PRESS_RIGHT);
    slider.active_sprite = 5;
    slider.slider_value = &value;
    slider.slider_minimum = 0;
    slider.slider_maximum = 100;
    ASSERT_TRUE(open_window(&w.window));
    // The track is 100 pixels beyond the knob: a pixel a step. The knob of
    // 50 is centred at 100 + 50 + 3.
    point(153, 122);
    frame();
    click_right();
    frame();
    EXPECT_EQ(value, 50) << "a right click on the knob's centre moves nothing";
    // Right of the knob (180) steps the value up by one; left of it (110) steps it down by one.
    point(180, 122);
    click_right();
    frame();
    EXPECT_EQ(value, 51);
    point(110, 122);
    click_right();
    frame();
    EXPECT_EQ(value, 50);
    // A left drag far past either end stays within the range.
    point(160, 122);
    hold_left();
    frame();
    EXPECT_EQ(system().drag_state, WINDOW_DRAG_SLIDER);
    EXPECT_EQ(value, 57);
    for (int x : {190, 260, 600}) {
        point(x, 122);
        frame();
        EXPECT_LE(value, 100);
    }
    EXPECT_EQ(value, 100);
    // Far left of the track clamps to the minimum, 0.
    point(0, 122);
    frame();
    EXPECT_EQ(value, 0);
    release_left();
    frame();
    EXPECT_EQ(system().drag_state, WINDOW_DRAG_NONE);
}

TEST_F(WindowSystem, MinimiseAndMaximiseCycleTheSizesAndMoveTheButtons)
{
    // At x 500 a 300-wide window would reach 800, past 640, so maximising moves it to 640 - 300 =
    // 340.
    TestWindow w(500, 100, 100, 80);
    w.window.min_width = 40;
    w.window.min_height = 20;
    w.window.max_width = 300;
    w.window.max_height = 200;
    Button& minmax = w.add(0, 0, 0, 10, 10, BUTTON_MIN_MAX | BUTTON_PRESS_LEFT | BUTTON_PRESS_RIGHT);
    // The corner button keeps its distance to the right and bottom edges (10 and 10): 290, 190 at
    // 300 x 200 and 30 at width 40. The bar stretches to the width and is recentred: (200 - 5) / 2
    // = 97.
    Button& corner = w.add(1, 90, 70, 10, 10, BUTTON_FOLLOW_RIGHT | BUTTON_FOLLOW_BOTTOM);
    Button& bar = w.add(2, 0, 30, 100, 5, BUTTON_STRETCH_X | BUTTON_RECENTRE_Y);
    ASSERT_TRUE(open_window(&w.window));
    // Clicks the min/max button at the window's top-left plus 5, wherever the window has moved,
    // and ends with one more frame.
    const auto click = [&](bool left) {
        point(w.window.x + 5, w.window.y + 5);
        if (left) {
            hold_left();
            frame();
            release_left();
        } else {
            click_right();
        }
        frame();
    };
    // Left: normal -> maximised (kept on the screen) -> minimised -> normal.
    click(true);
    EXPECT_EQ(window_size(&w.window).width, 300);
    EXPECT_EQ(w.window.x, 640 - 300);
    EXPECT_EQ(corner.x, 290);
    EXPECT_EQ(corner.y, 190);
    EXPECT_EQ(bar.width, 300);
    EXPECT_EQ(bar.y, (200 - 5) / 2);
    click(true);
    EXPECT_TRUE(w.window.flags & WINDOW_MINIMISED);
    EXPECT_EQ(window_size(&w.window).width, 40);
    EXPECT_EQ(w.window.x, 500) << "the place kept on maximising";
    EXPECT_EQ(corner.x, 30);
    click(true);
    EXPECT_EQ(window_size(&w.window).width, 100);
    EXPECT_EQ(corner.x, 90);
    EXPECT_EQ(corner.y, 70);
    // Right: normal -> minimised -> maximised -> normal.
    click(false);
    EXPECT_TRUE(w.window.flags & WINDOW_MINIMISED);
    click(false);
    EXPECT_TRUE(w.window.flags2 & WINDOW_MAXIMISED);
    click(false);
    EXPECT_EQ(window_size(&w.window).width, 100);
    EXPECT_EQ(corner.x, 90);
    EXPECT_EQ(bar.width, 100);
    // Six clicks, each calling the handler once as well as changing the size.
    EXPECT_EQ(calls().of(&minmax), 6);
}

TEST_F(WindowSystem, ACloseButtonClosesItsWindow)
{
    TestWindow w(100, 100, 100, 80);
    // The handler runs and the window closes on the release over the button.
    const Button& close = w.add(0, 0, 0, 10, 10, BUTTON_CLOSE | BUTTON_PUSH);
    ASSERT_TRUE(open_window(&w.window));
    point(105, 105);
    hold_left();
    frame();
    release_left();
    frame();
    EXPECT_EQ(count_windows(), 0);
    EXPECT_EQ(calls().of(&close), 1);
}

// ---- the pointer over a window

TEST_F(WindowSystem, OverAWindowThePointerIsPlainAndTheToolModeComesBackWhenItLeaves)
{
    Window* box = open(WINDOW_CONFIRM);
    // The marking tool is chosen while the pointer is still off the window; its pointer look is
    // kept to compare.
    set_cursor_for_action(ACTION_MARK_OUT);
    const uint8_t marking = cursor_state().pointer_kind;
    point(box->x + 5, box->y + 5);
    frame();
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
    EXPECT_EQ(window_system_state().pointer_over_window, 1);
    const uint8_t plain = cursor_state().pointer_kind;
    EXPECT_NE(plain, marking);
    // A tool chosen meanwhile takes effect without changing the pointer,
    // and is what comes back.
    set_cursor_for_action(ACTION_PLACE_DOOR);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_PLACE_DOOR);
    EXPECT_EQ(cursor_state().pointer_kind, plain);
    frame();
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
    point(5, 5);
    frame();
    EXPECT_EQ(cursor_state().tool_mode, ACTION_PLACE_DOOR);
    EXPECT_NE(cursor_state().pointer_kind, plain);
    EXPECT_EQ(window_system_state().pointer_over_window, 0);
}

TEST_F(WindowSystem, NothingIsDoneInToolMode19OrWithNoWindowOpen)
{
    TestWindow w(100, 100, 100, 80);
    // The button fills the whole window and acts whenever the pointer is over it; the first frame
    // below runs before the window is open.
    const Button& b = w.add(0, 0, 0, 100, 80, BUTTON_ACTS_OVER);
    point(150, 150);
    frame();
    ASSERT_TRUE(open_window(&w.window));
    // With tool mode 19 no frame acts; back to ACTION_NONE, the next frame acts once.
    set_cursor_for_action(19);
    frame();
    EXPECT_EQ(calls().of(&b), 0);
    set_cursor_for_action(ACTION_NONE);
    frame();
    EXPECT_EQ(calls().of(&b), 1);
}

TEST_F(WindowSystem, ClosingTheGameWindowsClosesThePersonWindowsAndTheViewsButTheFirst)
{
    Window* patient = window_of_kind(WINDOW_PATIENT);
    Window* queue = window_of_kind(WINDOW_QUEUE);
    ASSERT_TRUE(open_window(queue));
    ASSERT_TRUE(open_window(patient));
    init_world_view();
    // A second view raises view_count to 2; closing the game windows leaves only view 0 and
    // empties the tooltip.
    open_second_view(10, 10, 100, 100);
    ASSERT_EQ(view_state().view_count, 2);
    set_tooltip_text("x");
    close_game_windows();
    // The patient window closes and the queue window stays open.
    EXPECT_EQ(count_windows(), 1);
    EXPECT_EQ(front_window(), queue);
    EXPECT_EQ(view_state().view_count, 1);
    EXPECT_EQ(view_state().active_view, 0);
    EXPECT_STREQ(tooltip_state().text, "");
    // The kind opened through a command.
    window_state().open_kind = WINDOW_QUEUE;
    close_open_window();
    EXPECT_EQ(count_windows(), 0);
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
}

// ---- the tables

TEST_F(WindowSystem, TheTablesHoldEveryKindAtItsPlaceWithItsFlags)
{
    // Rows for resolution values 13 and 1, which the checks below tie to the 640 x 480 and 320 x
    // 200 tables.
    const struct {
        int resolution;
        int kind;
        int x, y, w, h, min_w, min_h, max_w, max_h;
        uint8_t flags, flags2;
    } rows[] = {
        {13, 0, 392, 20, 234, 309, 100, 100, 640, 480, 0x15, 0},
        {13, 4, 235, 107, 187, 203, 187, 203, 250, 344, 0x15, 0},
        {13, 11, 197, 22, 246, 327, 47, 73, 640, 480, 0x15, 0},
        {13, 13, 24, 21, 263, 128, 10, 10, 640, 480, 0x15, 0x10},
        {1, 2, 170, 0, 112, 168, 101, 123, 320, 240, 0x15, 0},
        {1, 4, 104, 40, 106, 107, 93, 101, 125, 172, 0x15, 0},
        {1, 13, 12, 10, 151, 68, 5, 5, 320, 240, 0x15, 0x10},
        {1, 14, 110, 50, 100, 100, 10, 10, 320, 200, 0x14, 0},
        {1, 15, 110, 50, 100, 100, 10, 10, 320, 200, 0x14, 0x10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.resolution << " kind " << r.kind);
        select_window_tables(r.resolution);
        const Window* w = window_of_kind(r.kind);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->x, r.x);
        EXPECT_EQ(w->y, r.y);
        EXPECT_EQ(w->width, r.w);
        EXPECT_EQ(w->height, r.h);
        EXPECT_EQ(w->min_width, r.min_w);
        EXPECT_EQ(w->min_height, r.min_h);
        EXPECT_EQ(w->max_width, r.max_w);
        EXPECT_EQ(w->max_height, r.max_h);
        EXPECT_EQ(w->flags, r.flags);
        EXPECT_EQ(w->flags2, r.flags2);
        // window_kind maps a record back to its kind, the inverse of window_of_kind.
        EXPECT_EQ(window_kind(w), r.kind);
    }
    select_window_tables(13);
    EXPECT_EQ(window_of_kind(14), nullptr) << "14 rows at 640 x 480";
    select_window_tables(1);
    EXPECT_NE(window_of_kind(15), nullptr) << "16 at 320 x 200";
    EXPECT_EQ(window_of_kind(16), nullptr);
}

// Every resolution's buttons lie in its one array in list order, each of
// a shipped flag value; the buttons' places are found by index.
TEST_F(WindowSystem, EachResolutionsButtonsLieInItsArrayWithTheShippedFlags)
{
    const std::set<uint32_t> shipped = {BUTTON_PASSIVE, BUTTON_PUSH, BUTTON_PUSH_EITHER, BUTTON_REPEAT};
    for (int resolution : {RESOLUTION_HIGH, RESOLUTION_LOW}) {
        SCOPED_TRACE(resolution);
        select_window_tables(resolution);
        const WindowLayout& layout = current_window_layout();
        int index = 0;
        // Walking every kind's list in order with one running index proves that each resolution's
        // buttons are contiguous in one array in list order; the total matches buttons_total and
        // fits BUTTON_ARRAY_SIZE.
        for (int kind = 0; kind < layout.window_count; ++kind)
            for (const Button* b = window_of_kind(kind)->first; b; b = b->next) {
                EXPECT_EQ(button_index(b), index++);
                EXPECT_EQ(shipped.count(b->flags), 1u);
            }
        EXPECT_EQ(index, layout.buttons_total);
        EXPECT_LE(index, BUTTON_ARRAY_SIZE);
        // A button outside the array, and null, both give index -1.
        Button outside{};
        EXPECT_EQ(button_index(&outside), -1);
        EXPECT_EQ(button_index(nullptr), -1);
    }
}

// The tables are copies: a window's records change with use and a reset
// gives the layout's back.
TEST_F(WindowSystem, TheRecordsChangeWithUseAndAResetGivesTheLayoutsBack)
{
    // A pointer to the high-resolution record, taken before the tables are switched away and back.
    Window* box = window_of_kind(WINDOW_CONFIRM);
    box->x = 3;
    window_button(box, 12)->flags |= BUTTON_PRESSED;
    // Switching away and back keeps the change, so each resolution has its own records and
    // selecting one does not reset it.
    select_window_tables(RESOLUTION_LOW);
    select_window_tables(RESOLUTION_HIGH);
    EXPECT_EQ(window_of_kind(WINDOW_CONFIRM)->x, 3) << "the other resolution's records are apart";
    // The reset restores the layout's values in the same record: x 235 and the plain push flag.
    window_tables_reset();
    EXPECT_EQ(box->x, 235);
    EXPECT_EQ(window_button(box, 12)->flags, BUTTON_PUSH);
    EXPECT_EQ(button_number(box, window_button(box, 13)), 13);
    // Numbers that name none of the window's buttons, here 14 and 0, give null.
    EXPECT_EQ(window_button(box, 14), nullptr);
    EXPECT_EQ(window_button(box, 0), nullptr);
}

} // namespace
