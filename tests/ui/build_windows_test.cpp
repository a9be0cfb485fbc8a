// The build-room, furnish and room edit windows in process: what their
// buttons post and play, the prices and counters they check, the preview's
// fit, the build modes' buttons and hints, and the list's length.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/build_window_parts.h"
#include "game/ui/windows/build_room.h"
#include "game/ui/windows/furnish.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/world/furnishing.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"
#include "ui_fixture.h"

namespace {

// The one room kind bought, previewed and edited in these tests. The price test rebuilds its
// expected cost from this kind's type record.
constexpr int ROOM_KIND = FIRST_BUILDABLE_ROOM;
// With the prices SetUp assigns, KIND_A costs 143 and KIND_B costs 144. The furnish tests work out
// balances from these two sums.
constexpr int KIND_A = 43; // object kinds offered in the furnish window
constexpr int KIND_B = 44;

// Fixture that gives the local player's hospital a fixed balance and a price of 100 plus the kind
// for every object kind, so tests can compute costs by hand. Its helpers drive clicks and open the
// build and furnish windows straight into a chosen stage.
struct BuildWindows : UiTest {
    // Set by SetUp. Tests lower its balance to move the point where a purchase is refused.
    Rodadezi* hospital = nullptr;

    void SetUp() override
    {
        UiTest::SetUp();
        // ASSERT stops SetUp here, so no test body runs on a null record.
        hospital = rodadezi_record(local_player());
        ASSERT_NE(hospital, nullptr);
        // A fixed starting amount. The tests that check refusals overwrite it with values derived
        // from the prices.
        hospital->balance = 100000;
        // Price rule 100 + kind: for example, kind 43 costs 143.
        for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind)
            hospital->object_kinds[kind].price = 100 + kind;
        // Tests start from MODE_GAME. The confirm box tests elsewhere check the move from it to
        // MODE_GAME_MODAL.
        main_loop_state().mode = MODE_GAME;
        // The edit window opens itself through the display's loader.
        ui_hooks().load_window_sprites = load_window_sprites;
    }

    // A left click (or right) on the window's button `number` over two
    // frames, the pointer resting on it a frame first; a quick one goes
    // down and up between two frames.
    void click(Window* w, int number, bool left = true, bool quick = false)
    {
        point_at(w, window_button(w, number));
        frame();
        left ? hold_left() : hold_right();
        // When quick is set, no frame passes while the button is held, so press and release are
        // both seen in the last frame. The row cases check that both paths post the same command.
        if (!quick)
            frame();
        // The release position is written as the pointer's own position, so the screen state
        // records the release on the same button as the press.
        GaScreen& g = ga_screen();
        g.last_release_x = g.pointer_x;
        g.last_release_y = g.pointer_y;
        left ? release_left() : release_right();
        frame();
    }
    // Narrows the code to 8 bits and the arguments to 16 bits, as PostedCommand holds them. Unused
    // arguments default to 0, so they compare equal to a command posted with zeros.
    static PostedCommand cmd(int code, int a1 = 0, int a2 = 0)
    {
        return {static_cast<uint8_t>(code), static_cast<uint16_t>(a1), static_cast<uint16_t>(a2)};
    }
    // True if the sound is anywhere among the sounds recorded since the last forget. Order and
    // count are not checked.
    bool played(Sound sound) const { return std::find(sounds.begin(), sounds.end(), sound) != sounds.end(); }
    // Clears both recorders, so each expectation sees only what the last action produced.
    void forget() { posted.clear(), sounds.clear(); }

    // Forces open_kind and stage directly, so a test can start in either stage without clicking
    // through the categories.
    Window* build_window(uint16_t stage)
    {
        Window* w = open(WINDOW_BUILD);
        window_state().open_kind = WINDOW_BUILD;
        window_state().stage = stage;
        return w;
    }
    Window* furnish_window(bool corridor)
    {
        Window* w = open(WINDOW_FURNISH);
        WindowState& s = window_state();
        s.open_kind = WINDOW_FURNISH;
        s.stage = FURNISH_STAGE;
        s.choice = corridor ? FURNISH_FOR_CORRIDOR : 0;
        // The corridor caller has choice FURNISH_FOR_CORRIDOR and edit_object_kind 0. The other
        // caller has 0 and 1. The confirm and cancel test tells the two apart by these values.
        s.edit_object_kind = corridor ? 0 : 1;
        // Clearing the list first leaves only rows 1 and 2 holding kinds. Row 3 stays 0, which the
        // empty-row case relies on.
        std::memset(room_menu_state().offer_list, 0, OFFER_LIST_SIZE);
        room_menu_state().offer_list[0] = KIND_A;
        room_menu_state().offer_list[1] = KIND_B;
        return w;
    }
};

