// Game.SkinnedVertexBaker, Game.VertexWeightSetter, Game.SkinWeightGizmo (with Game.SkinInfluence) and
// Game.VertexHandleEditor: the vertex tools of rigged 2D characters, over the engine's meshes and skins.
#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;
using InfluenceList = System_Collections_Generic_List_1_Game_SkinInfluence_t;
using InfluenceTable = System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_t;
using BoneWeight = VornaEngine_BoneWeight_t;
using Colour = VornaEngine_Color_t;

namespace
{

V3 Scaled(V3 v, float s) { return V3{v.x * s, v.y * s, v.z * s}; }

// Bone index k and weight k of a bone weight.
int32_t BoneIndex(const BoneWeight& w, int k)
{
    const int32_t indices[] = {w.m_BoneIndex0, w.m_BoneIndex1, w.m_BoneIndex2, w.m_BoneIndex3};
    return indices[k];
}
float Weight(const BoneWeight& w, int k)
{
    const float weights[] = {w.m_Weight0, w.m_Weight1, w.m_Weight2, w.m_Weight3};
    return weights[k];
}

// The gizmo colour of a vertex by how many bones hold it.
Colour InfluenceColour(int32_t count)
{
    switch (count)
    {
    case 2:
        return Colour{0, 1, 0, 1};
    case 3:
        return Colour{0, 0, 1, 1};
    case 4:
        return Colour{1, 0, 0, 1};
    default:
        return Colour{0, 0, 0, 1};
    }
}

ManagedArray* TaggedHandles()
{
    return Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(TWEEN_TEXT(VertexHandleEditor_HandleTag));
}

} // namespace

// --- SkinnedVertexBaker ---

