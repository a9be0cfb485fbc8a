// The player map's keeping: the library's callbacks for players who come,
// go or take the host role, the copy of the map into the caller's array,
// and the system message through which a joining machine asks the host for
// its map.
#pragma once
#include <cstdint>

#include "net/messages.h"

// Fills the map from the provider's players; -1 when the enumeration fails
// or the local player has no slot.
int GetCurrentPlayers();
// The player's slot: the row that holds its id, else the first inactive
// one; -1 for a null entry or a full map.
int AddToPlayerMap(const PlayerEntry* entry);
int CopyPlayerMapToPlayerInfo();
// Replaces the id by its slot and returns 1; 0 when no active slot holds it.
int PlayerIdToIndex(uint32_t* id);

void AddMsgCallback(uint32_t id, const char* name, uint32_t user);
void DeleteMsgCallback(uint32_t id, uint32_t user);
void HostMsgCallback(uint32_t id, uint32_t user);

int SendSystemUserMessage(uint32_t destination, uint8_t kind, const void* data, uint32_t length);
void SystemUserMsgCallback(uint32_t sender, const void* payload, uint32_t length, uint32_t user);
// A player map that arrived (the data after the kind byte).
void PlayerMapMsgHandler(uint32_t sender, const void* data, uint32_t length);