// ---- the build-room window

TEST_F(BuildWindows, CategoryButtonsAndCloseInEitherStage)
{
    // Both stages are tried, because the category buttons and close must act the same in each.
    for (const uint16_t stage : {BUILD_STAGE_CATEGORIES, BUILD_STAGE_ROOMS}) {
        Window* w = build_window(stage);
        for (int k = 1; k <= BUILD_CATEGORIES; ++k) {
            forget();
            click(w, BUILD_FIRST_CATEGORY + k - 1);
            // Category button k posts category k + 2. For example, the first button (k = 1) posts
            // 3.
            EXPECT_EQ(posted, std::vector<PostedCommand>{cmd(CMD_SELECT_ROOM_CATEGORY, k + 2)}) << stage << " " << k;
            EXPECT_TRUE(played(Sound::CLICK));
        }
        forget();
        click(w, BUILD_CLOSE);
        EXPECT_EQ(posted, std::vector<PostedCommand>{cmd(CMD_CLOSE_BUILD_WINDOW)});
        EXPECT_TRUE(played(Sound::CLOSE));
    }
}

TEST_F(BuildWindows, ARoomIsBoughtOnlyBelowTheBalance)
{
    const int32_t price = room_price(ROOM_KIND);
    // The kind's cost and one of each required kind, a kind listed twice
    // counted once.
    const RoomType* type = room_type(ROOM_KIND);
    ASSERT_NE(type, nullptr);
    int32_t expected = type->Cost;
    bool seen[OBJECT_KIND_COUNT] = {};
    // For example, a required list of 43, 43 adds 143 only once.
    for (int i = 0; i < type->required_count; ++i)
        if (!seen[type->required[i]]) {
            seen[type->required[i]] = true;
            expected += 100 + type->required[i];
        }
    EXPECT_EQ(price, expected);
    struct Case {
        int32_t balance;
        bool bought;
    };
    // A purchase needs the balance strictly above the price. Price + 1 buys, while the price
    // itself, one below it and an empty account are all refused.
    for (const Case c : {Case{price + 1, true}, Case{price, false}, Case{price - 1, false}, Case{0, false}}) {
        Window* w = build_window(BUILD_STAGE_ROOMS);
        // The room goes into the first offered row, the row that BUILD_FIRST_ROW clicks.
        room_menu_state().offer_list[0] = ROOM_KIND;
        hospital->balance = c.balance;
        forget();
        click(w, BUILD_FIRST_ROW);
        EXPECT_EQ(window_state().chosen_room_kind, ROOM_KIND);
        // A purchase posts CMD_NEW_BLUEPRINT with the kind in both arguments. A refusal posts
        // nothing.
        if (c.bought)
            EXPECT_EQ(posted, std::vector<PostedCommand>{cmd(CMD_NEW_BLUEPRINT, ROOM_KIND, ROOM_KIND)}) << c.balance;
        else
            EXPECT_TRUE(posted.empty()) << c.balance;
        // CONFIRM plays in every case, so a refused purchase plays both sounds.
        EXPECT_EQ(played(Sound::REFUSED), !c.bought);
        EXPECT_TRUE(played(Sound::CONFIRM));
    }
}

