// Transform poses and matrices: scale kinds, world and local poses, the cached world matrix over long
// chains, setters and their notifications, deferred setters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include <pthread.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Rotation.h"
#include "TransformTestEnvironment.h"

namespace
{
using Lines = std::vector<std::string>;

Quaternionf AxisAngle(const Vector3f& axis, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f));
}

class TransformTest : public TransformTestBase
{
};

TEST(TransformScaleKindTest, ClassifyScale)
{
    struct Case
    {
        Vector3f scale;
        int kind;
    };
    const Case cases[] = {
        {Vector3f(1, 1, 1), 0},   {Vector3f(1.00005f, 1, 0.99995f), 0},
        {Vector3f(2, 2, 2), 1},   {Vector3f(-2, -2, -2), 6},
        {Vector3f(1, 2, 3), 2},   {Vector3f(-1, 2, 3), 6},
        {Vector3f(-1, -1, 1), 2}, {Vector3f(0, 0, 0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transform::ClassifyScale(c.scale), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

// A Transform made with its GameObject's label lives in the transforms' own allocator, under its own label (its
// memory apart from the GameObjects and components made beside it); a class derived from it keeps the label given.
TEST_F(TransformTest, ATransformMadeWithTheObjectsLabelLivesInTheTransformsOwnAllocator)
{
    GameObject* a = Root("a");
    GameObject* b = MakeObject("b", a->GetTransformPtr());
    AllocatorRouter* router = GetAllocatorRouter();
    ASSERT_TRUE(router->IsActive());
    for (GameObject* go : {a, b})
    {
        Transform* t = go->GetTransformPtr();
        ASSERT_NE(router->FindOwningAllocator(t), nullptr);
        EXPECT_STREQ(router->FindOwningAllocator(t)->GetName(), "ALLOC_TRANSFORM");
        EXPECT_EQ(t->GetMemoryLabel().identifier, kMemTransformId);
        ASSERT_NE(router->FindOwningAllocator(go), nullptr);
        EXPECT_STREQ(router->FindOwningAllocator(go)->GetName(), "ALLOC_GAMEOBJECT");
    }
    Object* derived =
        CreateObjectOfClass(TestRectTransform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->GetMemoryLabel().identifier, kMemBaseObjectId);
    EXPECT_STREQ(router->FindOwningAllocator(derived)->GetName(), "ALLOC_GAMEOBJECT");
    DeleteObject(derived);
}

TEST_F(TransformTest, MirroredLevelsCombineByParity)
{
    GameObject* a = Root("a");
    GameObject* b = MakeObject("b", a->GetTransformPtr());
    GameObject* c = MakeObject("c", b->GetTransformPtr());
    const Vector3f mirror(-1, 1, 1);
    a->GetTransformPtr()->SetLocalScale(mirror);
    b->GetTransformPtr()->SetLocalScale(mirror);
    Matrix4x4f m;
    EXPECT_EQ(b->GetTransformPtr()->ComputeLocalToWorld(m) & kMirroredScale, 0);
    c->GetTransformPtr()->SetLocalScale(mirror);
    EXPECT_EQ(c->GetTransformPtr()->ComputeLocalToWorld(m), kNonUniformScale | kMirroredScale);
    // Non-uniform clears uniform.
    b->GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    c->GetTransformPtr()->SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_EQ(c->GetTransformPtr()->ComputeLocalToWorld(m), kNonUniformScale | kMirroredScale);
}

TEST_F(TransformTest, LongChainMatchesTheProductOfLocalMatricesAndCachesTheDeepBase)
{
    std::vector<Transform*> chain;
    GameObject* root = Root("t0");
    chain.push_back(root->GetTransformPtr());
    for (int i = 1; i < 40; ++i)
        chain.push_back(MakeObject("t" + std::to_string(i), chain.back())->GetTransformPtr());
    Matrix4x4f expected;
    expected.SetIdentity();
    for (int i = 0; i < 40; ++i)
    {
        Transform* t = chain[i];
        t->SetLocalTRS(Vector3f(0.1f * i, 1.0f, -0.05f * i), AxisAngle(Normalize(Vector3f(1, 2, 3)), 0.05f * i),
                       Vector3f(1.01f, 0.99f, 1.0f));
        Matrix4x4f local;
        local.SetTRS(t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale());
        expected *= local;
    }
    for (Transform* t : chain)
        EXPECT_FALSE(t->IsWorldMatrixCacheValid());
    const Matrix4x4f world = chain[39]->GetLocalToWorldMatrix();
    EXPECT_TRUE(CompareApproximately(world, expected, 1e-3f));
    // The leaf and 30 ancestors were collected; the next ancestor became the base and cached itself.
    EXPECT_TRUE(chain[9]->IsWorldMatrixCacheValid());
    EXPECT_TRUE(chain[8]->IsWorldMatrixCacheValid());
    EXPECT_FALSE(chain[7]->IsWorldMatrixCacheValid());
    ExpectNear(world.GetPosition(), chain[39]->GetPosition(), 1e-3f);
}

// A walk down the chain after its root moved takes each matrix as one product with the parent's cached one:
// the bytes are those of the general product of the parent's world matrix and the local matrix, and the
// kinds those of the walk up the ancestors, with unscaled, scaled and mirrored levels mixed.
TEST_F(TransformTest, AWalkDownAChainGivesTheGeneralProductBitForBitAndTheAncestorsKinds)
{
    const Vector3f scales[] = {Vector3f(1, 1, 1), Vector3f(2, 2, 2),    Vector3f(1, 0.5f, 3), Vector3f(-1, 1, 1),
                               Vector3f(1, 1, 1), Vector3f(-2, -2, -2), Vector3f(1, 1, 1)};
    std::vector<Transform*> chain;
    chain.push_back(Root("c0")->GetTransformPtr());
    for (int i = 1; i < 64; ++i)
        chain.push_back(MakeObject("c" + std::to_string(i), chain.back())->GetTransformPtr());
    for (int i = 0; i < 64; ++i)
        chain[i]->SetLocalTRS(Vector3f(0.3f * i, -0.2f, 0.01f * i * i),
                              AxisAngle(Normalize(Vector3f(1, 2 + i, 3)), 0.07f * i), scales[i % 7]);
    for (int move = 0; move < 3; ++move)
    {
        chain[0]->SetLocalPosition(Vector3f(0.5f * move, 1.0f, -1.0f));
        Matrix4x4f parentWorld;
        for (int i = 0; i < 64; ++i)
        {
            Transform* t = chain[i];
            Matrix4x4f local;
            local.SetTRS(t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale());
            Matrix4x4f expected = local;
            if (i > 0)
                MultiplyMatrices4x4(&parentWorld, &local, &expected);
            Matrix4x4f world;
            const int kind = t->ComputeLocalToWorld(world);
            EXPECT_EQ(0, std::memcmp(&world, &expected, sizeof(world))) << "level " << i << ", move " << move;
            Vector3f position;
            Quaternionf rotation;
            EXPECT_EQ(t->GetPositionRotationAndKind(position, rotation), kind) << "level " << i;
            // The one walk's place and rotation are those of the separate walks, bit for bit (the animator's
            // root-motion step copies them into its avatar through the one walk).
            const Vector3f alonePosition = t->GetPosition();
            const Quaternionf aloneRotation = t->GetRotation();
            EXPECT_EQ(0, std::memcmp(&position, &alonePosition, sizeof(position))) << "level " << i;
            EXPECT_EQ(0, std::memcmp(&rotation, &aloneRotation, sizeof(rotation))) << "level " << i;
            Vector3f pairPosition;
            Quaternionf pairRotation;
            t->GetPositionAndRotation(pairPosition, pairRotation);
            EXPECT_EQ(0, std::memcmp(&pairPosition, &alonePosition, sizeof(position))) << "level " << i;
            EXPECT_EQ(0, std::memcmp(&pairRotation, &aloneRotation, sizeof(rotation))) << "level " << i;
            parentWorld = world;
        }
    }
}

TEST_F(TransformTest, WorldAndLocalPosesThroughARotatedScaledParent)
{
    GameObject* parent = Root("parent");
    GameObject* child = MakeObject("child", parent->GetTransformPtr());
    Transform* p = parent->GetTransformPtr();
    Transform* c = child->GetTransformPtr();
    const Quaternionf quarterY = AxisAngle(Vector3f(0, 1, 0), 1.5707964f);
    p->SetLocalTRS(Vector3f(1, 2, 3), quarterY, Vector3f(2, 2, 2));
    c->SetLocalPosition(Vector3f(1, 0, 0));
    // (2, 0, 0) turned a quarter about y is (0, 0, -2).
    ExpectNear(c->GetPosition(), Vector3f(1, 2, 1));
    ExpectNear(p->TransformPoint(Vector3f(1, 0, 0)), Vector3f(1, 2, 1));
    ExpectNear(p->InverseTransformPoint(Vector3f(1, 2, 1)), Vector3f(1, 0, 0));
    ExpectNear(c->GetLocalToWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)), Vector3f(1, 2, 1));
    ExpectNear(c->GetWorldToLocalMatrix().MultiplyPoint3(Vector3f(1, 2, 1)), Vector3f(0, 0, 0));
    ExpectNear(c->TransformDirection(Vector3f(1, 0, 0)), Vector3f(0, 0, -1));
    ExpectNear(c->InverseTransformDirection(Vector3f(0, 0, -1)), Vector3f(1, 0, 0));
    ExpectNear(c->GetWorldScaleLossy(), Vector3f(2, 2, 2));

    c->SetPosition(Vector3f(1, 2, 5));
    ExpectNear(c->GetLocalPosition(), Vector3f(-1, 0, 0));
    const Quaternionf world = AxisAngle(Vector3f(1, 0, 0), 0.5f);
    c->SetRotation(world);
    const Quaternionf back = c->GetRotation();
    EXPECT_NEAR(std::fabs(Dot(back, world)), 1.0f, 1e-5f);

    c->SetPositionToMatchPoint(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    ExpectNear(c->GetPosition(), Vector3f(0, 0, 0));
}

TEST_F(TransformTest, InverseTransformPointThroughAZeroScaleGivesZeroInThatAxis)
{
    Transform* t = Root("flat")->GetTransformPtr();
    t->SetLocalScale(Vector3f(2, 0, 1));
    const Vector3f p = t->InverseTransformPoint(Vector3f(4, 5, 6));
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 6.0f);
}

TEST_F(TransformTest, SplitScaleMatrices)
{
    GameObject* parent = Root("parent");
    Transform* p = parent->GetTransformPtr();
    Transform* c = MakeObject("child", p)->GetTransformPtr();
    p->SetLocalScale(Vector3f(3, 3, 3));
    c->SetLocalScale(Vector3f(2, 2, 2));
    c->SetLocalPosition(Vector3f(1, 0, 0));
    Matrix4x4f pr, scale;
    float uniform = 0;
    EXPECT_EQ(c->GetWorldMatricesSplitScale(pr, scale, uniform), kUniformScale);
    EXPECT_FLOAT_EQ(uniform, 6.0f);
    EXPECT_TRUE(scale.IsIdentity());
    EXPECT_TRUE(CompareApproximately(pr, c->GetLocalToWorldMatrix()));

    c->SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_EQ(c->GetWorldMatricesSplitScale(pr, scale, uniform), kNonUniformScale);
    EXPECT_EQ(uniform, 1.0f);
    EXPECT_NEAR(scale.Get(1, 1), 6.0f, 1e-5f);
    EXPECT_NEAR(scale.Get(0, 0), 3.0f, 1e-5f);
    EXPECT_TRUE(CompareApproximately(scale, c->GetWorldScaleMatrix(), 1e-5f));
    ExpectNear(pr.GetPosition(), Vector3f(3, 0, 0));
}

TEST_F(TransformTest, EulerAnglesRoundTripInDegrees)
{
    Transform* t = Root("euler")->GetTransformPtr();
    t->SetLocalEulerAngles(Vector3f(10, 20, 30));
    ExpectNear(t->GetLocalEulerAngles(), Vector3f(10, 20, 30), 1e-3f);
    t->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    t->SetLocalRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
}

TEST_F(TransformTest, SettersNotifyWithTheirMasksAndChildrenHearTheAncestorBit)
{
    GameObject* parent = Root("P", true);
    MakeObject("C", parent->GetTransformPtr(), true);
    Transform* p = parent->GetTransformPtr();
    ASSERT_TRUE(p->GetTransformChangedWanted());
    struct Case
    {
        std::function<void()> set;
        int mask;
    };
    const Case cases[] = {
        {[&] { p->SetLocalPosition(p->GetLocalPosition()); }, 1},
        {[&] { p->SetPosition(Vector3f(1, 0, 0)); }, 1},
        {[&] { p->SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), 0.3f)); }, 2},
        {[&] { p->SetRotation(Quaternionf()); }, 2},
        {[&] { p->SetLocalScale(Vector3f(2, 2, 2)); }, 11},
        {[&] { p->SetLocalTRS(Vector3f(0, 0, 0), Quaternionf(), Vector3f(1, 1, 1)); }, 11},
        {[&] { p->SetPositionAndRotation(Vector3f(0, 1, 0), Quaternionf()); }, 3},
    };
    for (const Case& c : cases)
    {
        Heard().clear();
        p->SetHasChanged(false);
        c.set();
        EXPECT_EQ(Heard(), (Lines{"P OnTransformChanged " + std::to_string(c.mask),
                                  "C OnTransformChanged " + std::to_string(c.mask | 257)}));
        EXPECT_TRUE(p->GetHasChanged());
    }
}

