// The networking classes' managed bodies: the value types' readings, the view's ID and calls through their
// internal calls.
#include "VornaEngine.gen.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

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

void VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(VornaEngine_NetworkView_t* self,
                                                                  VornaEngine_NetworkViewID_t value,
                                                                  const ZentuMethod*)
{
    Call_VornaEngine_NetworkView_INTERNAL_set_viewID_VornaEngine_NetworkViewIDRef(self, &value);
}

VornaEngine_NetworkViewID_t VornaEngine_Network_AllocateViewID(const ZentuMethod*)
{
    VornaEngine_NetworkViewID_t value{};
    Call_VornaEngine_Network_Internal_AllocateViewID_VornaEngine_NetworkViewIDRef(&value);
    return value;
}

VornaEngine_Object_t* VornaEngine_Network_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion_Int32(
    VornaEngine_Object_t* prefab_, VornaEngine_Vector3_t position_, VornaEngine_Quaternion_t rotation_, int32_t group_,
    const ZentuMethod*)
{
    return Call_VornaEngine_Network_INTERNAL_CALL_Instantiate_VornaEngine_Object_VornaEngine_Vector3Ref_VornaEngine_QuaternionRef_Int32(
        prefab_, &position_, &rotation_, group_);
}

void VornaEngine_Network_Destroy_VornaEngine_NetworkViewID(VornaEngine_NetworkViewID_t viewID_, const ZentuMethod*)
{
    Call_VornaEngine_Network_Internal_Destroy_VornaEngine_NetworkViewIDRef(&viewID_);
}

void VornaEngine_Network_RemoveRPCs_VornaEngine_NetworkPlayer(VornaEngine_NetworkPlayer_t player_, const ZentuMethod*)
{
    Call_VornaEngine_Network_Internal_RemoveRPCs_Int32(player_.index);
}

void VornaEngine_Ping_ctor_String(VornaEngine_Ping_t* self, zentu::vm::ManagedString* address_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Call_VornaEngine_Ping_Internal_Start_String(self, address_);
}

void VornaEngine_Ping_Finalize(VornaEngine_Ping_t* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](VornaEngine_Ping_t* ping) { Call_VornaEngine_Ping_DestroyPing(ping); });
}

void VornaEngine_HostData_ctor(VornaEngine_HostData_t* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

VornaEngine_NetworkPlayer_t VornaEngine_NetworkView_get_owner(VornaEngine_NetworkView_t* self, const ZentuMethod*)
{
    VornaEngine_NetworkPlayer_t value{};
    value.index = Call_VornaEngine_NetworkView_Internal_GetOwner(self);
    return value;
}
