// Reference visiting and dependency collection.
#include "Runtime/Serialize/PPtrRemapTransfer.h"

#include "Runtime/BaseClasses/Object.h"

PPtrRemapTransfer::PPtrRemapTransfer(uint32_t options, bool writeBack) : m_Options(options), m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void PPtrRemapTransfer::PushMetaFlags(int32_t flags)
{
    m_MetaFlagStack.push_back(flags | m_MetaFlagStack.back());
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

void PPtrRemapTransfer::PopMetaFlags()
{
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

void PPtrRemapTransfer::TransferPPtr(int32_t& instanceID)
{
    if (m_Functor == nullptr)
        return;
    const int32_t result = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = result;
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, int32_t metaFlags)
{
    if ((metaFlags & kStrongPPtrMask) == 0)
        return instanceID;
    Object* object = PPtrBase::Dereference(instanceID);
    if (object == nullptr || m_IDs->count(instanceID) != 0)
        return instanceID;
    m_IDs->insert(instanceID);
    PPtrRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(this);
    object->VirtualRedirectTransfer(transfer);
    return instanceID;
}

void CollectReferencedIDs(Object& object, std::set<int32_t>& ids)
{
    IDCollectorFunctor collector(&ids);
    collector.GenerateInstanceID(object.GetInstanceID(), kStrongPPtrMask);
}
