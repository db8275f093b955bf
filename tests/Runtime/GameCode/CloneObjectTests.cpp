// Object cloning: hierarchies with their references remapped to the copies, components and assets,
// placed clones, the batch awake, and the block memory sink.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameCodeTestEnvironment.h"
#include "Runtime/GameCode/BlockMemoryCacheWriter.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "tests/support/LogCapture.h"

namespace
{
// Clones small object graphs and checks the copies, the originals and the moment of the awake.
// CloneObject copies, remaps and awakens in one call, while CloneObjectAt stops before the general
// awake and hands back a table that AwakeClones must then be given. Tests register what they
// create with Track, and TearDown looks those ids up again to destroy what is left. The later
// tests check the parts beneath cloning: the table that maps source ids to clone ids, and the
// block writer that takes the serialized data.
class CloneObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { TestCalls().clear(); }
    void TearDown() override
    {
        // Ids are kept instead of pointers, so an object that has already been destroyed is simply
        // not found.
        for (int id : ids)
            if (Object* o = FindObjectByInstanceID(id))
            {
                if (o->IsDerivedFrom(GameObject::kClassID))
                {
                    auto* go = static_cast<GameObject*>(o);
                    // A GameObject with a parent is left to its root, whose hierarchy includes it;
                    // destroying it here as well would depend on the order of ids.
                    if (go->GetTransformPtr() == nullptr || go->GetTransformPtr()->GetParent() == nullptr)
                        DestroyHierarchy(go);
                }
                else if (!o->IsDerivedFrom(Component::kClassID))
                    DeleteObject(o);
            }
    }
    // Expects a non-null GameObject and keeps the static type, so a new object can be tracked and
    // assigned in one expression.
    GameObject* Track(GameObject* go)
    {
        ids.push_back(go->GetInstanceID());
        return go;
    }
    Object* Track(Object* o)
    {
        // Null passes through untouched, so a failed clone reaches the ASSERT_NE of the test
        // instead of crashing here.
        if (o != nullptr)
            ids.push_back(o->GetInstanceID());
        return o;
    }
    // The child is not tracked: it is destroyed with the hierarchy of its parent, which the test
    // must track.
    GameObject* Child(const std::string& name, GameObject* parent)
    {
        GameObject* go = NewGameObject(name);
        go->GetTransformPtr()->SetParent(parent->GetTransformPtr(), kLocalPositionStays);
        return go;
    }
    std::vector<int> ids;
};

TEST_F(CloneObjectTest, CloningAChildCopiesItsSubtreeAsARootWithRemappedReferences)
{
    GameObject* root = Track(NewGameObject("Root"));
    GameObject* middle = Child("Middle", root);
    GameObject* leaf = Child("Leaf", middle);
    middle->GetTransformPtr()->SetLocalPosition(Vector3f(1, 2, 3));
    leaf->GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    auto* asset = static_cast<TestAsset*>(
        Track(CreateObjectOfClass(TestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)));
    auto* onMiddle = AddTestComponent<ReferencingComponent>(*middle);
    auto* onLeaf = AddTestComponent<ReferencingComponent>(*leaf);
    onMiddle->value = 11;
    onLeaf->value = 22;
    // Three kinds of reference are set up: this one stays within the cloned subtree and must be
    // remapped, the next leaves it, and the last points to an asset that the copies share.
    onMiddle->sibling = PPtr<Object>(onLeaf);
    onLeaf->sibling = PPtr<Object>(root->GetTransformPtr()); // outside the cloned set
    onMiddle->asset = PPtr<Object>(asset);

    auto* clone = static_cast<GameObject*>(Track(CloneObject(*middle)));
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "Middle(Clone)");
    EXPECT_STREQ(middle->GetName(), "Middle");
    Transform* t = clone->GetTransformPtr();
    ASSERT_NE(t, nullptr);
    // The source hangs under Root, but its copy gets no parent.
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_EQ(t->GetLocalPosition(), Vector3f(1, 2, 3));
    ASSERT_EQ(t->GetChildrenCount(), 1);
    Transform* leafClone = t->GetChild(0);
    EXPECT_NE(leafClone, leaf->GetTransformPtr());
    EXPECT_EQ(leafClone->GetParent(), t);
    // The suffix goes to the top object of the clone alone; descendants keep their names.
    EXPECT_STREQ(leafClone->GetName(), "Leaf");
    EXPECT_EQ(leafClone->GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(leafClone->GetLocalScaleKind(), kUniformScale);
    // The sources must not gain a child: a copy attached to the old parent would make one of these
    // counts 2.
    EXPECT_EQ(middle->GetTransformPtr()->GetChildrenCount(), 1);
    EXPECT_EQ(root->GetTransformPtr()->GetChildrenCount(), 1);

    // Index 0 is the Transform and index 1 the added component.
    ASSERT_EQ(clone->GetComponentCount(), 2);
    auto* middleRef = static_cast<ReferencingComponent*>(clone->GetComponentPtrAtIndex(1));
    auto* leafRef = static_cast<ReferencingComponent*>(leafClone->GetGameObjectPtr()->GetComponentPtrAtIndex(1));
    EXPECT_NE(middleRef, onMiddle);
    EXPECT_EQ(middleRef->GetGameObjectPtr(), clone);
    EXPECT_EQ(middleRef->value, 11);
    EXPECT_EQ(middleRef->sibling.Get(), leafRef);
    EXPECT_EQ(middleRef->asset.Get(), asset);
    // Root was not cloned, so the reference from the leaf still leads to the original Transform.
    EXPECT_EQ(leafRef->sibling.Get(), root->GetTransformPtr());
    // All clones were filled and remapped before the first awake.
    EXPECT_EQ(middleRef->siblingValueAtAwake, 22);
    // One awake for each copy; a second would repeat whatever a component sets up in it.
    EXPECT_EQ(middleRef->awakeCount, 1);
    EXPECT_EQ(leafRef->awakeCount, 1);
    EXPECT_TRUE(clone->IsActive());
}

