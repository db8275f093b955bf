// Natives of VornaEngine.Terrain and VornaEngine.TerrainData over the native terrain (Runtime/Terrain): the
// component's native terrain made and freed, its settings read and written, its messages and operations,
// the terrain manager's active terrains as components, the data's user test and the terrain collider's data. The terrain pointer a
// script passes is the one Construct returned; the natives trust it.
#include <cstdint>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/NativeTerrain.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

// These types stay incomplete because the natives only pass pointers to them around.
// VornaEngine_Vector3_t is different: it is dereferenced and returned by value below, so it needs
// its full definition.
struct VornaEngine_Terrain_t;
struct VornaEngine_TerrainData_t;
struct VornaEngine_TerrainCollider_t;
struct VornaEngine_Material_t;
struct VornaEngine_GameObject_t;
struct VornaEngine_TreeInstance_t;
struct VornaEngine_Vector2_t;

using zentu::vm::ManagedArray;

namespace
{
// The managed terrain is a script component, so its receiver is resolved as class 114, the id that
// script classes map to, and not as a native terrain class.
constexpr int kScriptComponentClassID = 114;

// The handle must be a value Construct returned that has not gone through Cleanup yet. It is
// turned into a reference without a check, so 0 is not allowed either.
NativeTerrain& Native(intptr_t instance) { return *reinterpret_cast<NativeTerrain*>(instance); }

template <class W>
ScriptingObjectPtr Managed(W* wrapper)
{
    // The wrapper structs have no declared relation to the runtime's object type, so this
    // reinterprets the same pointer; no conversion or check takes place.
    return reinterpret_cast<ScriptingObjectPtr>(wrapper);
}

// The caller picks W to fit the object: it only names the return type and is not compared with the
// object's class. Null gives null without asking for a wrapper.
template <class W>
W* WrapperOf(Object* object)
{
    return reinterpret_cast<W*>(object != nullptr ? GetOrCreateManagedWrapper(object) : nullptr);
}

// The managed terrain component on the native terrain's game object, or null.
VornaEngine_Terrain_t* ComponentOf(NativeTerrain* terrain)
{
    GameObject* gameObject = terrain != nullptr ? terrain->GetGameObject() : nullptr;
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Without the common terrain class there is nothing to search the game object for, so the
    // answer is null, as it is for a terrain without a game object.
    if (gameObject == nullptr || manager == nullptr || manager->GetCommonClasses().terrain == nullptr)
        return nullptr;
    Component* component = FindFirstScriptComponent(*gameObject, true, manager->GetCommonClasses().terrain);
    return WrapperOf<VornaEngine_Terrain_t>(component);
}
} // namespace

namespace zentu::icall
{

void VornaEngine_Terrain_MakeSureObjectIsAlive(VornaEngine_Terrain_t* self)
{
    // Resolving loads the component when needed; a missing one is not reported here.
    ScriptingObjectOfClass(Managed(self), kScriptComponentClassID);
}

// Makes the native terrain on the component's game object and returns its address as the handle
// that the other natives take. Nothing here keeps the pointer, so the script side owns it until it
// passes it to Cleanup.
intptr_t VornaEngine_Terrain_Construct(VornaEngine_Terrain_t* self)
{
    // Resolved before the allocation, so a receiver that cannot be resolved leaves no native
    // terrain behind.
    Object& component = ScriptingReceiverOfClass(Managed(self), kScriptComponentClassID);
    auto* terrain = new NativeTerrain(static_cast<Component&>(component).GetGameObjectPtr());
    return reinterpret_cast<intptr_t>(terrain);
}

// Frees the terrain, after which the handle must not be used again. A handle of 0 is harmless, as
// deleting a null pointer does nothing.
void VornaEngine_Terrain_Cleanup_IntPtr(VornaEngine_Terrain_t*, intptr_t terrainInstance_)
{
    delete reinterpret_cast<NativeTerrain*>(terrainInstance_);
}

VornaEngine_TerrainData_t* VornaEngine_Terrain_Internal_GetTerrainData_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_)
{
    // The terrain refers to its data by instance id, so the object is looked up on each read; null
    // when the look-up finds none.
    return WrapperOf<VornaEngine_TerrainData_t>(Native(instance_).ResolveTerrainData());
}
void VornaEngine_Terrain_Internal_SetTerrainData_IntPtr_VornaEngine_TerrainData(VornaEngine_Terrain_t*, intptr_t instance_,
                                                                                VornaEngine_TerrainData_t* value_)
{
    // Takes the id from the wrapper and does not resolve the native data first.
    Native(instance_).SetTerrainDataID(ScriptingObjectToInstanceID(Managed(value_)));
}