TEST_F(BuildWindows, RowsActOnlyInTheRoomStageAndAnEmptyRowClearsThePreview)
{
    Window* w = build_window(BUILD_STAGE_CATEGORIES);
    room_menu_state().offer_list[0] = ROOM_KIND;
    window_state().chosen_room_kind = ROOM_KIND;
    // In the category stage a row click is ignored, even with a room offered and already chosen.
    click(w, BUILD_FIRST_ROW);
    EXPECT_TRUE(posted.empty());
    window_state().stage = BUILD_STAGE_ROOMS;
    // Hovering alone picks the row's kind. Row 1 holds ROOM_KIND and row 2 is empty, so moving
    // onto row 2 resets chosen_room_kind to 0.
    point_at(w, window_button(w, BUILD_FIRST_ROW));
    frame();
    EXPECT_EQ(window_state().chosen_room_kind, ROOM_KIND);
    point_at(w, window_button(w, BUILD_FIRST_ROW + 1));
    frame();
    EXPECT_EQ(window_state().chosen_room_kind, 0);
    // Nothing is chosen, so a click buys nothing.
    forget();
    click(w, BUILD_FIRST_ROW + 1);
    EXPECT_TRUE(posted.empty());
    // The corner stud does nothing.
    forget();
    click(w, BUILD_CLOSE + 1);
    EXPECT_TRUE(posted.empty());
}

TEST_F(BuildWindows, APreviewFitsItsBox)
{
    struct Case {
        int width, height;
        int fitted_width, fitted_height;
    };
    // These cases agree with rounding the scaled side to the nearest pixel. 200x50 gives 121 by
    // 50*121/200 = 30.25, which becomes 30. 122x10 gives 121 by 10*121/122 = 9.92, which becomes
    // 10. 50x242 halves to 25x121.
    const Case cases[] = {
        {200, 50, 121, 30}, {121, 121, 121, 121}, {100, 60, 100, 60}, {50, 242, 25, 121}, {122, 10, 121, 10},
    };
    for (const Case& c : cases) {
        const PreviewFit f = fit_preview(c.width, c.height, 121);
        EXPECT_EQ(f.width, c.fitted_width) << c.width << "x" << c.height;
        EXPECT_EQ(f.height, c.fitted_height) << c.width << "x" << c.height;
        // Within the box, its longer side filling it when scaled, its own
        // size when it fits.
        EXPECT_LE(f.width, 121);
        EXPECT_LE(f.height, 121);
        const bool fits = c.width <= 121 && c.height <= 121;
        // A scale of 0x10000 marks an unscaled preview and is expected exactly when both sides
        // fit.
        EXPECT_EQ(f.scale == 0x10000, fits);
        if (!fits) {
            EXPECT_EQ(std::max(f.width, f.height), 121);
        }
    }
}

// ---- the furnish window

TEST_F(BuildWindows, ShiftAndCtrlSetTheStep)
{
    // Ctrl wins when both modifiers are held: 10, not 5.
    EXPECT_EQ(furnish_step(0), 1);
    EXPECT_EQ(furnish_step(GA_KEY_SHIFT), 5);
    EXPECT_EQ(furnish_step(GA_KEY_CTRL), 10);
    EXPECT_EQ(furnish_step(GA_KEY_SHIFT | GA_KEY_CTRL), 10);
}

