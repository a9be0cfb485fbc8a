// The room queue window: the limit buttons and their sounds, dragging a
// figure onto the markers, onto another room of the kind (lit while
// dragging) or a receptionist, the menu's rows in a single-player game, a
// selection that outlives its person, and the empty queue.
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/sim/staff.h"
#include "game/ui/staff_card.h"
#include "game/ui/windows/queue_window.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "tests/ui/ui_fixture.h"

namespace {

// ROOM and OTHER_ROOM are both built by room() with kind 12, so a figure from ROOM's queue can be
// dropped on OTHER_ROOM as a room of the same kind; RECEPTIONIST is the thing index used as a drop
// target that is a person rather than a room.
constexpr uint16_t ROOM = 3;
constexpr uint16_t OTHER_ROOM = 4;
constexpr uint16_t RECEPTIONIST = 30;

// Drawn records what the window asked the hooks to draw or do, and supplies the values the hooks
// hand back (under_pointer, cursor_cell); each test sets it before a frame and reads it
// afterwards.
struct Drawn {
    std::vector<uint16_t> people;
    uint16_t under_pointer = 0;
    int cursor_cell = 0;
    std::vector<std::vector<int>> centred; // view, x, y
    std::vector<std::vector<int>> dragged; // person, x, y
};

// The hook lambdas capture nothing, so they reach this one shared record through the accessor;
// SetUp assigns a fresh Drawn so no test sees another's calls.
Drawn& drawn()
{
    static Drawn d;
    return d;
}

struct QueueWindowTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(allocate_memory_areas());
        drawn() = Drawn{};
        ui_hooks().draw_standing_person = [](uint16_t person, int, int, bool) { drawn().people.push_back(person); };
        // The thing under the pointer is whatever under_pointer holds; the hook reports 1 only
        // when that is nonzero, so leaving it at 0 means the pointer is over no thing.
        ui_hooks().pointer_action = [](uint16_t* thing) {
            *thing = drawn().under_pointer;
            return drawn().under_pointer ? 1 : 0;
        };
        ui_hooks().cursor_cell = [] { return drawn().cursor_cell; };
        ui_hooks().centre_view_on_tile = [](int view, int x, int y) { drawn().centred.push_back({view, x, y}); };
        ui_hooks().draw_dragged_person = [](uint16_t person, int x, int y) {
            drawn().dragged.push_back({person, x, y});
        };
        // Both rooms are 4 by 4 cells, ROOM at column 10, row 10 and OTHER_ROOM at column 40, row
        // 40, far enough apart that cell 41*128+41 lies in OTHER_ROOM only.
        room(ROOM, 10, 10);
        room(OTHER_ROOM, 40, 40);
    }
    static Room& room(uint16_t index, int x, int y)
    {
        Room& r = *room_record(index);
        r = Room{};
        r.kind = 12;
        r.width = 4;
        r.height = 4;
        // Cells are numbered row * 128 + column: for OTHER_ROOM, 40 * 128 + 40 = 5160.
        r.top_left_cell = static_cast<uint16_t>(y * 128 + x);
        r.owner = static_cast<uint8_t>(local_player());
        r.queue_limit = 10;
        return r;
    }
    // People 20, 21, ... in the room's queue, linked from its head.
    static void queue(int count)
    {
        // With count 3 the links run 20 <-> 21 <-> 22, the head is 20, and 22's next and 20's prev
        // are both 0; with count 0 the head is 0 and no things are written.
        Room& r = *room_record(ROOM);
        r.queue_head = count ? 20 : 0;
        r.queue_length = static_cast<uint8_t>(count);
        for (int i = 0; i < count; ++i) {
            Thing& t = *thing_record(20 + i);
            t = Thing{};
            t.kind = THING_PATIENT;
            t.owner = static_cast<uint8_t>(local_player());
            t.patient.queue_room = ROOM;
            t.patient.queue_next = static_cast<uint16_t>(i + 1 < count ? 21 + i : 0);
            t.patient.queue_prev = static_cast<uint16_t>(i ? 19 + i : 0);
        }
    }
    Window* open_on(uint16_t room)
    {
        // The window is opened first and then bound to the room with open_queue_window; the
        // pointer returned is the fixture's window, which the helpers read areas from.
        Window* w = open(WINDOW_QUEUE);
        open_queue_window(room, 0);
        return w;
    }
    void at_figure(Window* w, int n)
    {
        // Figure n is pointed at by its x and 5 pixels above the bottom of the row area; figures
        // count from 1, so figure 1 is the head.
        const UiRect row = window_area(w, UI_RECT_QUEUE_ROW);
        point(queue_person_x(w, n), row.y2 - 5);
    }
    void at(const UiRect& r) { point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2); }
    // A left drag from figure n to a place; the commands of the release.
    void drag(Window* w, int n, int x, int y)
    {
        at_figure(w, n);
        hold_left();
        frame();
        point(x, y);
        frame();
        // posted and sounds are cleared only after the press and motion frames, so what is left
        // after the release frame comes from the release alone.
        posted.clear();
        sounds.clear();
        release_left();
        frame();
    }
};

