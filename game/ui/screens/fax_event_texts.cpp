/*
 * Builds the fax message texts for the hospital events and turns the player's answers into fax
 * replies. Each text builder empties `out`, reads the player's hospital record and appends one
 * formatted language text per line through line(), so a missing record leaves an empty message.
 * The emergency offer's text and its answer both find the offer through shown_offer, so both look
 * it up the same way. The result answers only move the open fax to FAX_LEAVE; the other answers
 * set the message value or a screen flag first and then post the reply code.
 */
#include "game/ui/screens/fax_event_texts.h"

#include <cstdio>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/emergencies.h"
#include "game/sim/level_tables.h"
#include "game/sim/reputation.h"
#include "game/sim/screen_flags.h"
#include "game/sim/visitors.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/screens/fax.h"
#include "game/ui/text_format.h"
#include "game/ui/ui_hooks.h"
#include "game/world/interface_hooks.h"
#include "game/world/player_calls.h"

namespace {

// One formatted line is built in a buffer of this size before it is appended to the message.
constexpr int LINE_SIZE = 300;
// The language section holding the visitors' names, indexed by the visitor's kind.
constexpr int VIP_NAMES = 40;
// The emergency offer's texts: the headline's frame and the four headlines
// it draws from, the patients, the treatment lines, the bonus.
constexpr int OFFER_HEADLINE = 0;
constexpr int OFFER_PATIENTS = 1;
constexpr int OFFER_DRUG = 2;
constexpr int OFFER_TREATABLE = 3;
constexpr int OFFER_MISSING = 4; // four texts: room and staff, room, staff, neither
constexpr int OFFER_BONUS = 8;
constexpr int OFFER_HEADLINES = 9;
// The inspector's verdict texts.
constexpr int VERDICT_FOUND = 0;
constexpr int VERDICT_FOUND_2 = 1;
constexpr int VERDICT_CLEAN = 2;
constexpr int VERDICT_CLEAN_2 = 3;
constexpr int VERDICT_COMPENSATION = 4;
constexpr int VERDICT_FINE = 5;
constexpr int VERDICT_FINE_AND_NAME = 6;
constexpr int VERDICT_CLOSED = 7;
// The VIP's verdict texts; the rating rows' own texts follow them.
constexpr int VIP_HOSPITAL = 0;
constexpr int VIP_NAME = 1;
constexpr int VIP_DONATION = 2;
constexpr int VIP_GOOD = 3;
constexpr int VIP_BAD = 4;
constexpr int VIP_RATINGS = 5;

// A text formatted with its arguments, appended as a line.
void line(char* out, size_t size, const char* format, std::span<const FormatArg> args = {})
{
    // The line is formatted on its own first, so fax_append_line can place it after a line break
    // when the message already holds text.
    char text[LINE_SIZE];
    format_text(text, sizeof text, format, args);
    fax_append_line(out, size, text);
}

// Every builder starts from an empty message, so an early return for a missing record or offer
// leaves the fax text empty; a zero size writes nothing.
void begin(char* out, size_t size)
{
    if (size > 0)
        out[0] = '\0';
}

// A missing name gives an empty string, so the formatted line still gets a string argument.
const char* vip_name(int kind)
{
    const char* s = ui_hooks().language_text(VIP_NAMES, kind);
    return s ? s : "";
}

// The offer of the local player's newest emergency call: the one its fax
// was opened for.
const EmergencyOffer* shown_offer(int player)
{
    // A player out of range has no offer.
    if (player < 0 || player >= MAX_PLAYERS)
        return nullptr;
    const PlayerCall& kept = player_call_state().archive[player][CALL_EMERGENCY_OFFER];
    // The search starts from the archived offer call's sequence, or 0 when that archive slot holds
    // another kind. The loop over live calls, from index 1, raises it to the greatest sequence
    // among this player's offers: an archive of 5 and live calls of 6 and 7 give 7.
    uint16_t sequence = kept.kind == CALL_EMERGENCY_OFFER ? kept.sequence : 0;
    for (int i = 1; i < PLAYER_CALLS; ++i)
        if (const PlayerCall* c = player_call(i);
            c && c->kind == CALL_EMERGENCY_OFFER && c->player == player && c->sequence > sequence)
            sequence = c->sequence;
    // The offer is looked up by that sequence and the player; if none is found, the result is
    // null.
    return find_emergency_offer(sequence, player);
}

// The answer of every result fax: the index is ignored and the fax goes to its leaving step.
void close_result(int) { fax_state().step = FAX_LEAVE; }

} // namespace

