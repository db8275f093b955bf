// Transforms read from crafted bytes: the load-time repair of parent and child links (cycles, a Transform
// that is its own child, links to objects of another class, child and father lists that disagree) and
// the cutting of links when a linked Transform is deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/MemoryCache.h"
#include "TransformTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
struct CraftedTransform
{
    int32_t gameObject = 0;
    std::vector<int32_t> children;
    int32_t father = 0;
};

// The little-endian serialized form in memory: owner, pose (identity rotation, zero position, unit scale),
// children, father; each reference is an instance id and a zero word.
std::vector<uint8_t> TransformBytes(const CraftedTransform& t)
{
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, size_t n)
    { bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); };
    auto putInt = [&](int32_t v) { put(&v, 4); };
    auto putRef = [&](int32_t id)
    {
        putInt(id);
        putInt(0);
    };
    putRef(t.gameObject);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f})
        put(&f, 4);
    putInt(static_cast<int32_t>(t.children.size()));
    for (int32_t child : t.children)
        putRef(child);
    putRef(t.father);
    return bytes;
}

class TransformLoadRepairTest : public TransformTestBase
{
protected:
    void TearDown() override
    {
        for (int id : m_Loose)
            if (Object* object = FindObjectByInstanceID(id))
                DeleteObject(object);
        TransformTestBase::TearDown();
    }
    // A Transform with an id of its own, not yet read.
    Transform* NewLoose()
    {
        auto* t = static_cast<Transform*>(
            CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Loose.push_back(t->GetInstanceID());
        return t;
    }
    static void Read(Transform* t, const CraftedTransform& data) { ReadObjectFromVector(*t, TransformBytes(data), 0); }
    static std::vector<int32_t> ChildIDs(const Transform* t)
    {
        std::vector<int32_t> ids;
        for (const TransformLink& link : t->GetChildren())
            ids.push_back(link.GetInstanceID());
        return ids;
    }
    std::vector<int> m_Loose;
};

const char* const kCycleCut =
    "CheckConsistency: Transform parent is its own descendant; removed the link to the parent";
const char* const kOtherParent = "CheckConsistency: Transform child has another parent";

TEST_F(TransformLoadRepairTest, ATransformThatIsItsOwnParentAndChildBecomesALoneRoot)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("CheckConsistency: Transform parent is its own descendant; removed the link to the parent");
    Transform* t = NewLoose();
    Read(t, {0, {t->GetInstanceID()}, t->GetInstanceID()});
    LogCapture capture;
    t->AwakeAfterLoad(1); // used to recurse without end in the cache invalidation
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_EQ(t->GetChildrenCount(), 0);
    // Cutting the link to itself as the parent also takes it out of its own child list.
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry(kCycleCut));
    EXPECT_EQ(t->GetDepth(), 0);
}

TEST_F(TransformLoadRepairTest, ATwoTransformCycleIsCutAtTheFirstOneLoaded)
{
    Transform* a = NewLoose();
    Transform* b = NewLoose();
    Read(a, {0, {b->GetInstanceID()}, b->GetInstanceID()});
    Read(b, {0, {a->GetInstanceID()}, a->GetInstanceID()});
    LogCapture capture;
    a->AwakeAfterLoad(1);
    b->AwakeAfterLoad(1);
    EXPECT_EQ(capture.Count(kCycleCut), 1);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(ChildIDs(a), std::vector<int32_t>{b->GetInstanceID()});
    EXPECT_TRUE(ChildIDs(b).empty());
    a->SetLocalPosition(Vector3f(1, 2, 3)); // walks down the repaired hierarchy
    EXPECT_EQ(b->GetPosition(), Vector3f(1, 2, 3));
}

TEST_F(TransformLoadRepairTest, ACycleAboveTheLoadedTransformEndsTheWalkAndIsLeftToItsMembers)
{
    Transform* a = NewLoose();
    Transform* b = NewLoose();
    Transform* c = NewLoose();
    Read(a, {0, {}, b->GetInstanceID()});
    Read(b, {0, {a->GetInstanceID(), c->GetInstanceID()}, c->GetInstanceID()});
    Read(c, {0, {b->GetInstanceID()}, b->GetInstanceID()});
    LogCapture capture;
    a->AwakeAfterLoad(1);
    EXPECT_EQ(capture.Count(kCycleCut), 0);
    EXPECT_EQ(a->GetParent(), b);
    b->AwakeAfterLoad(1);
    c->AwakeAfterLoad(1);
    EXPECT_EQ(capture.Count(kCycleCut), 1);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(c->GetParent(), b);
    EXPECT_EQ(a->GetDepth(), 1);
}

TEST_F(TransformLoadRepairTest, LinksToAnObjectOfAnotherClassResolveToNullAndAreDropped)
{
    GameObject* go = Root("G");
    Transform* t = NewLoose();
    Read(t, {0, {go->GetInstanceID()}, go->GetInstanceID()});
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_EQ(t->GetChild(0), nullptr);
    LogCapture capture;
    t->AwakeAfterLoad(1);
    EXPECT_EQ(capture.Count("CheckConsistency: Transform parent can't be loaded"), 1);
    EXPECT_EQ(capture.Count("CheckConsistency: Transform child can't be loaded"), 1);
    EXPECT_TRUE(t->GetChildren().empty());
}

TEST_F(TransformLoadRepairTest, AChildThatNamesNoFatherIsDroppedAtLoadSoItsDeletionLeavesNoPointer)
{
    Transform* p = NewLoose();
    Transform* c = NewLoose();
    Read(p, {0, {c->GetInstanceID()}, 0});
    Read(c, {0, {}, 0});
    LogCapture capture;
    p->AwakeAfterLoad(1);
    c->AwakeAfterLoad(1);
    EXPECT_EQ(capture.Count(kOtherParent), 1);
    EXPECT_EQ(p->GetChildrenCount(), 0);
    DeleteObject(c);
    EXPECT_EQ(p->GetChildrenCount(), 0);
}

TEST_F(TransformLoadRepairTest, DeletingAChildWhoseFatherIsStillAnIdTakesItOutOfTheParent)
{
    Transform* p = NewLoose();
    Transform* c = NewLoose();
    Read(p, {0, {c->GetInstanceID()}, 0});
    Read(c, {0, {}, p->GetInstanceID()});
    ASSERT_EQ(p->GetChild(0), c); // the parent's link is a pointer now, the child's is still an id
    ASSERT_EQ(c->GetChildrenInternal().size(), 0u);
    DeleteObject(c);
    EXPECT_EQ(p->GetChildrenCount(), 0);
}

TEST_F(TransformLoadRepairTest, DeletingAParentWhoseChildLinkIsStillAnIdClearsTheChildsFather)
{
    Transform* p = NewLoose();
    Transform* c = NewLoose();
    Read(p, {0, {c->GetInstanceID()}, 0});
    Read(c, {0, {}, p->GetInstanceID()});
    ASSERT_EQ(c->GetParent(), p); // the child's link is a pointer now, the parent's is still an id
    DeleteObject(p);
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(c->GetDepth(), 0);
}
}