void Game_SkinnedVertexBaker_ctor(Game_SkinnedVertexBaker_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SkinnedVertexBaker_Start(Game_SkinnedVertexBaker_t* self, const ZentuMethod*)
{
    Call_Game_SkinnedVertexBaker_FindRenderer(self);
}
void Game_SkinnedVertexBaker_LateUpdate(Game_SkinnedVertexBaker_t* self, const ZentuMethod*)
{
    Call_Game_SkinnedVertexBaker_BakeToChildren(self);
}
void Game_SkinnedVertexBaker_FindRenderer(Game_SkinnedVertexBaker_t* self, const ZentuMethod*)
{
    self->SkinnedRenderer = Component<VornaEngine_SkinnedMeshRenderer_t>(self);
}
// More children than baked vertices raises IndexOutOfRangeException once the vertices run out; the children
// before it are placed.
void Game_SkinnedVertexBaker_BakeToChildren(Game_SkinnedVertexBaker_t* self, const ZentuMethod*)
{
    // One scratch mesh for the component's life: a new mesh each frame would pile up engine objects.
    if (!Alive(self->BakedMesh))
        self->BakedMesh = New_VornaEngine_Mesh();
    Call_VornaEngine_SkinnedMeshRenderer_BakeMesh_VornaEngine_Mesh(zentu::gen::NotNull(self->SkinnedRenderer),
                                                                   self->BakedMesh);
    ManagedArray* vertices = Call_VornaEngine_Mesh_get_vertices(self->BakedMesh);
    Transform* own = TransformOf(self);
    const int32_t children = Call_VornaEngine_Transform_get_childCount(own);
    for (int32_t i = 0; i < children; ++i)
    {
        if (i >= Length(vertices))
            tween::RaiseIndexOutOfRange();
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(
            Call_VornaEngine_Transform_GetChild_Int32(own, i), At<V3>(vertices, i));
    }
}

// --- VertexWeightSetter ---

void Game_VertexWeightSetter_ctor(Game_VertexWeightSetter_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VertexWeightSetter_LateUpdate(Game_VertexWeightSetter_t* self, const ZentuMethod*)
{
    Call_Game_VertexWeightSetter_ApplyWeights(self);
}
// A bone index is written only where its bone is given; the four weights always are.
void Game_VertexWeightSetter_ApplyWeights(Game_VertexWeightSetter_t* self, const ZentuMethod*)
{
    ManagedArray* weights = Call_VornaEngine_Mesh_get_boneWeights(zentu::gen::NotNull(self->TargetMesh));
    if (self->VertexIndex < 0 || self->VertexIndex >= Length(weights))
        tween::RaiseIndexOutOfRange();
    BoneWeight& entry = At<BoneWeight>(weights, self->VertexIndex);
    if (Alive(self->Bone0))
        entry.m_BoneIndex0 = self->BoneIndex0;
    if (Alive(self->Bone1))
        entry.m_BoneIndex1 = self->BoneIndex1;
    if (Alive(self->Bone2))
        entry.m_BoneIndex2 = self->BoneIndex2;
    if (Alive(self->Bone3))
        entry.m_BoneIndex3 = self->BoneIndex3;
    entry.m_Weight0 = self->Weight0;
    entry.m_Weight1 = self->Weight1;
    entry.m_Weight2 = self->Weight2;
    entry.m_Weight3 = self->Weight3;
    Call_VornaEngine_Mesh_set_boneWeights_VornaEngine_BoneWeightArray(self->TargetMesh, weights);
    Call_VornaEngine_SkinnedMeshRenderer_set_sharedMesh_VornaEngine_Mesh(zentu::gen::NotNull(self->TargetRenderer),
                                                                         self->TargetMesh);
}

// --- SkinInfluence and SkinWeightGizmo ---

void Game_SkinInfluence_ctor(Game_SkinInfluence_t* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

void Game_SkinWeightGizmo_ctor(Game_SkinWeightGizmo_t* self, const ZentuMethod*)
{
    self->Influences = New_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SkinWeightGizmo_Start(Game_SkinWeightGizmo_t* self, const ZentuMethod*)
{
    Call_Game_SkinWeightGizmo_BuildInfluences(self);
}
void Game_SkinWeightGizmo_OnDrawGizmos(Game_SkinWeightGizmo_t* self, const ZentuMethod*)
{
    Call_Game_SkinWeightGizmo_DrawInfluences(self);
}

// Each call appends one list per vertex; a bone index past the renderer's bones raises
// IndexOutOfRangeException.
void Game_SkinWeightGizmo_BuildInfluences(Game_SkinWeightGizmo_t* self, const ZentuMethod*)
{
    auto* renderer = zentu::gen::NotNull(Component<VornaEngine_SkinnedMeshRenderer_t>(self));
    self->SourceMesh = Call_VornaEngine_SkinnedMeshRenderer_get_sharedMesh(renderer);
    VornaEngine_Mesh_t* mesh = zentu::gen::NotNull(self->SourceMesh);
    ManagedArray* vertices = Call_VornaEngine_Mesh_get_vertices(mesh);
    ManagedArray* weights = Call_VornaEngine_Mesh_get_boneWeights(mesh);
    ManagedArray* bones = Call_VornaEngine_SkinnedMeshRenderer_get_bones(renderer);
    const int32_t count = Call_VornaEngine_Mesh_get_vertexCount(mesh);
    for (int32_t i = 0; i < count; ++i)
    {
        const V3 world =
            Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(TransformOf(self), At<V3>(vertices, i));
        const BoneWeight weight = At<BoneWeight>(weights, i);
        InfluenceList* list = New_System_Collections_Generic_List_1_Game_SkinInfluence();
        for (int k = 0; k < 4; ++k)
        {
            if (!(Weight(weight, k) > 0.0f))
                continue;
            const int32_t index = BoneIndex(weight, k);
            if (index < 0 || index >= Length(bones))
                tween::RaiseIndexOutOfRange();
            auto* influence = New_Game_SkinInfluence();
            influence->Bone = At<Transform*>(bones, index);
            influence->Weight = Weight(weight, k);
            influence->LocalPosition = Call_VornaEngine_Transform_InverseTransformPoint_VornaEngine_Vector3(
                zentu::gen::NotNull(influence->Bone), world);
            Call_System_Collections_Generic_List_1_Game_SkinInfluence_Add_T(list, influence);
        }
        Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_Add_T(
            self->Influences, list);
    }
}

void Game_SkinWeightGizmo_DrawInfluences(Game_SkinWeightGizmo_t* self, const ZentuMethod*)
{
    if (!Call_VornaEngine_Application_get_isPlaying() || !Call_VornaEngine_Behaviour_get_enabled(self))
        return;
    VornaEngine_Mesh_t* mesh = zentu::gen::NotNull(self->SourceMesh);
    ManagedArray* normals = Call_VornaEngine_Mesh_get_normals(mesh);
    const int32_t count = Call_VornaEngine_Mesh_get_vertexCount(mesh);
    for (int32_t i = 0; i < count; ++i)
    {
        InfluenceList* list =
            Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_get_Item_Int32(
                self->Influences, i);
        const int32_t n =
            Call_System_Collections_Generic_List_1_Game_SkinInfluence_get_Count(zentu::gen::NotNull(list));
        V3 posed{0, 0, 0};
        V3 normal{0, 0, 0};
        const V3 restNormal = i < Length(normals) ? At<V3>(normals, i) : V3{0, 0, 0};
        for (int32_t j = 0; j < n; ++j)
        {
            Game_SkinInfluence_t* influence =
                zentu::gen::NotNull(Call_System_Collections_Generic_List_1_Game_SkinInfluence_get_Item_Int32(list, j));
            Transform* bone = zentu::gen::NotNull(influence->Bone);
            posed = Add(posed, Scaled(Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(
                                          bone, influence->LocalPosition),
                                      influence->Weight));
            normal =
                Add(normal, Scaled(Call_VornaEngine_Transform_TransformDirection_VornaEngine_Vector3(bone, restNormal),
                                   influence->Weight));
        }
        Call_VornaEngine_Gizmos_set_color_VornaEngine_Color(InfluenceColour(n));
        const float size = static_cast<float>(n) * 0.05f;
        Call_VornaEngine_Gizmos_DrawWireCube_VornaEngine_Vector3_VornaEngine_Vector3(posed, V3{size, size, size});
        Call_VornaEngine_Gizmos_DrawRay_VornaEngine_Vector3_VornaEngine_Vector3(posed, normal);
    }
}

// --- VertexHandleEditor ---

void Game_VertexHandleEditor_ctor(Game_VertexHandleEditor_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VertexHandleEditor_Start(Game_VertexHandleEditor_t* self, const ZentuMethod*)
{
    Call_Game_VertexHandleEditor_CreateHandles(self);
}
void Game_VertexHandleEditor_LateUpdate(Game_VertexHandleEditor_t* self, const ZentuMethod*)
{
    Call_Game_VertexHandleEditor_ApplyHandles(self);
}

void Game_VertexHandleEditor_CreateHandles(Game_VertexHandleEditor_t* self, const ZentuMethod*)
{
    auto* filter = zentu::gen::NotNull(Component<VornaEngine_MeshFilter_t>(self));
    self->EditedMesh = Call_VornaEngine_MeshFilter_get_sharedMesh(filter);
    self->Vertices = Call_VornaEngine_Mesh_get_vertices(zentu::gen::NotNull(self->EditedMesh));
    for (int32_t i = 0; i < Length(self->Vertices); ++i)
    {
        self->LastHandlePosition =
            Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(TransformOf(self), At<V3>(self->Vertices, i));
        auto* handle = New_VornaEngine_GameObject_String(TWEEN_TEXT(VertexHandleEditor_HandleTag));
        Transform* placed = Call_VornaEngine_GameObject_get_transform(handle);
        SetWorldPosition(placed, self->LastHandlePosition);
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(placed, TransformOf(self));
        Call_VornaEngine_GameObject_set_tag_String(handle, TWEEN_TEXT(VertexHandleEditor_HandleTag));
        V3 logged = self->LastHandlePosition;
        Call_VornaEngine_MonoBehaviour_Print_Object(tween::BoxV3(logged));
    }
}

// Handles pair with vertices by their place in the scene's list of tagged objects, so every editor's handles
// take part; fewer handles than vertices raises IndexOutOfRangeException before the mesh is written.
void Game_VertexHandleEditor_ApplyHandles(Game_VertexHandleEditor_t* self, const ZentuMethod*)
{
    self->Handles = TaggedHandles();
    const int32_t count = Length(zentu::gen::NotNull(self->Vertices));
    for (int32_t i = 0; i < count; ++i)
    {
        if (i >= Length(self->Handles))
            tween::RaiseIndexOutOfRange();
        auto* handle = zentu::gen::NotNull(At<VornaEngine_GameObject_t*>(self->Handles, i));
        At<V3>(self->Vertices, i) = tween::LocalPosition(Call_VornaEngine_GameObject_get_transform(handle));
    }
    VornaEngine_Mesh_t* mesh = zentu::gen::NotNull(self->EditedMesh);
    Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, self->Vertices);
    Call_VornaEngine_Mesh_RecalculateBounds(mesh);
    Call_VornaEngine_Mesh_RecalculateNormals(mesh);
}

void Game_VertexHandleEditor_DeleteAllHandles(const ZentuMethod*)
{
    ManagedArray* handles = TaggedHandles();
    for (int32_t i = 0; i < Length(handles); ++i)
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(At<VornaEngine_GameObject_t*>(handles, i));
}
