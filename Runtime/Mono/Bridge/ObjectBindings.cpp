// Natives of VornaEngine.Object's internal calls: the engine's equality of wrappers, cloning, destruction,
// the object search by type, names and hide flags.
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

namespace
{

// These two casts change only the pointer's type: a VornaEngine_Object_t and a wrapper are the
// same managed object seen by the bindings and by the wrapper helpers. Null stays null, and
// nothing is checked or converted.
ScriptingObjectPtr Wrapper(VornaEngine_Object_t* object) { return reinterpret_cast<ScriptingObjectPtr>(object); }
VornaEngine_Object_t* Managed(ScriptingObjectPtr wrapper) { return reinterpret_cast<VornaEngine_Object_t*>(wrapper); }

// A script component's transfer carries its script asset only, so the clone of one bound to its class
// alone (no script asset names the class) would come out without a script: it takes the class here,
// before the clones wake up.
void CopyScriptClassesToClones(const CloneRemapTable& table)
{
    for (const auto& [sourceID, cloneID] : table.GetPairs())
    {
        // Both sides are looked up by instance id, so a pair whose source or clone no longer
        // exists is skipped instead of being followed through a stale pointer.
        Object* source = FindObjectByInstanceID(sourceID);
        Object* clone = FindObjectByInstanceID(cloneID);
        if (source == nullptr || clone == nullptr || !source->IsDerivedFrom(MonoBehaviour::kClassID) ||
            !clone->IsDerivedFrom(MonoBehaviour::kClassID))
            continue;
        auto& sourceScript = static_cast<MonoBehaviour&>(*source);
        auto& cloneScript = static_cast<MonoBehaviour&>(*clone);
        // A clone that already has a class through its transferred script asset keeps it. The
        // class is copied only from a source that has one to a clone that has none.
        if (cloneScript.GetScriptClass() == nullptr && sourceScript.GetScriptClass() != nullptr)
            cloneScript.CopyScriptFrom(sourceScript);
    }
}

} // namespace

namespace zentu::icall
{

bool VornaEngine_Object_CompareBaseObjectsInternal_VornaEngine_Object_VornaEngine_Object(VornaEngine_Object_t* lhs_,
                                                                                         VornaEngine_Object_t* rhs_)
{
    return CompareBaseObjects(lhs_, rhs_);
}

VornaEngine_Object_t* VornaEngine_Object_Internal_CloneSingle_VornaEngine_Object(VornaEngine_Object_t* data_)
{
    Object& original = ScriptingObjectToNativeChecked(Wrapper(data_), 0);
    CloneRemapTable table;
    Object* clone = CloneObject(original, table);
    // CloneObject has to fill the table first, since both this step and AwakeClones work from its
    // pairs.
    CopyScriptClassesToClones(table);
    AwakeClones(table);
    return Managed(GetOrCreateManagedWrapper(clone));
}

VornaEngine_Object_t*
VornaEngine_Object_INTERNAL_CALL_Internal_InstantiateSingle_VornaEngine_Object_VornaEngine_Vector3Ref_VornaEngine_QuaternionRef(
    VornaEngine_Object_t* data_, VornaEngine_Vector3_t* pos_, VornaEngine_Quaternion_t* rot_)
{
    Object& original = ScriptingObjectToNativeChecked(Wrapper(data_), 0);
    CloneRemapTable table;
    // Position and rotation arrive as pointers and are dereferenced here, so both must be
    // non-null. They go into the cloning call itself, ahead of the wake-up.
    Object* clone = CloneObjectAt(original, ToNative(*pos_), ToNative(*rot_), table);
    CopyScriptClassesToClones(table);
    AwakeClones(table);
    return Managed(GetOrCreateManagedWrapper(clone));
}

void VornaEngine_Object_Destroy_VornaEngine_Object_Single(VornaEngine_Object_t* obj_, float t_)
{
    // The object travels as an instance id. ScheduleObjectDestruction resolves it again and
    // returns without effect when no object has that id.
    ScheduleObjectDestruction(ScriptingObjectToInstanceID(Wrapper(obj_)), t_);
}

void VornaEngine_Object_DestroyImmediate_VornaEngine_Object_Boolean(VornaEngine_Object_t* obj_, bool)
{
    DestroyObjectImmediate(ScriptingObjectToNative(Wrapper(obj_), 0), false);
}

ManagedArray* VornaEngine_Object_FindObjectsOfType_System_Type(System_Type_t* type_)
{
    auto* typeObject = reinterpret_cast<ManagedObject*>(type_);
    // The check stands ahead of the search, which by itself answers a type without a class with a
    // logged error and a null array.
    ScriptingCheckArgumentNotNull(typeObject);
    return ScriptingFindObjectsOfType(typeObject, kFindSceneObjects);
}

ManagedString* VornaEngine_Object_get_name(VornaEngine_Object_t* self)
{
    return zentu::vm::ZentuApiStringNew(ScriptingObjectToNativeChecked(Wrapper(self), 0).GetName());
}

void VornaEngine_Object_set_name_String(VornaEngine_Object_t* self, ManagedString* value_)
{
    Object& object = ScriptingObjectToNativeChecked(Wrapper(self), 0);
    // The UTF-8 text is a temporary that lives until the end of this statement, so the pointer
    // handed to SetName is valid only during the call.
    object.SetName(ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(value_)).c_str());
}

void VornaEngine_Object_set_hideFlags_VornaEngine_HideFlags(VornaEngine_Object_t* self, int32_t value_)
{
    // The value is passed on as raw bits. Bit 4, for instance, makes ScriptingFindObjectsOfType
    // leave the object out of a kFindSceneObjects search.
    ScriptingObjectToNativeChecked(Wrapper(self), 0).SetHideFlags(value_);
}

void VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(VornaEngine_Object_t* target_)
{
    // A null or gone object is nothing to keep.
    if (Object* object = ScriptingObjectToNative(Wrapper(target_), 0))
        MarkDontDestroyOnLoad(object);
}

ManagedString* VornaEngine_Object_ToString(VornaEngine_Object_t* self)
{
    // The unchecked conversion lets a wrapper whose native object is gone reach
    // GetObjectDescription as null, whereas get_name goes through the checked one.
    return zentu::vm::ZentuApiStringNew(GetObjectDescription(ScriptingObjectToNative(Wrapper(self), 0)).c_str());
}

} // namespace zentu::icall
