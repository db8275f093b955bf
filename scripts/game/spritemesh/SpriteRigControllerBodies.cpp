// Game.SpriteRigController: collects the rig's parent constraints and IK solvers under the character's
// root, applies them every frame, and turns Flip into the sign of the root's local x scale.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;
using Rig = Game::SpriteRigController;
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
Game::TwoBoneIkSolver* SolverAt(Rig* self, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_get_Item_Int32(self->IkSolvers, i);
}

void AddMarker(MarkerList* group, VornaEngine::SpriteRenderer* renderer)
{
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Add_T(group, renderer);
}

// A renderer without a sprite raises NullReferenceException, which ends the collection there.
void CollectMarker(Rig* self, VornaEngine::SpriteRenderer* renderer)
{
    VornaEngine::Sprite* sprite = renderer->sprite();
    auto* name = reinterpret_cast<System::String*>(sprite->name());
    if (zentu::gen::NotNull(name)->Contains(TWEEN_TEXT(SpriteRig_MarkerNameA)))
        AddMarker(self->MarkerGroupA, renderer);
    else if (name->Contains(TWEEN_TEXT(SpriteRig_MarkerNameB)))
        AddMarker(self->MarkerGroupB, renderer);
}

void ShowGroup(MarkerList* group, bool shown)
{
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Count(group);
    for (int32_t i = 0; i < count; ++i)
        if (auto* renderer = Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Item_Int32(group, i);
            Alive(renderer))
            renderer->set_enabled(shown);
}

using Matrix = VornaEngine::Matrix4x4;
using Skin = VornaEngine::SkinnedMeshRenderer;

