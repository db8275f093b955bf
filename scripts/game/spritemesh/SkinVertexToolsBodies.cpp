// Game.SkinnedVertexBaker, Game.VertexWeightSetter, Game.SkinWeightGizmo (with Game.SkinInfluence) and
// Game.VertexHandleEditor: the vertex tools of rigged 2D characters, over the engine's meshes and skins.
#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;
using InfluenceList = System_Collections_Generic_List_1_Game_SkinInfluence_t;
using InfluenceTable = System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_t;
using BoneWeight = VornaEngine::BoneWeight;
using Colour = VornaEngine::Color;

namespace
{

V3 Scaled(V3 v, float s) { return V3{v.x * s, v.y * s, v.z * s}; }

// Bone index k and weight k of a bone weight.
int32_t BoneIndex(const BoneWeight& w, int k)
{
    // k must be 0 to 3; it is not checked.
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
    // One bone, no bone and more than four all share black; two, three and four are green, blue
    // and red.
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

// Searches the whole scene on each call. The text is the same one CreateHandles sets as the tag,
// so the two must change together.
ManagedArray* TaggedHandles()
{
    return VornaEngine::GameObject::FindGameObjectsWithTag(TWEEN_TEXT(VertexHandleEditor_HandleTag));
}

} // namespace

// --- SkinnedVertexBaker ---

void Game_SkinnedVertexBaker_ctor(Game::SkinnedVertexBaker* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// BakeToChildren uses the renderer found here without a check, so this has to come before the
// first LateUpdate.
void Game_SkinnedVertexBaker_Start(Game::SkinnedVertexBaker* self, const ZentuMethod*) { self->FindRenderer(); }
void Game_SkinnedVertexBaker_LateUpdate(Game::SkinnedVertexBaker* self, const ZentuMethod*) { self->BakeToChildren(); }
void Game_SkinnedVertexBaker_FindRenderer(Game::SkinnedVertexBaker* self, const ZentuMethod*)
{
    self->SkinnedRenderer = Component<VornaEngine::SkinnedMeshRenderer>(self);
}
// More children than baked vertices raises IndexOutOfRangeException once the vertices run out; the children
// before it are placed.
void Game_SkinnedVertexBaker_BakeToChildren(Game::SkinnedVertexBaker* self, const ZentuMethod*)
{
    // One scratch mesh for the component's life: a new mesh each frame would pile up engine objects.
    if (!Alive(self->BakedMesh))
        self->BakedMesh = New_VornaEngine_Mesh();
    // Overwrites the scratch mesh with the current pose, so the vertices must be read after it.
    self->SkinnedRenderer->BakeMesh(self->BakedMesh);
    ManagedArray* vertices = self->BakedMesh->vertices();
    Transform* own = TransformOf(self);
    const int32_t children = own->childCount();
    for (int32_t i = 0; i < children; ++i)
    {
        // With 4 vertices and 6 children, children 0 to 3 are placed and i = 4 raises. With fewer
        // children the remaining vertices are ignored.
        if (i >= Length(vertices))
            tween::RaiseIndexOutOfRange();
        // Child i follows vertex i, so reordering the children changes which vertex each one
        // tracks.
        own->GetChild(i)->set_localPosition(At<V3>(vertices, i));
    }
}

// --- VertexWeightSetter ---

void Game_VertexWeightSetter_ctor(Game::VertexWeightSetter* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// Applied again on each LateUpdate, so changed fields take effect without any other call.
void Game_VertexWeightSetter_LateUpdate(Game::VertexWeightSetter* self, const ZentuMethod*) { self->ApplyWeights(); }
// A bone index is written only where its bone is given; the four weights always are.
void Game_VertexWeightSetter_ApplyWeights(Game::VertexWeightSetter* self, const ZentuMethod*)
{
    ManagedArray* weights = self->TargetMesh->boneWeights();
    // Raises before anything is written, so a wrong index leaves the mesh as it was.
    if (self->VertexIndex < 0 || self->VertexIndex >= Length(weights))
        tween::RaiseIndexOutOfRange();
    // A reference into the array, so the writes below change the array entry itself.
    BoneWeight& entry = At<BoneWeight>(weights, self->VertexIndex);
    // The bone only acts as a switch: the number written comes from BoneIndex0, which is not
    // checked against the bone.
    if (Alive(self->Bone0))
        entry.m_BoneIndex0 = self->BoneIndex0;
    if (Alive(self->Bone1))
        entry.m_BoneIndex1 = self->BoneIndex1;
    if (Alive(self->Bone2))
        entry.m_BoneIndex2 = self->BoneIndex2;
    if (Alive(self->Bone3))
        entry.m_BoneIndex3 = self->BoneIndex3;
    // The weights are written as given and not scaled to sum to 1. A slot without a bone still
    // gets its weight and keeps the index it had.
    entry.m_Weight0 = self->Weight0;
    entry.m_Weight1 = self->Weight1;
    entry.m_Weight2 = self->Weight2;
    entry.m_Weight3 = self->Weight3;
    // The whole array goes back through the setter, so the change does not depend on writes to the
    // array reaching the mesh. Other users of TargetMesh get the new weights too.
    self->TargetMesh->set_boneWeights(weights);
    self->TargetRenderer->set_sharedMesh(self->TargetMesh);
}

// --- SkinInfluence and SkinWeightGizmo ---

void Game_SkinInfluence_ctor(Game::SkinInfluence* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

// The outer list is made here and nowhere else; BuildInfluences only appends to it.
void Game_SkinWeightGizmo_ctor(Game::SkinWeightGizmo* self, const ZentuMethod*)
{
    self->Influences = New_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SkinWeightGizmo_Start(Game::SkinWeightGizmo* self, const ZentuMethod*) { self->BuildInfluences(); }
void Game_SkinWeightGizmo_OnDrawGizmos(Game::SkinWeightGizmo* self, const ZentuMethod*) { self->DrawInfluences(); }

// Each call appends one list per vertex; a bone index past the renderer's bones raises
// IndexOutOfRangeException.
void Game_SkinWeightGizmo_BuildInfluences(Game::SkinWeightGizmo* self, const ZentuMethod*)
{
    auto* renderer = zentu::gen::NotNull(Component<VornaEngine::SkinnedMeshRenderer>(self));
    self->SourceMesh = renderer->sharedMesh();
    VornaEngine::Mesh* mesh = zentu::gen::NotNull(self->SourceMesh);
    ManagedArray* vertices = mesh->vertices();
    ManagedArray* weights = mesh->boneWeights();
    ManagedArray* bones = renderer->bones();
    const int32_t count = mesh->vertexCount();
    for (int32_t i = 0; i < count; ++i)
    {
        // The vertex in world space as the object stands at build time; this is the pose all the
        // bone-local positions below are taken from.
        const V3 world =
            Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(TransformOf(self), At<V3>(vertices, i));
        const BoneWeight weight = At<BoneWeight>(weights, i);
        InfluenceList* list = New_System_Collections_Generic_List_1_Game_SkinInfluence();
        for (int k = 0; k < 4; ++k)
        {
            // Unused slots are dropped, so the list length is the number of bones that hold the
            // vertex. Written as "not above", it also drops a weight that is not a number.
            if (!(Weight(weight, k) > 0.0f))
                continue;
            const int32_t index = BoneIndex(weight, k);
            // Checked only for slots with a weight; an unused slot may hold any index.
            if (index < 0 || index >= Length(bones))
                tween::RaiseIndexOutOfRange();
            auto* influence = New_Game_SkinInfluence();
            influence->Bone = At<Transform*>(bones, index);
            influence->Weight = Weight(weight, k);
            // Kept in the bone's own space, so DrawInfluences can carry the point along with the
            // bone by transforming it back.
            influence->LocalPosition = influence->Bone->InverseTransformPoint(world);
            Call_System_Collections_Generic_List_1_Game_SkinInfluence_Add_T(list, influence);
        }
        // Added even when empty, so that list i belongs to vertex i. After a second build, the
        // lists of the first still come first and are the ones drawn.
        Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_Add_T(
            self->Influences, list);
    }
}

// Repeats the skinning by hand: each bone moves its stored point, and the results are summed by
// weight. If one of two bones at 0.5 each moves up by 2, the mark moves up by 1.
void Game_SkinWeightGizmo_DrawInfluences(Game::SkinWeightGizmo* self, const ZentuMethod*)
{
    // The lists and SourceMesh are filled from Start, so drawing waits for play mode.
    if (!VornaEngine::Application::isPlaying() || !self->enabled())
        return;
    VornaEngine::Mesh* mesh = zentu::gen::NotNull(self->SourceMesh);
    ManagedArray* normals = mesh->normals();
    const int32_t count = mesh->vertexCount();
    for (int32_t i = 0; i < count; ++i)
    {
        InfluenceList* list =
            Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_get_Item_Int32(
                self->Influences, i);
        const int32_t n =
            Call_System_Collections_Generic_List_1_Game_SkinInfluence_get_Count(zentu::gen::NotNull(list));
        V3 posed{0, 0, 0};
        V3 normal{0, 0, 0};
        // A mesh with too few normals gives a zero normal, which makes the ray below a point
        // instead of raising.
        const V3 restNormal = i < Length(normals) ? At<V3>(normals, i) : V3{0, 0, 0};
        for (int32_t j = 0; j < n; ++j)
        {
            Game::SkinInfluence* influence =
                zentu::gen::NotNull(Call_System_Collections_Generic_List_1_Game_SkinInfluence_get_Item_Int32(list, j));
            Transform* bone = zentu::gen::NotNull(influence->Bone);
            // The sum is not divided by the total weight, so weights that sum to less than 1 pull
            // the mark toward the world origin.
            posed = Add(posed, Scaled(Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(
                                          bone, influence->LocalPosition),
                                      influence->Weight));
            // Turned as a direction, not moved as a point. The sum is not brought back to unit
            // length, so the ray shortens where the bones disagree.
            normal = Add(normal, Scaled(bone->TransformDirection(restNormal), influence->Weight));
        }
        VornaEngine::Gizmos::set_color(InfluenceColour(n));
        // The cube grows with the number of bones: 0.05 for one, 0.2 for four, and no size for
        // none.
        const float size = static_cast<float>(n) * 0.05f;
        VornaEngine::Gizmos::DrawWireCube(posed, V3{size, size, size});
        VornaEngine::Gizmos::DrawRay(posed, normal);
    }
}

// --- VertexHandleEditor ---

void Game_VertexHandleEditor_ctor(Game::VertexHandleEditor* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VertexHandleEditor_Start(Game::VertexHandleEditor* self, const ZentuMethod*) { self->CreateHandles(); }
void Game_VertexHandleEditor_LateUpdate(Game::VertexHandleEditor* self, const ZentuMethod*) { self->ApplyHandles(); }

void Game_VertexHandleEditor_CreateHandles(Game::VertexHandleEditor* self, const ZentuMethod*)
{
    auto* filter = zentu::gen::NotNull(Component<VornaEngine::MeshFilter>(self));
    // This is the shared mesh, not a copy made here, so edits show on every object that uses it.
    self->EditedMesh = filter->sharedMesh();
    self->Vertices = self->EditedMesh->vertices();
    for (int32_t i = 0; i < Length(self->Vertices); ++i)
    {
        // Overwritten for each vertex; after the loop it holds the world position of the last one.
        self->LastHandlePosition =
            Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(TransformOf(self), At<V3>(self->Vertices, i));
        auto* handle = New_VornaEngine_GameObject_String(TWEEN_TEXT(VertexHandleEditor_HandleTag));
        Transform* placed = handle->transform();
        // Placed in world space at the vertex and then parented to this object, so that the
        // handle's local position, which ApplyHandles reads, is in the mesh's own space.
        SetWorldPosition(placed, self->LastHandlePosition);
        placed->set_parent(TransformOf(self));
        // The tag, not the name, is what lets ApplyHandles and DeleteAllHandles find the handle.
        handle->set_tag(TWEEN_TEXT(VertexHandleEditor_HandleTag));
        V3 logged = self->LastHandlePosition;
        VornaEngine::MonoBehaviour::Print(tween::BoxV3(logged));
    }
}

// Handles pair with vertices by their place in the scene's list of tagged objects, so every editor's handles
// take part; fewer handles than vertices raises IndexOutOfRangeException before the mesh is written.
void Game_VertexHandleEditor_ApplyHandles(Game::VertexHandleEditor* self, const ZentuMethod*)
{
    // Searched again on each call, so handles added or removed since the last one count at once.
    self->Handles = TaggedHandles();
    const int32_t count = Length(zentu::gen::NotNull(self->Vertices));
    for (int32_t i = 0; i < count; ++i)
    {
        if (i >= Length(self->Handles))
            tween::RaiseIndexOutOfRange();
        auto* handle = zentu::gen::NotNull(At<VornaEngine::GameObject*>(self->Handles, i));
        // Writes into the kept array, so vertices handled before a raise stay changed there
        // although the mesh is not.
        At<V3>(self->Vertices, i) = tween::LocalPosition(handle->transform());
    }
    VornaEngine::Mesh* mesh = zentu::gen::NotNull(self->EditedMesh);
    mesh->set_vertices(self->Vertices);
    // Bounds and normals are worked out from the vertices, so both steps must follow set_vertices.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
}

// Takes no editor, so it removes the handles of all of them. An editor that still has vertices
// then raises in its next ApplyHandles unless handles are made again.
void Game_VertexHandleEditor_DeleteAllHandles(const ZentuMethod*)
{
    // The list is taken once, before anything is destroyed, so the indices do not shift during the
    // loop.
    ManagedArray* handles = TaggedHandles();
    for (int32_t i = 0; i < Length(handles); ++i)
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(At<VornaEngine::GameObject*>(handles, i));
}
