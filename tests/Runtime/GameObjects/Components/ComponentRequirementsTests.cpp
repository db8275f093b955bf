// The requirement table: declared rules widened over the registered class tree.
#include <gtest/gtest.h>

#include "ComponentFixtures.h"
#include "Runtime/GameObjects/ComponentRequirements.h"

namespace
{
using IDs = std::vector<int32_t>;

struct ListCase
{
    int classID;
    IDs required;
    IDs conflicting;
};

TEST(ComponentRequirements, ListsMatchTheDeclaredRulesWidenedOverTheClassTree)
{
    const ListCase cases[] = {
        {233, {4, 50}, {54, 56, 57, 75}}, // HingeJoint2D through Joint2D
        {102, {4, 23}, {}},               // TextMesh
        {161, {4, 160}, {}},              // ClothRenderer through Renderer and its own rule
        {163, {4, 137}, {}},              // SkinnedCloth through Cloth and its own rule
        {61, {4}, {54, 56, 57, 75}},      // BoxCollider2D through Collider2D
        {143, {4}, {50, 53, 230}},        // CharacterController through Collider
        {212, {4}, {23, 33}},             // SpriteRenderer
        {23, {4}, {212}},                 // MeshRenderer through Renderer
        {54, {4}, {50, 53, 230}},         // Rigidbody
        {59, {54}, {50, 53, 230}},        // HingeJoint through Joint
        {169, {180}, {}},                 // AudioLowPassFilter
        {229, {4, 50}, {54, 56, 57, 75}}, // the abstract AnchoredJoint2D too
        {4, {}, {}},
        {224, {}, {}},
        {114, {}, {}},
    };
    for (const ListCase& c : cases)
    {
        EXPECT_EQ(GetRequiredComponentClasses(c.classID), c.required) << c.classID;
        EXPECT_EQ(GetConflictingComponentClasses(c.classID), c.conflicting) << c.classID;
    }
}

TEST(ComponentRequirements, MultipleAllowedIsExactMembership)
{
    EXPECT_TRUE(AllowsMultipleComponents(233));
    EXPECT_FALSE(AllowsMultipleComponents(229)); // although 233 derives from it
    EXPECT_TRUE(AllowsMultipleComponents(65));
    EXPECT_TRUE(AllowsMultipleComponents(82));
    EXPECT_TRUE(AllowsMultipleComponents(114));
    EXPECT_FALSE(AllowsMultipleComponents(143));
    EXPECT_FALSE(AllowsMultipleComponents(54));
    EXPECT_FALSE(AllowsMultipleComponents(4));
}

TEST(ComponentRequirements, QueriesAddEmptyEntriesAndASecondBuildChangesNothing)
{
    // From a table built afresh (earlier queries of this process added entries of their own).
    CleanupComponentRequirements();
    BuildComponentRequirements();
    const IDs before = GetRequiredComponentClasses(233);
    const size_t entries = GetComponentRequirementEntryCountForTests();
    EXPECT_TRUE(GetRequiredComponentClasses(200).empty()); // no class has 200
    EXPECT_EQ(GetComponentRequirementEntryCountForTests(), entries + 1);
    EXPECT_TRUE(GetRequiredComponentClasses(200).empty());
    EXPECT_EQ(GetComponentRequirementEntryCountForTests(), entries + 1);
    BuildComponentRequirements();
    EXPECT_EQ(GetRequiredComponentClasses(233), before);
    EXPECT_EQ(GetComponentRequirementEntryCountForTests(), entries + 1);
}

// The table is translated from class names through the registry: registries built again with other
// classes (as each test of a process may build its own) get a table translated again.
TEST(ComponentRequirements, ARegistryBuiltAgainGetsItsOwnTranslation)
{
    EXPECT_TRUE(GetRequiredComponentClasses(223).empty()) << "no Canvas in this registry";
    RebuildFixtureRegistry(true);
    EXPECT_EQ(GetRequiredComponentClasses(223), (IDs{224})) << "a Canvas needs a RectTransform";
    EXPECT_EQ(GetRequiredComponentClasses(233), (IDs{4, 50})) << "the other rules as before";
    RebuildFixtureRegistry(false);
    EXPECT_TRUE(GetRequiredComponentClasses(223).empty());
}

TEST(ComponentRequirements, RulesOfUnregisteredClassesLeaveNoTrace)
{
    // Light (108), ParticleSystem (198), Canvas (223), GUILayer (92) are not registered here; Canvas's
    // requirement of RectTransform would otherwise show up.
    for (int classID : {108, 198, 223, 92, 12})
    {
        EXPECT_TRUE(GetRequiredComponentClasses(classID).empty()) << classID;
        EXPECT_TRUE(GetConflictingComponentClasses(classID).empty()) << classID;
    }
    // MeshFilter conflicts with SpriteRenderer only: ConstantForce's rule named classes that exist.
    EXPECT_EQ(GetConflictingComponentClasses(33), (IDs{212}));
    EXPECT_EQ(GetConflictingComponentClasses(75), (IDs{50, 53, 230}));
    EXPECT_EQ(GetRequiredComponentClasses(75), (IDs{54}));
}
}