void emergency_fax_text(const FaxTexts& texts, int player, char* out, size_t size)
{
    begin(out, size);
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    // While the hospital's emergency state is non-zero, bit 0 of the answer mask is cleared. That
    // disables answer 0, which emergency_fax_choice sends as acceptance; the text is still built.
    if (h->emergency_state != 0)
        fax_state().choice_mask &= static_cast<uint16_t>(~0x01);
    const EmergencyOffer* offer = shown_offer(player);
    if (!offer)
        return;
    const int illness = offer->illness;
    // secondary_random() & 3 picks one of the four headlines at texts 9 to 12.
    const FormatArg headline[] = {FormatArg::string(texts.text(OFFER_HEADLINES + (secondary_random() & 3)))};
    line(out, size, texts.text(OFFER_HEADLINE), headline);
    const FormatArg patients[] = {FormatArg::number(offer->patients), FormatArg::string(fax_condition_name(illness))};
    line(out, size, texts.text(OFFER_PATIENTS), patients);
    // The condition must index both the hospital's disease rows and the expertise table before
    // either is read; otherwise it counts as not treatable.
    const bool in_table = illness < DISEASE_COUNT && illness < EXPERTISE_ROWS;
    if (in_table && h->diseases[illness].treatable) {
        // A treatable condition cured by a drug shows the drug's cure percentage; any other
        // treatable condition gets the plain line.
        if (level_tables().expertise[illness].object_kind == CURED_BY_DRUG) {
            const FormatArg drug[] = {FormatArg::string(fax_condition_name(illness)),
                                      FormatArg::number(h->diseases[illness].cure_percentage)};
            line(out, size, texts.text(OFFER_DRUG), drug);
        } else {
            line(out, size, texts.text(OFFER_TREATABLE));
        }
    } else {
        // fax_missing_line picks among texts 4 to 7 by whether the room, the staff or both are
        // lacking.
        fax_missing_line(illness, texts, OFFER_MISSING, out, size);
    }
    // The bonus is per patient and is widened to 32 bits before the multiply: a bonus of 1000 for
    // 3 patients shows 3000.
    const FormatArg bonus[] = {FormatArg::number(static_cast<int32_t>(offer->bonus) * offer->patients)};
    line(out, size, texts.text(OFFER_BONUS), bonus);
}

void emergency_result_text(const FaxTexts& texts, int player, char* out, size_t size)
{
    begin(out, size);
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    const int total = h->emergency_total;
    const int saved = h->emergency_saved;
    // The emergency is won when the saved share, in whole percent rounded down, reaches the win
    // percent: 6 of 8 gives 75, which is enough for 75. A total of 0 is never won and skips the
    // division.
    const bool won = total > 0 && saved * 100 / total >= h->emergency_win_percent;
    // A loss earns nothing and a win pays the bonus for each patient saved, while the first line
    // also shows what all the patients would have paid.
    const int32_t earned = won ? static_cast<int32_t>(h->emergency_bonus) * saved : 0;
    const FormatArg money[] = {FormatArg::number(static_cast<int32_t>(h->emergency_bonus) * total),
                               FormatArg::number(earned)};
    line(out, size, texts.text(0), money);
    const FormatArg count[] = {FormatArg::number(saved), FormatArg::number(total)};
    line(out, size, texts.text(1), count);
}

void epidemic_fax_text(const FaxTexts& texts, char* out, size_t size)
{
    begin(out, size);
    // Only the local player's record is read. The epidemic's condition and fine fill the first two
    // lines, and texts 2 and 3 are appended as they stand.
    const Rodadezi* h = rodadezi_record(local_player());
    if (!h)
        return;
    const FormatArg illness[] = {FormatArg::string(fax_condition_name(h->epidemic_condition))};
    line(out, size, texts.text(0), illness);
    const FormatArg fine[] = {FormatArg::number(h->epidemic_fine)};
    line(out, size, texts.text(1), fine);
    line(out, size, texts.text(2));
    line(out, size, texts.text(3));
}

