// The particle system from the script API over the engine's ParticleSystem: the hierarchy that Play and
// Clear walk (the root, then its particle-system descendants depth first, a child without one ending its
// branch), the one-system forms, emission, the start colour's conversion, and destroyed systems.
#include <map>
#include <string>
#include <vector>

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Threads/JobScheduler.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/LiveObjects.h"

namespace
{
using SystemRef = VornaEngine_ParticleSystem_t;

// Common fixture for the tests below. It brings up what a particle system needs on top of the base
// fixture and takes it down in the opposite order, and its helpers move between game objects,
// native systems and their script wrappers.
class ParticleSystemScriptTest : public GameObjectScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        // This override hides the base's version, so the base's classes are registered only
        // because of this explicit call.
        GameObjectScriptTest::RegisterExtraClasses();
        ParticleSystem::RegisterClass();
    }
    void SetUp() override
    {
        GameObjectScriptTest::SetUp();
        CreateJobScheduler();
    }
    void TearDown() override
    {
        // Destroying a parent takes its children with it, so a later entry may already be gone.
        // The liveness check keeps such a pointer from being dereferenced.
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        // The scheduler goes only after the systems are destroyed, and before the base fixture it
        // was created on top of.
        DestroyJobScheduler();
        GameObjectScriptTest::TearDown();
    }

    // A system on the game object that emits 16 particles a second, each living 10 s, and waits to be played.
    ParticleSystem& AddSystem(GameObject& gameObject)
    {
        auto* system = static_cast<ParticleSystem*>(
            CreateObjectOfClass(ParticleSystem::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // Reset has to come before the assignments below, since it would put the defaults back
        // over them.
        system->Reset();
        // A fixed seed keeps the random choices the same from run to run.
        system->GetSettings().randomSeed = 3;
        system->GetSettings().playOnAwake = false;
        // Ten seconds outlasts the one second the Clear test simulates, so no particle dies of age
        // before it is counted.
        system->initialModule.startLifetime.scalar = 10.0f;
        system->emissionModule.rate.scalar = 16.0f;
        system->CheckConsistency();
        gameObject.AddComponentInternal(system);
        return *system;
    }
    GameObject& Child(const char* name, GameObject& parent)
    {
        // Siblings are attached in call order, and the depth-first lists the tests expect depend
        // on that order.
        GameObject& child = Named(name);
        Parent(child, parent);
        return child;
    }
    static SystemRef* Script(ParticleSystem& system) { return Wrap<SystemRef>(&system); }
    static ParticleSystem* SystemOf(GameObject& gameObject)
    {
        return static_cast<ParticleSystem*>(gameObject.QueryComponentByClassID(ParticleSystem::kClassID));
    }
    // The game objects' names of the systems in a script array, in order.
    static std::vector<std::string> Names(zentu::vm::ManagedArray* systems)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < zentu::vm::ZentuApiArrayLength(systems); ++i)
        {
            // The call yields the address of the slot, and the slot holds a reference, hence the
            // extra dereference. Every element must be non-null with a live native system.
            auto* element = *static_cast<SystemRef**>(
                zentu::vm::ZentuArrayGetElementAddress(systems, sizeof(void*), static_cast<int32_t>(i)));
            names.push_back(NativeOf<ParticleSystem>(element)->GetGameObjectPtr()->GetName());
        }
        return names;
    }
    // The text before the first colon is the exception's class. Without a colon find gives npos
    // and the whole string comes back, so an empty string stays empty and cannot match a class
    // name.
    static std::string Kind(const std::string& raised) { return raised.substr(0, raised.find(':')); }
};

