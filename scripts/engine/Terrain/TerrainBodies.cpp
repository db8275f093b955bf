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
using Terrain = VornaEngine::Terrain;

namespace
{
VornaEngine::Object* AsObject(void* object) { return reinterpret_cast<VornaEngine::Object*>(object); }

// Engine-object inequality for references, plain inequality for numbers and flags.
bool Differs(VornaEngine::TerrainData* a, VornaEngine::TerrainData* b)
{
    return Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(AsObject(a), AsObject(b));
}
bool Differs(VornaEngine::Material* a, VornaEngine::Material* b)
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
    self->MakeSureObjectIsAlive();
    if (self->m_TerrainInstance == 0)
    {
        const intptr_t instance = self->Construct();
        self->m_TerrainInstance = instance;
        self->Internal_SetTerrainData(instance, self->m_TerrainData);
        self->Internal_SetTreeDistance(instance, self->m_TreeDistance);
        self->Internal_SetTreeBillboardDistance(instance, self->m_TreeBillboardDistance);
        self->Internal_SetTreeCrossFadeLength(instance, self->m_TreeCrossFadeLength);
        self->Internal_SetTreeMaximumFullLODCount(instance, self->m_TreeMaximumFullLODCount);
        self->Internal_SetDetailObjectDistance(instance, self->m_DetailObjectDistance);
        self->Internal_SetDetailObjectDensity(instance, self->m_DetailObjectDensity);
        self->Internal_SetHeightmapPixelError(instance, self->m_HeightmapPixelError);
        self->Internal_SetBasemapDistance(instance, self->m_BasemapDistance);
        self->Internal_SetHeightmapMaximumLOD(instance, self->m_HeightmapMaximumLOD);
        self->Internal_SetCastShadows(instance, self->m_CastShadows);
        self->Internal_SetLightmapIndex(instance, self->m_LightmapIndex);
        self->Internal_SetLightmapSize(instance, self->m_LightmapSize);
        self->Internal_SetDrawTreesAndFoliage(instance, self->m_DrawTreesAndFoliage);
        self->Internal_SetCollectDetailPatches(instance, self->m_CollectDetailPatches);
        self->Internal_SetMaterialTemplate(instance, self->m_MaterialTemplate);
    }
    return self->m_TerrainInstance;
}

void VornaEngine_Terrain_set_nativeInstance_IntPtr(Terrain* self, intptr_t value_, const ZentuMethod*)
{
    self->m_TerrainInstance = value_;
}

