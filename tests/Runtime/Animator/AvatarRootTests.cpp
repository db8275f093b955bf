// Path-id lookups over a real transform hierarchy and the search for an avatar's binding root.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animator/AvatarRoot.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LogCapture.h"

using namespace kinetra;

namespace
{
// Checks the matching of a live transform hierarchy against a stored skeleton by hashes of paths
// and names. SetUp brings up the object system and fills a five-node skeleton, keeping path hashes
// in the skeleton itself and plain name hashes beside it. The tests then build small scenes
// through Make and Body and compare the match counts, the running hash state and the chosen root.
// Parentless objects are remembered so that TearDown can destroy the scenes while their classes
// are still registered.
class AvatarRootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registries come first, then the classes with each base ahead of what derives from it.
        // The message handler has to exist before the class callbacks run and before the message
        // tables are built.
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Transform();
        InitializeClasses();
        LogCapture quiet;
        CreateMessageHandler();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageTables();
        // Avatar skeleton: 0 the root (empty path), 1 Hips, 2 Hips/Spine, 3 Hips/Spine/Head, 4 Hips/Leg.
        const int32_t parents[] = {-1, 0, 1, 2, 1};
        const char* paths[] = {"", "Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Leg"};
        // These are the last segments of the paths, except node 0: its path is empty, so its name
        // cannot be derived from it.
        const char* names[] = {"Root", "Hips", "Spine", "Head", "Leg"};
        skeleton::Node* nodes = memory::NewArray<skeleton::Node>(m_Allocator, 5);
        uint32_t* ids = memory::NewArray<uint32_t>(m_Allocator, 5);
        for (int i = 0; i < 5; ++i)
        {
            nodes[i].m_ParentId = parents[i];
            ids[i] = HashName(paths[i]);
            m_NameIds[i] = HashName(names[i]);
        }
        m_Skeleton.m_Count = 5;
        m_Skeleton.m_Node.Set(nodes);
        m_Skeleton.m_ID.Set(ids);
    }
    void TearDown() override
    {
        // Children are destroyed along with their root, so each hierarchy is taken down once.
        for (GameObject* go : m_Roots)
            DestroyGameObjectHierarchy(*go);
        FreeMessageHandler();
        CleanupClasses();
        CleanupObjectRegistries();
    }
    Transform* Make(const std::string& name, Transform* parent = nullptr)
    {
        GameObject* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        go->Reset();
        go->SetName(name.c_str());
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        // A child is not added to m_Roots, otherwise TearDown would destroy it a second time after
        // its parent.
        if (parent != nullptr)
            go->GetTransformPtr()->SetParent(parent, kLocalPositionStays);
        else
            m_Roots.push_back(go);
        return go->GetTransformPtr();
    }
    // name -> Hips -> (Spine -> Head, Leg)
    Transform* Body(const std::string& name, Transform* parent)
    {
        Transform* root = Make(name, parent);
        Transform* hips = Make("Hips", root);
        // The inner call runs first, so Spine is under Hips before Leg is, and depth-first order
        // is Hips, Spine, Head, Leg.
        Make("Head", Make("Spine", hips));
        Make("Leg", hips);
        return root;
    }

    memory::ChainedAllocator m_Allocator{4096};
    skeleton::Skeleton m_Skeleton;
    uint32_t m_NameIds[5];
    std::vector<GameObject*> m_Roots;
};
} // namespace