// root(PS) with children A(PS), B(no PS) and C(PS); A has A1(PS), B has B1(PS), A1 has A1a(PS).
class ParticleHierarchyTest : public ParticleSystemScriptTest
{
protected:
    void SetUp() override
    {
        ParticleSystemScriptTest::SetUp();
        root = &Named("root");
        GameObject& a = Child("A", *root);
        GameObject& b = Child("B", *root);
        GameObject& c = Child("C", *root);
        GameObject& a1 = Child("A1", a);
        GameObject& b1 = Child("B1", b);
        GameObject& a1a = Child("A1a", a1);
        // B is left out here but is in the map filled below, so it can be looked up as a game
        // object though it has no system.
        for (GameObject* gameObject : {root, &a, &c, &a1, &b1, &a1a})
            AddSystem(*gameObject);
        for (GameObject* gameObject : {root, &a, &b, &c, &a1, &b1, &a1a})
            objects[gameObject->GetName()] = gameObject;
    }
    // Valid only for names whose object still has a system: "B" would dereference null, and an
    // unknown name makes at() throw.
    ParticleSystem& SystemNamed(const std::string& name) { return *SystemOf(*objects.at(name)); }
    // Names come back in the fixed order of this list, not in the order the systems were started,
    // so expected values put C before A1.
    std::vector<std::string> Playing()
    {
        std::vector<std::string> names;
        for (const char* name : {"root", "A", "C", "A1", "B1", "A1a"})
            if (SystemNamed(name).GetState().playing)
                names.push_back(name);
        return names;
    }

    GameObject* root = nullptr;
    std::map<std::string, GameObject*> objects;
};

TEST_F(ParticleHierarchyTest, TheRootComesFirstThenItsSystemsDepthFirst)
{
    zentu::vm::ManagedArray* systems =
        Call_VornaEngine_ParticleSystem_CollectParticleSystems_VornaEngine_ParticleSystem(Script(*SystemOf(*root)));
    EXPECT_TRUE(IsArrayOf(systems, zentu::gen::kType_VornaEngine_ParticleSystem));
    // B1 has a system of its own but is missing, because the walk stops at B and goes on with C.
    EXPECT_EQ(Names(systems), (std::vector<std::string>{"root", "A", "A1", "A1a", "C"}));
    // From a system inside the hierarchy: only what lies below it.
    EXPECT_EQ(Names(Call_VornaEngine_ParticleSystem_CollectParticleSystems_VornaEngine_ParticleSystem(
                  Script(SystemNamed("A")))),
              (std::vector<std::string>{"A", "A1", "A1a"}));
    EXPECT_EQ(Call_VornaEngine_ParticleSystem_CollectParticleSystems_VornaEngine_ParticleSystem(nullptr), nullptr);
}

TEST_F(ParticleHierarchyTest, PlayStartsTheHierarchyOrTheSystemAlone)
{
    // With false, A1 and A1a stay stopped although they lie below A.
    Call_VornaEngine_ParticleSystem_Play_Boolean(Script(SystemNamed("A")), false);
    EXPECT_EQ(Playing(), std::vector<std::string>{"A"});
    // A is already playing at this point and must still be playing after the root's call.
    Call_VornaEngine_ParticleSystem_Play(Script(*SystemOf(*root)));
    EXPECT_EQ(Playing(), (std::vector<std::string>{"root", "A", "C", "A1", "A1a"}));
    EXPECT_TRUE(SystemNamed("root").IsListed());
    EXPECT_FALSE(SystemNamed("B1").IsListed());
}

TEST_F(ParticleHierarchyTest, ClearEmptiesTheHierarchyOrTheSystemAlone)
{
    // B1 is filled as well, so that its count can later show that no Clear reached it.
    for (const char* name : {"root", "A", "C", "A1", "B1", "A1a"})
        SystemNamed(name).Simulate(1.0f, true);
    auto counts = [&]
    {
        std::vector<uint64_t> found;
        for (const char* name : {"root", "A", "C", "A1", "B1", "A1a"})
            found.push_back(SystemNamed(name).GetParticles().GetCount());
        return found;
    };
    // The later checks compare with these measured counts, so they don't rely on an exact number
    // of particles.
    const std::vector<uint64_t> simulated = counts();
    // A system that started out empty would make the zeros expected below prove nothing.
    for (uint64_t count : simulated)
        ASSERT_GT(count, 0u);

    Call_VornaEngine_ParticleSystem_Clear_Boolean(Script(SystemNamed("C")), false);
    std::vector<uint64_t> expected = simulated;
    // Indexes follow the name list in counts: 0 root, 1 A, 2 C, 3 A1, 4 B1, 5 A1a.
    expected[2] = 0;
    EXPECT_EQ(counts(), expected);
    Call_VornaEngine_ParticleSystem_Clear(Script(SystemNamed("A")));
    // Clearing A takes A1 and A1a with it, while the root above it keeps its particles.
    expected[1] = expected[3] = expected[5] = 0;
    EXPECT_EQ(counts(), expected);
    Call_VornaEngine_ParticleSystem_Clear(Script(*SystemOf(*root)));
    // Only index 4, B1, still holds its simulated count after the root is cleared.
    expected[0] = 0;
    EXPECT_EQ(counts(), expected) << "B1 lies below a child without a system";
}

