// Game.SpriteRigController: collects the rig's parent constraints and IK solvers under the character's
// root, applies them every frame, and turns Flip into the sign of the root's local x scale.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;
using Rig = Game_SpriteRigController_t;
using SolverList = System_Collections_Generic_List_1_Game_TwoBoneIkSolver_t;
using ConstraintList = System_Collections_Generic_List_1_Game_ParentConstraint_t;
using MarkerList = System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_t;

namespace
{

V3 Absolute(V3 v) { return V3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
void MakeScalePositive(Rig* self) { SetLocalScale(TransformOf(self), Absolute(LocalScale(TransformOf(self)))); }
// Facing left: the root mirrored along its local x axis.
void ApplyFlip(Rig* self)
{
    if (!self->Flip)
        return;
    V3 scale = LocalScale(TransformOf(self));
    scale.x = -scale.x;
    SetLocalScale(TransformOf(self), scale);
}

int32_t SolverCount(Rig* self)
{
    return Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Count(self->IkSolvers);
}
Game_TwoBoneIkSolver_t* SolverAt(Rig* self, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Item_Int32(self->IkSolvers, i);
}

void AddMarker(MarkerList* group, VornaEngine_SpriteRenderer_t* renderer)
{
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Add_T(group, renderer);
}

// A renderer without a sprite raises NullReferenceException, which ends the collection there.
void CollectMarker(Rig* self, VornaEngine_SpriteRenderer_t* renderer)
{
    VornaEngine_Sprite_t* sprite = Call_VornaEngine_SpriteRenderer_get_sprite(renderer);
    auto* name = reinterpret_cast<System_String_t*>(Call_VornaEngine_Object_get_name(zentu::gen::NotNull(sprite)));
    if (Call_System_String_Contains_String(zentu::gen::NotNull(name), TWEEN_TEXT(SpriteRig_MarkerNameA)))
        AddMarker(self->MarkerGroupA, renderer);
    else if (Call_System_String_Contains_String(name, TWEEN_TEXT(SpriteRig_MarkerNameB)))
        AddMarker(self->MarkerGroupB, renderer);
}

void ShowGroup(MarkerList* group, bool shown)
{
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Count(group);
    for (int32_t i = 0; i < count; ++i)
        if (auto* renderer = Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Item_Int32(group, i);
            Alive(renderer))
            Call_VornaEngine_Renderer_set_enabled_Boolean(renderer, shown);
}

using Matrix = VornaEngine_Matrix4x4_t;
using Skin = VornaEngine_SkinnedMeshRenderer_t;

// Counts (with `out` null) or lists the skinned mesh renderers on `t`'s object and its descendants in
// hierarchy order (pre-order, an object's own component before its children's), passing over inactive
// objects and everything below them.
int32_t CollectSkins(Transform* t, ManagedArray* out, int32_t at)
{
    VornaEngine_GameObject_t* object = Call_VornaEngine_Component_get_gameObject(t);
    if (!Call_VornaEngine_GameObject_get_activeSelf(object))
        return at;
    auto* skin = Component<Skin>(object);
    if (Alive(skin))
    {
        if (out != nullptr)
            At<Skin*>(out, at) = skin;
        ++at;
    }
    const int32_t children = Call_VornaEngine_Transform_get_childCount(t);
    for (int32_t i = 0; i < children; ++i)
        at = CollectSkins(Call_VornaEngine_Transform_GetChild_Int32(t, i), out, at);
    return at;
}

Matrix Product(Matrix a, Matrix b)
{
    return Call_VornaEngine_Matrix4x4_op_Multiply_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(a, b);
}

} // namespace

void Game_SpriteRigController_ctor(Rig* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->IkSolvers = New_System_Collections_Generic_List_1_Game_TwoBoneIkSolver();
    self->ParentConstraints = New_System_Collections_Generic_List_1_Game_ParentConstraint();
    self->MarkerGroupA = New_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer();
    self->MarkerGroupB = New_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer();
    self->ShowMarkerGroupA = true;
    self->ShowMarkerGroupB = true;
    self->AutoCollect = true;
}

void Game_SpriteRigController_Awake(Rig* self, const ZentuMethod*)
{
    Call_Game_SpriteRigController_AutoCollectStep(self);
}
void Game_SpriteRigController_Start(Rig* self, const ZentuMethod*)
{
    Call_Game_SpriteRigController_PlayStartStep(self);
}
void Game_SpriteRigController_LateUpdate(Rig* self, const ZentuMethod*)
{
    Call_Game_SpriteRigController_FrameStep(self);
}

void Game_SpriteRigController_AutoCollectStep(Rig* self, const ZentuMethod*)
{
    if (self->AutoCollect)
        Call_Game_SpriteRigController_Collect(self);
}

void Game_SpriteRigController_Collect(Rig* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_Clear(self->IkSolvers);
    Call_System_Collections_Generic_List_1_Game_ParentConstraint_Clear(self->ParentConstraints);
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Clear(self->MarkerGroupA);
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Clear(self->MarkerGroupB);
    Call_Game_SpriteRigController_CollectFrom_VornaEngine_Transform(self, TransformOf(self));
}

// Depth first, in pre-order; the root's own components are not examined.
void Game_SpriteRigController_CollectFrom_VornaEngine_Transform(Rig* self, Transform* parent_, const ZentuMethod*)
{
    const int32_t children = Call_VornaEngine_Transform_get_childCount(parent_);
    for (int32_t i = 0; i < children; ++i)
    {
        Transform* child = Call_VornaEngine_Transform_GetChild_Int32(parent_, i);
        if (auto* renderer = Component<VornaEngine_SpriteRenderer_t>(child))
            CollectMarker(self, renderer);
        if (auto* constraint = Component<Game_ParentConstraint_t>(child))
            Call_System_Collections_Generic_List_1_Game_ParentConstraint_Add_T(self->ParentConstraints, constraint);
        if (auto* solver = Component<Game_TwoBoneIkSolver_t>(child))
            Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_Add_T(self->IkSolvers, solver);
        Call_Game_SpriteRigController_CollectFrom_VornaEngine_Transform(self, child);
    }
}

void Game_SpriteRigController_ApplyMarkerVisibility(Rig* self, const ZentuMethod*)
{
    ShowGroup(self->MarkerGroupA, self->ShowMarkerGroupA);
    ShowGroup(self->MarkerGroupB, self->ShowMarkerGroupB);
}

void Game_SpriteRigController_PlayStartStep(Rig* self, const ZentuMethod*)
{
    if (!Call_VornaEngine_Application_get_isPlaying())
        return;
    MakeScalePositive(self);
    if (self->CombineOnStart)
        Call_Game_SpriteRigController_CombineSkinnedMeshes(self);
    ApplyFlip(self);
}

void Game_SpriteRigController_UpdateIkUpVectors(Rig* self, const ZentuMethod*)
{
    V3 forward = Call_VornaEngine_Transform_get_forward(TransformOf(self));
    const V3 up = Call_VornaEngine_Vector3_get_normalized(&forward);
    for (int32_t i = 0; i < SolverCount(self); ++i)
        zentu::gen::NotNull(SolverAt(self, i))->UpVector = up;
}

// A missing bone or child raised inside a constraint or solver ends the step for this frame, flip included.
void Game_SpriteRigController_FrameStep(Rig* self, const ZentuMethod*)
{
    MakeScalePositive(self);
    const int32_t constraints =
        Call_System_Collections_Generic_List_1_Game_ParentConstraint_get_Count(self->ParentConstraints);
    for (int32_t i = 0; i < constraints; ++i)
    {
        Game_ParentConstraint_t* constraint =
            Call_System_Collections_Generic_List_1_Game_ParentConstraint_get_Item_Int32(self->ParentConstraints, i);
        if (Alive(constraint))
            Call_Game_ParentConstraint_Apply(constraint);
    }
    Call_Game_SpriteRigController_UpdateIkUpVectors(self);
    for (int32_t i = 0; i < SolverCount(self); ++i)
        if (Game_TwoBoneIkSolver_t* solver = SolverAt(self, i); Alive(solver))
            Call_Game_TwoBoneIkSolver_Solve(solver);
    ApplyFlip(self);
}

// The root stands at the origin unrotated and unscaled while the meshes are merged, so the records'
// local-to-world matrices place each part relative to it; its pose is restored at the end. An empty texture
// list stops the merge after the new renderer and its mesh exist (ArgumentOutOfRangeException), the root
// still at the origin.
void Game_SpriteRigController_CombineSkinnedMeshes(Rig* self, const ZentuMethod*)
{
    Transform* root = TransformOf(self);
    const V3 scale = LocalScale(root);
    const Quat rotation = Call_VornaEngine_Transform_get_rotation(root);
    const V3 position = WorldPosition(root);
    SetLocalScale(root, V3{1, 1, 1});
    SetRotation(root, Call_VornaEngine_Quaternion_get_identity());
    SetWorldPosition(root, V3{0, 0, 0});

    const int32_t count = CollectSkins(root, nullptr, 0);
    ManagedArray* skins = NewArray(zentu::gen::kType_VornaEngine_SkinnedMeshRenderer, count);
    CollectSkins(root, skins, 0);
    // By the z of their world positions; equal z keep hierarchy order.
    std::vector<float> depth(static_cast<size_t>(count));
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        depth[i] = WorldPosition(Call_VornaEngine_Component_get_transform(At<Skin*>(skins, i))).z;
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return depth[a] < depth[b]; });

    // Bone weights and combine records hold no references; the bones and the first texture are kept where
    // the collector sees them (a managed array, the stack).
    std::vector<VornaEngine_BoneWeight_t> weights;
    std::vector<VornaEngine_CombineInstance_t> records;
    int32_t boneTotal = 0;
    for (int32_t i = 0; i < count; ++i)
        boneTotal += Length(Call_VornaEngine_SkinnedMeshRenderer_get_bones(At<Skin*>(skins, order[i])));
    ManagedArray* bones = NewArray(zentu::gen::kType_VornaEngine_Transform, boneTotal);
    VornaEngine_Texture2D_t* firstTexture = nullptr;
    bool haveTexture = false;
    int32_t boneOffset = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Skin* skin = At<Skin*>(skins, order[i]);
        VornaEngine_Mesh_t* shared = Call_VornaEngine_SkinnedMeshRenderer_get_sharedMesh(skin);
        ManagedArray* meshWeights = Call_VornaEngine_Mesh_get_boneWeights(zentu::gen::NotNull(shared));
        for (int32_t v = 0; v < Length(meshWeights); ++v)
        {
            VornaEngine_BoneWeight_t w = At<VornaEngine_BoneWeight_t>(meshWeights, v);
            w.m_BoneIndex0 += boneOffset;
            w.m_BoneIndex1 += boneOffset;
            w.m_BoneIndex2 += boneOffset;
            w.m_BoneIndex3 += boneOffset;
            weights.push_back(w);
        }
        ManagedArray* ownBones = Call_VornaEngine_SkinnedMeshRenderer_get_bones(skin);
        for (int32_t b = 0; b < Length(ownBones); ++b)
            At<Transform*>(bones, boneOffset + b) = At<Transform*>(ownBones, b);
        VornaEngine_Texture_t* texture = Call_VornaEngine_Material_get_mainTexture(
            zentu::gen::NotNull(Call_VornaEngine_Renderer_get_material(skin)));
        if (Alive(texture) && !haveTexture)
        {
            // A texture that is not a 2D texture stands as an empty entry.
            firstTexture = IsInst_VornaEngine_Texture2D(reinterpret_cast<zentu::vm::ManagedObject*>(texture));
            haveTexture = true;
        }
        VornaEngine_CombineInstance_t record{};
        Call_VornaEngine_CombineInstance_set_mesh_VornaEngine_Mesh(&record, shared);
        Call_VornaEngine_CombineInstance_set_transform_VornaEngine_Matrix4x4(
            &record, Call_VornaEngine_Transform_get_localToWorldMatrix(Call_VornaEngine_Component_get_transform(skin)));
        records.push_back(record);
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(skin));
        boneOffset += Length(ownBones);
    }

    ManagedArray* bindposes = NewArray(zentu::gen::kType_VornaEngine_Matrix4x4, boneTotal);
    const Matrix rootWorldToLocal = Call_VornaEngine_Transform_get_worldToLocalMatrix(root);
    for (int32_t b = 0; b < boneTotal; ++b)
        At<Matrix>(bindposes, b) =
            Product(Call_VornaEngine_Transform_get_worldToLocalMatrix(zentu::gen::NotNull(At<Transform*>(bones, b))),
                    rootWorldToLocal);

    auto* combined = AddComponent<Skin>(Call_VornaEngine_Component_get_gameObject(self));
    VornaEngine_Mesh_t* mesh = New_VornaEngine_Mesh();
    Call_VornaEngine_SkinnedMeshRenderer_set_sharedMesh_VornaEngine_Mesh(combined, mesh);
    ManagedArray* recordArray =
        NewArray(zentu::gen::kType_VornaEngine_CombineInstance, static_cast<int32_t>(records.size()));
    for (size_t r = 0; r < records.size(); ++r)
        At<VornaEngine_CombineInstance_t>(recordArray, static_cast<int32_t>(r)) = records[r];
    Call_VornaEngine_Mesh_CombineMeshes_VornaEngine_CombineInstanceArray_Boolean_Boolean(mesh, recordArray, true, true);

    auto* material = New_VornaEngine_Material_VornaEngine_Shader(
        Call_VornaEngine_Shader_Find_String(TWEEN_TEXT(SpriteRig_CombinedShaderName)));
    if (!haveTexture)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException",
            "Index was out of range. Must be non-negative and less than the size of the collection."));
    Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(
        material, reinterpret_cast<VornaEngine_Texture_t*>(firstTexture));
    Call_VornaEngine_Renderer_set_sharedMaterial_VornaEngine_Material(combined, material);
    Call_VornaEngine_SkinnedMeshRenderer_set_bones_VornaEngine_TransformArray(combined, bones);
    ManagedArray* weightArray =
        NewArray(zentu::gen::kType_VornaEngine_BoneWeight, static_cast<int32_t>(weights.size()));
    for (size_t w = 0; w < weights.size(); ++w)
        At<VornaEngine_BoneWeight_t>(weightArray, static_cast<int32_t>(w)) = weights[w];
    Call_VornaEngine_Mesh_set_boneWeights_VornaEngine_BoneWeightArray(mesh, weightArray);
    Call_VornaEngine_Mesh_set_bindposes_VornaEngine_Matrix4x4Array(mesh, bindposes);
    Call_VornaEngine_Mesh_RecalculateBounds(mesh);

    SetLocalScale(root, scale);
    SetRotation(root, rotation);
    SetWorldPosition(root, position);
}
