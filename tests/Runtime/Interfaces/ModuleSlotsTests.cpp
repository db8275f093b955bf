// Module slots start empty, hold what a module registers and empty again on null.
#include <gtest/gtest.h>

#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"

namespace
{
// The empty body compiles only for interfaces without pure virtual methods, such as IRaycast or
// IAudio here. An interface that has them needs a specialization like those below, since CheckSlot
// and SlotsAreIndependent create the fake as an object.
template <class Interface>
struct FakeModule : Interface
{
};
template <>
struct FakeModule<IAnimationStateNetworkProvider> : IAnimationStateNetworkProvider
{
    int CountStates(Animation&) override { return 0; }
    void WriteStates(Animation&, uint8_t*, int) override {}
    void ReadStates(Animation&, const uint8_t*, int) override {}
};
template <>
struct FakeModule<IAnimation> : IAnimation
{
    const kinetra::skeleton::SkeletonPose* GetGlobalSkeletonPose(Animator&) override { return nullptr; }
    bool CalculateSkinMatrices(Animator&, const uint16_t*, int32_t, Matrix4x4f*) override { return false; }
    SkinningJobFunction GetSkinningJobFunction() override { return nullptr; }
    bool PathHashesToSkeletonIndices(Animator&, const uint32_t*, int32_t, uint16_t*) override { return false; }
};
template <>
struct FakeModule<IPhysics> : IPhysics
{
    Vector3f GetGravity() const override { return Vector3f(0, -9.81f, 0); }
};

// Taking the getter and setter as function pointers lets one body serve each slot. The slot must
// be empty on entry, so a test that leaves a module registered makes a later check of the same
// slot fail in the same process.
template <class Interface>
void CheckSlot(Interface* (*get)(), void (*set)(Interface*))
{
    EXPECT_EQ(get(), nullptr);
    FakeModule<Interface> module;
    set(&module);
    // The slot gives back the very address it was given. That module is a local of this function,
    // so the slot has to be emptied before returning or it would point at a dead object.
    EXPECT_EQ(get(), &module);
    set(nullptr);
    EXPECT_EQ(get(), nullptr);
}
} // namespace

TEST(ModuleSlots, EachSlotIsEmptyThenRegisteredThenEmpty)
{
    CheckSlot<IAnimationStateNetworkProvider>(GetIAnimationStateNetworkProvider, SetIAnimationStateNetworkProvider);
    CheckSlot<IPhysics>(GetIPhysics, SetIPhysics);
    CheckSlot<IRaycast>(GetIRaycast, SetIRaycast);
    CheckSlot<ITerrainManager>(GetITerrainManager, SetITerrainManager);
    CheckSlot<IAudio>(GetIAudio, SetIAudio);
    CheckSlot<IAnimation>(GetIAnimation, SetIAnimation);
}

TEST(ModuleSlots, SlotsAreIndependent)
{
    FakeModule<IAudio> audio;
    FakeModule<IPhysics2D> physics2D;
    SetIAudio(&audio);
    SetIPhysics2D(&physics2D);
    EXPECT_EQ(GetIAudio(), &audio);
    // IPhysics2D is registered at this point and IPhysics is not, so a mix-up between the two
    // similarly named slots would show here.
    EXPECT_EQ(GetIPhysics(), nullptr);
    // Both slots are emptied while the fakes are still alive; CheckSlot also expects to find
    // IAudio's slot empty.
    SetIAudio(nullptr);
    SetIPhysics2D(nullptr);
}

TEST(ModuleServices, ColorSpaceBeforeManagersLoadAndStartupHook)
{
    // With no query installed the answer is -1, and noting a null screen manager does not change
    // it.
    EXPECT_EQ(GetActiveColorSpace(), -1);
    NoteScreenManager(nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);
}

TEST(ModuleServices, ColorSpaceComesFromTheInstalledQuery)
{
    // Static locals can be used in a lambda without being captured, so the loop can change the
    // answer while the service itself stays const.
    static int s_Answer = 0;
    static bool s_Loaded = false;
    static const PlayerSettingsColorSpaceService kService{[](int& colorSpace)
                                                          {
                                                              // The answer is written even when the query reports
                                                              // that nothing is loaded, so the first case below
                                                              // can show that the written value is then ignored.
                                                              colorSpace = s_Answer;
                                                              return s_Loaded;
                                                          }};
    InstallPlayerSettingsColorSpaceService(&kService);
    const struct
    {
        bool loaded;
        int answer;
        // The return value decides first: {false, 1} gives -1 although the query wrote 1. {true,
        // 0} gives 0, which is a real answer and distinct from -1.
        int expected;
    } cases[] = {{false, 1, -1}, {true, 1, 1}, {true, 0, 0}};
    for (const auto& c : cases)
    {
        s_Loaded = c.loaded;
        s_Answer = c.answer;
        EXPECT_EQ(GetActiveColorSpace(), c.expected) << c.loaded << c.answer;
    }
    // Uninstalling restores the -1 that the previous test depends on, whichever of the two runs
    // first.
    InstallPlayerSettingsColorSpaceService(nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);
}
