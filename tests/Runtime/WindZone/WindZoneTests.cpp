// Wind zones: the active list follows enabling and activation, the wind of one zone on a box (pulse,
// reach, direction) and of several, the stored form, and the gradient noise's fixed points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/WindZone/WindZone.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"

namespace
{
// Registers the engine classes once, before the first test of the program, and removes them after
// the last. The fixture creates its objects by class ID, so the registry has to be built by then.
// The log capture lives until SetUp returns, so it spans the registration and the build.
class WindZoneEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_Behaviour, RegisterClass_WindZone});
        builder.Build();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
// The initializer runs before main, so the environment is known before RUN_ALL_TESTS starts.
// googletest takes ownership of the pointer, so nothing here deletes it; the comma operator only
// supplies a value to store.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new WindZoneEnvironment), true);

// The cast is unchecked: classID must be the ID of T itself. The caller must see to the object's
// destruction, in this fixture by way of m_Objects.
template <class T>
T* Create(int classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

class WindZoneTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Newest first. A test that destroys one of these objects itself must also take it out of
        // the list, or it would be destroyed a second time here.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
    }
    // Builds a game object that is already active when the zone is added, so the zone is listed
    // with no further call. The Transform has to be added before GetTransform is used. Only the
    // game object goes into m_Objects, because destroying it takes the zone along.
    WindZone* NewZone(const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity())
    {
        auto* go = Create<GameObject>(GameObject::kClassID);
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        go->AddComponentInternal(Create<Transform>(Transform::kClassID));
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetRotation(rotation);
        m_Objects.push_back(go);
        auto* zone = Create<WindZone>(WindZone::kClassID);
        go->AddComponentInternal(zone);
        return zone;
    }
    // Gives addresses in list order, so comparing two results checks both identity and order. The
    // pointers are good only while the zones live.
    static std::vector<const WindZone*> Listed()
    {
        std::vector<const WindZone*> zones;
        GetActiveWindZones().ForEach([&](const WindZone& zone) { zones.push_back(&zone); });
        return zones;
    }
    std::vector<Object*> m_Objects;
};

// The pulse at time t for a box centred at c, written out from its definition.
float Pulse(float magnitude, float frequency, float t, const Vector3f& c)
{
    // The height of the box plays no part. For the centre (3, 0, -4) at t = 0 the phase is 0.3 -
    // 0.4 = -0.1, the three cosines add up to about 2.994, and a magnitude of 0.5 gives a pulse of
    // about 1.4985.
    const double phase = double(t) * 3.14159265358979 * frequency + 0.1 * c.x + 0.1 * c.z;
    return float(1.0 + magnitude * 0.333 * (std::cos(phase) + std::cos(0.375 * phase) + std::cos(0.05 * phase)));
}
} // namespace

TEST_F(WindZoneTest, ZonesAreListedInRegistrationOrderWhileEnabledOnActiveObjects)
{
    WindZone* a = NewZone(Vector3f(0, 0, 0));
    WindZone* b = NewZone(Vector3f(1, 0, 0));
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{a, b}));
    a->SetEnabled(false);
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{b}));
    a->SetEnabled(true); // back in at the end
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{b, a}));
    // b itself stays enabled; its object being inactive is enough to unlist it.
    b->GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    EXPECT_EQ(Listed(), (std::vector<const WindZone*>{a}));
    DestroyObjectImmediate(a->GetGameObjectPtr(), true);
    // a's object was created first, so it is the first entry. b's object stays for TearDown, still
    // inactive, which is why the list is empty below.
    m_Objects.erase(m_Objects.begin());
    EXPECT_TRUE(GetActiveWindZones().IsEmpty());
}

