// Adding components: refusals before anything is created, requirements created first, by name (scripts:
// tests/Runtime/Mono/Bridge).
#include <gtest/gtest.h>

#include "ComponentFixtures.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "tests/support/LogCapture.h"

namespace
{
using IDs = std::vector<int>;

// Keeps raw pointers to the GameObjects a test makes and destroys them after it. A test here must
// not destroy one of them itself, because TearDown would then pass on a dangling pointer.
class AddComponentTest : public ::testing::Test
{
protected:
    // The dependency check stays on (false), which is enough here because whole GameObjects are
    // destroyed rather than single components.
    void TearDown() override
    {
        for (GameObject* gameObject : m_Made)
            DestroyObjectImmediate(gameObject, false);
    }
    // MakeGameObject attaches the listed components without checks, so a test can start from a set
    // that AddComponent itself would have refused or completed. The name "Crate" is part of the
    // messages expected below.
    GameObject* Make(std::initializer_list<int> classIDs, bool active = true)
    {
        m_Made.push_back(MakeGameObject("Crate", classIDs, active));
        return m_Made.back();
    }
    std::vector<GameObject*> m_Made;
};

TEST_F(AddComponentTest, RequiredComponentsAreCreatedFirstAndTheRequestedOneReturned)
{
    GameObject* withTransform = Make({4});
    std::string error;
    // HingeJoint2D (233) requires 4 and 50. The Transform is there already, so only the
    // Rigidbody2D is created, ahead of the joint: {4} becomes {4, 50, 233}. The returned pointer
    // is the joint and not the body made on the way.
    Component* joint = AddComponent(*withTransform, 233, nullptr, &error);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetClassID(), 233);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ComponentClassIDs(*withTransform), (IDs{4, 50, 233}));

    // With no components at all, both requirements have to be created, and the Transform still
    // ends up at index 0.
    GameObject* bare = Make({});
    joint = AddComponent(*bare, 233, nullptr, &error);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(ComponentClassIDs(*bare), (IDs{4, 50, 233}));
    EXPECT_EQ(joint->GetGameObjectPtr(), bare);
}

// One refused addition: the starting components, the class to add and the exact text expected.
struct RefusalCase
{
    const char* what;
    // The array behind an initializer_list lives only as long as the object it was first
    // initialised for. The cases therefore have to be written in place in the local table; a copy
    // of a case that outlives the table would point at dead storage.
    std::initializer_list<int> existing;
    int added;
    const char* message;
};

TEST_F(AddComponentTest, EveryRefusalLeavesTheGameObjectUnchanged)
{
    const RefusalCase cases[] = {
        {"conflict with an existing component",
         {4, 212},
         102,
         "Can't add component 'MeshRenderer' to Crate because it conflicts with the existing 'SpriteRenderer' "
         "derived component!"},
        {"second of a kind",
         {4, 54},
         54,
         "Can't add component 'Rigidbody' to Crate because such a component is already added to the game object!"},
        {"transform under a rect transform",
         {224},
         4,
         "Can't add component 'Transform' to Crate because such a component is already added to the game object!"},
        {"abstract requirement",
         {4},
         169,
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
         "object 'Crate' first."},
        {"abstract class",
         {4},
         56,
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
         "from 'Collider' instead."},
        {"not a component", {4}, 1, "Can't add component because 'GameObject' is not derived from Component."},
        {"conflict with the 3D side",
         {4, 65},
         233,
         "Can't add component 'HingeJoint2D' to Crate because it conflicts with the existing 'BoxCollider' "
         "derived component!"},
    };
    for (const RefusalCase& c : cases)
    {
        GameObject* gameObject = Make(c.existing);
        const IDs before = ComponentClassIDs(*gameObject);
        // The component list alone would not show an object that was created and then left
        // unattached. Counting all live objects does: HingeJoint2D would need a Rigidbody2D, and
        // its conflict with BoxCollider has to be found before that body is made.
        const int objects = LiveObjectCount();
        // A fresh string for each case, so a text left by the previous case cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_EQ(AddComponent(*gameObject, c.added, nullptr, &error), nullptr) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(ComponentClassIDs(*gameObject), before) << c.what;
        EXPECT_EQ(LiveObjectCount(), objects) << c.what;
        // Without an error text the refusal is silent.
        LogCapture capture;
        // The same addition can be tried again on the same GameObject only because the first
        // refusal changed nothing. Passing null for the error must give the same result.
        EXPECT_EQ(AddComponent(*gameObject, c.added, nullptr, nullptr), nullptr) << c.what;
        EXPECT_EQ(capture.Text(), "") << c.what;
    }
}

