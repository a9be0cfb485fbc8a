// Room queues: the people waiting outside a room, doubly linked through the
// patients' queue_prev and queue_next from the room's queue_head, with the
// room's count of those in the queue and of those still on their way.
// A person is in one queue (its queue_room set, counted in queue_length),
// or on its way to one (its room_on_way set, counted in queue_incoming
// unless the room is a reception room), or neither. The player reorders
// queues and sends people away or to other rooms by command; the
// simulation and the room choice read the counts.
#pragma once
#include <cstdint>

constexpr int QUEUE_LIMIT_MOST = 30;
// The room kind whose visitors the player may not send elsewhere.
constexpr uint8_t ROOM_TOILETS = 29;
// Status icon of the people of a queue under the pointer.
constexpr int ICON_IN_QUEUE = 26;

// Out of the queue that holds the person, or off the incoming count of the
// room it walks to; its links end at 0.
void leave_room_queue(uint16_t person);
// Appended to the room's queue (out of any other first); the room counts
// one more in its queue and one fewer on its way.
void join_queue_back(uint16_t person, uint16_t room);

// The player's queue operations; n counts from 1 at the head. Each does
// nothing for a room past the table or a queue shorter than n.
void move_queue_entry_to_front(uint16_t room, int n);
void move_queue_entry_to_back(uint16_t room, int n);
void dismiss_queued_person(uint16_t room, int n);
void remove_queued_person(uint16_t room, int n);
// 1 when the person was sent to the room; 0 when refused (a person on its
// way to or in the toilets, or no such person or room).
int send_person_to_room(uint16_t room, uint16_t person);
// The room's queue limit moves by one within 0..30.
void raise_queue_limit(uint16_t room);
void lower_queue_limit(uint16_t room);

// The n-th person of the queue (from 1), or 0.
uint16_t nth_in_room_queue(uint16_t room, int n);
// False when the person is in the toilets, or outside every room and bound
// for them; else true.
bool not_bound_for_room_kind_29(uint16_t person);
int room_queue_length(uint16_t room);
// The room whose queue holds the person, found from its queue's head; 0
// when none.
uint16_t room_of_queued_person(uint16_t person);
// Free places in the room's queue (less those on their way when
// count_incoming is set), never below 0. Without a room: those of the
// player's first open room of the kind the expertise row needs that has
// any.
int queue_space(int row, int count_incoming, uint16_t room, int player);
// The free places of all the player's open rooms of the row's kind; 0 when
// the hospital cannot treat the row.
int room_load_for_disease(int row, int count_incoming, int player);
// Everyone in the queue leaves it for a waiting area (the room is removed
// or closed).
void send_queue_away(uint16_t room);

// What the pointer resting on a room showed last: its room and the frame.
struct QueueHighlightState {
    uint16_t room;
    uint32_t frame;
};
QueueHighlightState& queue_highlight_state();
void queue_highlight_state_reset();
// The view's pointer rests on the room in frame `frame`: the people of its
// queue flash icon 26, and a sound plays unless the same room was
// highlighted in the frame before.
void highlight_room_queue(uint16_t room, uint32_t frame);
