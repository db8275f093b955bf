// The tree component: before its mesh renderer is drawn it hands the renderer the wind of the active zones,
// turned into the tree's own space, as "_Wind", replacing the renderer's other overrides.
#include <cmath>

#include "Runtime/Camera/Light.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/WindZone/WindZone.h"
#include "tests/Runtime/Terrain/TreeTestWorld.h"
#include "tests/support/GameObjectTestSupport.h"

namespace terrain_test
{
namespace
{
// Each test puts trees, and wind zones where it needs them, on active game objects, calls
// OnWillRenderObject on the tree by hand instead of drawing a frame, and reads the override block
// back from the renderer beside it. Zones have to exist before that call, since the wind is worked
// out during it. The fixture adds a time manager to the tree world and keeps the objects it builds
// in a list, so that they are gone before the manager and the world are taken down.
class TreeComponentTest : public TreeWorld
{
protected:
    void SetUp() override
    {
        TreeWorld::SetUp();
        m_Time = Create<TimeManager>();
        SetManagerInTable(kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // Newest first, so a tree made after a zone goes before it, and all of them while the time
        // manager is still in the table.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
        m_Objects.clear();
        SetManagerInTable(kTimeManager, nullptr);
        TreeWorld::TearDown();
    }
    // Unlike MakeGameObject, this wakes and activates the object before any component is added, so
    // zones and trees join an object that is already active. The transform has to be added before
    // position and rotation can be set.
    GameObject* ActiveObject(const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity())
    {
        auto* gameObject = Create<GameObject>();
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        gameObject->Activate();
        gameObject->AddComponentInternal(Create<Transform>());
        gameObject->GetTransform().SetPosition(position);
        gameObject->GetTransform().SetRotation(rotation);
        m_Objects.push_back(gameObject);
        return gameObject;
    }
    // A steady wind (no pulse) of 2 along the zone's forward axis with turbulence 0.5.
    WindZone* Zone(const Quaternionf& rotation)
    {
        GameObject* go = ActiveObject(Vector3f(0, 0, 0), rotation);
        auto* zone = Create<WindZone>();
        // The values are set before the zone joins its active object.
        zone->m_WindMain = 2.0f;
        zone->m_WindTurbulence = 0.5f;
        zone->m_WindPulseMagnitude = 0.0f;
        go->AddComponentInternal(zone);
        return zone;
    }
    // A tree with a mesh renderer (or another renderer), its Tree component returned.
    Tree* TreeObject(const Quaternionf& rotation, int rendererClass = MeshRenderer::kClassID)
    {
        // The tree stands 5 units from the zone's origin (3, 0, 4), yet the tests expect the full
        // strength of 2.
        GameObject* go = ActiveObject(Vector3f(3, 0, 4), rotation);
        auto* filter = Create<MeshFilter>();
        go->AddComponentInternal(filter);
        filter->SetSharedMesh(PPtr<Mesh>(BoxMesh(Vector3f(0, 1, 0), Vector3f(1, 1, 1))));
        // Made by class ID because the renderer's type is known only at run time; it must be a
        // component class.
        go->AddComponentInternal(static_cast<Component*>(
            CreateObjectOfClass(rendererClass, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)));
        auto* tree = Create<Tree>();
        go->AddComponentInternal(tree);
        return tree;
    }
    // Null means no override block or no "_Wind" entry in it. The pointer goes into the block's
    // own float array at the entry's offset, so fetch it again after the overrides change.
    static const float* Wind(Renderer& renderer)
    {
        const CustomPropertyBlock* block = renderer.GetCustomProperties();
        if (block == nullptr)
            return nullptr;
        for (const CustomPropertyEntry& entry : block->entries)
            if (entry.name == Name("_Wind"))
                return block->values.data() + entry.offset;
        return nullptr;
    }
    static Renderer& RendererOf(Tree& tree)
    {
        // Asking for the base class finds a mesh renderer and a skinned one alike.
        return *static_cast<Renderer*>(tree.GetGameObjectPtr()->QueryComponentByClassID(Renderer::kClassID));
    }

    TimeManager* m_Time = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(TreeComponentTest, RegistersAsClass193AndWantsTheWillRenderMessage)
{
    EXPECT_EQ(Tree::kClassID, 193);
    Tree* tree = Create<Tree>();
    EXPECT_EQ(tree->VirtualGetClassID(), 193);
    EXPECT_EQ(tree->GetWantedNotifications(), 16);
    EXPECT_TRUE(tree->IsDerivedFrom(Component::kClassID));
}

TEST_F(TreeComponentTest, WithoutWindZonesTheWindIsZeroAndOtherOverridesGo)
{
    Tree* tree = TreeObject(Quaternionf::identity());
    Renderer& renderer = RendererOf(*tree);
    const float other[4] = {9, 9, 9, 9};
    // An unrelated override put in first, so that a count of one entry at the end proves it was
    // replaced and not added to.
    renderer.GetOrCreateCustomProperties().AddVector(Name("_Other"), other);
    tree->OnWillRenderObject();
    const float* wind = Wind(renderer);
    // Calm air is still written, as four zeros, and not left out.
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(std::vector<float>(wind, wind + 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(renderer.GetCustomProperties()->entries.size(), 1u);
}

TEST_F(TreeComponentTest, TheWindIsTurnedIntoTheTreesSpaceKeepingItsTurbulence)
{
    Zone(Quaternionf::identity()); // blows along +z
    Tree* straight = TreeObject(Quaternionf::identity());
    straight->OnWillRenderObject();
    const float* wind = Wind(RendererOf(*straight));
    ASSERT_NE(wind, nullptr);
    // The first three floats are direction times strength, the fourth is turbulence.
    EXPECT_NEAR(wind[0], 0.0f, 1e-5f);
    EXPECT_NEAR(wind[2], 2.0f, 1e-5f);
    EXPECT_NEAR(wind[3], 0.5f, 1e-5f);
    // Turned 90 degrees about y, the tree sees the wind come along its own -x.
    Tree* turned = TreeObject(EulerToQuaternion(Vector3f(0, 3.14159265f / 2, 0)));
    turned->OnWillRenderObject();
    wind = Wind(RendererOf(*turned));
    ASSERT_NE(wind, nullptr);
    // The turn carries the tree's +x onto the world's -z, so a world wind of (0, 0, 2) reads (-2,
    // 0, 0) in its space; the fourth float is not turned.
    EXPECT_NEAR(wind[0], -2.0f, 1e-5f);
    EXPECT_NEAR(wind[2], 0.0f, 1e-5f);
    EXPECT_NEAR(wind[3], 0.5f, 1e-5f);
}

TEST_F(TreeComponentTest, AGameObjectWithoutAMeshRendererIsLeftAlone)
{
    Zone(Quaternionf::identity());
    Tree* tree = TreeObject(Quaternionf::identity(), SkinnedMeshRenderer::kClassID);
    tree->OnWillRenderObject();
    // Since even calm air writes a block, null shows that the call wrote nothing to the skinned
    // renderer.
    EXPECT_EQ(RendererOf(*tree).GetCustomProperties(), nullptr);
}
} // namespace
} // namespace terrain_test
