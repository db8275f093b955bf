/*
 * Keeps the result of a bundle request as an instance id and looks it up on each call, so a bundle
 * unloaded since reads as null instead of a dangling pointer.
 */
#include "Runtime/AssetBundles/AssetBundleCreateOperation.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Serialize/PPtr.h"

AssetBundle* AssetBundleCreateOperation::GetAssetBundle() const
{
    Object* object = PPtrBase::Dereference(m_AssetBundleID);
    return object != nullptr && object->IsDerivedFrom(AssetBundle::kClassID) ? static_cast<AssetBundle*>(object)
                                                                             : nullptr;
}

void AssetBundleCreateOperation::Finish(AssetBundle* bundle)
{
    m_AssetBundleID = bundle != nullptr ? bundle->GetInstanceID() : 0;
    // Stored after the id with release order, so a thread that sees IsDone return true also sees
    // the id.
    m_Done.store(true, std::memory_order_release);
}