TEST_F(CloneObjectTest, CloningAComponentReturnsItsCloneAndNamesTheGameObject)
{
    GameObject* go = Track(NewGameObject("Holder"));
    auto* component = AddTestComponent<ReferencingComponent>(*go);
    component->value = 5;
    // Cloning a component copies its whole GameObject, and the result is the counterpart of the
    // component passed in.
    auto* clone = static_cast<ReferencingComponent*>(CloneObject(*component));
    ASSERT_NE(clone, nullptr);
    // TearDown skips components, so the new GameObject is what has to be tracked.
    Track(clone->GetGameObjectPtr());
    EXPECT_NE(clone, component);
    EXPECT_EQ(clone->GetClassID(), ReferencingComponent::kClassID);
    EXPECT_EQ(clone->value, 5);
    EXPECT_STREQ(clone->GetGameObjectPtr()->GetName(), "Holder(Clone)");
    EXPECT_EQ(clone->awakeCount, 1);
    EXPECT_EQ(TestCalls().back(), "awake 4");
}

TEST_F(CloneObjectTest, CloningAnAssetMakesOneCopyOfTheSameClass)
{
    auto* asset = static_cast<TestAsset*>(
        Track(CreateObjectOfClass(TestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)));
    asset->name = std::string(600, 'n'); // spans three blocks of the sink
    asset->value = 77;
    auto* clone = static_cast<TestAsset*>(Track(CloneObject(*asset)));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, asset);
    EXPECT_EQ(clone->value, 77);
    // An asset takes the suffix in its own name, here 600 characters plus 7.
    EXPECT_EQ(clone->name, std::string(600, 'n') + "(Clone)");
}

TEST(CloneRemapTableTest, SortedUniqueBySourceAndFunctorKeepsOutsideIds)
{
    CloneRemapTable table;
    table.Add(-20, -200);
    table.Add(-40, -400);
    // A second entry for source -20; after sorting, the first one added wins, so -20 still leads
    // to -200.
    table.Add(-20, -201);
    table.Add(7, 70);
    // Orders the pairs by source id and drops duplicates, turning four entries into three. The
    // lookups below come after it.
    table.Sort();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.GetPairs()[0].first, -40);
    EXPECT_EQ(table.Find(-20), -200);
    EXPECT_EQ(table.Find(7), 70);
    // Find reports a missing source as 0, whereas the functor below turns a miss into the
    // unchanged id. That is how references out of the cloned set survive.
    EXPECT_EQ(table.Find(8), 0);
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(-40, 0), -400);
    // The second argument has no effect on the result here: -41 is not in the table and comes back
    // as it is.
    EXPECT_EQ(functor.GenerateInstanceID(-41, 65601), -41);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0);
}