TEST_F(AvatarRootTest, ChildrenAreProbedFromTheStartIndexRound)
{
    Transform* parent = Make("Parent");
    Transform* first = Make("X", parent);
    Make("Y", parent);
    Transform* third = Make("X", parent);
    const uint32_t wanted = HashName("X");
    uint32_t state = 123;
    EXPECT_EQ(FindChildByPathHash(*parent, kEmptyPathState, wanted, 0, state), first);
    // The state handed back is the hash before its final complement, the form AppendPathHash can
    // go on from for a deeper level.
    EXPECT_EQ(state, ~wanted);
    EXPECT_EQ(FindChildByPathHash(*parent, kEmptyPathState, wanted, 2, state), third); // 2 first
    EXPECT_EQ(FindChildByPathHash(*parent, kEmptyPathState, wanted, 1, state), third); // 1, then 2
    // Below a non-empty path the separator is fed: "A/X".
    const uint32_t a = AppendPathHash(kEmptyPathState, "A");
    EXPECT_EQ(FindChildByPathHash(*parent, a, HashName("A/X"), 0, state), first);
    EXPECT_EQ(state, ~HashName("A/X"));
    // A marker value: a search that finds nothing, for lack of children or of a match, must leave
    // it untouched.
    state = 7;
    EXPECT_EQ(FindChildByPathHash(*first, kEmptyPathState, wanted, 0, state), nullptr);
    EXPECT_EQ(FindChildByPathHash(*parent, kEmptyPathState, HashName("Z"), 0, state), nullptr);
    EXPECT_EQ(state, 7u);
}

TEST_F(AvatarRootTest, HierarchyMatchCountsTheSkeletonNodesBelow)
{
    Transform* root = Body("Root", nullptr);
    // The starting transform is not counted: Hips, Spine, Head and Leg give 4.
    EXPECT_EQ(MatchSkeletonHierarchy(*root, m_Skeleton, 0, kEmptyPathState), 4u);
    Transform* partial = Make("Partial");
    Make("Spine", Make("Hips", partial));
    EXPECT_EQ(MatchSkeletonHierarchy(*partial, m_Skeleton, 0, kEmptyPathState), 2u);
    std::vector<Transform*> list;
    // The list is in preorder and starts with the root itself, so Spine's child Head comes before
    // Leg, the sibling of Spine.
    CollectHierarchy(*root, list);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_STREQ(list[2]->GetName(), "Spine");
    EXPECT_STREQ(list[3]->GetName(), "Head");
    EXPECT_STREQ(list[4]->GetName(), "Leg");
}

TEST_F(AvatarRootTest, FindAvatarRootPicksTheBestMatchFirstInDepthFirstOrder)
{
    Transform* character = Make("Character");
    Make("Prop", character);
    Transform* first = Body("RootA", character);
    Body("RootB", character);
    // Both bodies score 4, so the tie goes to the one met first. Character scores nothing because
    // its paths would begin with "RootA/".
    EXPECT_EQ(FindAvatarRoot(m_Skeleton, m_NameIds, *character, true), first);

    Transform* alone = Make("Alone");
    Transform* hips = Make("Hips", alone);
    Make("Leg", hips);
    // Seen from Alone, Hips and Hips/Leg match; seen from Hips, the path is just "Leg", which the
    // skeleton lacks.
    EXPECT_EQ(FindAvatarRoot(m_Skeleton, m_NameIds, *alone, true), alone);

    Transform* nothing = Make("Nothing");
    Make("Prop", nothing);
    EXPECT_EQ(FindAvatarRoot(m_Skeleton, m_NameIds, *nothing, true), nullptr);
}

TEST_F(AvatarRootTest, OptimizedHierarchyCountsDirectChildNames)
{
    Transform* character = Make("Character");
    Make("Hips", character);
    Transform* spine = Make("Spine", character);
    Make("Head", spine);
    Make("Other", character);
    // Hips and Spine match. Head is in the name list too but sits one level deeper, and Other is
    // not in the list.
    EXPECT_EQ(CountChildNameMatches(*character, 5, m_NameIds), 2u);
    EXPECT_EQ(CountChildNameMatches(*spine, 5, m_NameIds), 1u);
    EXPECT_EQ(FindAvatarRoot(m_Skeleton, m_NameIds, *character, false), character);
    // A duplicated entry counts once per entry.
    m_NameIds[4] = HashName("Hips");
    // Entries 1 and 4 both match the one Hips child and entry 2 matches Spine, which makes 3.
    EXPECT_EQ(CountChildNameMatches(*character, 5, m_NameIds), 3u);
}
