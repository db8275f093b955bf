// The networking classes' managed bodies: the value types' readings, the view's ID and calls through their
// internal calls.
#include "VornaEngine.gen.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ZentuMethod;

void VornaEngine_RPC_ctor(VornaEngine::RPC* self, const ZentuMethod*) { Call_System_Attribute_ctor(self); }

int32_t VornaEngine_NetworkPlayer_get_playerIndex(VornaEngine::NetworkPlayer* self, const ZentuMethod*)
{
    return self->index;
}

int32_t VornaEngine_NetworkViewID_get_levelPrefix(VornaEngine::NetworkViewID* self, const ZentuMethod*)
{
    return self->a;
}
int32_t VornaEngine_NetworkViewID_get_id(VornaEngine::NetworkViewID* self, const ZentuMethod*) { return self->b; }
bool VornaEngine_NetworkViewID_get_isScene(VornaEngine::NetworkViewID* self, const ZentuMethod*)
{
    return self->c == 1;
}

double VornaEngine_NetworkMessageInfo_get_timestamp(VornaEngine::NetworkMessageInfo* self, const ZentuMethod*)
{
    return self->m_TimeStamp;
}
VornaEngine::NetworkPlayer VornaEngine_NetworkMessageInfo_get_sender(VornaEngine::NetworkMessageInfo* self,
                                                                     const ZentuMethod*)
{
    return self->m_Sender;
}
VornaEngine::NetworkViewID VornaEngine_NetworkMessageInfo_get_viewID(VornaEngine::NetworkMessageInfo* self,
                                                                     const ZentuMethod*)
{
    return self->m_ViewID;
}

void VornaEngine_NetworkView_RPC_String_VornaEngine_RPCMode_ObjectArray(VornaEngine::NetworkView* self,
                                                                        zentu::vm::ManagedString* name_, int32_t mode_,
                                                                        zentu::vm::ManagedArray* args_,
                                                                        const ZentuMethod*)
{
    VornaEngine::NetworkView::Internal_RPC(self, name_, mode_, args_);
}

VornaEngine::NetworkViewID VornaEngine_NetworkView_get_viewID(VornaEngine::NetworkView* self, const ZentuMethod*)
{
    VornaEngine::NetworkViewID value{};
    self->INTERNAL_get_viewID(&value);
    return value;
}

VornaEngine::NetworkPlayer VornaEngine_Network_get_player(const ZentuMethod*)
{
    VornaEngine::NetworkPlayer value{};
    value.index = VornaEngine::Network::Internal_GetPlayer();
    return value;
}

void VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(VornaEngine::NetworkView* self,
                                                                  VornaEngine::NetworkViewID value, const ZentuMethod*)
{
    self->INTERNAL_set_viewID(&value);
}

VornaEngine::NetworkViewID VornaEngine_Network_AllocateViewID(const ZentuMethod*)
{
    VornaEngine::NetworkViewID value{};
    VornaEngine::Network::Internal_AllocateViewID(&value);
    return value;
}

VornaEngine::Object*
VornaEngine_Network_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion_Int32(
    VornaEngine::Object* prefab_, VornaEngine::Vector3 position_, VornaEngine::Quaternion rotation_, int32_t group_,
    const ZentuMethod*)
{
    return VornaEngine::Network::INTERNAL_CALL_Instantiate(prefab_, &position_, &rotation_, group_);
}

void VornaEngine_Network_Destroy_VornaEngine_NetworkViewID(VornaEngine::NetworkViewID viewID_, const ZentuMethod*)
{
    VornaEngine::Network::Internal_Destroy(&viewID_);
}

void VornaEngine_Network_RemoveRPCs_VornaEngine_NetworkPlayer(VornaEngine::NetworkPlayer player_, const ZentuMethod*)
{
    VornaEngine::Network::Internal_RemoveRPCs(player_.index);
}

void VornaEngine_Ping_ctor_String(VornaEngine::Ping* self, zentu::vm::ManagedString* address_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->Internal_Start(address_);
}

void VornaEngine_Ping_Finalize(VornaEngine::Ping* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](VornaEngine::Ping* ping) { ping->DestroyPing(); });
}

void VornaEngine_HostData_ctor(VornaEngine::HostData* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

VornaEngine::NetworkPlayer VornaEngine_NetworkView_get_owner(VornaEngine::NetworkView* self, const ZentuMethod*)
{
    VornaEngine::NetworkPlayer value{};
    value.index = self->Internal_GetOwner();
    return value;
}