TEST_F(TransformTest, CachesAreInvalidatedByAncestorChanges)
{
    GameObject* parent = Root("P");
    Transform* c = MakeObject("C", parent->GetTransformPtr())->GetTransformPtr();
    c->SetLocalPosition(Vector3f(1, 0, 0));
    ExpectNear(c->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 0, 0));
    EXPECT_TRUE(c->IsWorldMatrixCacheValid());
    c->SetHasChanged(false);
    parent->GetTransformPtr()->SetLocalPosition(Vector3f(0, 5, 0));
    EXPECT_FALSE(c->IsWorldMatrixCacheValid());
    EXPECT_TRUE(c->GetHasChanged());
    ExpectNear(c->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 5, 0));
}

TEST_F(TransformTest, DeferredSettersIgnoreTinyChangesAndFlushOnce)
{
    GameObject* parent = Root("P", true);
    MakeObject("C", parent->GetTransformPtr(), true);
    Transform* p = parent->GetTransformPtr();
    p->SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 0.4f));
    Heard().clear();
    p->SetLocalPositionDeferred(p->GetLocalPosition() + Vector3f(0.000001f, 0, 0));
    const Quaternionf q = p->GetLocalRotation();
    p->SetLocalRotationDeferred(-q);
    p->SetLocalScaleDeferred(Vector3f(1, 1, 1.000001f));
    EXPECT_EQ(p->GetPendingChangeMask(), 0);
    p->FlushPendingChanges();
    EXPECT_TRUE(Heard().empty());

    ExpectNear(p->GetLocalToWorldMatrix().GetPosition(), Vector3f(0, 0, 0));
    p->SetLocalPositionDeferred(Vector3f(0, 2, 0));
    p->SetLocalScaleDeferred(Vector3f(3, 3, 3));
    EXPECT_EQ(p->GetPendingChangeMask(), 9);
    // The cache stays stale until the flush.
    EXPECT_TRUE(p->IsWorldMatrixCacheValid());
    p->FlushPendingChanges();
    EXPECT_EQ(Heard(), (Lines{"P OnTransformChanged 9", "C OnTransformChanged 265"}));
    ExpectNear(p->GetLocalToWorldMatrix().GetPosition(), Vector3f(0, 2, 0));
}