VornaEngine_Material_t* VornaEngine_Terrain_Internal_GetMaterialTemplate_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_)
{
    return WrapperOf<VornaEngine_Material_t>(Native(instance_).ResolveMaterialTemplate());
}
void VornaEngine_Terrain_Internal_SetMaterialTemplate_IntPtr_VornaEngine_Material(VornaEngine_Terrain_t*, intptr_t instance_,
                                                                                  VornaEngine_Material_t* value_)
{
    // Unlike the terrain data setter, this one goes through the native material, so a wrapper
    // without one stores id 0, the same as null.
    Material* material = ScriptingObjectToNative<Material>(Managed(value_));
    Native(instance_).SetMaterialTemplateID(material != nullptr ? material->GetInstanceID() : 0);
}

// Each use defines one getter and one setter. TreeDistance with float and Single gives
// VornaEngine_Terrain_Internal_GetTreeDistance_IntPtr and
// VornaEngine_Terrain_Internal_SetTreeDistance_IntPtr_Single. Type and Suffix are separate because
// the function name carries the managed type name while the signature needs the C++ one. Values
// pass through unchanged; any limit is up to the native setter.
#define VORNA_TERRAIN_SETTING(Stem, Type, Suffix, Getter, Setter)                                                        \
    Type VornaEngine_Terrain_Internal_Get##Stem##_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_)                     \
    {                                                                                                                    \
        return Native(instance_).Getter();                                                                               \
    }                                                                                                                    \
    void VornaEngine_Terrain_Internal_Set##Stem##_IntPtr_##Suffix(VornaEngine_Terrain_t*, intptr_t instance_, Type value_) \
    {                                                                                                                    \
        Native(instance_).Setter(value_);                                                                                \
    }

// The stem becomes part of the function names, so renaming one here changes the names the script
// side binds to. Searching for a full function name will not find these definitions.
VORNA_TERRAIN_SETTING(TreeDistance, float, Single, GetTreeDistance, SetTreeDistance)
VORNA_TERRAIN_SETTING(TreeBillboardDistance, float, Single, GetTreeBillboardDistance, SetTreeBillboardDistance)
VORNA_TERRAIN_SETTING(TreeCrossFadeLength, float, Single, GetTreeCrossFadeLength, SetTreeCrossFadeLength)
VORNA_TERRAIN_SETTING(TreeMaximumFullLODCount, int32_t, Int32, GetTreeMaximumFullLODCount, SetTreeMaximumFullLODCount)
VORNA_TERRAIN_SETTING(DetailObjectDistance, float, Single, GetDetailObjectDistance, SetDetailObjectDistance)
VORNA_TERRAIN_SETTING(DetailObjectDensity, float, Single, GetDetailObjectDensity, SetDetailObjectDensity)
VORNA_TERRAIN_SETTING(HeightmapPixelError, float, Single, GetHeightmapPixelError, SetHeightmapPixelError)
VORNA_TERRAIN_SETTING(HeightmapMaximumLOD, int32_t, Int32, GetHeightmapMaximumLOD, SetHeightmapMaximumLOD)
VORNA_TERRAIN_SETTING(BasemapDistance, float, Single, GetBasemapDistance, SetBasemapDistance)
VORNA_TERRAIN_SETTING(LightmapIndex, int32_t, Int32, GetLightmapIndex, SetLightmapIndex)
VORNA_TERRAIN_SETTING(LightmapSize, int32_t, Int32, GetLightmapSize, SetLightmapSize)
VORNA_TERRAIN_SETTING(CastShadows, bool, Boolean, GetCastShadows, SetCastShadows)
VORNA_TERRAIN_SETTING(DrawTreesAndFoliage, bool, Boolean, GetDrawTreesAndFoliage, SetDrawTreesAndFoliage)
VORNA_TERRAIN_SETTING(CollectDetailPatches, bool, Boolean, GetCollectDetailPatches, SetCollectDetailPatches)
#undef VORNA_TERRAIN_SETTING

int32_t VornaEngine_Terrain_GetEditorRenderFlags_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_)
{
    // Written out by hand, like its setter, because the name lacks the "Internal_" that the macro
    // puts in.
    return Native(instance_).GetEditorRenderFlags();
}
void VornaEngine_Terrain_SetEditorRenderFlags_IntPtr_Int32(VornaEngine_Terrain_t*, intptr_t instance_, int32_t flags_)
{
    Native(instance_).SetEditorRenderFlags(flags_);
}

float VornaEngine_Terrain_INTERNAL_CALL_Internal_SampleHeight_VornaEngine_Terrain_IntPtr_VornaEngine_Vector3Ref(
    VornaEngine_Terrain_t*, intptr_t instance_, VornaEngine_Vector3_t* worldPosition_)
{
    // The position arrives by address and is dereferenced at once, so it must not be null.
    return Native(instance_).SampleHeight(ToNative(*worldPosition_));
}

void VornaEngine_Terrain_Internal_ApplyDelayedHeightmapModification_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_)
{
    Native(instance_).ApplyDelayedHeightmapModification();
}

// The record is read in place and not copied field by field, so a change to either layout has to
// be made in both.
void VornaEngine_Terrain_INTERNAL_CALL_Internal_AddTreeInstance_VornaEngine_Terrain_IntPtr_VornaEngine_TreeInstanceRef(
    VornaEngine_Terrain_t*, intptr_t instance_, VornaEngine_TreeInstance_t* instance)
{
    // The script's record has the stored record's layout (40 bytes).
    Native(instance_).AddTreeInstance(*reinterpret_cast<const TreeInstance*>(instance));
}