TEST_F(CloneObjectTest, PlacedCloneHasItsPoseBeforeAnyAwake)
{
    GameObject* go = Track(NewGameObject("Placed"));
    Child("Kid", go)->GetTransformPtr()->SetLocalPosition(Vector3f(0, 1, 0));
    go->GetTransformPtr()->SetLocalPosition(Vector3f(9, 9, 9));
    // A unit quaternion holds the half angle, so 0.5 here is a turn of 1 radian about the Y axis.
    const float s = std::sin(0.5f), c = std::cos(0.5f);
    const Quaternionf rotation(0, s, 0, c);
    CloneRemapTable table;
    auto* clone = static_cast<GameObject*>(Track(CloneObjectAt(*go, Vector3f(1, 2, 3), rotation, table)));
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "Placed(Clone)");
    EXPECT_EQ(clone->GetTransformPtr()->GetPosition(), Vector3f(1, 2, 3));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(Dot(clone->GetTransformPtr()->GetRotation(), rotation)), 1.0f, 1e-6f);
    EXPECT_EQ(clone->GetTransformPtr()->GetChild(0)->GetLocalPosition(), Vector3f(0, 1, 0));
    EXPECT_TRUE(TestCalls().empty());
    // CloneObjectAt leaves this step to the caller, who can still change the copies before they
    // awake.
    AwakeClones(table);
    EXPECT_EQ(go->GetTransformPtr()->GetPosition(), Vector3f(9, 9, 9));
}

TEST_F(CloneObjectTest, PlacedRectTransformRootIsAwokenBeforePositioningAndWithTheOthers)
{
    GameObject* go = NewGameObject("Canvas", true);
    // Swap the plain Transform for the rectangle one.
    std::string error;
    // Adding this class replaces the existing Transform, so the pointer must be fetched again
    // afterwards.
    AddComponentUnchecked(*go, RecordingRectTransform::kClassID, nullptr, nullptr, &error);
    Track(go);
    auto* rect = dynamic_cast<RecordingRectTransform*>(go->GetTransformPtr());
    ASSERT_NE(rect, nullptr) << error;
    CloneRemapTable table;
    auto* clone = static_cast<GameObject*>(Track(CloneObjectAt(*go, Vector3f(4, 5, 6), Quaternionf(), table)));
    ASSERT_NE(clone, nullptr);
    auto* rectClone = dynamic_cast<RecordingRectTransform*>(clone->GetTransformPtr());
    ASSERT_NE(rectClone, nullptr);
    // The rectangle root has had one awake of its own inside CloneObjectAt, before it was
    // positioned.
    EXPECT_EQ(rectClone->awakes, std::vector<int>{0});
    AwakeClones(table);
    EXPECT_EQ(rectClone->awakes, (std::vector<int>{0, 4}));
    // The second awake, from AwakeClones, already sees the requested position.
    EXPECT_EQ(rectClone->positionsAtAwake.back(), Vector3f(4, 5, 6));
}

TEST_F(CloneObjectTest, ClonedBehaviourJoinsItsManagersWhenAwoken)
{
    GameObject* go = Track(NewGameObject("Actor"));
    auto* behaviour = AddTestComponent<RecordingBehaviour>(*go);
    behaviour->label = "original";
    auto* clone = static_cast<GameObject*>(Track(CloneObject(*go)));
    auto* behaviourClone = static_cast<RecordingBehaviour*>(clone->GetComponentPtrAtIndex(1));
    EXPECT_TRUE(behaviourClone->IsAddedToManager());
    EXPECT_TRUE(behaviourClone->GetEnabled());
    TestCalls().clear();
    GetBehaviourManager().Update();
    // Both the original and the copy are called. CloneObject has already awoken the copy, so no
    // further step is needed to register it.
    EXPECT_EQ(TestCalls().size(), 2u);
}

TEST(BlockMemoryCacheWriterTest, BlocksFollowTheWrittenLength)
{
    BlockMemoryCacheWriter writer(VORNA_MEMLABEL(TempAlloc));
    EXPECT_EQ(writer.GetCacheSize(), 256u);
    EXPECT_EQ(writer.GetPathName(), "MemoryStream");
    EXPECT_TRUE(writer.InitWriting(600));
    // 600 bytes fill two blocks of 256 and 88 bytes of a third.
    EXPECT_EQ(writer.GetBlockCount(), 3u);
    EXPECT_EQ(writer.GetFileLength(), 600u);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Locking a block past the end makes the writer grow: index 5 needs six blocks, so three are
    // added.
    writer.LockCacheBlock(5, &begin, &end);
    EXPECT_EQ(writer.GetBlockCount(), 6u);
    EXPECT_EQ(end - begin, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(begin) % 16, 0u);
    EXPECT_EQ(writer.GetLockCount(), 1);
    writer.UnlockCacheBlock(5);
    EXPECT_EQ(writer.GetLockCount(), 0);
    EXPECT_TRUE(writer.InitWriting(256));
    // A length of exactly 256 gives two blocks, not one: 256 / 256 + 1, just as 600 / 256 + 1
    // gives 3. The call also shrinks the writer from six blocks.
    EXPECT_EQ(writer.GetBlockCount(), 2u);
    EXPECT_FALSE(writer.FinishWriting());
    // Must exist before the next call, whose message it captures. The data lies in separate
    // blocks, so there is no single address to return.
    LogCapture capture;
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}
}
