/*
 * Carries out the resync that process_commands starts after a sync mismatch, together with the
 * checksum table and page transfers it relies on. network_resync splits by role: the host walks
 * the players whose sync word is set and differs from its own, sending each the go-on word and
 * then running save_game towards it, while a drifted machine waits for that word and runs
 * load_game from the host. compute_page_checksums fills the shared table, which
 * send_page_checksums and receive_page_checksums carry as little-endian words.
 * transfer_changed_pages hands that table, with the transfer state, to the page sender or
 * receiver, and show_resync_progress is hooked in as the progress callback.
 */
#include "game/session/resync.h"

#include <cstdio>
#include <cstring>

#include "game/core/players.h"
#include "game/core/session.h"
#include "game/display/font_cache.h"
#include "game/display/main_loop_state.h"
#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/session/commands.h"
#include "game/session/network_setup.h"
#include "game/settings/language.h"
#include "library/screen.h"
#include "library/text.h"
#include "net/network.h"
#include "platform/byte_order.h"

ResyncState& resync_state()
{
    static ResyncState state;
    return state;
}

// Value-initialises the whole state: the table is zeroed and every counter is 0.
void resync_state_reset() { resync_state() = ResyncState{}; }

namespace {

constexpr uint32_t GO_ON = 1;
constexpr int32_t RESYNC_PANEL_LINES = 92;
constexpr int RESYNC_FONT = 44;

// A negative peer fails without calling the library; success is a 0 return from GaNetwork_Send.
bool network_send(void*, int peer, const void* data, uint32_t size)
{
    return peer >= 0 && GaNetwork_Send(static_cast<uint32_t>(peer), data, size) == 0;
}

// Succeeds only when the library reports the full size received, so a short read counts as a
// failed attempt.
bool network_receive(void*, int peer, void* buffer, uint32_t size)
{
    return peer >= 0 && GaNetwork_Receive(static_cast<uint32_t>(peer), buffer, size) == size;
}

// The context stays null because both callbacks ignore it and use only the peer.
PageLink network_link(int peer) { return PageLink{nullptr, peer, network_send, network_receive}; }

// Taken modulo MAX_PLAYERS so that an out-of-range host index still lands on a record slot.
int host() { return session_state().host_index % MAX_PLAYERS; }

// The flag is written little-endian so both ends read the same value whatever their byte order.
bool send_go_on(int player)
{
    uint8_t word[4];
    write_le32(word, GO_ON);
    return send_with_attempts(network_link(player), word, sizeof word);
}

// Flag words from the host until one is not 0. The wait gives up when the
// host has left or after RESYNC_ATTEMPTS receives that timed out, and the
// game goes on.
bool wait_for_go_on()
{
    const PageLink link = network_link(host());
    // Only failed receives count towards the limit. A received 0 word loops without counting, so
    // the wait then lasts until a non-zero word arrives or the host's slot goes inactive.
    for (int failures = 0; failures < RESYNC_ATTEMPTS && slot_active(host());) {
        uint8_t word[4];
        if (!link.receive(link.context, link.peer, word, sizeof word)) {
            ++failures;
            continue;
        }
        if (read_le32(word) != 0)
            return true;
    }
    return false;
}

// Run before each region exchange: it restarts the byte count and hooks the progress display.
void start_transfer()
{
    ResyncState& r = resync_state();
    r.transfer.bytes_done = 0;
    r.transfer.progress = show_resync_progress;
}

void host_resync()
{
    const CommandRecord* records = command_state().records;
    const uint32_t own = records[host()].sync;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        // A sync of 0 marks a machine not yet in step, and it is skipped in both passes.
        if (p == host() || !slot_active(p) || records[p].sync == 0 || records[p].sync == own)
            continue;
        start_transfer();
        show_resync_progress(0);
        // Any failure stops the whole resync, so the remaining drifted players and all the final
        // flag words are then not sent.
        if (!send_go_on(p) || !save_game(0, p))
            return;
        show_resync_progress(100);
    }
    // The second pass sends the final flag word to every active player with a set sync word,
    // drifted ones included, because they wait for it again after loading.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (p != host() && slot_active(p) && records[p].sync != 0 && !send_go_on(p))
            return;
}