// The settings: the managed field always wins.
VornaEngine::TerrainData* VornaEngine_Terrain_get_terrainData(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_TerrainData, self->Internal_GetTerrainData(instance)))
        self->Internal_SetTerrainData(instance, self->m_TerrainData);
    return self->m_TerrainData;
}
void VornaEngine_Terrain_set_terrainData_VornaEngine_TerrainData(Terrain* self, VornaEngine::TerrainData* value_,
                                                                 const ZentuMethod*)
{
    self->m_TerrainData = value_;
    self->Internal_SetTerrainData(self->nativeInstance(), value_);
}
float VornaEngine_Terrain_get_treeDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_TreeDistance, self->Internal_GetTreeDistance(instance)))
        self->Internal_SetTreeDistance(instance, self->m_TreeDistance);
    return self->m_TreeDistance;
}
void VornaEngine_Terrain_set_treeDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_TreeDistance = value_;
    self->Internal_SetTreeDistance(self->nativeInstance(), value_);
}
float VornaEngine_Terrain_get_treeBillboardDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_TreeBillboardDistance, self->Internal_GetTreeBillboardDistance(instance)))
        self->Internal_SetTreeBillboardDistance(instance, self->m_TreeBillboardDistance);
    return self->m_TreeBillboardDistance;
}
void VornaEngine_Terrain_set_treeBillboardDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_TreeBillboardDistance = value_;
    self->Internal_SetTreeBillboardDistance(self->nativeInstance(), value_);
}
float VornaEngine_Terrain_get_treeCrossFadeLength(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_TreeCrossFadeLength, self->Internal_GetTreeCrossFadeLength(instance)))
        self->Internal_SetTreeCrossFadeLength(instance, self->m_TreeCrossFadeLength);
    return self->m_TreeCrossFadeLength;
}
void VornaEngine_Terrain_set_treeCrossFadeLength_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_TreeCrossFadeLength = value_;
    self->Internal_SetTreeCrossFadeLength(self->nativeInstance(), value_);
}
int32_t VornaEngine_Terrain_get_treeMaximumFullLODCount(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_TreeMaximumFullLODCount, self->Internal_GetTreeMaximumFullLODCount(instance)))
        self->Internal_SetTreeMaximumFullLODCount(instance, self->m_TreeMaximumFullLODCount);
    return self->m_TreeMaximumFullLODCount;
}
void VornaEngine_Terrain_set_treeMaximumFullLODCount_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_TreeMaximumFullLODCount = value_;
    self->Internal_SetTreeMaximumFullLODCount(self->nativeInstance(), value_);
}
float VornaEngine_Terrain_get_detailObjectDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_DetailObjectDistance, self->Internal_GetDetailObjectDistance(instance)))
        self->Internal_SetDetailObjectDistance(instance, self->m_DetailObjectDistance);
    return self->m_DetailObjectDistance;
}
void VornaEngine_Terrain_set_detailObjectDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_DetailObjectDistance = value_;
    self->Internal_SetDetailObjectDistance(self->nativeInstance(), value_);
}
float VornaEngine_Terrain_get_detailObjectDensity(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_DetailObjectDensity, self->Internal_GetDetailObjectDensity(instance)))
        self->Internal_SetDetailObjectDensity(instance, self->m_DetailObjectDensity);
    return self->m_DetailObjectDensity;
}
void VornaEngine_Terrain_set_detailObjectDensity_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_DetailObjectDensity = value_;
    self->Internal_SetDetailObjectDensity(self->nativeInstance(), value_);
}
float VornaEngine_Terrain_get_heightmapPixelError(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_HeightmapPixelError, self->Internal_GetHeightmapPixelError(instance)))
        self->Internal_SetHeightmapPixelError(instance, self->m_HeightmapPixelError);
    return self->m_HeightmapPixelError;
}
void VornaEngine_Terrain_set_heightmapPixelError_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_HeightmapPixelError = value_;
    self->Internal_SetHeightmapPixelError(self->nativeInstance(), value_);
}
float VornaEngine_Terrain_get_basemapDistance(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_BasemapDistance, self->Internal_GetBasemapDistance(instance)))
        self->Internal_SetBasemapDistance(instance, self->m_BasemapDistance);
    return self->m_BasemapDistance;
}
void VornaEngine_Terrain_set_basemapDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->m_BasemapDistance = value_;
    self->Internal_SetBasemapDistance(self->nativeInstance(), value_);
}
int32_t VornaEngine_Terrain_get_heightmapMaximumLOD(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_HeightmapMaximumLOD, self->Internal_GetHeightmapMaximumLOD(instance)))
        self->Internal_SetHeightmapMaximumLOD(instance, self->m_HeightmapMaximumLOD);
    return self->m_HeightmapMaximumLOD;
}
void VornaEngine_Terrain_set_heightmapMaximumLOD_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_HeightmapMaximumLOD = value_;
    self->Internal_SetHeightmapMaximumLOD(self->nativeInstance(), value_);
}
bool VornaEngine_Terrain_get_castShadows(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_CastShadows, self->Internal_GetCastShadows(instance)))
        self->Internal_SetCastShadows(instance, self->m_CastShadows);
    return self->m_CastShadows;
}
void VornaEngine_Terrain_set_castShadows_Boolean(Terrain* self, bool value_, const ZentuMethod*)
{
    self->m_CastShadows = value_;
    self->Internal_SetCastShadows(self->nativeInstance(), value_);
}
int32_t VornaEngine_Terrain_get_lightmapIndex(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_LightmapIndex, self->Internal_GetLightmapIndex(instance)))
        self->Internal_SetLightmapIndex(instance, self->m_LightmapIndex);
    return self->m_LightmapIndex;
}
void VornaEngine_Terrain_set_lightmapIndex_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_LightmapIndex = value_;
    self->Internal_SetLightmapIndex(self->nativeInstance(), value_);
}
int32_t VornaEngine_Terrain_get_lightmapSize(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_LightmapSize, self->Internal_GetLightmapSize(instance)))
        self->Internal_SetLightmapSize(instance, self->m_LightmapSize);
    return self->m_LightmapSize;
}
void VornaEngine_Terrain_set_lightmapSize_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->m_LightmapSize = value_;
    self->Internal_SetLightmapSize(self->nativeInstance(), value_);
}
bool VornaEngine_Terrain_get_drawTreesAndFoliage(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_DrawTreesAndFoliage, self->Internal_GetDrawTreesAndFoliage(instance)))
        self->Internal_SetDrawTreesAndFoliage(instance, self->m_DrawTreesAndFoliage);
    return self->m_DrawTreesAndFoliage;
}
void VornaEngine_Terrain_set_drawTreesAndFoliage_Boolean(Terrain* self, bool value_, const ZentuMethod*)
{
    self->m_DrawTreesAndFoliage = value_;
    self->Internal_SetDrawTreesAndFoliage(self->nativeInstance(), value_);
}
bool VornaEngine_Terrain_get_collectDetailPatches(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_CollectDetailPatches, self->Internal_GetCollectDetailPatches(instance)))
        self->Internal_SetCollectDetailPatches(instance, self->m_CollectDetailPatches);
    return self->m_CollectDetailPatches;
}
void VornaEngine_Terrain_set_collectDetailPatches_Boolean(Terrain* self, bool value_, const ZentuMethod*)
{
    self->m_CollectDetailPatches = value_;
    self->Internal_SetCollectDetailPatches(self->nativeInstance(), value_);
}
VornaEngine::Material* VornaEngine_Terrain_get_materialTemplate(Terrain* self, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    if (Differs(self->m_MaterialTemplate, self->Internal_GetMaterialTemplate(instance)))
        self->Internal_SetMaterialTemplate(instance, self->m_MaterialTemplate);
    return self->m_MaterialTemplate;
}
void VornaEngine_Terrain_set_materialTemplate_VornaEngine_Material(Terrain* self, VornaEngine::Material* value_,
                                                                   const ZentuMethod*)
{
    self->m_MaterialTemplate = value_;
    self->Internal_SetMaterialTemplate(self->nativeInstance(), value_);
}