// A handler that flushes another hierarchy while a flush walks this one: the inner flush's walk runs on
// its own and the outer one goes on to the siblings after the child it was notifying.
TEST_F(TransformTest, AFlushInsideAHandlerLeavesTheFlushItInterruptedWhereItWas)
{
    GameObject* p = Root("P", true);
    GameObject* a = MakeObject("A", p->GetTransformPtr(), true);
    GameObject* b = MakeObject("B", p->GetTransformPtr(), true);
    GameObject* q = Root("Q", true);
    GameObject* d = MakeObject("D", MakeObject("E", q->GetTransformPtr())->GetTransformPtr(), true);
    for (GameObject* root : {p, q})
        root->GetTransformPtr()->FlushPendingChanges();
    a->GetTransformPtr()->SetLocalPositionDeferred(Vector3f(1, 0, 0));
    b->GetTransformPtr()->SetLocalPositionDeferred(Vector3f(2, 0, 0));
    d->GetTransformPtr()->SetLocalPositionDeferred(Vector3f(3, 0, 0));
    int nested = 0;
    OnHeard() = [&](const std::string& line)
    {
        if (line.rfind("A ", 0) == 0 && nested++ == 0)
            q->GetTransformPtr()->FlushPendingChanges();
    };
    Heard().clear();
    p->GetTransformPtr()->FlushPendingChanges();
    OnHeard() = nullptr;
    EXPECT_EQ(Heard(), (Lines{"A OnTransformChanged 1", "D OnTransformChanged 1", "B OnTransformChanged 1"}));
    // Nothing is left pending, and a second flush of either hears nothing.
    Heard().clear();
    for (GameObject* root : {p, q})
        root->GetTransformPtr()->FlushPendingChanges();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(TransformTest, ResetNotifiesOnlyWithAGameObject)
{
    GameObject* go = Root("R", true);
    Heard().clear();
    go->GetTransformPtr()->Reset();
    EXPECT_EQ(Heard(), Lines{"R OnTransformChanged 11"});
    Transform* loose = static_cast<Transform*>(
        CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    EXPECT_EQ(loose->GetLocalScale(), Vector3f(0, 0, 0));
    EXPECT_EQ(loose->GetPendingChangeMask(), 11);
    loose->Reset();
    EXPECT_EQ(loose->GetLocalScale(), Vector3f(1, 1, 1));
    EXPECT_TRUE(loose->GetHasChanged());
    EXPECT_EQ(loose->GetPendingChangeMask(), 11);
    DeleteObject(loose);
}

TEST_F(TransformTest, LoadAwakeAnnouncesThePoseUnlessLoadedFromDisk)
{
    GameObject* go = Root("A", true);
    Heard().clear();
    go->GetTransformPtr()->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(go->GetTransformPtr()->IsWorldMatrixCacheValid());
    go->GetTransformPtr()->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(Heard(), Lines{"A OnTransformChanged 75"});
}
}

// A handler that re-parents another Transform under the notified root while the root's change walks down:
// the walk still reaches the new child (after the subtree it was in), with the root's child mask, and the
// re-parenting's own notification runs inside the handler, before the rest of the walk.
// What is heard when `p` moves while a handler of A's change puts the root `c` under `p`.
static std::vector<std::string> MoveWhileAHandlerAddsAChild(GameObject* p, GameObject* c)
{
    bool moved = false;
    OnHeard() = [&](const std::string& line)
    {
        if (!moved && line == "A OnTransformChanged 257")
        {
            moved = true;
            ASSERT_TRUE(c->GetTransformPtr()->SetParent(p->GetTransformPtr(), kLocalPositionStays));
        }
    };
    Heard().clear();
    p->GetTransformPtr()->SetLocalPosition(p->GetTransformPtr()->GetLocalPosition() + Vector3f(1, 0, 0));
    OnHeard() = nullptr;
    return Heard();
}

// P's and A's changes, C's re-parenting inside A's handler, then B below A, then C after A's subtree.
const std::vector<std::string> kHeardWhenAHandlerAddsAChild = {
    "P OnTransformChanged 1",   "A OnTransformChanged 257",   "C OnBeforeTransformParentChanged",
    "C OnTransformChanged 43",  "C OnTransformParentChanged", "P OnTransformChildrenChanged",
    "B OnTransformChanged 257", "C OnTransformChanged 257"};

TEST_F(TransformTest, AChildAddedByAHandlerDuringTheWalkIsNotifiedToo)
{
    GameObject* p = Root("P", true);
    GameObject* a = MakeObject("A", p->GetTransformPtr(), true);
    MakeObject("B", a->GetTransformPtr(), true);
    GameObject* c = Root("C", true);
    EXPECT_EQ(MoveWhileAHandlerAddsAChild(p, c), kHeardWhenAHandlerAddsAChild);
}

// Silent objects (no listener) as a chain of `count` levels under `parent`; returns the last.
static Transform* SilentChain(Transform* parent, int count)
{
    for (int i = 0; i < count; ++i)
        parent = MakeObject("s" + std::to_string(i), parent)->GetTransformPtr();
    return parent;
}

// A subtree large enough for its walk to be recorded and replayed: the same walk from the root, made again
// and again with the hierarchy unchanged, sends the same messages with the same masks, a deferred change
// below the root still narrows its own Transform's mask and widens its children's, and a sibling after a
// long chain gets the root's child mask.
TEST_F(TransformTest, RepeatedWalksOfALargeSubtreeSendTheSameMessages)
{
    GameObject* p = Root("P", true);
    Transform* middle = SilentChain(p->GetTransformPtr(), 20);
    GameObject* m = MakeObject("M", middle, true);
    GameObject* n = MakeObject("N", SilentChain(m->GetTransformPtr(), 20), true);
    MakeObject("Q", p->GetTransformPtr(), true);
    for (int walk = 0; walk < 3; ++walk)
    {
        SCOPED_TRACE(walk);
        m->GetTransformPtr()->SetLocalScaleDeferred(Vector3f(float(walk + 2), 1, 1));
        n->GetTransformPtr()->SetHasChanged(false);
        Heard().clear();
        p->GetTransformPtr()->SetLocalPosition(Vector3f(float(walk), 0, 0));
        // M: the root's child mask 257 with its pending scale 8, without the ancestor bit (9); its children
        // 257 | 8 = 265; Q, the root's second child, 257.
        EXPECT_EQ(Heard(), (Lines{"P OnTransformChanged 1", "M OnTransformChanged 9", "N OnTransformChanged 265",
                                  "Q OnTransformChanged 257"}));
        EXPECT_EQ(m->GetTransformPtr()->GetPendingChangeMask(), 0);
        EXPECT_TRUE(n->GetTransformPtr()->GetHasChanged());
        EXPECT_FALSE(middle->IsWorldMatrixCacheValid());
        ExpectNear(n->GetTransformPtr()->GetPosition(), Vector3f(float(walk), 0, 0));
    }
}

// Between walks of a large subtree its links change (a Transform moved out, one moved in, one destroyed, a
// child list edited in place): each walk follows the hierarchy as it is.
TEST_F(TransformTest, WalksOfALargeSubtreeFollowItsChangedLinks)
{
    GameObject* p = Root("P", true);
    Transform* middle = SilentChain(p->GetTransformPtr(), 40);
    GameObject* b = MakeObject("B", middle, true);
    GameObject* x = Root("X", true);
    auto walk = [&]
    {
        Heard().clear();
        p->GetTransformPtr()->SetLocalPosition(Vector3f(1, 0, 0));
        return Heard();
    };
    EXPECT_EQ(walk(), (Lines{"P OnTransformChanged 1", "B OnTransformChanged 257"}));
    EXPECT_EQ(walk(), (Lines{"P OnTransformChanged 1", "B OnTransformChanged 257"}));

    ASSERT_TRUE(b->GetTransformPtr()->SetParent(nullptr, kLocalPositionStays));
    roots.push_back(b);
    ASSERT_TRUE(x->GetTransformPtr()->SetParent(middle, kLocalPositionStays));
    b->GetTransformPtr()->GetLocalToWorldMatrix();
    EXPECT_EQ(walk(), (Lines{"P OnTransformChanged 1", "X OnTransformChanged 257"}));
    EXPECT_TRUE(b->GetTransformPtr()->IsWorldMatrixCacheValid()) << "no longer below the moved root";

    Destroy(x);
    EXPECT_EQ(walk(), (Lines{"P OnTransformChanged 1"}));

    // Put back by hand, as a content builder links a hierarchy.
    b->GetTransformPtr()->SetParentLinkInternal(middle);
    middle->GetChildrenInternal().push_back(TransformLink(b->GetTransformPtr()));
    EXPECT_EQ(walk(), (Lines{"P OnTransformChanged 1", "B OnTransformChanged 257"}));
    middle->GetChildrenInternal().clear();
    b->GetTransformPtr()->SetParentLinkInternal(nullptr);
    EXPECT_EQ(walk(), (Lines{"P OnTransformChanged 1"}));
}

// The handler of the first test above, in a subtree whose walk was recorded: the walk made again still
// reaches the child the handler adds, in the same order as a walk of a small subtree; and a walk whose
// handlers leave the links alone goes on after them.
TEST_F(TransformTest, AChildAddedByAHandlerDuringARepeatedWalkIsNotifiedToo)
{
    GameObject* p = Root("P", true);
    GameObject* a = MakeObject("A", p->GetTransformPtr(), true);
    MakeObject("B", SilentChain(a->GetTransformPtr(), 40), true);
    GameObject* c = Root("C", true);
    p->GetTransformPtr()->SetLocalPosition(Vector3f(1, 0, 0));
    int handled = 0;
    OnHeard() = [&](const std::string& line)
    {
        if (line == "A OnTransformChanged 257")
            ++handled;
    };
    Heard().clear();
    p->GetTransformPtr()->SetLocalPosition(Vector3f(2, 0, 0));
    EXPECT_EQ(Heard(), (Lines{"P OnTransformChanged 1", "A OnTransformChanged 257", "B OnTransformChanged 257"}));
    EXPECT_EQ(handled, 1);

    EXPECT_EQ(MoveWhileAHandlerAddsAChild(p, c), kHeardWhenAHandlerAddsAChild);
}

// Runs `body` on a thread of its own with a stack of `bytes`; false when no such thread could be made.
bool RunOnSmallStack(size_t bytes, const std::function<void()>& body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    auto entry = [](void* argument) -> void*
    {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const bool started = pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
}

// Re-parenting the root of a very deep chain (the message before the change goes to every level, every cache
// is invalidated) and flushing a deferred change at its far end, on a thread whose 256 KB stack holds far fewer
// nested calls than the chain has levels.
TEST_F(TransformTest, ReparentingAndFlushingAVeryDeepChainFitOnASmallStack)
{
    constexpr int kDepth = 100000;
    std::vector<Transform*> chain;
    chain.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i)
    {
        auto* t = static_cast<Transform*>(
            CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        t->Reset();
        t->SetLocalPositionWithoutNotification(Vector3f(0, 1, 0));
        if (!chain.empty())
        {
            t->SetParentLinkInternal(chain.back());
            chain.back()->GetChildrenInternal().push_back(TransformLink(t));
        }
        chain.push_back(t);
    }
    auto* holder = static_cast<Transform*>(
        CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    holder->Reset();
    holder->SetLocalPositionWithoutNotification(Vector3f(5, 0, 0));
    Transform* leaf = chain.back();
    leaf->GetLocalToWorldMatrix();
    leaf->SetHasChanged(false);

    bool reparented = false;
    ASSERT_TRUE(
        RunOnSmallStack(256 * 1024, [&] { reparented = chain.front()->SetParent(holder, kLocalPositionStays); }));
    EXPECT_TRUE(reparented);
    EXPECT_FALSE(leaf->IsWorldMatrixCacheValid());
    EXPECT_TRUE(leaf->GetHasChanged());
    Vector3f world = leaf->GetLocalToWorldMatrix().GetPosition();
    EXPECT_FLOAT_EQ(world.x, 5.0f);
    EXPECT_FLOAT_EQ(world.y, float(kDepth));

    leaf->SetLocalPositionDeferred(Vector3f(0, 3, 0));
    leaf->SetHasChanged(false);
    ASSERT_TRUE(RunOnSmallStack(256 * 1024, [&] { holder->FlushPendingChanges(); }));
    EXPECT_TRUE(leaf->GetHasChanged()) << "the deferred change was announced";
    world = leaf->GetLocalToWorldMatrix().GetPosition();
    EXPECT_FLOAT_EQ(world.y, float(kDepth + 2));

    chain.front()->SetParent(nullptr, kLocalPositionStays);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        DeleteObject(*it);
    DeleteObject(holder);
}

// A chain far deeper than a walk of nested calls could go on a thread's stack: one move of the root reaches
// the last Transform, whose world matrix then sums every level's offset.
TEST_F(TransformTest, AMoveOfTheRootOfAVeryDeepChainReachesItsLastTransform)
{
    constexpr int kDepth = 200000;
    std::vector<Transform*> chain;
    chain.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i)
    {
        auto* t = static_cast<Transform*>(
            CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        t->Reset();
        t->SetLocalPositionWithoutNotification(Vector3f(0, 1, 0));
        if (!chain.empty())
        {
            t->SetParentLinkInternal(chain.back());
            chain.back()->GetChildrenInternal().push_back(TransformLink(t));
        }
        chain.push_back(t);
    }
    chain.back()->GetLocalToWorldMatrix(); // every cache valid
    ASSERT_TRUE(chain.back()->IsWorldMatrixCacheValid());
    chain.back()->SetHasChanged(false);
    chain.front()->SetLocalPosition(Vector3f(3, 0, 0));
    EXPECT_FALSE(chain.back()->IsWorldMatrixCacheValid());
    EXPECT_FALSE(chain[kDepth / 2]->IsWorldMatrixCacheValid());
    EXPECT_TRUE(chain.back()->GetHasChanged());
    const Vector3f last = chain.back()->GetLocalToWorldMatrix().GetPosition();
    EXPECT_FLOAT_EQ(last.x, 3.0f);
    EXPECT_FLOAT_EQ(last.y, float(kDepth - 1));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        DeleteObject(*it);
}
