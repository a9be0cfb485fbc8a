// A receptionist put down in the corridor walks to a free reception desk
// and works there, whether the desk was there before her or came after:
// then she waits about the corridors until it is put down.
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "sim_bench.h"

namespace {

struct ReceptionBench : SimBench {
    static uint16_t put_down_desk()
    {
        for (int dx = 4; dx < 16; ++dx)
            for (int o = 0; o < 4; ++o)
                if (can_place_object(room_cell(0, dx, 6), OBJECT_RECEPTION_DESK, o, 0))
                    return place_object(room_cell(0, dx, 6), OBJECT_RECEPTION_DESK, o, 0);
        return 0;
    }
    static int reception_rooms()
    {
        int n = 0;
        for (int i = 1; i < MAX_ROOMS; ++i)
            n += room_record(i)->kind == ROOM_RECEPTION && room_record(i)->owner == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(ReceptionBench, AReceptionistInTheCorridorTakesTheDeskWhicheverCameFirst)
{
    for (const bool desk_first : {true, false}) {
        SCOPED_TRACE(desk_first ? "the desk first" : "the receptionist first");
        start(BenchLevel::staffed(0, 0, 0, 1));
        without_rivals();
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
        uint16_t desk = desk_first ? put_down_desk() : 0;
        const uint16_t receptionist = hire(0, STAFF_RECEPTIONIST, start_cell(0));
        ASSERT_NE(receptionist, 0);
        if (!desk_first) {
            run(200);
            EXPECT_NE(+thing_record(receptionist)->state, STAFF_AT_DESK) << "there is no desk yet";
            desk = put_down_desk();
        }
        ASSERT_NE(desk, 0);
        bool at_desk = false;
        for (int f = 0; f < 3000 && !at_desk; ++f) {
            frame();
            at_desk = thing_record(receptionist)->state == STAFF_AT_DESK;
        }
        EXPECT_TRUE(at_desk);
        EXPECT_EQ(+thing_record(desk)->object.user, receptionist);
        EXPECT_EQ(thing_cell(*thing_record(receptionist)), +thing_record(desk)->object.use_cells[USE_STAFF]);
        // She works in the hospital's one reception room.
        const Room* room = room_record(thing_record(receptionist)->room);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(+room->kind, ROOM_RECEPTION);
        EXPECT_EQ(reception_rooms(), 1);
    }
}

} // namespace
