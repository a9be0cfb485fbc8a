#include "game/ui/screens/fax_event_texts.h"

#include <cstdio>

#include "game/ui/screens/fax.h"
#include "game/world/interface_hooks.h"

// LEAST BODY (the events issue, #45): each message is its texts one to a
// line, without their values; an offer or invitation is answered by the
// first button (accept) or any other (refuse), a result closes.
namespace {

void lines(const FaxTexts& texts, char* out, size_t size)
{
    if (size == 0)
        return;
    out[0] = '\0';
    size_t used = 0;
    for (int i = 0; i < texts.count && used + 1 < size; ++i)
        used += static_cast<size_t>(std::snprintf(out + used, size - used, "%s%s", i ? "\n" : "", texts.text(i)));
}

void close_result(int) { fax_state().step = FAX_LEAVE; }

} // namespace

void emergency_fax_text(const FaxTexts& texts, int, char* out, size_t size) { lines(texts, out, size); }
void emergency_result_text(const FaxTexts& texts, int, char* out, size_t size) { lines(texts, out, size); }
void epidemic_fax_text(const FaxTexts& texts, char* out, size_t size) { lines(texts, out, size); }
void inspector_verdict_text(const FaxTexts& texts, int, char* out, size_t size) { lines(texts, out, size); }
void vip_invitation_text(const FaxTexts& texts, int, char* out, size_t size) { lines(texts, out, size); }
void vip_result_text(const FaxTexts& texts, int, char* out, size_t size) { lines(texts, out, size); }

void emergency_fax_choice(int index)
{
    interface_hooks().post_fax_choice(index == 0 ? FAX_ACCEPT_EMERGENCY : FAX_DECLINE_EMERGENCY);
}
void emergency_result_choice(int index) { close_result(index); }
void epidemic_fax_choice(int index)
{
    interface_hooks().post_fax_choice(index == 0 ? FAX_COVER_UP : FAX_DECLARE_EPIDEMIC);
}
void epidemic_result_choice(int index) { close_result(index); }
void vip_invitation_choice(int index)
{
    interface_hooks().post_fax_choice(index == 0 ? FAX_ACCEPT_VIP : FAX_DECLINE_VIP);
}
void vip_result_choice(int index) { close_result(index); }
