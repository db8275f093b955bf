// Searches by tag, the main camera, components in parents and children, descriptions and the broadcast.
#include <gtest/gtest.h>

#include "ComponentFixtures.h"
#include "Runtime/GameObjects/BehaviourServices.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageIdentifier.h"

namespace
{
// Destroying components in a handler adds "deactivate" and "willdestroy" entries to the same list,
// so only the broadcasts are picked out, in their order. Calling rfind with position 0 tests the
// start of the string without searching further.
std::vector<std::string> Broadcasts()
{
    std::vector<std::string> out;
    for (const std::string& event : FixtureEvents())
        if (event.rfind("broadcast ", 0) == 0)
            out.push_back(event);
    return out;
}

// Like the other fixtures it keeps the made GameObjects, but as ids, since broadcast handlers may
// destroy some of them.
class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override { FixtureEvents().clear(); }
    // The broadcast handler captures locals of the test, and the behaviour services belong to one
    // test only. Both are removed before the remaining objects are destroyed.
    void TearDown() override
    {
        BroadcastHandler() = nullptr;
        InstallBehaviourServices(nullptr);
        for (int32_t id : m_Made)
            if (Object* object = FindObjectByInstanceID(id))
                DestroyObjectImmediate(object, true);
    }
    GameObject* Make(const char* name, std::initializer_list<int> classIDs, bool active = true)
    {
        GameObject* gameObject = MakeGameObject(name, classIDs, active);
        m_Made.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    std::vector<int32_t> m_Made;
};

TEST_F(SearchTest, MainCameraSkipsDisabledAndMissingCameras)
{
    GameObject* noCamera = Make("empty", {4});
    GameObject* disabled = Make("off", {4, 20});
    GameObject* enabled = Make("on", {4, 20});
    // All three carry the same tag, so the search has to pass over one without a camera and one
    // whose camera is disabled before it settles on the third.
    for (GameObject* gameObject : {noCamera, disabled, enabled})
        gameObject->SetTag(5);
    static_cast<FixtureComponent*>(disabled->GetComponentPtrAtIndex(1))->enabled = false;
    // Static because the services are installed by address and have to stay valid for as long as
    // they are installed. The function reads the fixture's own flag, so every component asked
    // about here must be a FixtureComponent.
    static const BehaviourServices kFixtureEnabled{[](Component& c)
                                                   { return static_cast<FixtureComponent&>(c).enabled; }};
    InstallBehaviourServices(&kFixtureEnabled);
    EXPECT_EQ(FindMainCameraComponent(), enabled->GetComponentPtrAtIndex(1));
    enabled->Deactivate(kNormalDeactivate);
    // The "off" GameObject is still active and tagged, but its camera is disabled, so nothing is
    // left to return.
    EXPECT_EQ(FindMainCameraComponent(), nullptr);
}

TEST_F(SearchTest, TagSearchesSeeOnlyActiveGameObjects)
{
    GameObject* a = Make("a", {4});
    GameObject* b = Make("b", {4});
    b->SetTag(7);
    a->SetTag(7);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(7, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{b, a}));
    // The single search gives the first entry of the full one, so b and not the earlier created a.
    EXPECT_EQ(FindGameObjectWithTag(7), b);
    b->Deactivate(kNormalDeactivate);
    // Emptied by hand before the second search, so the comparison does not depend on whether the
    // search clears or appends.
    found.clear();
    FindGameObjectsWithTag(7, found);
    EXPECT_EQ(found, std::vector<GameObject*>{a});
    EXPECT_EQ(FindGameObjectWithTag(8), nullptr);
}