// With a hierarchy, a destroyed system has no list and raises; alone, its internal call refuses it.
TEST_F(ParticleHierarchyTest, ADestroyedSystemRaises)
{
    ParticleSystem& system = SystemNamed("C");
    // The wrapper is made while the system is alive; afterwards it is a script reference whose
    // native object is gone.
    SystemRef* wrapper = Script(system);
    DestroyObjectImmediate(&system, true);
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_ParticleSystem_Play(wrapper); })), "NullReferenceException");
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_ParticleSystem_Clear_Boolean(wrapper, false); })),
              "NullReferenceException");
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_ParticleSystem_set_enableEmission_Boolean(wrapper, false); })),
              "NullReferenceException");
}

TEST_F(ParticleSystemScriptTest, EmissionAndStartColourReachTheModules)
{
    GameObject& holder = Named("Sparks");
    ParticleSystem& system = AddSystem(holder);
    // Set beforehand so the last check can tell whether setting the colour changes the mode.
    system.initialModule.startColor.minMaxState = MinMaxGradient::kRandomBetweenColors;
    Call_VornaEngine_ParticleSystem_set_enableEmission_Boolean(Script(system), false);
    EXPECT_FALSE(system.emissionModule.enabled);
    EXPECT_TRUE(system.GetState().proceduralInvalidated);
    Call_VornaEngine_ParticleSystem_set_enableEmission_Boolean(Script(system), true);
    EXPECT_TRUE(system.emissionModule.enabled);

    // Worked channels: 0.5 gives 127.5 + 0.5 = 128; 0.75 gives 191.25 + 0.5 = 191.75, cut to 191;
    // 0.998 gives 254.99, cut to 254; 0.002 gives 1.01, so 1, while 0.001 gives 0.755, so 0.
    struct Case
    {
        VornaEngine_Color_t color;
        uint8_t r, g, b, a;
    };
    // Each channel clamped to 0..1, times 255, plus 0.5, truncated.
    const Case cases[] = {
        {{1.5f, 0.5f, -1.0f, 1.0f}, 255, 128, 0, 255},
        {{0.25f, 0.75f, 0.001f, 0.0f}, 64, 191, 0, 0},
        {{0.998f, 0.002f, 1.0f, 0.5f}, 254, 1, 255, 128},
    };
    for (const Case& c : cases)
    {
        Call_VornaEngine_ParticleSystem_set_startColor_VornaEngine_Color(Script(system), c.color);
        const ColorRGBA32 stored = system.initialModule.startColor.maxColor;
        // Widened to int so that a mismatch is printed as numbers, not as characters.
        EXPECT_EQ((std::vector<int>{stored.r, stored.g, stored.b, stored.a}), (std::vector<int>{c.r, c.g, c.b, c.a}));
    }
    EXPECT_EQ(system.initialModule.startColor.minMaxState, MinMaxGradient::kRandomBetweenColors)
        << "the gradient mode is left as it was";
}

// Play on an inactive game object does nothing; the script call still reaches it without raising.
TEST_F(ParticleSystemScriptTest, PlayOnAnInactiveGameObjectDoesNothing)
{
    GameObject& holder = Named("Dormant", false);
    ParticleSystem& system = AddSystem(holder);
    // Raised gives an empty string when the call raises nothing.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_ParticleSystem_Play(Script(system)); }), "");
    EXPECT_FALSE(system.GetState().playing);
    EXPECT_FALSE(system.IsListed());
}

} // namespace
