// Component-list repair: missing, foreign and orphaned components, duplicate and mixed transforms, a
// missing transform, and the component's own check.
#include <gtest/gtest.h>

#include "GameObjectTestClasses.h"
#include "Runtime/GameObjects/ComponentListRepair.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Builds damaged component lists on purpose, runs CheckConsistency and compares the list, the back
// references and the log with the expected repair. Bare supplies a GameObject without even a
// transform, so each test decides exactly what is wrong. AddComponentEntry makes ordinary entries,
// while pushing into the internal container creates entries whose component does not agree. Two
// tests leave the list check aside and exercise explicit adding and the moving of transform links.
class ComponentListRepairTest : public ::testing::Test
{
protected:
    // The event list is shared between tests, so it starts empty for each one.
    void SetUp() override { TestEvents().clear(); }
    // An inactive GameObject with no components, as the loader leaves it before repair.
    GameObject* Bare(const char* name)
    {
        GameObject* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        go->Reset();
        go->SetName(name);
        return go;
    }
    std::string Entry(const char* text, int id) { return LogCapture::FormatEntry(text) + std::to_string(id); }
};

TEST_F(ComponentListRepairTest, UnavailableEntryIsRemovedAndNextEntryIsCheckedToo)
{
    GameObject* go = Bare("loaded");
    // A valid transform comes first, so the missing-transform repair stays out of this test.
    Transform* transform = NewComponent<Transform>();
    go->AddComponentEntry(transform);
    auto& list = go->GetComponentContainerInternal();
    // Two entries whose objects exist nowhere, one after the other.
    list.push_back(ComponentEntry{RecorderComponent::kClassID, TaggedObjectPtr::FromInstanceID(-999998)});
    list.push_back(ComponentEntry{TestCollider::kClassID, TaggedObjectPtr::FromInstanceID(-999996)});
    RecorderComponent* kept = NewComponent<RecorderComponent>("kept");
    go->AddComponentEntry(kept);

    LogCapture capture;
    go->CheckConsistency();
    // The object cannot be asked for its class, so the name in the message has to come from the
    // class ID stored in the entry.
    EXPECT_EQ(capture.Count("Component TestRecorder could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(capture.Count("Component Collider could not be loaded when loading game object. Cleaning up!"), 1);
    ASSERT_EQ(go->GetComponentCount(), 2);
    // Transform, two dead entries and "kept" shrink to two entries, and "kept" slides from index 3
    // to 1.
    EXPECT_EQ(go->GetComponentPtrAtIndex(1), kept);
    DestroyAll({go});
}

TEST_F(ComponentListRepairTest, OwnershipIsRepairedOrTheEntryRemoved)
{
    GameObject* go = Bare("owner");
    GameObject* other = NewGameObject("other");
    go->AddComponentEntry(NewComponent<Transform>());
    RecorderComponent* orphan = NewComponent<RecorderComponent>("orphan");
    RecorderComponent* foreign = NewComponent<RecorderComponent>("foreign");
    other->AddComponentEntry(foreign);
    auto& list = go->GetComponentContainerInternal();
    // These raw entries leave the components' own references alone: orphan has no GameObject and
    // foreign still belongs to other. The first can be adopted, but adopting the second would put
    // one component under two owners.
    list.push_back(ComponentEntry{RecorderComponent::kClassID, TaggedObjectPtr(orphan)});
    list.push_back(ComponentEntry{RecorderComponent::kClassID, TaggedObjectPtr(foreign)});

    LogCapture capture;
    go->CheckConsistency();
    EXPECT_TRUE(capture.Contains("Component (TestRecorder) has a broken GameObject reference. Fixing!"));
    EXPECT_TRUE(capture.Contains("Failed to load component (TestRecorder)! Removing it!"));
    EXPECT_EQ(orphan->GetGameObjectPtr(), go);
    // Only go's entry is dropped; foreign itself survives with its real owner.
    EXPECT_EQ(foreign->GetGameObjectPtr(), other);
    EXPECT_EQ(foreign->GetHideFlags(), 13);
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(go->GetComponentPtrAtIndex(1), orphan);
    DestroyAll({go, other});
}

TEST_F(ComponentListRepairTest, SecondTransformIsDeletedAndItsChildrenMoveToTheFirst)
{
    GameObject* go = Bare("twice");
    Transform* first = NewComponent<Transform>();
    Transform* second = NewComponent<Transform>();
    go->AddComponentEntry(first);
    go->AddComponentEntry(second);
    GameObject* child = NewGameObject("child");
    // The child hangs under the transform that is about to go, so its link must be moved before
    // the deletion or it would point to freed memory.
    child->GetTransformPtr()->SetParent(second);
    // The ID is saved because second is deleted by the repair and its pointer may not be used
    // afterwards.
    const int secondID = second->GetInstanceID();

    go->CheckConsistency();
    ASSERT_EQ(go->GetComponentCount(), 1);
    EXPECT_EQ(go->GetComponentPtrAtIndex(0), first);
    EXPECT_EQ(FindObjectByInstanceID(secondID), nullptr);
    EXPECT_EQ(child->GetTransformPtr()->GetParent(), first);
    EXPECT_EQ(first->GetChildren(), Transform::TransformComList{child->GetTransformPtr()});
    DestroyAll({go});
}

TEST_F(ComponentListRepairTest, RectTransformWinsAndTakesTheLocalValues)
{
    GameObject* go = Bare("ui");
    Transform* plain = NewComponent<Transform>();
    // Distinct values let the test tell copied values from the defaults of a new transform.
    plain->SetLocalPositionWithoutNotification(Vector3f(1, 2, 3));
    plain->SetLocalScaleWithoutNotification(Vector3f(2, 2, 2));
    TestRectTransform* rect = NewComponent<TestRectTransform>();
    go->AddComponentEntry(plain);
    go->AddComponentEntry(rect);
    go->CheckConsistency();
    ASSERT_EQ(go->GetComponentCount(), 1);
    // The rect transform wins although it was added second, so with mixed kinds the type decides
    // and not the position. Compare two plain transforms, where the first one stays.
    EXPECT_EQ(go->GetComponentPtrAtIndex(0), rect);
    EXPECT_EQ(rect->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2, 2, 2));
    // The anchored position takes x and y of the copied local position, here 1 and 2 from (1, 2,
    // 3).
    EXPECT_EQ(rect->anchored.x, 1.0f);
    EXPECT_EQ(rect->anchored.y, 2.0f);
    // The mask keeps just the three bits of interest, so other pending bits do not matter. All
    // three must be set for the copied values to count as changes.
    EXPECT_EQ(rect->GetPendingChangeMask() & (kPositionChanged | kRotationChanged | kScaleChanged),
              kPositionChanged | kRotationChanged | kScaleChanged);
    DestroyAll({go});
}

TEST_F(ComponentListRepairTest, AddedTransformReplacesARectTransform)
{
    GameObject* go = Bare("explicit");
    TestRectTransform* rect = NewComponent<TestRectTransform>();
    go->AddComponentEntry(rect);
    std::string reason;
    // An explicit request beats the repair's preference for rect transforms: the plain transform
    // takes over entry 0. The old rect pointer is not used after this call.
    Component* added = AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &reason);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(go->GetComponentCount(), 1);
    EXPECT_EQ(go->GetComponentPtrAtIndex(0), added);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), Transform::kClassID);
    DestroyAll({go});
}

