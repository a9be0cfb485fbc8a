// Which diseases and diagnosis steps (the rows of the level's expertise
// table) each hospital can treat: a row is treatable once the hospital has
// a room of the row's kind, staff with the row's qualifications (two
// surgeons at least where surgery is needed), the machine the row names and,
// for the rows that need it, a treatable ward. The flags live in the
// hospital records; these passes keep them as rooms and staff come and go.
#pragma once
#include <cstdint>

constexpr int FIRST_EXPERTISE_ROW = 1;
constexpr int LAST_EXPERTISE_ROW = 46;
// Rows that need surgeons need this many in the hospital.
constexpr int SURGEONS_NEEDED = 2;
// A research room treats no row that asks for no staff.
constexpr uint8_t ROOM_RESEARCH = 28;

// 1 when the player's hospital can treat the row; 0 for a row or player
// out of range.
int row_treatable(int row, int player);

// A staff member joined his hospital.
void update_treatable_diseases(uint16_t staff);
// A room was added: the rows its kind treats may become treatable.
void note_diseases_for_room(uint16_t room);
// A staff member left: his qualifications are counted off, and the rows
// that needed one no longer staffed are not treatable any more.
void note_diseases_for_staff(uint16_t staff);
// A room was removed: unless its owner has another room of the kind, the
// rows of that kind are no longer treatable.
void forget_diseases_for_room(uint16_t room);