void VornaEngine_Terrain_Internal_SetNeighbors_IntPtr_IntPtr_IntPtr_IntPtr_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_,
                                                                                  intptr_t left_, intptr_t top_,
                                                                                  intptr_t right_, intptr_t bottom_)
{
    // A handle of 0 becomes a null pointer, for a side without a neighbour; Native would form a
    // reference from it and cannot be used for these. All four have the same type, so the compiler
    // will not notice a swapped order.
    Native(instance_).SetNeighbors(reinterpret_cast<NativeTerrain*>(left_), reinterpret_cast<NativeTerrain*>(top_),
                                   reinterpret_cast<NativeTerrain*>(right_), reinterpret_cast<NativeTerrain*>(bottom_));
}

VornaEngine_Vector3_t VornaEngine_Terrain_Internal_GetPosition_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_)
{
    return FromNative(Native(instance_).GetPosition());
}

void VornaEngine_Terrain_Internal_Flush_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_) { Native(instance_).Flush(); }

void VornaEngine_Terrain_INTERNAL_CALL_Internal_RemoveTrees_VornaEngine_Terrain_IntPtr_VornaEngine_Vector2Ref_Single_Int32(
    VornaEngine_Terrain_t*, intptr_t instance_, VornaEngine_Vector2_t* position_, float radius_, int32_t prototypeIndex_)
{
    // The vector type is incomplete here, so its two components are read as consecutive floats
    // from the start of the record.
    const float* xy = reinterpret_cast<const float*>(position_);
    Native(instance_).RemoveTrees(xy[0], xy[1], radius_, prototypeIndex_);
}

void VornaEngine_Terrain_Internal_OnTerrainChanged_IntPtr_VornaEngine_TerrainChangedFlags(VornaEngine_Terrain_t*,
                                                                                          intptr_t instance_, int32_t flags_)
{
    Native(instance_).OnTerrainChanged(flags_);
}

void VornaEngine_Terrain_Internal_OnEnable_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_) { Native(instance_).OnEnable(); }

void VornaEngine_Terrain_Internal_OnDisable_IntPtr(VornaEngine_Terrain_t*, intptr_t instance_)
{
    Native(instance_).OnDisable();
}

VornaEngine_Terrain_t* VornaEngine_Terrain_get_activeTerrain()
{
    TerrainManager* manager = GetTerrainManager();
    // Null without a manager, and also when the active terrain is null or has no managed
    // component, both of which ComponentOf handles.
    return manager != nullptr ? ComponentOf(manager->GetActiveTerrain()) : nullptr;
}

ManagedArray* VornaEngine_Terrain_get_activeTerrains()
{
    TerrainManager* manager = GetTerrainManager();
    // Gives the reference below something to bind to when there is no manager; the code then runs
    // on with zero terrains.
    static const std::vector<NativeTerrain*> kNone;
    const std::vector<NativeTerrain*>& terrains = manager != nullptr ? manager->GetActiveTerrains() : kNone;
    ScriptingManager* scripting = GetScriptingManagerPtr();
    ScriptingClassRecord klass = scripting != nullptr ? scripting->GetCommonClasses().terrain : nullptr;
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(klass, static_cast<uint32_t>(terrains.size()));
    if (array == nullptr)
        return nullptr;
    // The elements start directly behind the array header. Writing through this pointer has no
    // bounds check, so the loop must use the same count as the allocation.
    auto* elements = reinterpret_cast<VornaEngine_Terrain_t**>(reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray));
    // Slots match the manager's list: with three terrains, the second lacking a managed component,
    // the array still has length 3 and element 1 is null.
    for (size_t i = 0; i < terrains.size(); ++i)
        elements[i] = ComponentOf(terrains[i]);
    return array;
}

bool VornaEngine_TerrainData_HasUser_VornaEngine_GameObject(VornaEngine_TerrainData_t* self, VornaEngine_GameObject_t* user_)
{
    TerrainData& data = ScriptingNative<TerrainData>(self);
    // A null user is passed on as a null pointer, so the answer for it comes from the terrain data
    // itself.
    return data.HasUser(ScriptingNativeOrNull<GameObject>(user_));
}

// The data as a persistent reference: the wrapper's instance id, so data not loaded yet is kept by its id.
void VornaEngine_TerrainCollider_set_terrainData_VornaEngine_TerrainData(VornaEngine_TerrainCollider_t* self,
                                                                         VornaEngine_TerrainData_t* value_)
{
    TerrainCollider& collider = ScriptingNative<TerrainCollider>(self);
    // Null stores id 0 and so clears the collider's data.
    collider.AssignTerrainData(value_ != nullptr ? ScriptingObjectToInstanceID(Managed(value_)) : 0);
}

} // namespace zentu::icall
