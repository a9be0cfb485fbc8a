// The lock-step exchange of the players' records: every frame each machine
// gives its record and receives the composite of all players' records of
// that frame. Over IPX the host collects the records and broadcasts the
// composite, asks silent players again and drops them at the eleventh
// time-out; a client that loses its host drops it on its own, and the
// player with the lowest id left takes over on every machine. Over a serial
// cable or a modem the two machines send their records to each other.
#pragma once
#include <cstdint>

// The two halves of a multi-player exchange.
int StartMultiPlayerExchange(void* record);
int CompleteMultiPlayerExchange(void* record);
// The host's steps: waiting for every active player's record (asking
// again, dropping the silent), then broadcasting the composite.
int HostDataCollection();
int HostDataBroadcast();

// The two-player exchange's halves (net/two_player_exchange.cpp); 0, or -1
// when the record could not be sent or the other player was dropped.
int StartTwoPlayerExchange(void* record);
int CompleteTwoPlayerExchange(void* record);

// The buffer to read an arriving record or composite into, or null to drop it.
void* UserDataMsgCallback(uint32_t sender, uint32_t size, uint32_t sequence, uint32_t user);
void RequestExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t user);
void RequestCompositeExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t user);

void* TwoPlayerCallback(uint32_t sender, uint32_t size, uint32_t sequence, uint32_t user);
void TwoPlayerReqExDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t user);