float VornaEngine_Terrain_get_splatmapDistance(Terrain* self, const ZentuMethod*) { return self->basemapDistance(); }
void VornaEngine_Terrain_set_splatmapDistance_Single(Terrain* self, float value_, const ZentuMethod*)
{
    self->set_basemapDistance(value_);
}

int32_t VornaEngine_Terrain_get_editorRenderFlags(Terrain* self, const ZentuMethod*)
{
    return self->GetEditorRenderFlags(self->nativeInstance());
}
void VornaEngine_Terrain_set_editorRenderFlags_Int32(Terrain* self, int32_t value_, const ZentuMethod*)
{
    self->SetEditorRenderFlags(self->nativeInstance(), value_);
}

// ---- operations through the native terrain ----

float VornaEngine_Terrain_SampleHeight_VornaEngine_Vector3(Terrain* self, VornaEngine::Vector3 worldPosition_,
                                                           const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    return VornaEngine::Terrain::INTERNAL_CALL_Internal_SampleHeight(self, instance, &worldPosition_);
}

void VornaEngine_Terrain_ApplyDelayedHeightmapModification(Terrain* self, const ZentuMethod*)
{
    self->Internal_ApplyDelayedHeightmapModification(self->nativeInstance());
}

void VornaEngine_Terrain_AddTreeInstance_VornaEngine_TreeInstance(Terrain* self, VornaEngine::TreeInstance instance_,
                                                                  const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    VornaEngine::TreeInstance copy = instance_;
    VornaEngine::Terrain::INTERNAL_CALL_Internal_AddTreeInstance(self, instance, &copy);
}

namespace
{
// A neighbour's native terrain when it is alive, else the zero pointer.
intptr_t NeighbourInstance(Terrain* neighbour)
{
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(AsObject(neighbour)))
        return 0;
    return neighbour->nativeInstance();
}
} // namespace

void VornaEngine_Terrain_SetNeighbors_VornaEngine_Terrain_VornaEngine_Terrain_VornaEngine_Terrain_VornaEngine_Terrain(
    Terrain* self, Terrain* left_, Terrain* top_, Terrain* right_, Terrain* bottom_, const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    const intptr_t left = NeighbourInstance(left_), top = NeighbourInstance(top_);
    const intptr_t right = NeighbourInstance(right_), bottom = NeighbourInstance(bottom_);
    self->Internal_SetNeighbors(instance, left, top, right, bottom);
}

VornaEngine::Vector3 VornaEngine_Terrain_GetPosition(Terrain* self, const ZentuMethod*)
{
    return self->Internal_GetPosition(self->nativeInstance());
}