TEST_F(ComponentListRepairTest, PersistentGameObjectWithDuplicatesIsLeftAlone)
{
    GameObject* go = Bare("asset");
    go->SetPersistent(true);
    go->AddComponentEntry(NewComponent<Transform>());
    go->AddComponentEntry(NewComponent<Transform>());
    // The persistent flag alone holds the repair back: the same check with the flag cleared cuts
    // the list from two entries to one.
    go->CheckConsistency();
    EXPECT_EQ(go->GetComponentCount(), 2);
    go->SetPersistent(false);
    go->CheckConsistency();
    EXPECT_EQ(go->GetComponentCount(), 1);
    DestroyAll({go});
}

TEST_F(ComponentListRepairTest, MissingTransformIsAddedAndMovedToEntryZero)
{
    ExpectLoggedError("Transform component could not be found on game object. Adding one!");
    GameObject* go = Bare("none");
    RecorderComponent* r = NewComponent<RecorderComponent>("r");
    go->AddComponentEntry(r);
    LogCapture capture;
    go->CheckConsistency();
    EXPECT_TRUE(capture.Contains("Transform component could not be found on game object. Adding one!"));
    ASSERT_EQ(go->GetComponentCount(), 2);
    // The recorder held entry 0 before the repair, so the new transform has to take that place and
    // push it to entry 1.
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), Transform::kClassID);
    EXPECT_EQ(go->GetComponentPtrAtIndex(1), r);

    GameObject* empty = Bare("empty");
    // With an empty list the added transform is the sole entry, so there is nothing to move.
    empty->CheckConsistency();
    ASSERT_EQ(empty->GetComponentCount(), 1);
    EXPECT_EQ(empty->GetComponentClassIDAtIndex(0), Transform::kClassID);
    DestroyAll({go, empty});
}

