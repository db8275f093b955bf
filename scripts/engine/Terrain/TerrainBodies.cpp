// VornaEngine.Terrain: defaults, the native terrain built on first use with every setting pushed into it,
// the settings whose getters push the managed value back when the native one differs, the engine messages,
// the operations through the native terrain and the reconnection of all active terrains.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Terrain = VornaEngine_Terrain_t;

namespace
{
VornaEngine_Object_t* AsObject(void* object) { return reinterpret_cast<VornaEngine_Object_t*>(object); }

// Engine-object inequality for references, plain inequality for numbers and flags.
bool Differs(VornaEngine_TerrainData_t* a, VornaEngine_TerrainData_t* b)
{
    return Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(AsObject(a), AsObject(b));
}
bool Differs(VornaEngine_Material_t* a, VornaEngine_Material_t* b)
{
    return Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(AsObject(a), AsObject(b));
}
template <class T>
bool Differs(T a, T b)
{
    return a != b;
}
} // namespace

void VornaEngine_Terrain_ctor(Terrain* self, const ZentuMethod*)
{
    self->m_TerrainData = nullptr;
    self->m_TreeDistance = 5000.0f;
    self->m_TreeBillboardDistance = 50.0f;
    self->m_TreeCrossFadeLength = 5.0f;
    self->m_TreeMaximumFullLODCount = 50;
    self->m_DetailObjectDistance = 80.0f;
    self->m_DetailObjectDensity = 1.0f;
    self->m_HeightmapPixelError = 5.0f;
    self->m_BasemapDistance = 1000.0f;
    self->m_HeightmapMaximumLOD = 0;
    self->m_CastShadows = true;
    self->m_LightmapIndex = -1;
    self->m_LightmapSize = 1024;
    self->m_DrawTreesAndFoliage = true;
    self->m_CollectDetailPatches = true;
    self->m_MaterialTemplate = nullptr;
    self->m_TerrainInstance = 0;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

intptr_t VornaEngine_Terrain_get_nativeInstance(Terrain* self, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_MakeSureObjectIsAlive(self);
    if (self->m_TerrainInstance == 0)
    {
        const intptr_t instance = Call_VornaEngine_Terrain_Construct(self);
        self->m_TerrainInstance = instance;
        Call_VornaEngine_Terrain_Internal_SetTerrainData_IntPtr_VornaEngine_TerrainData(self, instance, self->m_TerrainData);
        Call_VornaEngine_Terrain_Internal_SetTreeDistance_IntPtr_Single(self, instance, self->m_TreeDistance);
        Call_VornaEngine_Terrain_Internal_SetTreeBillboardDistance_IntPtr_Single(self, instance, self->m_TreeBillboardDistance);
        Call_VornaEngine_Terrain_Internal_SetTreeCrossFadeLength_IntPtr_Single(self, instance, self->m_TreeCrossFadeLength);
        Call_VornaEngine_Terrain_Internal_SetTreeMaximumFullLODCount_IntPtr_Int32(self, instance, self->m_TreeMaximumFullLODCount);
        Call_VornaEngine_Terrain_Internal_SetDetailObjectDistance_IntPtr_Single(self, instance, self->m_DetailObjectDistance);
        Call_VornaEngine_Terrain_Internal_SetDetailObjectDensity_IntPtr_Single(self, instance, self->m_DetailObjectDensity);
        Call_VornaEngine_Terrain_Internal_SetHeightmapPixelError_IntPtr_Single(self, instance, self->m_HeightmapPixelError);
        Call_VornaEngine_Terrain_Internal_SetBasemapDistance_IntPtr_Single(self, instance, self->m_BasemapDistance);
        Call_VornaEngine_Terrain_Internal_SetHeightmapMaximumLOD_IntPtr_Int32(self, instance, self->m_HeightmapMaximumLOD);
        Call_VornaEngine_Terrain_Internal_SetCastShadows_IntPtr_Boolean(self, instance, self->m_CastShadows);
        Call_VornaEngine_Terrain_Internal_SetLightmapIndex_IntPtr_Int32(self, instance, self->m_LightmapIndex);
        Call_VornaEngine_Terrain_Internal_SetLightmapSize_IntPtr_Int32(self, instance, self->m_LightmapSize);
        Call_VornaEngine_Terrain_Internal_SetDrawTreesAndFoliage_IntPtr_Boolean(self, instance, self->m_DrawTreesAndFoliage);
        Call_VornaEngine_Terrain_Internal_SetCollectDetailPatches_IntPtr_Boolean(self, instance, self->m_CollectDetailPatches);
        Call_VornaEngine_Terrain_Internal_SetMaterialTemplate_IntPtr_VornaEngine_Material(self, instance, self->m_MaterialTemplate);
    }
    return self->m_TerrainInstance;
}

void VornaEngine_Terrain_set_nativeInstance_IntPtr(Terrain* self, intptr_t value_, const ZentuMethod*)
{
    self->m_TerrainInstance = value_;
}

// The settings: the managed field always wins.
VornaEngine_TerrainData_t* VornaEngine_Terrain_get_terrainData(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_TerrainData, Call_VornaEngine_Terrain_Internal_GetTerrainData_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetTerrainData_IntPtr_VornaEngine_TerrainData(self, instance, self->m_TerrainData);
    return self->m_TerrainData;
}
void VornaEngine_Terrain_set_terrainData_VornaEngine_TerrainData(Terrain* self, VornaEngine_TerrainData_t* value_, const ZentuMethod*)
{
    self->m_TerrainData = value_;
    Call_VornaEngine_Terrain_Internal_SetTerrainData_IntPtr_VornaEngine_TerrainData(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
float VornaEngine_Terrain_get_treeDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_TreeDistance, Call_VornaEngine_Terrain_Internal_GetTreeDistance_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetTreeDistance_IntPtr_Single(self, instance, self->m_TreeDistance);
    return self->m_TreeDistance;
}
void VornaEngine_Terrain_set_treeDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_TreeDistance = value_;
    Call_VornaEngine_Terrain_Internal_SetTreeDistance_IntPtr_Single(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
float VornaEngine_Terrain_get_treeBillboardDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_TreeBillboardDistance, Call_VornaEngine_Terrain_Internal_GetTreeBillboardDistance_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetTreeBillboardDistance_IntPtr_Single(self, instance, self->m_TreeBillboardDistance);
    return self->m_TreeBillboardDistance;
}
void VornaEngine_Terrain_set_treeBillboardDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_TreeBillboardDistance = value_;
    Call_VornaEngine_Terrain_Internal_SetTreeBillboardDistance_IntPtr_Single(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
float VornaEngine_Terrain_get_treeCrossFadeLength(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_TreeCrossFadeLength, Call_VornaEngine_Terrain_Internal_GetTreeCrossFadeLength_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetTreeCrossFadeLength_IntPtr_Single(self, instance, self->m_TreeCrossFadeLength);
    return self->m_TreeCrossFadeLength;
}
void VornaEngine_Terrain_set_treeCrossFadeLength_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_TreeCrossFadeLength = value_;
    Call_VornaEngine_Terrain_Internal_SetTreeCrossFadeLength_IntPtr_Single(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
int32_t VornaEngine_Terrain_get_treeMaximumFullLODCount(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_TreeMaximumFullLODCount, Call_VornaEngine_Terrain_Internal_GetTreeMaximumFullLODCount_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetTreeMaximumFullLODCount_IntPtr_Int32(self, instance, self->m_TreeMaximumFullLODCount);
    return self->m_TreeMaximumFullLODCount;
}
void VornaEngine_Terrain_set_treeMaximumFullLODCount_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_TreeMaximumFullLODCount = value_;
    Call_VornaEngine_Terrain_Internal_SetTreeMaximumFullLODCount_IntPtr_Int32(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
float VornaEngine_Terrain_get_detailObjectDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_DetailObjectDistance, Call_VornaEngine_Terrain_Internal_GetDetailObjectDistance_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetDetailObjectDistance_IntPtr_Single(self, instance, self->m_DetailObjectDistance);
    return self->m_DetailObjectDistance;
}
void VornaEngine_Terrain_set_detailObjectDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_DetailObjectDistance = value_;
    Call_VornaEngine_Terrain_Internal_SetDetailObjectDistance_IntPtr_Single(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
float VornaEngine_Terrain_get_detailObjectDensity(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_DetailObjectDensity, Call_VornaEngine_Terrain_Internal_GetDetailObjectDensity_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetDetailObjectDensity_IntPtr_Single(self, instance, self->m_DetailObjectDensity);
    return self->m_DetailObjectDensity;
}
void VornaEngine_Terrain_set_detailObjectDensity_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_DetailObjectDensity = value_;
    Call_VornaEngine_Terrain_Internal_SetDetailObjectDensity_IntPtr_Single(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
float VornaEngine_Terrain_get_heightmapPixelError(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_HeightmapPixelError, Call_VornaEngine_Terrain_Internal_GetHeightmapPixelError_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetHeightmapPixelError_IntPtr_Single(self, instance, self->m_HeightmapPixelError);
    return self->m_HeightmapPixelError;
}
void VornaEngine_Terrain_set_heightmapPixelError_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_HeightmapPixelError = value_;
    Call_VornaEngine_Terrain_Internal_SetHeightmapPixelError_IntPtr_Single(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
float VornaEngine_Terrain_get_basemapDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_BasemapDistance, Call_VornaEngine_Terrain_Internal_GetBasemapDistance_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetBasemapDistance_IntPtr_Single(self, instance, self->m_BasemapDistance);
    return self->m_BasemapDistance;
}
void VornaEngine_Terrain_set_basemapDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_BasemapDistance = value_;
    Call_VornaEngine_Terrain_Internal_SetBasemapDistance_IntPtr_Single(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
int32_t VornaEngine_Terrain_get_heightmapMaximumLOD(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_HeightmapMaximumLOD, Call_VornaEngine_Terrain_Internal_GetHeightmapMaximumLOD_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetHeightmapMaximumLOD_IntPtr_Int32(self, instance, self->m_HeightmapMaximumLOD);
    return self->m_HeightmapMaximumLOD;
}
void VornaEngine_Terrain_set_heightmapMaximumLOD_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_HeightmapMaximumLOD = value_;
    Call_VornaEngine_Terrain_Internal_SetHeightmapMaximumLOD_IntPtr_Int32(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
bool VornaEngine_Terrain_get_castShadows(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_CastShadows, Call_VornaEngine_Terrain_Internal_GetCastShadows_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetCastShadows_IntPtr_Boolean(self, instance, self->m_CastShadows);
    return self->m_CastShadows;
}
void VornaEngine_Terrain_set_castShadows_Boolean(Terrain* self, bool value_, const ZentuMethod*)
{
    self->m_CastShadows = value_;
    Call_VornaEngine_Terrain_Internal_SetCastShadows_IntPtr_Boolean(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
int32_t VornaEngine_Terrain_get_lightmapIndex(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_LightmapIndex, Call_VornaEngine_Terrain_Internal_GetLightmapIndex_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetLightmapIndex_IntPtr_Int32(self, instance, self->m_LightmapIndex);
    return self->m_LightmapIndex;
}
void VornaEngine_Terrain_set_lightmapIndex_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_LightmapIndex = value_;
    Call_VornaEngine_Terrain_Internal_SetLightmapIndex_IntPtr_Int32(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
int32_t VornaEngine_Terrain_get_lightmapSize(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_LightmapSize, Call_VornaEngine_Terrain_Internal_GetLightmapSize_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetLightmapSize_IntPtr_Int32(self, instance, self->m_LightmapSize);
    return self->m_LightmapSize;
}
void VornaEngine_Terrain_set_lightmapSize_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_LightmapSize = value_;
    Call_VornaEngine_Terrain_Internal_SetLightmapSize_IntPtr_Int32(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
bool VornaEngine_Terrain_get_drawTreesAndFoliage(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_DrawTreesAndFoliage, Call_VornaEngine_Terrain_Internal_GetDrawTreesAndFoliage_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetDrawTreesAndFoliage_IntPtr_Boolean(self, instance, self->m_DrawTreesAndFoliage);
    return self->m_DrawTreesAndFoliage;
}
void VornaEngine_Terrain_set_drawTreesAndFoliage_Boolean(Terrain* self, bool value_, const ZentuMethod*)
{
    self->m_DrawTreesAndFoliage = value_;
    Call_VornaEngine_Terrain_Internal_SetDrawTreesAndFoliage_IntPtr_Boolean(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
bool VornaEngine_Terrain_get_collectDetailPatches(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_CollectDetailPatches, Call_VornaEngine_Terrain_Internal_GetCollectDetailPatches_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetCollectDetailPatches_IntPtr_Boolean(self, instance, self->m_CollectDetailPatches);
    return self->m_CollectDetailPatches;
}
void VornaEngine_Terrain_set_collectDetailPatches_Boolean(Terrain* self, bool value_, const ZentuMethod*)
{
    self->m_CollectDetailPatches = value_;
    Call_VornaEngine_Terrain_Internal_SetCollectDetailPatches_IntPtr_Boolean(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}
VornaEngine_Material_t* VornaEngine_Terrain_get_materialTemplate(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    if (Differs(self->m_MaterialTemplate, Call_VornaEngine_Terrain_Internal_GetMaterialTemplate_IntPtr(self, instance)))
        Call_VornaEngine_Terrain_Internal_SetMaterialTemplate_IntPtr_VornaEngine_Material(self, instance, self->m_MaterialTemplate);
    return self->m_MaterialTemplate;
}
void VornaEngine_Terrain_set_materialTemplate_VornaEngine_Material(Terrain* self, VornaEngine_Material_t* value_, const ZentuMethod*)
{
    self->m_MaterialTemplate = value_;
    Call_VornaEngine_Terrain_Internal_SetMaterialTemplate_IntPtr_VornaEngine_Material(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}

float VornaEngine_Terrain_get_splatmapDistance(Terrain* self, const ZentuMethod*)
{
    return Call_VornaEngine_Terrain_get_basemapDistance(self);
}
void VornaEngine_Terrain_set_splatmapDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_set_basemapDistance_Single(self, value_);
}

int32_t VornaEngine_Terrain_get_editorRenderFlags(Terrain* self, const ZentuMethod*)
{
    return Call_VornaEngine_Terrain_GetEditorRenderFlags_IntPtr(self, Call_VornaEngine_Terrain_get_nativeInstance(self));
}
void VornaEngine_Terrain_set_editorRenderFlags_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_SetEditorRenderFlags_IntPtr_Int32(self, Call_VornaEngine_Terrain_get_nativeInstance(self), value_);
}

// ---- operations through the native terrain ----

float VornaEngine_Terrain_SampleHeight_VornaEngine_Vector3(Terrain* self, VornaEngine_Vector3_t worldPosition_,
                                                            const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    return Call_VornaEngine_Terrain_INTERNAL_CALL_Internal_SampleHeight_VornaEngine_Terrain_IntPtr_VornaEngine_Vector3Ref(
        self, instance, &worldPosition_);
}

void VornaEngine_Terrain_ApplyDelayedHeightmapModification(Terrain* self, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_Internal_ApplyDelayedHeightmapModification_IntPtr(
        self, Call_VornaEngine_Terrain_get_nativeInstance(self));
}

void VornaEngine_Terrain_AddTreeInstance_VornaEngine_TreeInstance(Terrain* self, VornaEngine_TreeInstance_t instance_,
                                                                  const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    VornaEngine_TreeInstance_t copy = instance_;
    Call_VornaEngine_Terrain_INTERNAL_CALL_Internal_AddTreeInstance_VornaEngine_Terrain_IntPtr_VornaEngine_TreeInstanceRef(
        self, instance, &copy);
}

namespace
{
// A neighbour's native terrain when it is alive, else the zero pointer.
intptr_t NeighbourInstance(Terrain* neighbour)
{
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(AsObject(neighbour)))
        return 0;
    return Call_VornaEngine_Terrain_get_nativeInstance(neighbour);
}
} // namespace

void VornaEngine_Terrain_SetNeighbors_VornaEngine_Terrain_VornaEngine_Terrain_VornaEngine_Terrain_VornaEngine_Terrain(
    Terrain* self, Terrain* left_, Terrain* top_, Terrain* right_, Terrain* bottom_, const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    const intptr_t left = NeighbourInstance(left_), top = NeighbourInstance(top_);
    const intptr_t right = NeighbourInstance(right_), bottom = NeighbourInstance(bottom_);
    Call_VornaEngine_Terrain_Internal_SetNeighbors_IntPtr_IntPtr_IntPtr_IntPtr_IntPtr(self, instance, left, top, right,
                                                                                      bottom);
}

VornaEngine_Vector3_t VornaEngine_Terrain_GetPosition(Terrain* self, const ZentuMethod*)
{
    return Call_VornaEngine_Terrain_Internal_GetPosition_IntPtr(self, Call_VornaEngine_Terrain_get_nativeInstance(self));
}

void VornaEngine_Terrain_Flush(Terrain* self, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_Internal_Flush_IntPtr(self, Call_VornaEngine_Terrain_get_nativeInstance(self));
}

void VornaEngine_Terrain_RemoveTrees_VornaEngine_Vector2_Single_Int32(Terrain* self, VornaEngine_Vector2_t position_,
                                                                      float radius_, int32_t prototypeIndex_,
                                                                      const ZentuMethod*)
{
    const intptr_t instance = Call_VornaEngine_Terrain_get_nativeInstance(self);
    Call_VornaEngine_Terrain_INTERNAL_CALL_Internal_RemoveTrees_VornaEngine_Terrain_IntPtr_VornaEngine_Vector2Ref_Single_Int32(
        self, instance, &position_, radius_, prototypeIndex_);
}

// ---- engine messages ----

void VornaEngine_Terrain_OnEnable(Terrain* self, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_Internal_OnEnable_IntPtr(self, Call_VornaEngine_Terrain_get_nativeInstance(self));
}

void VornaEngine_Terrain_OnDisable(Terrain* self, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_Internal_OnDisable_IntPtr(self, Call_VornaEngine_Terrain_get_nativeInstance(self));
}

// The component's destroy handler: disabled, then the native terrain freed; a later use builds a new one.
void VornaEngine_Terrain_OnDestroy(Terrain* self, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_OnDisable(self);
    Call_VornaEngine_Terrain_Cleanup_IntPtr(self, self->m_TerrainInstance);
    self->m_TerrainInstance = 0;
}

void VornaEngine_Terrain_OnTerrainChanged_VornaEngine_TerrainChangedFlags(Terrain* self, int32_t flags_, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_Internal_OnTerrainChanged_IntPtr_VornaEngine_TerrainChangedFlags(
        self, Call_VornaEngine_Terrain_get_nativeInstance(self), flags_);
}

void VornaEngine_Terrain_SetLightmapIndex_Int32(Terrain* self, int32_t index_, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_set_lightmapIndex_Int32(self, index_);
}

void VornaEngine_Terrain_ShiftLightmapIndex_Int32(Terrain* self, int32_t offset_, const ZentuMethod*)
{
    Call_VornaEngine_Terrain_set_lightmapIndex_Int32(self, Call_VornaEngine_Terrain_get_lightmapIndex(self) + offset_);
}

// Over a copy of the active list (enabling and disabling change the list itself).
void VornaEngine_Terrain_ReconnectTerrainData(const ZentuMethod*)
{
    ManagedArray* active = Call_VornaEngine_Terrain_get_activeTerrains();
    const uint32_t count = active != nullptr ? zentu::vm::ZentuArrayGetLength(active) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        Terrain* terrain = *static_cast<Terrain**>(
            zentu::vm::ZentuArrayGetElementAddress(active, sizeof(Terrain*), static_cast<int32_t>(i)));
        if (terrain == nullptr)
            continue;
        VornaEngine_TerrainData_t* data = Call_VornaEngine_Terrain_get_terrainData(terrain);
        if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(AsObject(data)))
            Call_VornaEngine_Terrain_OnDisable(terrain);
        else if (!Call_VornaEngine_TerrainData_HasUser_VornaEngine_GameObject(data, Call_VornaEngine_Component_get_gameObject(terrain)))
        {
            Call_VornaEngine_Terrain_OnDisable(terrain);
            Call_VornaEngine_Terrain_OnEnable(terrain);
        }
    }
}

namespace
{
System_Type_t* TypeOf(int32_t typeIndex)
{
    return reinterpret_cast<System_Type_t*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
}
} // namespace

VornaEngine_GameObject_t* VornaEngine_Terrain_CreateTerrainGameObject_VornaEngine_TerrainData(
    VornaEngine_TerrainData_t* assignTerrain_, const ZentuMethod*)
{
    ManagedArray* types =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), 2);
    auto** slots = static_cast<System_Type_t**>(zentu::vm::ZentuArrayGetElementAddress(types, sizeof(void*), 0));
    slots[0] = TypeOf(zentu::gen::kType_VornaEngine_Terrain);
    slots[1] = TypeOf(zentu::gen::kType_VornaEngine_TerrainCollider);
    VornaEngine_GameObject_t* gameObject =
        New_VornaEngine_GameObject_String_System_TypeArray(zentu::vm::ZentuStringNewFromCString("Terrain"), types);
    Call_VornaEngine_GameObject_set_isStatic_Boolean(gameObject, true);
    Terrain* terrain = IsInst_VornaEngine_Terrain(Call_VornaEngine_GameObject_GetComponent_System_Type(
        gameObject, TypeOf(zentu::gen::kType_VornaEngine_Terrain)));
    VornaEngine_TerrainCollider_t* collider = IsInst_VornaEngine_TerrainCollider(
        Call_VornaEngine_GameObject_GetComponent_System_Type(gameObject, TypeOf(zentu::gen::kType_VornaEngine_TerrainCollider)));
    Call_VornaEngine_TerrainCollider_set_terrainData_VornaEngine_TerrainData(zentu::gen::NotNull(collider), assignTerrain_);
    Call_VornaEngine_Terrain_set_terrainData_VornaEngine_TerrainData(zentu::gen::NotNull(terrain), assignTerrain_);
    Call_VornaEngine_Terrain_OnEnable(terrain);
    return gameObject;
}