void inspector_verdict_text(const FaxTexts& texts, int player, char* out, size_t size)
{
    begin(out, size);
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    const FormatArg illness[] = {FormatArg::string(fax_condition_name(h->last_epidemic_condition))};
    const FormatArg amount[] = {FormatArg::number(h->epidemic_fine)};
    // Verdict 0 shows the clean lines, with the fine amount as compensation. Any other verdict
    // shows the found lines and then a fine for 1, the fine-and-name text for 2, and the closing
    // text for any higher value.
    if (h->inspector_verdict == 0) {
        line(out, size, texts.text(VERDICT_CLEAN), illness);
        line(out, size, texts.text(VERDICT_CLEAN_2));
        line(out, size, texts.text(VERDICT_COMPENSATION), amount);
        return;
    }
    line(out, size, texts.text(VERDICT_FOUND), illness);
    line(out, size, texts.text(VERDICT_FOUND_2));
    switch (h->inspector_verdict) {
    case 1:
        line(out, size, texts.text(VERDICT_FINE), amount);
        break;
    case 2:
        line(out, size, texts.text(VERDICT_FINE_AND_NAME), amount);
        break;
    default:
        line(out, size, texts.text(VERDICT_CLOSED));
        break;
    }
}

void vip_invitation_text(const FaxTexts& texts, int vip_kind, char* out, size_t size)
{
    begin(out, size);
    const FormatArg name[] = {FormatArg::string(vip_name(vip_kind))};
    line(out, size, texts.text(0), name);
    // Both visitor texts ask for the control panel to be redrawn once they are built.
    request_control_panel_redraw();
}

void vip_result_text(const FaxTexts& texts, int player, char* out, size_t size)
{
    begin(out, size);
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    const FormatArg hospital[] = {FormatArg::string(h->name)};
    line(out, size, texts.text(VIP_HOSPITAL), hospital);
    const FormatArg name[] = {FormatArg::string(vip_name(h->visitor_kind))};
    line(out, size, texts.text(VIP_NAME), name);
    // A rating past the table's rows is shown as the worst row, so both the text index and
    // vip_rating_row stay in range.
    const int row = h->visitor_rating < VIP_RATING_ROWS ? h->visitor_rating : VIP_WORST_ROW;
    const FormatArg rating[] = {FormatArg::string(texts.text(VIP_RATINGS + row))};
    // The rating's text is passed as an argument to "%s" rather than used as the format, so it is
    // printed as it stands.
    line(out, size, "%s", rating);
    const VipRating& r = vip_rating_row(row);
    // The donation line appears only for a positive donation, and the good or bad line only when
    // the row's reputation event is one of those two.
    if (r.donation > 0) {
        const FormatArg donation[] = {FormatArg::number(r.donation)};
        line(out, size, texts.text(VIP_DONATION), donation);
    }
    if (r.event == REPUTATION_VISITOR_GOOD)
        line(out, size, texts.text(VIP_GOOD));
    else if (r.event == REPUTATION_VISITOR_BAD)
        line(out, size, texts.text(VIP_BAD));
    request_control_panel_redraw();
}

void emergency_fax_choice(int index)
{
    // The answer carries the key of the offer the fax shows, by which every
    // machine finds the offer to copy (or, declined, to free).
    const EmergencyOffer* offer = shown_offer(local_player());
    // If no offer is found, the value is 0. The value is set before posting so that the reply
    // carries it. Answer 0 accepts and any other index declines.
    set_fax_message_value(offer ? offer->call : 0);
    interface_hooks().post_fax_choice(index == 0 ? FAX_ACCEPT_EMERGENCY : FAX_DECLINE_EMERGENCY);
}
void emergency_result_choice(int index) { close_result(index); }
void epidemic_fax_choice(int index)
{
    // The message value is cleared before either reply.
    fax_state().value = 0;
    if (index == 0) {
        interface_hooks().post_fax_choice(FAX_DECLARE_EPIDEMIC);
        return;
    }
    // Covering up also sets the screen's cover-up flag before the reply is posted.
    screen_flags().cover_up = SCREEN_COVER_UP;
    interface_hooks().post_fax_choice(FAX_COVER_UP);
}
void epidemic_result_choice(int index) { close_result(index); }
void vip_invitation_choice(int index)
{
    // Answer 0 accepts the visitor; any other index declines.
    interface_hooks().post_fax_choice(index == 0 ? FAX_ACCEPT_VIP : FAX_DECLINE_VIP);
}
void vip_result_choice(int index) { close_result(index); }