TEST_F(AddComponentTest, SeveralOfAKindOnlyForMultipleAllowedClasses)
{
    GameObject* colliders = Make({4, 65});
    std::string error;
    // BoxCollider (65) is in the multiple-allowed set, unlike the Rigidbody (54) refused as a
    // second of its kind above.
    EXPECT_NE(AddComponent(*colliders, 65, nullptr, &error), nullptr);
    EXPECT_EQ(ComponentClassIDs(*colliders), (IDs{4, 65, 65}));

    GameObject* joints = Make({4});
    EXPECT_NE(AddComponent(*joints, 233, nullptr, &error), nullptr);
    EXPECT_NE(AddComponent(*joints, 233, nullptr, &error), nullptr); // the body is there already
    // The first call adds 50 and 233, the second only another 233. A second Rigidbody2D here would
    // mean that requirements are created without looking at what is already attached.
    EXPECT_EQ(ComponentClassIDs(*joints), (IDs{4, 50, 233, 233}));
    EXPECT_EQ(error, "");
}

TEST_F(AddComponentTest, RectTransformReplacesTheTransform)
{
    GameObject* gameObject = Make({4, 54});
    Transform* old = gameObject->GetTransformPtr();
    // The id is read before the replacement because the old Transform is destroyed by it, after
    // which the pointer must not be used.
    const int32_t oldID = old->GetInstanceID();
    std::string error;
    Component* rect = AddComponent(*gameObject, 224, nullptr, &error);
    ASSERT_NE(rect, nullptr);
    // The new transform takes over index 0 instead of being appended, so the Rigidbody keeps its
    // place behind it: {4, 54} becomes {224, 54}.
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{224, 54}));
    EXPECT_EQ(FindObjectByInstanceID(oldID), nullptr);
    EXPECT_EQ(error, "");
}

TEST_F(AddComponentTest, ByNameDropsThePrefixAndRefusesWhatIsNoComponent)
{
    GameObject* gameObject = Make({4});
    std::string error;
    // The lookup has to work on the part after "VornaEngine.", since the fixture classes are
    // registered under bare names such as "Rigidbody2D".
    Component* body = AddComponentByName(*gameObject, "VornaEngine.Rigidbody2D", &error);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetClassID(), 50);
    EXPECT_EQ(AddComponentByName(*gameObject, "Nothing", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'Nothing' doesn't exist!");
    // AssetBundle is a registered class, but its base is 130 and not Component (2), so it gets
    // past the name lookup and fails on the derivation check.
    EXPECT_EQ(AddComponentByName(*gameObject, "AssetBundle", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'AssetBundle' is not derived from Component.");

}

TEST_F(AddComponentTest, CreateGameObjectWithComponentsLogsEachFailureAndGoesOn)
{
    LogCapture capture;
    // A name that cannot be added does not end the creation: "Missing" is logged once, and the
    // Rigidbody after it is still attached.
    GameObject& gameObject = CreateGameObjectWithComponents("Rig", {"Transform", "Missing", "Rigidbody", ""});
    m_Made.push_back(&gameObject);
    EXPECT_STREQ(gameObject.GetName(), "Rig");
    EXPECT_TRUE(gameObject.IsActive());
    EXPECT_EQ(ComponentClassIDs(gameObject), (IDs{4, 54}));
    EXPECT_EQ(capture.Count("Can't add component because class 'Missing' doesn't exist!"), 1);

    // The flags have to reach the components as well as the GameObject, so both are checked for 1.
    GameObject& hidden = CreateGameObjectWithHideFlags("Hidden", false, 1, {"Transform"});
    m_Made.push_back(&hidden);
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(hidden.GetHideFlags(), 1);
    EXPECT_EQ(hidden.GetComponentPtrAtIndex(0)->GetHideFlags(), 1);

    // A null name falls back to "New Game Object", and the result carries a Transform and nothing
    // else.
    GameObject& constructed = CreateGameObjectWithTransform(nullptr);
    m_Made.push_back(&constructed);
    EXPECT_STREQ(constructed.GetName(), "New Game Object");
    EXPECT_EQ(ComponentClassIDs(constructed), (IDs{4}));
}
}