TEST_F(QueueWindowTest, TheLimitButtonsPostAndRefuseAtTheirEnds)
{
    Window* w = open_on(ROOM);
    const struct {
        int button, limit;
        uint8_t code;
        Sound sound;
    } cases[] = {
        {QUEUE_LOWER, 0, CMD_QUEUE_LIMIT_DOWN, Sound::REFUSED},
        {QUEUE_LOWER, 5, CMD_QUEUE_LIMIT_DOWN, Sound::CLICK},
        {QUEUE_RAISE, 30, CMD_QUEUE_LIMIT_UP, Sound::REFUSED},
        {QUEUE_RAISE, 29, CMD_QUEUE_LIMIT_UP, Sound::CLICK},
    };
    for (const auto& c : cases) {
        room_record(ROOM)->queue_limit = static_cast<uint8_t>(c.limit);
        click_button(w, c.button);
        // The command is expected even at the ends (limit 0 lowered, limit 30 raised); only the
        // sound, REFUSED instead of CLICK, tells the ends apart.
        EXPECT_EQ(posted, (std::vector<PostedCommand>{{c.code, ROOM, 0}})) << c.limit;
        EXPECT_EQ(sounds, std::vector<Sound>{c.sound}) << c.limit;
    }
}

TEST_F(QueueWindowTest, AFigureDraggedOntoAMarkerMovesToThatEnd)
{
    queue(4);
    Window* w = open_on(ROOM);
    frame();
    const UiRect front = window_area(w, UI_RECT_QUEUE_FRONT);
    drag(w, 3, (front.x1 + front.x2) / 2, (front.y1 + front.y2) / 2);
    // The command carries the figure's position (3 here, person 22), not the person's thing index.
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_QUEUE_TO_FRONT, ROOM, 3}}));
    const UiRect back = window_area(w, UI_RECT_QUEUE_BACK);
    drag(w, 2, (back.x1 + back.x2) / 2, (back.y1 + back.y2) / 2);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_QUEUE_TO_BACK, ROOM, 2}}));
}

TEST_F(QueueWindowTest, AFreshPressOnAMarkerCentresTheViewOnTheDoorOfATreatmentRoom)
{
    queue(3);
    // The door is at column 11, row 20, so a centring is expected as {view 0, x 11, y 20}.
    room_record(ROOM)->door_cell = 20 * 128 + 11;
    Window* w = open_on(ROOM);
    struct Case {
        int kind;
        bool back;
        bool centred;
    };
    // Kinds 12 and 7 centre at either marker; kinds 6 and 3 centre nothing, so a single centring
    // per case shows it happens on the press only.
    const Case cases[] = {{12, false, true}, {12, true, true}, {7, false, true}, {6, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        room_record(ROOM)->kind = static_cast<uint8_t>(c.kind);
        drawn().centred.clear();
        at(window_area(w, c.back ? UI_RECT_QUEUE_BACK : UI_RECT_QUEUE_FRONT));
        hold_left();
        frame();
        frame(); // held on: not a fresh press
        release_left();
        frame();
        if (c.centred)
            EXPECT_EQ(drawn().centred, (std::vector<std::vector<int>>{{0, 11, 20}})) << c.kind;
        else
            EXPECT_TRUE(drawn().centred.empty()) << c.kind;
    }
    // A press on the row picks a figure and centres nothing.
    room_record(ROOM)->kind = 12;
    drawn().centred.clear();
    at_figure(w, 2);
    hold_left();
    frame();
    EXPECT_TRUE(drawn().centred.empty());
    // Dragged, the figure goes with the pointer as its own picture.
    point(300, 300);
    frame();
    ASSERT_FALSE(drawn().dragged.empty());
    // Figure 2 of queue(3) is person 21, so the dragged picture is expected with person 21 at the
    // pointer's place, (300, 300).
    EXPECT_EQ(drawn().dragged.back(), (std::vector<int>{21, 300, 300}));
    release_left();
    frame();
}

TEST_F(QueueWindowTest, DraggedOutOntoARoomOfTheKindItIsLitThenSentThere)
{
    queue(2);
    Window* w = open_on(ROOM);
    frame();
    at_figure(w, 2);
    hold_left();
    frame();
    drawn().cursor_cell = 41 * 128 + 41; // inside the other room
    point(300, 400);
    frame();
    // edit_room is what lights the room under the drag; after the release it is expected back at
    // 0.
    EXPECT_EQ(edit_selection().edit_room, OTHER_ROOM) << "lit while dragging";
    posted.clear();
    release_left();
    frame();
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_SEND_TO_ROOM, OTHER_ROOM, 21}}));
    EXPECT_EQ(edit_selection().edit_room, 0);

    // Over no room, onto a receptionist: her room.
    Thing& r = *thing_record(RECEPTIONIST);
    r = Thing{};
    r.kind = THING_STAFF;
    r.sub_kind = STAFF_RECEPTIONIST;
    r.room = 7;
    // Cell 0 is column 0, row 0, inside neither room, so only the receptionist under the pointer
    // can choose the target.
    drawn().cursor_cell = 0;
    drawn().under_pointer = RECEPTIONIST;
    drag(w, 1, 300, 400);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_SEND_TO_ROOM, 7, 20}}));
}