TEST_F(BuildWindows, RowsPlusAndMinusOrderAndTakeBack)
{
    struct Case {
        const char* what;
        int button;
        bool left;
        uint8_t counter;
        int step_key; // 0, 42 (Shift) or 29 (Ctrl)
        PostedCommand expected;
        Sound sound;
        bool quick = false;
    };
    const PostedCommand none{};
    // Left on a row or plus orders, and right on a row or minus takes back, each by the step.
    // Ordering 5 on a counter of 97 still posts but plays REFUSED, since the counter stops at 99.
    // Taking 5 from 3, or clicking the empty third row, posts nothing.
    const Case cases[] = {
        {"row left", FURNISH_FIRST_ROW, true, 0, 0, cmd(CMD_ORDER_OBJECT, KIND_A, 1), Sound::ORDER_MORE},
        {"row right", FURNISH_FIRST_ROW, false, 3, 0, cmd(CMD_UNORDER_OBJECT, KIND_A, 1), Sound::ORDER_FEWER},
        {"row, quick left", FURNISH_FIRST_ROW, true, 0, 0, cmd(CMD_ORDER_OBJECT, KIND_A, 1), Sound::ORDER_MORE, true},
        {"row, quick right", FURNISH_FIRST_ROW, false, 3, 0, cmd(CMD_UNORDER_OBJECT, KIND_A, 1), Sound::ORDER_FEWER, true},
        {"plus of row 2", FURNISH_FIRST_PLUS + 1, true, 0, 0, cmd(CMD_ORDER_OBJECT, KIND_B, 1), Sound::ORDER_MORE},
        {"minus", FURNISH_FIRST_MINUS, true, 3, 0, cmd(CMD_UNORDER_OBJECT, KIND_A, 1), Sound::ORDER_FEWER},
        {"plus with Shift", FURNISH_FIRST_PLUS, true, 0, 42, cmd(CMD_ORDER_OBJECT, KIND_A, 5), Sound::ORDER_MORE},
        {"plus with Ctrl", FURNISH_FIRST_PLUS, true, 0, 29, cmd(CMD_ORDER_OBJECT, KIND_A, 10), Sound::ORDER_MORE},
        {"97 and 5 more", FURNISH_FIRST_PLUS, true, 97, 42, cmd(CMD_ORDER_OBJECT, KIND_A, 5), Sound::REFUSED},
        {"5 from 3", FURNISH_FIRST_MINUS, true, 3, 42, none, Sound::REFUSED},
        {"an empty row", FURNISH_FIRST_PLUS + 2, true, 0, 0, none, Sound::REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window* w = furnish_window(true);
        // Only KIND_A's counter is nonzero, so it alone decides the refusals in these cases.
        std::memset(placement_state().to_place, 0, sizeof placement_state().to_place);
        placement_state().to_place[KIND_A] = c.counter;
        // The modifier is held for the whole click and released after it.
        if (c.step_key)
            key(static_cast<uint8_t>(c.step_key), true);
        forget();
        click(w, c.button, c.left, c.quick);
        if (c.step_key)
            key(static_cast<uint8_t>(c.step_key), false);
        if (c.expected == none)
            EXPECT_TRUE(posted.empty());
        else
            EXPECT_EQ(posted, std::vector<PostedCommand>{c.expected});
        EXPECT_TRUE(played(c.sound));
    }
}

TEST_F(BuildWindows, TheCountersStopAt99AndAtZero)
{
    placement_state().to_place[KIND_A] = 97;
    // 97 + 5 = 102, held at 99.
    add_object_to_place(KIND_A, 5);
    EXPECT_EQ(placement_state().to_place[KIND_A], 99);
    // A count above the counter, as a replay may hold, leaves 0.
    placement_state().to_place[KIND_A] = 3;
    // 3 - 5 ends at 0 rather than wrapping the unsigned counter. Below, 7 - 5 leaves 2.
    reduce_order_count(KIND_A, 5);
    EXPECT_EQ(placement_state().to_place[KIND_A], 0);
    placement_state().to_place[KIND_A] = 7;
    reduce_order_count(KIND_A, 5);
    EXPECT_EQ(placement_state().to_place[KIND_A], 2);
    reduce_order_count(OBJECT_KIND_COUNT, 1); // past the table: nothing
}

TEST_F(BuildWindows, AnOrderBeyondTheBalanceIsRefused)
{
    Window* w = furnish_window(true);
    // What is counted already counts against the balance.
    placement_state().to_place[KIND_B] = 2;
    // 2*144 + 143 - 1 = 430, one short of two counted KIND_B plus one more KIND_A. The first click
    // is refused, and the second, at 431, goes through.
    hospital->balance = 2 * (100 + KIND_B) + (100 + KIND_A) - 1;
    click(w, FURNISH_FIRST_PLUS);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(played(Sound::REFUSED));
    hospital->balance += 1;
    forget();
    click(w, FURNISH_FIRST_PLUS);
    EXPECT_EQ(posted, std::vector<PostedCommand>{cmd(CMD_ORDER_OBJECT, KIND_A, 1)});
}

TEST_F(BuildWindows, ConfirmAndCancelServeBothCallers)
{
    struct Case {
        bool corridor;
        int button;
        PostedCommand expected;
        bool counters_cleared;
        Sound sound;
    };
    // Corridor confirm places the ordered objects and corridor cancel closes the window. The other
    // caller posts CMD_FURNISH_STEP with 0 for confirm and 1 for cancel. Only the corridor cancel
    // zeroes the counters.
    const Case cases[] = {
        {true, FURNISH_CONFIRM, cmd(CMD_PLACE_ORDERED_OBJECTS), false, Sound::CONFIRM},
        {false, FURNISH_CONFIRM, cmd(CMD_FURNISH_STEP, 0), false, Sound::CONFIRM},
        {true, FURNISH_CANCEL, cmd(CMD_CLOSE_FURNISH_WINDOW), true, Sound::CLOSE},
        {false, FURNISH_CANCEL, cmd(CMD_FURNISH_STEP, 1), false, Sound::CLOSE},
    };
    for (const Case& c : cases) {
        Window* w = furnish_window(c.corridor);
        placement_state().to_place[KIND_A] = 4;
        // The table's last kind is set as well, so clearing is seen to reach the end of the table.
        placement_state().to_place[OBJECT_KIND_COUNT - 1] = 2;
        forget();
        click(w, c.button);
        EXPECT_EQ(posted, std::vector<PostedCommand>{c.expected});
        EXPECT_TRUE(played(c.sound));
        EXPECT_EQ(placement_state().to_place[KIND_A] == 0, c.counters_cleared);
        EXPECT_EQ(placement_state().to_place[OBJECT_KIND_COUNT - 1] == 0, c.counters_cleared);
    }
}

TEST_F(BuildWindows, CancellingFromTheEditWindowRestoresTheCountersExactly)
{
    PlacementState& s = placement_state();
    std::memset(s.to_place, 0, sizeof s.to_place);
    s.to_place[KIND_A] = 3;
    s.to_place[KIND_B] = 1;
    s.kinds_to_place = 2;
    // Counters as they stood before the window's orders, compared after the cancel.
    std::vector<uint8_t> before(s.to_place, s.to_place + OBJECT_KIND_COUNT);
    // What CMD_RESUME_FURNISH keeps, then orders made in the window.
    std::memcpy(s.placement_backup, s.to_place, sizeof s.to_place);
    // The backup has one byte past the counters, which holds kinds_to_place.
    s.placement_backup[OBJECT_KIND_COUNT] = s.kinds_to_place;
    // A raised count, a count dropped to 0, a kind that had none, and a changed total must all be
    // undone.
    s.to_place[KIND_A] = 9;
    s.to_place[KIND_B] = 0;
    s.to_place[5] = 2;
    s.kinds_to_place = 7;
    return_to_room_edit(1);
    EXPECT_EQ(std::vector<uint8_t>(s.to_place, s.to_place + OBJECT_KIND_COUNT), before);
    EXPECT_EQ(s.kinds_to_place, 2);
    EXPECT_EQ(window_state().open_kind, WINDOW_ROOM_EDIT);
}

// ---- the room edit window

TEST_F(BuildWindows, EachBuildModeSetsItsButtonsAndHint)
{
    struct Case {
        int mode;
        uint8_t room_kind;
        uint16_t disabled;
        uint16_t alternate;
        int hint;
    };
    // No room is being built: it has no objects, so pick up is disabled
    // in modes 6 and 8, and it lacks its required objects.
    const Case cases[] = {
        {0, ROOM_KIND, EDIT_FURNISH | EDIT_PICK_UP, 0, 10},
        {BUILD_MODE_DOOR, ROOM_KIND, EDIT_FURNISH | EDIT_PICK_UP | EDIT_NEXT, 0, 11},
        {BUILD_MODE_WINDOWS, ROOM_KIND, EDIT_FURNISH | EDIT_PICK_UP, 0, 12},
        {BUILD_MODE_FURNISH, ROOM_KIND, EDIT_PICK_UP | EDIT_NEXT, 0, 13},
        {BUILD_MODE_PICK_UP, ROOM_KIND, EDIT_PICK_UP | EDIT_NEXT, EDIT_PICK_UP, 15},
        {BUILD_MODE_FURNISH, ROOM_CORRIDOR, EDIT_PICK_UP, 0, -1},
        {BUILD_MODE_CORRIDOR, 0, EDIT_FURNISH | EDIT_PICK_UP | EDIT_NEXT, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case starts from a reset state with hint -1, so a mode that sets no hint leaves -1,
        // as the corridor furnish case expects.
        window_state_reset();
        window_state().chosen_room_kind = c.room_kind;
        edit_window_state().hint = -1;
        set_build_mode(c.mode);
        const WindowState& w = window_state();
        // set_build_mode stores the mode as the stage, the disabled-button mask in choice and the
        // alternate mask in item.
        EXPECT_EQ(w.stage, c.mode);
        EXPECT_EQ(w.choice, c.disabled);
        EXPECT_EQ(w.item, c.alternate);
        EXPECT_EQ(edit_window_state().hint, c.hint);
        EXPECT_EQ(w.open_kind, WINDOW_ROOM_EDIT) << "the window opens with a mode";
        // set_build_mode itself opens the edit window and brings it to the front.
        EXPECT_EQ(front_window(), window_of_kind(WINDOW_ROOM_EDIT));
        if (c.mode == BUILD_MODE_CORRIDOR) {
            EXPECT_EQ(w.chosen_room_kind, ROOM_CORRIDOR);
        }
        EXPECT_EQ((w.flags & WINDOW_FLAG_ROOM_COMPLETE) != 0, false);
        close_open_window();
    }
}

TEST_F(BuildWindows, OnlyTheEnabledButtonsAct)
{
    struct Case {
        int mode;
        uint16_t enabled;
        PostedCommand next;
    };
    const PostedCommand none{};
    const Case cases[] = {
        {0, EDIT_LEAVE | EDIT_NEXT, cmd(CMD_CONFIRM_BLUEPRINT)},
        {BUILD_MODE_DOOR, EDIT_LEAVE, none},
        {BUILD_MODE_WINDOWS, EDIT_LEAVE | EDIT_NEXT, cmd(CMD_BUILD_WALLS, ROOM_KIND)},
        {BUILD_MODE_FURNISH, EDIT_LEAVE | EDIT_FURNISH, none},
    };
    int leaves = 0;
    // The leave button's command goes through this hook. Recording CMD_END_BUILD lets the test
    // count leaves.
    ui_hooks().post_leave_build_command = [] { ui_record().posted.push_back({CMD_END_BUILD, 0, 0}); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        window_state_reset();
        window_state().chosen_room_kind = ROOM_KIND;
        set_build_mode(c.mode);
        Window* w = window_of_kind(WINDOW_ROOM_EDIT);
        // Leave sits three buttons before confirm, and furnish right after leave. first + 3 is
        // confirm itself, the mode's next step.
        const int first = edit_confirm_button() - 3;
        forget();
        click(w, first);
        EXPECT_EQ(posted.size(), 1u);
        // Leave acts in every mode, so all four cases add one.
        leaves += !posted.empty() && posted[0].code == CMD_END_BUILD;
        forget();
        click(w, first + 1);
        // Furnish posts only when its bit is in the case's enabled mask.
        EXPECT_EQ(posted.empty(), !(c.enabled & EDIT_FURNISH));
        forget();
        click(w, first + 3);
        if (c.next == none)
            EXPECT_TRUE(posted.empty());
        else
            EXPECT_EQ(posted, std::vector<PostedCommand>{c.next});
        close_open_window();
    }
    EXPECT_EQ(leaves, 4);
    // Confirm is button 12 at 640x480 and 11 at low resolution.
    EXPECT_EQ(edit_confirm_button(), 12);
    use_low_resolution();
    EXPECT_EQ(edit_confirm_button(), 11);
}

TEST_F(BuildWindows, TheListShowsAtMostEightKindsAndTheWindowFollowsIt)
{
    for (const bool low : {false, true}) {
        if (low)
            use_low_resolution();
        window_state_reset();
        window_state().chosen_room_kind = ROOM_KIND;
        PlacementState& s = placement_state();
        std::memset(s.to_place, 0, sizeof s.to_place);
        set_build_mode(BUILD_MODE_FURNISH);
        Window* w = window_of_kind(WINDOW_ROOM_EDIT);
        frame();
        // Height of the list with no counted kinds, the base for the growth check.
        const int empty_height = w->height;
        // Ten kinds are counted, more than the list shows, so kinds_to_place stops at the rows for
        // the resolution.
        for (int kind = 1; kind <= 10; ++kind)
            s.to_place[kind] = 1;
        frame();
        EXPECT_EQ(s.kinds_to_place, low ? EDIT_LIST_ROWS_LOW : EDIT_LIST_ROWS_HIGH);
        EXPECT_GT(w->height, empty_height);
        // Clearing kinds 1 to 4 leaves kinds 5 to 10. That is six kinds, under the limit, so the
        // count is exact.
        s.to_place[1] = 0;
        s.to_place[2] = 0;
        s.to_place[3] = 0;
        s.to_place[4] = 0;
        frame();
        EXPECT_EQ(s.kinds_to_place, 6);
        close_open_window();
    }
}

} // namespace
