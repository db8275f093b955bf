// The networking classes' managed bodies: the value types' readings, the view's ID and calls through their
// internal calls.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;

void VornaEngine_RPC_ctor(VornaEngine_RPC_t* self, const ZentuMethod*) { Call_System_Attribute_ctor(self); }

int32_t VornaEngine_NetworkPlayer_get_playerIndex(VornaEngine_NetworkPlayer_t* self, const ZentuMethod*)
{
    return self->index;
}

int32_t VornaEngine_NetworkViewID_get_levelPrefix(VornaEngine_NetworkViewID_t* self, const ZentuMethod*)
{
    return self->a;
}
int32_t VornaEngine_NetworkViewID_get_id(VornaEngine_NetworkViewID_t* self, const ZentuMethod*) { return self->b; }
bool VornaEngine_NetworkViewID_get_isScene(VornaEngine_NetworkViewID_t* self, const ZentuMethod*)
{
    return self->c == 1;
}

double VornaEngine_NetworkMessageInfo_get_timestamp(VornaEngine_NetworkMessageInfo_t* self, const ZentuMethod*)
{
    return self->m_TimeStamp;
}
VornaEngine_NetworkPlayer_t VornaEngine_NetworkMessageInfo_get_sender(VornaEngine_NetworkMessageInfo_t* self,
                                                                      const ZentuMethod*)
{
    return self->m_Sender;
}
VornaEngine_NetworkViewID_t VornaEngine_NetworkMessageInfo_get_viewID(VornaEngine_NetworkMessageInfo_t* self,
                                                                      const ZentuMethod*)
{
    return self->m_ViewID;
}

void VornaEngine_NetworkView_RPC_String_VornaEngine_RPCMode_ObjectArray(
    VornaEngine_NetworkView_t* self, zentu::vm::ManagedString* name_, int32_t mode_, zentu::vm::ManagedArray* args_,
    const ZentuMethod*)
{
    Call_VornaEngine_NetworkView_Internal_RPC_VornaEngine_NetworkView_String_Int32_ObjectArray(
        self, name_, mode_, args_);
}

VornaEngine_NetworkViewID_t VornaEngine_NetworkView_get_viewID(VornaEngine_NetworkView_t* self, const ZentuMethod*)
{
    VornaEngine_NetworkViewID_t value{};
    Call_VornaEngine_NetworkView_INTERNAL_get_viewID_VornaEngine_NetworkViewIDRef(self, &value);
    return value;
}

VornaEngine_NetworkPlayer_t VornaEngine_Network_get_player(const ZentuMethod*)
{
    VornaEngine_NetworkPlayer_t value{};
    value.index = Call_VornaEngine_Network_Internal_GetPlayer();
    return value;
}