TEST_F(SearchTest, BroadcastGoesInIdOrderAndSkipsWhatHandlersDestroyOrCreate)
{
    // Run-time ids go down: the later GameObject has the lower id and hears first.
    GameObject* older = Make("older", {4, 75});
    GameObject* inactive = Make("inactive", {4, 75}, false);
    GameObject* newer = Make("newer", {4, 75});
    (void)inactive;
    const int32_t olderID = older->GetInstanceID();
    // Only the first receiver, newer, acts. It destroys older, which has not been reached yet, and
    // makes another GameObject during the pass. The broadcast must neither touch the dead one nor
    // deliver to the new one.
    BroadcastHandler() = [this, older, newer](FixtureComponent& component)
    {
        if (component.GetGameObjectPtr() != newer)
            return;
        DestroyObjectImmediate(older, false);
        Make("created", {4, 75});
    };
    MessageData data;
    SendNativeMessageToAllGameObjects(kDidModifyMesh, data);
    EXPECT_EQ(Broadcasts(), std::vector<std::string>{"broadcast newer"});
    EXPECT_EQ(FindObjectByInstanceID(olderID), nullptr);

    // Without the handler a second pass changes nothing. The GameObject made last has the lowest
    // id, so "created" now comes before "newer", and the inactive one is silent again.
    BroadcastHandler() = nullptr;
    FixtureEvents().clear();
    SendNativeMessageToAllGameObjects(kDidModifyMesh, data);
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"broadcast created", "broadcast newer"}));
}

TEST_F(SearchTest, ComponentsInParentsAndChildren)
{
    GameObject* root = Make("root", {4, 65});
    // The child is inactive while the grandchild under it was made active, so the searches below
    // show how an inactive parent affects what lies beneath it.
    GameObject* child = MakeGameObject("child", {4, 65, 54}, false);
    GameObject* grandChild = MakeGameObject("grandChild", {4, 143});
    child->GetTransformPtr()->SetParent(root->GetTransformPtr());
    grandChild->GetTransformPtr()->SetParent(child->GetTransformPtr());

    // The walk goes upwards and also looks at inactive GameObjects: the grandchild has no 65, so
    // the child's collider is found before the root's.
    EXPECT_EQ(FindComponentExactClassIDInParents(*grandChild, 65), child->GetComponentPtrAtIndex(1));
    EXPECT_EQ(FindComponentExactClassIDInParents(*grandChild, 56), nullptr); // no derived matches
    // The child has a Rigidbody, but a search in parents must not look downwards.
    EXPECT_EQ(FindComponentExactClassIDInParents(*root, 54), nullptr);

    std::vector<Object*> found;
    CollectComponentsInChildren(*root, false, 56, found);
    // Leaving out inactive objects cuts off the whole branch at the child, including the
    // grandchild.
    EXPECT_EQ(found, std::vector<Object*>{root->GetComponentPtrAtIndex(1)});
    found.clear();
    // This search does accept derived classes: BoxCollider (65) and CharacterController (143) both
    // derive from Collider (56), and parents come before children.
    CollectComponentsInChildren(*root, true, 56, found);
    EXPECT_EQ(found, (std::vector<Object*>{root->GetComponentPtrAtIndex(1), child->GetComponentPtrAtIndex(1),
                                           grandChild->GetComponentPtrAtIndex(1)}));
    found.clear();
    // An exact search drops the grandchild's 143 but keeps the collider of the inactive child,
    // without a flag to ask for it.
    CollectComponentsExactClassIDInHierarchy(*root, 65, found);
    EXPECT_EQ(found, (std::vector<Object*>{root->GetComponentPtrAtIndex(1), child->GetComponentPtrAtIndex(1)}));
}

TEST_F(SearchTest, Descriptions)
{
    EXPECT_EQ(GetObjectDescription(nullptr), "null");
    GameObject* crate = Make("Crate", {4, 65});
    // A component is described by the name of its GameObject and its own class, with the engine
    // prefix added to the registered name.
    EXPECT_EQ(GetObjectDescription(crate->GetComponentPtrAtIndex(1)), "Crate (VornaEngine.BoxCollider)");
    EXPECT_EQ(GetObjectDescription(crate), "Crate (VornaEngine.GameObject)");

}
}