TEST_F(ComponentListRepairTest, TransformAtEntryTwoIsSwappedWithEntryZero)
{
    GameObject* go = Bare("late");
    RecorderComponent* a = NewComponent<RecorderComponent>("a");
    RecorderComponent* b = NewComponent<RecorderComponent>("b");
    Transform* t = NewComponent<Transform>();
    go->AddComponentEntry(a);
    go->AddComponentEntry(b);
    go->AddComponentEntry(t);
    go->CheckConsistency();
    ASSERT_EQ(go->GetComponentCount(), 3);
    // A swap, not a shift: [a, b, t] becomes [t, b, a], where a shift would give [t, a, b].
    // Component order other than the transform's is thus not preserved.
    EXPECT_EQ(go->GetComponentPtrAtIndex(0), t);
    EXPECT_EQ(go->GetComponentPtrAtIndex(1), b);
    EXPECT_EQ(go->GetComponentPtrAtIndex(2), a);
    DestroyAll({go});
}

TEST_F(ComponentListRepairTest, ComponentNotListedByItsGameObjectIsAdded)
{
    GameObject* go = NewGameObject("lister");
    RecorderComponent* r = NewComponent<RecorderComponent>("r");
    // Sets the component's side of the link only, so the GameObject does not know about it yet.
    r->SetGameObjectInternal(go);
    LogCapture capture;
    r->CheckConsistency();
    EXPECT_TRUE(capture.Contains("CheckConsistency: GameObject does not reference component TestRecorder. Fixing."));
    // Index 1, because NewGameObject has already put a transform at 0.
    EXPECT_EQ(go->GetComponentIndex(r), 1);
    capture.Clear();
    // A second check must find nothing to mend, which shows that the first one repaired the link
    // fully.
    r->CheckConsistency();
    EXPECT_TRUE(capture.Lines().empty());
    DestroyAll({go});
}

TEST_F(ComponentListRepairTest, MoveTransformLinksTakesTheParentSlot)
{
    GameObject* parent = NewGameObject("parent");
    GameObject* a = NewGameObject("a");
    GameObject* b = NewGameObject("b");
    a->GetTransformPtr()->SetParent(parent->GetTransformPtr());
    b->GetTransformPtr()->SetParent(parent->GetTransformPtr());
    Transform* replacement = NewComponent<Transform>();
    MoveTransformLinks(*a->GetTransformPtr(), *replacement, false);
    EXPECT_EQ(a->GetTransformPtr()->GetParent(), nullptr);
    EXPECT_EQ(replacement->GetParent(), parent->GetTransformPtr());
    // The replacement takes over a's position among the children, so [a, b] becomes [replacement,
    // b]. Appending it would give [b, replacement] and change the sibling order.
    const Transform::TransformComList expected = {replacement, b->GetTransformPtr()};
    EXPECT_EQ(parent->GetTransformPtr()->GetChildren(), expected);
    // The replacement has no GameObject to be destroyed with, so it is deleted by hand. It leaves
    // its parent first, or the parent's child list would keep a dangling pointer.
    replacement->RemoveFromParent();
    DeleteObject(replacement);
    // a has lost its parent and must be listed itself, while b still hangs under parent and goes
    // with it.
    DestroyAll({parent, a});
}
}