TEST_F(WindZoneTest, DirectionalZoneBlowsAlongItsForwardAxisWithThePulse)
{
    // Turned 90 degrees about y: forward (0, 0, 1) becomes (1, 0, 0).
    WindZone* zone = NewZone(Vector3f(5, 5, 5), Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    zone->m_WindMain = 2.0f;
    zone->m_WindTurbulence = 0.5f;
    // The box lies away from the zone's position (5, 5, 5), yet the expected wind has no falloff
    // and no direction towards the box: only the rotation and the pulse count.
    const AABB box(Vector3f(3, 0, -4), Vector3f(1, 1, 1));
    struct Case
    {
        float magnitude, frequency, time;
    };
    for (const Case& c : {Case{0.0f, 0.01f, 0.0f}, Case{0.0f, 0.01f, 123.0f}, Case{0.5f, 0.01f, 0.0f},
                          Case{0.5f, 0.2f, 7.5f}, Case{1.5f, 1.0f, 40.0f}})
    {
        zone->m_WindPulseMagnitude = c.magnitude;
        zone->m_WindPulseFrequency = c.frequency;
        const float pulse = Pulse(c.magnitude, c.frequency, c.time, box.GetCenter());
        const Vector4f wind = zone->ComputeWindForce(box, c.time);
        EXPECT_NEAR(wind.x, 2.0f * pulse, 1e-4f) << c.time;
        EXPECT_NEAR(wind.y, 0.0f, 1e-5f);
        EXPECT_NEAR(wind.z, 0.0f, 1e-5f);
        // w carries the turbulence, scaled by the same pulse as the main wind: 0.5 * 1.4985, about
        // 0.749, in the third case.
        EXPECT_NEAR(wind.w, 0.5f * pulse, 1e-4f);
        if (c.magnitude == 0.0f)
            EXPECT_NEAR(wind.x, 2.0f, 1e-6f); // no pulse: constant over time
    }
}

TEST_F(WindZoneTest, SphericalZoneFadesWithTheBoxsDistanceAndPointsAtItsUpperHalf)
{
    WindZone* zone = NewZone(Vector3f(0, 0, 0));
    zone->m_Mode = WindZone::kSpherical;
    zone->m_Radius = 20.0f;
    // With no magnitude the pulse is exactly 1, so the results below depend on distance and
    // direction alone.
    zone->m_WindPulseMagnitude = 0.0f;
    zone->m_WindMain = 3.0f;
    struct Case
    {
        AABB box;
        float factor; // 1 - squared distance / radius^2
        Vector3f towards;
    };
    // The second box spans x from 10 to 12 and has no height, so its aim point stays at y = 0 and
    // the direction is purely x: 3 * 0.75 = 2.25. The last box is 39 away at its nearest, where 1
    // - 1521 / 400 is negative, so the factor has to stop at 0 instead of turning the wind round.
    const Case cases[] = {
        // Contains the zone: full strength, towards (0, 0 + 2 / 2, 0).
        {AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 1)), 1.0f, Vector3f(0, 1, 0)},
        // Nearest point 10 away: 1 - 100 / 400.
        {AABB(Vector3f(11, 0, 0), Vector3f(1, 0, 1)), 0.75f, Vector3f(1, 0, 0)},
        // Nearest point exactly 20 away, and further: no wind.
        {AABB(Vector3f(21, 0, 0), Vector3f(1, 1, 1)), 0.0f, Vector3f(0, 0, 0)},
        {AABB(Vector3f(0, -40, 0), Vector3f(1, 1, 1)), 0.0f, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        const Vector4f wind = zone->ComputeWindForce(c.box, 0.0f);
        const Vector3f want = c.towards * (3.0f * c.factor);
        EXPECT_NEAR(wind.x, want.x, 1e-5f);
        EXPECT_NEAR(wind.y, want.y, 1e-5f);
        EXPECT_NEAR(wind.z, want.z, 1e-5f);
        EXPECT_NEAR(wind.w, c.factor, 1e-5f); // turbulence 1 times the pulse
    }
    // A box whose upper middle is the zone's position: no direction, no NaN.
    const Vector4f still = zone->ComputeWindForce(AABB(Vector3f(0, -1, 0), Vector3f(1, 2, 1)), 0.0f);
    // The aim point is -1 + 2 / 2 = 0, the zone's own position. NaN compares unequal to
    // everything, so these exact checks would catch a division by the zero length.
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.y, 0.0f);
    EXPECT_EQ(still.z, 0.0f);
}

