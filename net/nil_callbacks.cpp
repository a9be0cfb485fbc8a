// The callbacks a provider starts with: each notes that it was hit and
// does nothing else.
#include "net/debug_print.h"
#include "net/messages.h"

namespace {

// The trailing user value is ignored here, as in every nil callback.
void NilAddMsgCallback(uint32_t id, const char* name, uint32_t)
{
    // A null name is printed as "(null)", so %s never receives a null pointer.
    NetDebugPrint("  WARNING network: NilAddMsgCallback(%u, %s) hit\n", id, name ? name : "(null)");
}

void NilDeleteMsgCallback(uint32_t id, uint32_t)
{
    NetDebugPrint("  WARNING network: NilDeleteMsgCallback(%u) hit\n", id);
}

void NilHostMsgCallback(uint32_t id, uint32_t) { NetDebugPrint("  WARNING network: NilHostMsgCallback(%u) hit\n", id); }

void NilUserSysMsgCallback(uint32_t) { NetDebugPrint("  WARNING network: NilUserSysMsgCallback() hit\n"); }

void* NilUserDataMsgCallback(uint32_t sender, uint32_t size, uint32_t sequence, uint32_t)
{
    NetDebugPrint("  WARNING network: NilUserDataMsgCallback(%u, %u, %u) hit\n", sender, size, sequence);
    // No buffer is handed back, so the arriving data has nowhere to be read into.
    return nullptr;
}

void NilRequestExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t)
{
    NetDebugPrint("  WARNING network: NilRequestExchangeDataMsgCallback(%u, %u) hit\n", id, sequence);
}

void NilRequestCompositeExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t)
{
    NetDebugPrint("  WARNING network: NilRequestCompositeExchangeDataMsgCallback(%u, %u) hit\n", id, sequence);
}

void* NilUnidirectionalMsgCallback(uint32_t sender, uint32_t size, uint32_t)
{
    NetDebugPrint("  WARNING network: NilUnidirectionalMsgCallback(%u, %u) hit\n", sender, size);
    // Null, as from UnidirectionalMsgCallback, gives the arriving transfer command no buffer, so
    // it is dropped.
    return nullptr;
}

// The payload itself is never read; only its sender and length are printed.
void NilSystemUserMsgCallback(uint32_t sender, const void*, uint32_t length, uint32_t)
{
    NetDebugPrint("  WARNING network: NilSystemUserMsgCallback(%u, %u) hit\n", sender, length);
}

} // namespace

// Aggregate initialization fills MsgCallbackTable by position, so these entries must stay in the
// order of its fields. The last slot has no nil callback and stays null.
const MsgCallbackTable nil_callback_table = {
    NilAddMsgCallback,
    NilDeleteMsgCallback,
    NilHostMsgCallback,
    NilUserSysMsgCallback,
    NilUserDataMsgCallback,
    NilRequestExchangeDataMsgCallback,
    NilRequestCompositeExchangeDataMsgCallback,
    NilUnidirectionalMsgCallback,
    NilSystemUserMsgCallback,
    nullptr,
};
