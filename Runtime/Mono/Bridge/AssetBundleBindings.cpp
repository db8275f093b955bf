// Natives of VornaEngine.AssetBundle (an asset by name and type) and of VornaEngine.AssetBundleCreateRequest
// (the bundle its operation made, the compatibility check).
#include <string>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCreateOperation.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct VornaEngine_AssetBundle_t;
struct VornaEngine_AssetBundleCreateRequest_t;

namespace
{

// A plain reinterpretation with no check; null stays null.
ManagedObject* AsObject(void* managed) { return reinterpret_cast<ManagedObject*>(managed); }

// The request's operation; a null request, a null pointer or an operation of another kind raises
// NullReferenceException "GetRef".
AssetBundleCreateOperation& RequestOperation(VornaEngine_AssetBundleCreateRequest_t* request)
{
    ManagedObject* managed = AsObject(request);
    // The field is an untyped pointer, so it is first taken as the AsyncOperation base, and
    // dynamic_cast then tests the actual kind. A null passes through both casts, which lets the
    // single test below cover every failing case.
    void* native = managed != nullptr ? ScriptingNativePointerField(managed) : nullptr;
    auto* operation = dynamic_cast<AssetBundleCreateOperation*>(static_cast<AsyncOperation*>(native));
    if (operation == nullptr)
        RaiseNullReferenceException("GetRef");
    return *operation;
}

} // namespace

namespace zentu::icall
{

VornaEngine_Object_t* VornaEngine_AssetBundle_Load_String_System_Type(VornaEngine_AssetBundle_t* self,
                                                                      ManagedString* name_, System_Type_t* type_)
{
    ScriptingClassRecord klass = ScriptingRequiredTypeClass(type_);
    // The receiver is unwrapped before the null class test, so a missing class does not hide a bad
    // bundle.
    auto& bundle = ScriptingObjectToNativeChecked<AssetBundle>(AsObject(self));
    if (klass == nullptr)
        return nullptr;
    const std::string name = ScriptingStringToUTF8(AsObject(name_));
    // Several entries can share a name. If the first is a texture and the caller asks for a mesh,
    // the texture yields no wrapper of that class and the search moves on; the first match in
    // range order wins.
    for (auto [it, end] = bundle.GetPathRange(name); it != end; ++it)
    {
        Object* object = it->second.asset.Get();
        // An entry whose asset does not resolve is skipped, not treated as the end of the search.
        if (object == nullptr)
            continue;
        if (ScriptingObjectPtr found = ScriptingWrapperOfClass(*object, klass))
        {
            // Done for the matching entry alone; candidates of another class are not preloaded
            // through here.
            bundle.PreloadAssetInfo(it->second);
            return reinterpret_cast<VornaEngine_Object_t*>(found);
        }
    }
    // An unknown name and a name with no asset of the requested class both end here, with null and
    // no exception.
    return nullptr;
}

VornaEngine_AssetBundle_t*
VornaEngine_AssetBundleCreateRequest_get_assetBundle(VornaEngine_AssetBundleCreateRequest_t* self)
{
    return reinterpret_cast<VornaEngine_AssetBundle_t*>(
        GetOrCreateManagedWrapper(RequestOperation(self).GetAssetBundle()));
}

void VornaEngine_AssetBundleCreateRequest_DisableCompatibilityChecks(VornaEngine_AssetBundleCreateRequest_t* self)
{
    RequestOperation(self).DisableCompatibilityChecks();
}

} // namespace zentu::icall