TEST_F(WindZoneTest, TotalWindSumsTheListInOrder)
{
    const AABB box(Vector3f(0, 0, 10), Vector3f(1, 1, 1));
    EXPECT_EQ(ComputeTotalWind(GetActiveWindZones(), box, 3.0f).z, 0.0f);
    WindZone* a = NewZone(Vector3f(0, 0, 0));
    // Same position and same default settings as a, so both zones give equal wind and the total
    // must be twice one of them.
    WindZone* b = NewZone(Vector3f(0, 0, 0));
    const Vector4f one = a->ComputeWindForce(box, 3.0f);
    const Vector4f two = ComputeTotalWind(GetActiveWindZones(), box, 3.0f);
    EXPECT_NEAR(two.z, 2.0f * one.z, 1e-5f);
    EXPECT_NEAR(two.w, 2.0f * one.w, 1e-5f);
    b->SetEnabled(false);
    EXPECT_NEAR(ComputeTotalWind(GetActiveWindZones(), box, 3.0f).z, one.z, 1e-6f);
}

TEST_F(WindZoneTest, StoredFormFollowsTheBehaviourPart)
{
    auto* zone = Create<WindZone>(WindZone::kClassID);
    // This zone has no game object, so it is recorded itself for TearDown to destroy.
    m_Objects.push_back(zone);
    EXPECT_EQ(zone->m_Radius, 20.0f);
    EXPECT_EQ(zone->m_WindPulseFrequency, 0.01f);
    TypeTree root;
    GenerateTypeTree(*zone, root);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Type + " " + child.m_Name);
    // The order is part of the check: the two inherited fields come first, then the zone's own.
    EXPECT_EQ(names, (std::vector<std::string>{"PPtr<GameObject> m_GameObject", "UInt8 m_Enabled", "int m_Mode",
                                               "float m_Radius", "float m_WindMain", "float m_WindTurbulence",
                                               "float m_WindPulseMagnitude", "float m_WindPulseFrequency"}));
}

TEST(PerlinNoise2D, ZeroAtIntegerPointsMirroredAndBounded)
{
    // At an integer point the offset to the cell's corner is zero, so its dot product with any
    // gradient is exactly 0.
    for (int x = -3; x <= 300; x += 7)
        for (int y = 0; y <= 5; ++y)
            EXPECT_EQ(PerlinNoise2D(float(x), float(y)), 0.0f) << x << " " << y;
    float largest = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        const float x = 0.37f * float(i) + 0.11f, y = 0.29f * float(i % 37) + 0.05f;
        const float v = PerlinNoise2D(x, y);
        EXPECT_EQ(v, PerlinNoise2D(-x, y));
        EXPECT_EQ(v, PerlinNoise2D(x, -y));
        EXPECT_LE(std::fabs(v), 1.05f);
        largest = std::max(largest, std::fabs(v));
        // Continuous: a small step changes the value a little (the gradients are at most sqrt(2) long).
        EXPECT_NEAR(PerlinNoise2D(x + 1e-3f, y), v, 5e-3f);
    }
    // A function that returned 0 everywhere would pass all the checks above; this one needs real
    // variation.
    EXPECT_GT(largest, 0.2f);
    // Inputs that overflow a cell index give a finite answer.
    EXPECT_TRUE(std::isfinite(PerlinNoise2D(3.0e30f, 0.5f)));
    EXPECT_TRUE(std::isfinite(PerlinNoise2D(std::nanf(""), 0.5f)));
}