// Counts (with `out` null) or lists the skinned mesh renderers on `t`'s object and its descendants in
// hierarchy order (pre-order, an object's own component before its children's), passing over inactive
// objects and everything below them.
int32_t CollectSkins(Transform* t, ManagedArray* out, int32_t at)
{
    VornaEngine::GameObject* object = t->gameObject();
    if (!object->activeSelf())
        return at;
    auto* skin = Component<Skin>(object);
    if (Alive(skin))
    {
        if (out != nullptr)
            At<Skin*>(out, at) = skin;
        ++at;
    }
    const int32_t children = t->childCount();
    for (int32_t i = 0; i < children; ++i)
        at = CollectSkins(t->GetChild(i), out, at);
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

void Game_SpriteRigController_Awake(Rig* self, const ZentuMethod*) { self->AutoCollectStep(); }
void Game_SpriteRigController_Start(Rig* self, const ZentuMethod*) { self->PlayStartStep(); }
void Game_SpriteRigController_LateUpdate(Rig* self, const ZentuMethod*) { self->FrameStep(); }

void Game_SpriteRigController_AutoCollectStep(Rig* self, const ZentuMethod*)
{
    if (self->AutoCollect)
        self->Collect();
}

void Game_SpriteRigController_Collect(Rig* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_Clear(self->IkSolvers);
    Call_System_Collections_Generic_List_1_Game_ParentConstraint_Clear(self->ParentConstraints);
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Clear(self->MarkerGroupA);
    Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_Clear(self->MarkerGroupB);
    self->CollectFrom(TransformOf(self));
}

// Depth first, in pre-order; the root's own components are not examined.
void Game_SpriteRigController_CollectFrom_VornaEngine_Transform(Rig* self, Transform* parent_, const ZentuMethod*)
{
    const int32_t children = parent_->childCount();
    for (int32_t i = 0; i < children; ++i)
    {
        Transform* child = parent_->GetChild(i);
        if (auto* renderer = Component<VornaEngine::SpriteRenderer>(child))
            CollectMarker(self, renderer);
        if (auto* constraint = Component<Game::ParentConstraint>(child))
            Call_System_Collections_Generic_List_1_Game_ParentConstraint_Add_T(self->ParentConstraints, constraint);
        if (auto* solver = Component<Game::TwoBoneIkSolver>(child))
            Call_System_Collections_Generic_List_1_Game_TwoBoneIkSolver_Add_T(self->IkSolvers, solver);
        self->CollectFrom(child);
    }
}

void Game_SpriteRigController_ApplyMarkerVisibility(Rig* self, const ZentuMethod*)
{
    ShowGroup(self->MarkerGroupA, self->ShowMarkerGroupA);
    ShowGroup(self->MarkerGroupB, self->ShowMarkerGroupB);
}

void Game_SpriteRigController_PlayStartStep(Rig* self, const ZentuMethod*)
{
    if (!VornaEngine::Application::isPlaying())
        return;
    MakeScalePositive(self);
    if (self->CombineOnStart)
        self->CombineSkinnedMeshes();
    ApplyFlip(self);
}

void Game_SpriteRigController_UpdateIkUpVectors(Rig* self, const ZentuMethod*)
{
    V3 forward = TransformOf(self)->forward();
    const V3 up = forward.normalized();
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
        Game::ParentConstraint* constraint =
            Call_System_Collections_Generic_List_1_Game_ParentConstraint_get_Item_Int32(self->ParentConstraints, i);
        if (Alive(constraint))
            constraint->Apply();
    }
    self->UpdateIkUpVectors();
    for (int32_t i = 0; i < SolverCount(self); ++i)
        if (Game::TwoBoneIkSolver* solver = SolverAt(self, i); Alive(solver))
            solver->Solve();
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
    const Quat rotation = root->rotation();
    const V3 position = WorldPosition(root);
    SetLocalScale(root, V3{1, 1, 1});
    SetRotation(root, VornaEngine::Quaternion::identity());
    SetWorldPosition(root, V3{0, 0, 0});

    const int32_t count = CollectSkins(root, nullptr, 0);
    ManagedArray* skins = NewArray(zentu::gen::kType_VornaEngine_SkinnedMeshRenderer, count);
    CollectSkins(root, skins, 0);
    // By the z of their world positions; equal z keep hierarchy order.
    std::vector<float> depth(static_cast<size_t>(count));
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        depth[i] = WorldPosition(At<Skin*>(skins, i)->transform()).z;
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return depth[a] < depth[b]; });

    // Bone weights and combine records hold no references; the bones and the first texture are kept where
    // the collector sees them (a managed array, the stack).
    std::vector<VornaEngine::BoneWeight> weights;
    std::vector<VornaEngine::CombineInstance> records;
    int32_t boneTotal = 0;
    for (int32_t i = 0; i < count; ++i)
        boneTotal += Length(At<Skin*>(skins, order[i])->bones());
    ManagedArray* bones = NewArray(zentu::gen::kType_VornaEngine_Transform, boneTotal);
    VornaEngine::Texture2D* firstTexture = nullptr;
    bool haveTexture = false;
    int32_t boneOffset = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Skin* skin = At<Skin*>(skins, order[i]);
        VornaEngine::Mesh* shared = skin->sharedMesh();
        ManagedArray* meshWeights = shared->boneWeights();
        for (int32_t v = 0; v < Length(meshWeights); ++v)
        {
            VornaEngine::BoneWeight w = At<VornaEngine::BoneWeight>(meshWeights, v);
            w.m_BoneIndex0 += boneOffset;
            w.m_BoneIndex1 += boneOffset;
            w.m_BoneIndex2 += boneOffset;
            w.m_BoneIndex3 += boneOffset;
            weights.push_back(w);
        }
        ManagedArray* ownBones = skin->bones();
        for (int32_t b = 0; b < Length(ownBones); ++b)
            At<Transform*>(bones, boneOffset + b) = At<Transform*>(ownBones, b);
        VornaEngine::Texture* texture = skin->material()->mainTexture();
        if (Alive(texture) && !haveTexture)
        {
            // A texture that is not a 2D texture stands as an empty entry.
            firstTexture = IsInst_VornaEngine_Texture2D(texture);
            haveTexture = true;
        }
        VornaEngine::CombineInstance record{};
        record.set_mesh(shared);
        record.set_transform(skin->transform()->localToWorldMatrix());
        records.push_back(record);
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(skin->gameObject());
        boneOffset += Length(ownBones);
    }

    ManagedArray* bindposes = NewArray(zentu::gen::kType_VornaEngine_Matrix4x4, boneTotal);
    const Matrix rootWorldToLocal = root->worldToLocalMatrix();
    for (int32_t b = 0; b < boneTotal; ++b)
        At<Matrix>(bindposes, b) = Product(At<Transform*>(bones, b)->worldToLocalMatrix(), rootWorldToLocal);

    auto* combined = AddComponent<Skin>(self->gameObject());
    VornaEngine::Mesh* mesh = New_VornaEngine_Mesh();
    combined->set_sharedMesh(mesh);
    ManagedArray* recordArray =
        NewArray(zentu::gen::kType_VornaEngine_CombineInstance, static_cast<int32_t>(records.size()));
    for (size_t r = 0; r < records.size(); ++r)
        At<VornaEngine::CombineInstance>(recordArray, static_cast<int32_t>(r)) = records[r];
    mesh->CombineMeshes(recordArray, true, true);

    auto* material = New_VornaEngine_Material_VornaEngine_Shader(
        VornaEngine::Shader::Find(TWEEN_TEXT(SpriteRig_CombinedShaderName)));
    if (!haveTexture)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException",
            "Index was out of range. Must be non-negative and less than the size of the collection."));
    material->set_mainTexture(firstTexture);
    combined->set_sharedMaterial(material);
    combined->set_bones(bones);
    ManagedArray* weightArray =
        NewArray(zentu::gen::kType_VornaEngine_BoneWeight, static_cast<int32_t>(weights.size()));
    for (size_t w = 0; w < weights.size(); ++w)
        At<VornaEngine::BoneWeight>(weightArray, static_cast<int32_t>(w)) = weights[w];
    mesh->set_boneWeights(weightArray);
    mesh->set_bindposes(bindposes);
    mesh->RecalculateBounds();

    SetLocalScale(root, scale);
    SetRotation(root, rotation);
    SetWorldPosition(root, position);
}