TEST_F(QueueWindowTest, InASinglePlayerGameEveryOtherHospitalsRowSendsHome)
{
    queue(3);
    Window* w = open_on(ROOM);
    frame();
    for (int row = 2; row < 5; ++row) {
        at_figure(w, 2);
        hold_right();
        frame();
        // The menu's rows lie beside the selected figure, one under another.
        const UiRect& size = ui_rect(UI_RECT_QUEUE_MENU_ROW);
        const UiRect figures = window_area(w, UI_RECT_QUEUE_ROW);
        // x is the figure's x plus 16 pixels, beside it; y is row times the menu row's height
        // below the top of the figure row, plus 2 to land inside that row, so rows 2 to 4 each
        // give CMD_DISMISS_QUEUED for position 2.
        point(queue_person_x(w, 2) + 10 + 2 + 4, figures.y1 + row * (size.y2 - size.y1 + 1) + 2);
        frame();
        posted.clear();
        release_right();
        frame();
        EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_DISMISS_QUEUED, ROOM, 2}})) << row;
    }
}

TEST_F(QueueWindowTest, ASelectionWhosePersonLeftIsDroppedUnlessDragging)
{
    queue(3);
    Window* w = open_on(ROOM);
    frame();
    at_figure(w, 3);
    hold_left();
    frame();
    release_left();
    frame();
    ASSERT_EQ(queue_window_state().selection, 3);
    // The third leaves while a drag is under way: kept.
    at_figure(w, 3);
    hold_left();
    frame();
    // Cutting 21's next link and the length to 2 takes person 22 out of the queue while the
    // selection still names position 3.
    room_record(ROOM)->queue_length = 2;
    thing_record(21)->patient.queue_next = 0;
    point(100, 300);
    frame();
    EXPECT_EQ(queue_window_state().selection, 3) << "kept while the drag is under way";
    EXPECT_EQ(queue_window_state().selected_person, 22);
    release_left();
    frame();
    // The pointer is moved and a frame run after the release so the window checks the selection
    // again with no drag under way.
    point(0, 0);
    frame();
    EXPECT_EQ(queue_window_state().selection, 0) << "dropped once the drag is over";
    // Selected with no drag, the person leaves: dropped in the next frame.
    at_figure(w, 2);
    hold_left();
    frame();
    release_left();
    frame();
    ASSERT_EQ(queue_window_state().selection, 2);
    // Length 1 and a cut link after 20 leave only person 20, so the selected position 2 no longer
    // exists.
    room_record(ROOM)->queue_length = 1;
    thing_record(20)->patient.queue_next = 0;
    point(0, 0);
    frame();
    EXPECT_EQ(queue_window_state().selection, 0);
}

TEST_F(QueueWindowTest, AnEmptyOrLoopingQueueDrawsWithinItsLength)
{
    // Without queue() the room keeps room()'s head 0 and length 0, so no figure is drawn and no
    // position lies under the pointer.
    Window* w = open_on(ROOM);
    frame();
    EXPECT_TRUE(drawn().people.empty());
    EXPECT_EQ(queue_position_at_pointer(w), 0);
    // Links that loop: never more figures than the queue's length.
    queue(3);
    // 22 now links back to 20, a loop; drawing is expected to stop after queue_length figures, so
    // 20, 21, 22 appear once each and position 4 has no person.
    thing_record(22)->patient.queue_next = 20;
    room_record(ROOM)->queue_length = 3;
    drawn().people.clear();
    frame();
    EXPECT_EQ(drawn().people, (std::vector<uint16_t>{20, 21, 22}));
    EXPECT_EQ(queue_count(ROOM), 3);
    EXPECT_FALSE(queue_has_position(ROOM, 4));
    EXPECT_EQ(queue_person_at(ROOM, 4), 0);
}

} // namespace