void VornaEngine_Terrain_Flush(Terrain* self, const ZentuMethod*) { self->Internal_Flush(self->nativeInstance()); }

void VornaEngine_Terrain_RemoveTrees_VornaEngine_Vector2_Single_Int32(Terrain* self, VornaEngine::Vector2 position_,
                                                                      float radius_, int32_t prototypeIndex_,
                                                                      const ZentuMethod*)
{
    const intptr_t instance = self->nativeInstance();
    VornaEngine::Terrain::INTERNAL_CALL_Internal_RemoveTrees(self, instance, &position_, radius_, prototypeIndex_);
}

// ---- engine messages ----

void VornaEngine_Terrain_OnEnable(Terrain* self, const ZentuMethod*)
{
    self->Internal_OnEnable(self->nativeInstance());
}

void VornaEngine_Terrain_OnDisable(Terrain* self, const ZentuMethod*)
{
    self->Internal_OnDisable(self->nativeInstance());
}

// The component's destroy handler: disabled, then the native terrain freed; a later use builds a new one.
void VornaEngine_Terrain_OnDestroy(Terrain* self, const ZentuMethod*)
{
    self->OnDisable();
    self->Cleanup(self->m_TerrainInstance);
    self->m_TerrainInstance = 0;
}

void VornaEngine_Terrain_OnTerrainChanged_VornaEngine_TerrainChangedFlags(Terrain* self, int32_t flags_,
                                                                          const ZentuMethod*)
{
    self->Internal_OnTerrainChanged(self->nativeInstance(), flags_);
}

void VornaEngine_Terrain_SetLightmapIndex_Int32(Terrain* self, int32_t index_, const ZentuMethod*)
{
    self->set_lightmapIndex(index_);
}

void VornaEngine_Terrain_ShiftLightmapIndex_Int32(Terrain* self, int32_t offset_, const ZentuMethod*)
{
    self->set_lightmapIndex(self->lightmapIndex() + offset_);
}

// Over a copy of the active list (enabling and disabling change the list itself).
void VornaEngine_Terrain_ReconnectTerrainData(const ZentuMethod*)
{
    ManagedArray* active = VornaEngine::Terrain::activeTerrains();
    const uint32_t count = active != nullptr ? zentu::vm::ZentuArrayGetLength(active) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        Terrain* terrain = *static_cast<Terrain**>(
            zentu::vm::ZentuArrayGetElementAddress(active, sizeof(Terrain*), static_cast<int32_t>(i)));
        if (terrain == nullptr)
            continue;
        VornaEngine::TerrainData* data = terrain->terrainData();
        if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(AsObject(data)))
            terrain->OnDisable();
        else if (!data->HasUser(terrain->gameObject()))
        {
            terrain->OnDisable();
            terrain->OnEnable();
        }
    }
}

namespace
{
System::Type* TypeOf(int32_t typeIndex)
{
    return reinterpret_cast<System::Type*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
}
} // namespace

VornaEngine::GameObject*
VornaEngine_Terrain_CreateTerrainGameObject_VornaEngine_TerrainData(VornaEngine::TerrainData* assignTerrain_,
                                                                    const ZentuMethod*)
{
    ManagedArray* types =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), 2);
    auto** slots = static_cast<System::Type**>(zentu::vm::ZentuArrayGetElementAddress(types, sizeof(void*), 0));
    slots[0] = TypeOf(zentu::gen::kType_VornaEngine_Terrain);
    slots[1] = TypeOf(zentu::gen::kType_VornaEngine_TerrainCollider);
    VornaEngine::GameObject* gameObject =
        New_VornaEngine_GameObject_String_System_TypeArray(zentu::vm::ZentuStringNewFromCString("Terrain"), types);
    gameObject->set_isStatic(true);
    Terrain* terrain =
        IsInst_VornaEngine_Terrain(gameObject->GetComponent(TypeOf(zentu::gen::kType_VornaEngine_Terrain)));
    VornaEngine::TerrainCollider* collider = IsInst_VornaEngine_TerrainCollider(
        gameObject->GetComponent(TypeOf(zentu::gen::kType_VornaEngine_TerrainCollider)));
    collider->set_terrainData(assignTerrain_);
    terrain->set_terrainData(assignTerrain_);
    terrain->OnEnable();
    return gameObject;
}