void drifted_resync()
{
    const CommandRecord* records = command_state().records;
    const uint32_t own = records[local_player() % MAX_PLAYERS].sync;
    // A machine not yet in step takes no part: the host neither sends to
    // it nor waits for it.
    if (own == 0)
        return;
    // Only a drifted machine expects the first flag word and the load; a machine in step goes
    // straight to waiting for the final word.
    if (own != records[host()].sync) {
        start_transfer();
        show_resync_progress(0);
        if (!wait_for_go_on() || !load_game(0, host()))
            return;
        show_resync_progress(100);
    }
    // The result is not checked: the game goes on whether or not the final word came.
    wait_for_go_on();
}

} // namespace

void network_resync()
{
    if (local_player() == host())
        host_resync();
    else
        drifted_resync();
}

void compute_page_checksums()
{
    ResyncState& r = resync_state();
    // Cleared first so that entries past the used count travel as 0.
    std::memset(r.table, 0, sizeof r.table);
    uint32_t entries = 0;
    for (int row = 0; row < SAVE_ROW_COUNT; ++row) {
        const SaveRegion& region = save_regions().rows[row];
        if (is_synchronised_region(row) && region.address)
            entries = checksum_pages(region.address, region.length, r.table, entries, local_bytes_clearer(row));
    }
    // Counts only the filled entries, at two bytes each.
    r.table_bytes = entries * sizeof r.table[0];
}

bool send_page_checksums(int player)
{
    // The table travels whole: its 512 entries, the unused ones 0.
    uint8_t bytes[sizeof(ResyncState::table)];
    for (uint32_t i = 0; i < RESYNC_TABLE_ENTRIES; ++i)
        write_le16(bytes + 2 * i, resync_state().table[i]);
    return send_with_attempts(network_link(player), bytes, sizeof bytes);
}

bool receive_page_checksums(int source)
{
    uint8_t bytes[sizeof(ResyncState::table)];
    if (!receive_with_attempts(network_link(source), bytes, sizeof bytes))
        return false;
    ResyncState& r = resync_state();
    for (uint32_t i = 0; i < RESYNC_TABLE_ENTRIES; ++i)
        r.table[i] = read_le16(bytes + 2 * i);
    // The sender's used count is not sent, so on this side the whole table counts as used.
    r.table_bytes = sizeof r.table;
    return true;
}

bool transfer_changed_pages(int player, uint8_t* region, uint32_t length)
{
    ResyncState& r = resync_state();
    PageTransfer& t = r.transfer;
    // The version row is the first region of a transfer, so meeting it restarts the page
    // numbering.
    if (region == save_regions().rows[ROW_VERSION].address) {
        t.page_index = 0;
        t.page_counter = 0;
    }
    t.table = r.table;
    t.total = save_regions().transfer_total;
    t.clear_local = nullptr;
    // Finds the region's row to pick its local-bytes clearer; a region that matches no row keeps a
    // null clearer.
    for (int row = 0; row < SAVE_ROW_COUNT; ++row)
        if (save_regions().rows[row].address == region)
            t.clear_local = local_bytes_clearer(row);
    // A negative player means receiving from the host; otherwise the pages are sent to that
    // player.
    const bool done = player < 0 ? receive_changed_pages(t, network_link(host()), region, length)
                                 : send_changed_pages(t, network_link(player), region, length);
    if (done)
        ++r.transfers;
    return done;
}

void show_resync_progress(int percent)
{
    if (main_loop_state().mode != MODE_GAME)
        return;
    char text[128];
    std::snprintf(text, sizeof text, "%s (%d%%)", language_text(NETWORK_TEXTS, NET_TEXT_RESYNC), percent);
    GaScreen& s = ga_screen();
    // Drawing is skipped without a work buffer, or when the screen is shorter than the panel,
    // which would make top negative.
    if (!s.work_buffer || s.screen_height < RESYNC_PANEL_LINES)
        return;
    const int32_t top = s.screen_height - RESYNC_PANEL_LINES;
    select_font(RESYNC_FONT);
    GaTextSetOrigin(0, 0, s.screen_width);
    s.draw_flags = GA_DRAW_TEXT_CENTRE;
    // Centres one line of text vertically within the bottom panel of RESYNC_PANEL_LINES lines.
    GaTextDraw(0, top + (RESYNC_PANEL_LINES - GaTextStringHeight("A")) / 2, text);
    s.draw_flags = 0;
    // Copies only the panel from the work buffer, so the progress shows at once, in the middle of
    // a transfer.
    GaScreenCopyBox(s.work_buffer, 0, top, 0, top, s.screen_width, RESYNC_PANEL_LINES);
}
