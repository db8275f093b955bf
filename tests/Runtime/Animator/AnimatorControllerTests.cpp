// The controller assets and the override controller: registration, the stored form written through a serialized file and read back
// with its clips linked and its animation set built, user messages, damaged streams and the type tree;
// and the clip set bindings merged from a table of clips whose numbering was worked out by hand.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/ClipSetBindings.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/PlugNames.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/NativeMessageDelivery.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SerializedFileRoundTrip.h"
#include "tests/support/LoggedErrors.h"

namespace memory = kinetra::memory;
namespace animation = kinetra::animation;
using kinetra::ControllerConstant;
using kinetra::LayerConstant;
using kinetra::SkeletonMask;
using kinetra::SkeletonMaskElement;
using kinetra::StateMachineConstant;
using kinetra::StateConstant;
using kinetra::ValueArrayConstant;
using kinetra::ValueConstant;
using kinetra::kBoolType;
using kinetra::kFloatType;
using kinetra::OffsetPtr;
using kinetra::AnimationSet;
using kinetra::AnimationSetClip;
using kinetra::AnimationSetMemory;
using kinetra::ValueMask;
using kinetra::GetPlugNameId;
using kinetra::kGravityWeightPlug;
using kinetra::CreateAnimationSetMemory;
using kinetra::EvaluateClip;
using kinetra::DestroyAnimationSetMemory;

namespace
{
constexpr uint32_t kSpeed = 0x100, kOther = 0x200, kGrounded = 0x50;
constexpr uint32_t P1 = 0x10, P2 = 0x20, P3 = 0x30, P4 = 0x40;
constexpr uint32_t kSprite = 0x999;

template <class T>
void Pointers(memory::Allocator& a, uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, std::initializer_list<T*> items)
{
    count = uint32_t(items.size());
    OffsetPtr<T>* slots = memory::NewArray<OffsetPtr<T>>(a, items.size());
    size_t i = 0;
    for (T* item : items)
        slots[i++].Set(item);
    array.Set(slots);
}

// Two layers over one state machine of one state; layer 1 masks by P1 (weight 1), P3 (0) and P4 (0.5).
// Parameters: grounded (bool) and speed (float).
void FillController(ControllerConstant& c, memory::Allocator& a)
{
    LayerConstant* base = memory::New<LayerConstant>(a);
    base->m_StateMachineIndex = 0;
    base->m_DefaultWeight = 1.0f;
    LayerConstant* masked = memory::New<LayerConstant>(a);
    masked->m_StateMachineIndex = 0;
    masked->m_StateMachineMotionSetIndex = 0;
    SkeletonMask* mask = memory::New<SkeletonMask>(a);
    SkeletonMaskElement* elements = memory::NewArray<SkeletonMaskElement>(a, 3);
    elements[0] = {P1, 1.0f};
    elements[1] = {P3, 0.0f};
    elements[2] = {P4, 0.5f};
    mask->m_Count = 3;
    mask->m_Data.Set(elements);
    masked->m_SkeletonMask.Set(mask);
    Pointers(a, c.m_LayerCount, c.m_LayerArray, {base, masked});
    StateMachineConstant* machine = memory::New<StateMachineConstant>(a);
    StateConstant* idle = memory::New<StateConstant>(a);
    idle->m_NameID = 0x1D1E;
    machine->m_MotionSetCount = 1;
    Pointers(a, machine->m_StateConstantCount, machine->m_StateConstantArray, {idle});
    Pointers(a, c.m_StateMachineCount, c.m_StateMachineArray, {machine});
    ValueArrayConstant* values = memory::New<ValueArrayConstant>(a);
    ValueConstant* entries = memory::NewArray<ValueConstant>(a, 2);
    entries[0] = {kGrounded, 0, kBoolType, 0};
    entries[1] = {kSpeed, 0, kFloatType, 0};
    values->m_Count = 2;
    values->m_ValueArray.Set(entries);
    c.m_Values.Set(values);
}

GenericBinding TransformChannel(uint32_t path, uint32_t attribute) { return {path, attribute, 0, 4, 0, 0}; }
GenericBinding AnimatorFloat(uint32_t attribute, uint8_t customType = 0) { return {0, attribute, 0, 95, customType, 0}; }
GenericBinding SpriteReference() { return {0, kSprite, 0, 212, 0, 1}; }

// One recorded delivery: the receiver, the message, and the watched controller's string count then.
struct ControllerDelivery
{
    Object* receiver;
    int message;
    size_t watchedStrings;
};
std::vector<ControllerDelivery>& ControllerDeliveries()
{
    static std::vector<ControllerDelivery> deliveries;
    return deliveries;
}
// Read at the next delivery only: a controller's later deliveries as it is destroyed come from its base
// class's destructor, when the controller part (its strings) is gone.
AnimatorController* gWatched = nullptr;

class AnimatorControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_AnimationClip();
        RegisterClass_AnimatorController();
        RegisterClass_AnimatorOverrideController();
        // The animator's class start-up registers the constants' older field names.
        RegisterClass_Component();
        RegisterClass_Behaviour();
        RegisterClass_Animator();
        InitializeClasses();
        LogCapture quiet;
        CreateMessageHandler();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageTables();
        // Records every delivery, then hands it to the message table.
        SetNativeMessageDispatcher(
            [](Object* receiver, int messageID, const void*)
            {
                ControllerDeliveries().push_back({receiver, messageID, gWatched == nullptr ? 0 : gWatched->GetTOS().size()});
                gWatched = nullptr;
                MessageData data{};
                SendNativeMessage(*receiver, GetNativeMessageTable().GetMessageIdentifier(messageID), data);
            });
        ControllerDeliveries().clear();
        m_Files = std::make_unique<SerializedFileRoundTrip>("vorna-controllers");
    }
    void TearDown() override
    {
        m_Files.reset();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        SetNativeMessageDispatcher(nullptr);
        gWatched = nullptr;
        FreeMessageHandler();
        CleanupClasses();
        CleanupObjectRegistries();
    }
    template <class T>
    T* Make(const char* name)
    {
        Object* object = CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        m_Objects.push_back(object);
        object->SetName(name);
        return static_cast<T*>(object);
    }
    // An animator clip: `dense` dense curves of one frame (values 0, 1, ...), then the constants, bound by
    // the given bindings.
    AnimationClip* Clip(const char* name, uint32_t dense, std::initializer_list<float> constants,
                        std::initializer_list<GenericBinding> bindings)
    {
        AnimationClip* clip = Make<AnimationClip>(name);
        clip->m_AnimationType = AnimationClip::kGeneric;
        animation::ClipMuscleConstant* muscle = clip->GetOrCreateMuscleClip();
        clip->m_MuscleClipSize = 4096;
        memory::Allocator& a = clip->GetClipAllocator();
        animation::Clip* curves = memory::New<animation::Clip>(a);
        curves->m_DenseClip.m_CurveCount = dense;
        curves->m_DenseClip.m_FrameCount = dense == 0 ? 0 : 1;
        curves->m_DenseClip.m_SampleRate = 1.0f;
        if (dense != 0)
        {
            float* samples = memory::NewArray<float>(a, dense);
            for (uint32_t i = 0; i < dense; ++i)
                samples[i] = float(i);
            curves->m_DenseClip.m_SampleArraySize = dense;
            curves->m_DenseClip.m_SampleArray.Set(samples);
        }
        if (constants.size() != 0)
        {
            float* values = memory::NewArray<float>(a, constants.size());
            std::copy(constants.begin(), constants.end(), values);
            curves->m_ConstantClip.dataSize = uint32_t(constants.size());
            curves->m_ConstantClip.data.Set(values);
        }
        muscle->m_Clip.Set(curves);
        clip->m_ClipBindingConstant.genericBindings = bindings;
        return clip;
    }
    AnimatorController* Controller(const char* name)
    {
        AnimatorController* controller = Make<AnimatorController>(name);
        FillController(*controller->GetOrCreateController(), controller->GetBlobAllocator());
        return controller;
    }
    AnimatorController* ThroughFile(AnimatorController& source, int32_t instanceID)
    {
        Object* object = m_Files->ThroughFile(source, AnimatorController::kClassID, instanceID, "sharedassets0.assets");
        if (object == nullptr)
            return nullptr;
        m_Objects.push_back(object);
        object->AwakeAfterLoad(0);
        return static_cast<AnimatorController*>(object);
    }

    std::vector<Object*> m_Objects;
    std::unique_ptr<SerializedFileRoundTrip> m_Files;
};
} // namespace

TEST_F(AnimatorControllerTest, IsRegisteredUnderItsAbstractBase)
{
    EXPECT_EQ(GetClassName(RuntimeAnimatorController::kClassID), std::string("RuntimeAnimatorController"));
    EXPECT_EQ(GetClassName(AnimatorController::kClassID), std::string("AnimatorController"));
    EXPECT_TRUE(IsDerivedFrom(AnimatorController::kClassID, RuntimeAnimatorController::kClassID));
    EXPECT_TRUE(IsDerivedFrom(RuntimeAnimatorController::kClassID, NamedObject::kClassID));
    EXPECT_EQ(CreateObjectOfClass(RuntimeAnimatorController::kClassID, 0, VORNA_MEMLABEL(BaseObject),
                                  kCreateObjectDefault),
              nullptr);
    AnimatorController* controller = Make<AnimatorController>("Empty");
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetAnimationSet(), nullptr);
    EXPECT_TRUE(controller->GetAnimationClips().empty());
    EXPECT_EQ(controller->GetBlobAllocator().GetBlockSize(), 4096u);
    // Without a constant there is nothing to build.
    controller->AwakeAfterLoad(0);
    EXPECT_EQ(controller->GetAnimationSet(), nullptr);
    controller->GetTOS()[7] = "Base Layer";
    EXPECT_EQ(controller->StringFromID(7), "Base Layer");
    EXPECT_EQ(controller->StringFromID(0), "");
    // The class start-up registered the older field names.
    EXPECT_TRUE(IsFormerFieldName("ControllerConstant", "m_LayerArray", "m_HumanLayerArray"));
    EXPECT_TRUE(IsFormerFieldName("StateConstant", "m_PathID", "m_ID"));
}

// The animator's class start-up builds the human's complete bone and muscle lists.
TEST_F(AnimatorControllerTest, TheClassStartUpBuildsTheHumanNameLists)
{
    const std::vector<std::string>* bones = kinetra::human::GetHumanBoneNameList();
    const std::vector<std::string>* muscles = kinetra::human::GetMuscleNameList();
    ASSERT_NE(bones, nullptr);
    ASSERT_NE(muscles, nullptr);
    ASSERT_EQ(bones->size(), 54u);
    ASSERT_EQ(muscles->size(), 92u);
    EXPECT_EQ((*bones)[39], "Right Thumb Proximal");
    EXPECT_EQ((*muscles)[53], "Left Thumb Spread");
}

TEST_F(AnimatorControllerTest, WrittenThroughAFileAndReadBackWithItsClips)
{
    AnimationClip* walk = Clip("Walk", 3, {}, {TransformChannel(P1, 1)});
    AnimationClip* run = Clip("Run", 1, {}, {AnimatorFloat(kSpeed)});
    AnimatorController* source = Controller("Locomotion");
    source->SetControllerSize(2048);
    source->GetTOS() = {{0x1D1E, "Idle"}, {kSpeed, "Speed"}};
    // The middle reference names no object.
    source->GetClipList() = {PPtr<AnimationClip>(walk), PPtr<AnimationClip>(), PPtr<AnimationClip>(run)};
    std::vector<uint8_t> written;
    WriteObjectToVector(*source, written);

    LogCapture capture;
    AnimatorController* copy = ThroughFile(*source, 600000);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(std::string(copy->GetName()), "Locomotion");
    EXPECT_EQ(copy->GetControllerSize(), 2048u);
    EXPECT_EQ(copy->GetBlobAllocator().GetHead()->capacity, 2048u);
    const ControllerConstant* c = copy->GetControllerConstant();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->m_LayerCount, 2u);
    EXPECT_EQ(c->m_LayerArray[0]->m_DefaultWeight, 1.0f);
    ASSERT_EQ(c->m_LayerArray[1]->m_SkeletonMask->m_Count, 3u);
    EXPECT_EQ(c->m_LayerArray[1]->m_SkeletonMask->m_Data[2].m_Weight, 0.5f);
    EXPECT_EQ(c->m_StateMachineArray[0]->m_StateConstantArray[0]->m_NameID, 0x1D1Eu);
    EXPECT_EQ(c->m_Values->m_ValueArray[1].m_ID, kSpeed);
    EXPECT_EQ(copy->StringFromID(kSpeed), "Speed");
    EXPECT_EQ(copy->StringFromID(0), "");
    // The missing clip stays in the list and is skipped by the dependencies.
    const std::vector<PPtr<AnimationClip>> clips = copy->GetAnimationClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].Get(), walk);
    EXPECT_EQ(clips[1].Get(), nullptr);
    EXPECT_EQ(copy->GetDependencies().GetCount(), 2u);
    EXPECT_EQ(walk->GetUsers().GetCount(), 1u);
    // The animation set was built: three clip records, the missing one empty.
    const AnimationSet* set = copy->GetAnimationSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->m_ClipCount, 3u);
    EXPECT_EQ(set->m_ClipArray[0].m_Clip, walk->GetLoadedMuscleClip());
    EXPECT_EQ(set->m_ClipArray[1].m_Clip, nullptr);
    EXPECT_EQ(set->m_ClipArray[2].m_ClipId, 2);
    EXPECT_EQ(set->m_ValueSources[1], 0); // speed is driven by Run's float curve
    EXPECT_EQ(set->m_MaxBlendCount, 2u);
    // A second awake builds nothing new; writing the copy gives the same bytes.
    copy->AwakeAfterLoad(0);
    EXPECT_EQ(copy->GetAnimationSet(), set);
    std::vector<uint8_t> again;
    WriteObjectToVector(*copy, again);
    EXPECT_EQ(again, written);

    // Read again with another clip list: the next awake builds a set for what was read.
    source->GetClipList() = {PPtr<AnimationClip>(run)};
    std::vector<uint8_t> fewer;
    WriteObjectToVector(*source, fewer);
    ReadObjectFromVector(*copy, fewer);
    copy->AwakeAfterLoad(0);
    ASSERT_NE(copy->GetAnimationSet(), nullptr);
    EXPECT_EQ(copy->GetAnimationSet()->m_ClipCount, 1u);
    EXPECT_EQ(copy->GetAnimationSet()->m_ClipArray[0].m_Clip, run->GetLoadedMuscleClip());
}

TEST_F(AnimatorControllerTest, UsersHearOfChangedClipsAndOfDestruction)
{
    AnimationClip* shared = Clip("Shared", 1, {}, {AnimatorFloat(kSpeed)});
    AnimatorController* first = Controller("First");
    AnimatorController* second = Controller("Second");
    for (AnimatorController* controller : {first, second})
    {
        controller->GetClipList() = {PPtr<AnimationClip>(shared)};
        controller->AwakeAfterLoad(0);
    }
    // Stand-ins for animators: any object in a user list receives the messages.
    AnimationClip* userOfFirst = Make<AnimationClip>("User1");
    AnimationClip* userOfSecond = Make<AnimationClip>("User2");
    BackRefNode node1(userOfFirst), node2(userOfSecond);
    first->GetUsers().AddNode(node1);
    second->GetUsers().AddNode(node2);
    ControllerDeliveries().clear();
    shared->AwakeAfterLoad(0); // the clip changed
    const int modified = kDidModifyAnimatorController.messageID;
    auto received = [&](Object* who)
    {
        return std::count_if(ControllerDeliveries().begin(), ControllerDeliveries().end(),
                             [&](const ControllerDelivery& d) { return d.receiver == who && d.message == modified; });
    };
    EXPECT_EQ(received(userOfFirst), 1);
    EXPECT_EQ(received(userOfSecond), 1);

    // Destroyed: told first while the strings (and the constant) are still there, then once more.
    first->GetTOS()[1] = "One";
    gWatched = first;
    ControllerDeliveries().clear();
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), first));
    DeleteObject(first);
    gWatched = nullptr;
    ASSERT_EQ(ControllerDeliveries().size(), 2u);
    EXPECT_EQ(ControllerDeliveries()[0].receiver, userOfFirst);
    EXPECT_EQ(ControllerDeliveries()[0].watchedStrings, 1u);
    EXPECT_EQ(ControllerDeliveries()[1].message, modified);
    EXPECT_FALSE(node1.IsAttached());
    // The clip's user list lost the destroyed controller's link.
    EXPECT_EQ(shared->GetUsers().GetCount(), 1u);
}

TEST_F(AnimatorControllerTest, DamagedStreamsAreRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("The file 'MemoryStream' is corrupted! Remove it and launch vorna again!", 2);
    AnimatorController* source = Controller("Damaged");
    source->GetTOS() = {{1, "One"}};
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);
    // Offsets after the name (4 + 8 bytes) and size: the layer count, then layer 0's state machine index.
    const size_t layerCount = 4 + 8 + 4, stateMachine = layerCount + 4;
    struct Case
    {
        const char* name;
        size_t offset; // SIZE_MAX: cut the stream short instead
        uint32_t value;
        size_t keep;
        const char* message;
        bool refusesConstant = true;
    };
    const Case cases[] = {
        {"layer count beyond the stream", layerCount, 0x7FFFFFFF, 0,
         "The animator controller 'Damaged' could not be loaded: "},
        {"state machine index outside", stateMachine, 5, 0,
         "The animator controller 'Damaged' could not be loaded: "},
        {"cut inside the constant", SIZE_MAX, 0, 40, "The animator controller 'Damaged' could not be loaded: "},
        {"cut inside the strings", SIZE_MAX, 0, bytes.size() - 10,
         "The animator controller 'Damaged' has a damaged table of strings.", false},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged = bytes;
        if (c.offset == SIZE_MAX)
            damaged.resize(c.keep);
        else
            std::memcpy(damaged.data() + c.offset, &c.value, 4);
        AnimatorController* copy = Make<AnimatorController>("Damaged");
        LogCapture capture;
        ReadObjectFromVector(*copy, damaged);
        EXPECT_TRUE(capture.Contains(c.message)) << c.name << ": " << capture.Text();
        copy->AwakeAfterLoad(0);
        EXPECT_TRUE(copy->GetAnimationClips().empty()) << c.name;
        if (c.refusesConstant)
        {
            EXPECT_EQ(copy->GetControllerConstant(), nullptr) << c.name;
            EXPECT_EQ(copy->GetAnimationSet(), nullptr) << c.name;
            EXPECT_EQ(copy->GetControllerSize(), 0u) << c.name;
        }
    }
}

TEST_F(AnimatorControllerTest, TypeTreeNamesTheStoredFields)
{
    AnimatorController* controller = Make<AnimatorController>("Tree");
    TypeTree root;
    GenerateTypeTree(*controller, root);
    EXPECT_EQ(controller->GetControllerConstant(), nullptr); // the type tree allocates nothing
    EXPECT_EQ(root.m_Type, "AnimatorController");
    EXPECT_EQ(root.m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_ControllerSize", "m_Controller", "m_TOS",
                                               "m_AnimationClips"}));
    EXPECT_EQ(std::next(root.m_Children.begin(), 2)->m_Type, "ControllerConstant");
}

// Clips A to G; the expected numbering (worked out from the merge and order rules):
//   transforms: P1 position (animated, A), P4 scale (animated: constant 1,1,1 in C but 2,1,1 in D), then the
//   constants P2 position (1,2,3 in A and B) and P3 rotation (0,0,0,1 in B);
//   floats: speed (A), other (B); the animator type-8 binding of C gets no value; objects: the sprite (A).
TEST_F(AnimatorControllerTest, ClipSetBindingsMergeTheClipsBindings)
{
    AnimationClip* a = Clip("A", 5, {1, 2, 3}, {TransformChannel(P1, 1), AnimatorFloat(kSpeed), SpriteReference(), TransformChannel(P2, 1)});
    a->GetMuscleClip()->m_IndexArray[0] = 6;
    AnimationClip* b = Clip("B", 1, {1, 2, 3, 0, 0, 0, 1}, {AnimatorFloat(kOther), TransformChannel(P2, 1), TransformChannel(P3, 2)});
    AnimationClip* c = Clip("C", 1, {1, 1, 1}, {AnimatorFloat(77, 8), TransformChannel(P4, 3)});
    AnimationClip* d = Clip("D", 0, {2, 1, 1}, {TransformChannel(P4, 3)});
    AnimationClip* e = Clip("E", 0, {}, {});
    AnimationClip* g = Clip("G", 1, {}, {TransformChannel(P1, 1)}); // three curves bound, one present
    AnimatorController* controller = Controller("Set");
    const std::vector<PPtr<AnimationClip>> clips = {PPtr<AnimationClip>(a), PPtr<AnimationClip>(b),
                                                    PPtr<AnimationClip>(c), PPtr<AnimationClip>(d),
                                                    PPtr<AnimationClip>(e), PPtr<AnimationClip>(),
                                                    PPtr<AnimationClip>(g)};
    memory::KinetraAllocator allocator(VORNA_MEMLABEL(BaseObject));
    LogCapture capture;
    ClipSetBindings* bindings = CreateClipSetBindings(controller->GetControllerConstant(), clips, allocator);
    ASSERT_NE(bindings, nullptr);
    ASSERT_EQ(capture.Lines().size(), 1u) << capture.Text();
    EXPECT_TRUE(capture.Contains("The animation clip 'G' cannot be bound: its bindings name more curves than it has."));

    ASSERT_EQ(bindings->transformBindingCount, 4u);
    const std::pair<uint32_t, uint32_t> transforms[] = {{P1, 1}, {P4, 3}, {P2, 1}, {P3, 2}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(bindings->transformBindings[i].path, transforms[i].first) << i;
        EXPECT_EQ(bindings->transformBindings[i].attribute, transforms[i].second) << i;
    }
    EXPECT_EQ(bindings->animatedTransformCount, 2u);
    EXPECT_EQ(std::vector<float>(bindings->constantValues, bindings->constantValues + bindings->constantValueCount),
              (std::vector<float>{1, 2, 3, 0, 0, 0, 1}));
    ASSERT_EQ(bindings->floatBindingCount, 2u);
    EXPECT_EQ(bindings->floatBindings[0].attribute, kSpeed);
    EXPECT_EQ(bindings->floatBindings[1].attribute, kOther);
    ASSERT_EQ(bindings->objectBindingCount, 1u);
    EXPECT_EQ(bindings->objectBindings[0].attribute, kSprite);

    const AnimationSet& set = *bindings->animationSet;
    EXPECT_EQ(set.m_IntegerValueStride, 4);
    EXPECT_EQ(set.m_GravityWeightIndex, -1);
    // The value layout: floats, objects, then transforms with per-kind indices.
    struct Layout
    {
        uint32_t id, type, index;
    };
    const Layout layout[] = {{kSpeed, 1, 0}, {kOther, 1, 1}, {kSprite, 3, 0}, {P1, 6, 0},
                             {P4, 8, 0},     {P2, 6, 1},     {P3, 7, 0}};
    ASSERT_EQ(set.m_ClipValueConstant->m_Count, 7u);
    for (int i = 0; i < 7; ++i)
    {
        const ValueConstant& v = set.m_ClipValueConstant->m_ValueArray[i];
        EXPECT_EQ(v.m_ID, layout[i].id) << i;
        EXPECT_EQ(v.m_Type, layout[i].type) << i;
        EXPECT_EQ(v.m_Index, layout[i].index) << i;
    }
    // Per clip: positions (P1, P2), rotation (P3), scale (P4), floats (speed, other), object; needed curves.
    struct Entry
    {
        int32_t id;
        std::vector<int16_t> positions, rotations, scales, floats, objects;
        uint32_t needed;
    };
    const Entry entries[] = {
        {0, {0, 5}, {-1}, {-1}, {3, -1}, {4}, 7}, // animated up to the sprite (5), muscle index 6 (7)
        {1, {-1, 1}, {4}, {-1}, {-1, 0}, {-1}, 1},
        {2, {-1, -1}, {-1}, {1}, {-1, -1}, {-1}, 4}, // P4 is animated in the set
        {3, {-1, -1}, {-1}, {0}, {-1, -1}, {-1}, 3},
        {4, {-1, -1}, {-1}, {-1}, {-1, -1}, {-1}, 0},
    };
    for (const Entry& entry : entries)
    {
        const AnimationSetClip& clip = set.m_ClipArray[entry.id];
        EXPECT_EQ(clip.m_ClipId, entry.id);
        EXPECT_EQ(std::vector<int16_t>(clip.m_PositionIndex, clip.m_PositionIndex + 2), entry.positions) << entry.id;
        EXPECT_EQ(std::vector<int16_t>(clip.m_QuaternionIndex, clip.m_QuaternionIndex + 1), entry.rotations) << entry.id;
        EXPECT_EQ(std::vector<int16_t>(clip.m_ScaleIndex, clip.m_ScaleIndex + 1), entry.scales) << entry.id;
        EXPECT_EQ(std::vector<int16_t>(clip.m_FloatIndex, clip.m_FloatIndex + 2), entry.floats) << entry.id;
        EXPECT_EQ(std::vector<int16_t>(clip.m_IntIndex, clip.m_IntIndex + 1), entry.objects) << entry.id;
        EXPECT_EQ(clip.m_NeededCurveCount, entry.needed) << entry.id;
    }
    // The missing and the refused clip leave empty entries.
    for (int i : {5, 6})
    {
        EXPECT_EQ(set.m_ClipArray[i].m_Clip, nullptr) << i;
        EXPECT_EQ(set.m_ClipArray[i].m_FloatIndex, nullptr) << i;
    }
    // Speed drives controller value 1; the bool is fed by nothing.
    EXPECT_EQ(set.m_ValueSources[0], -1);
    EXPECT_EQ(set.m_ValueSources[1], 0);
    // Layer 0 masks nothing; layer 1: floats, P1 (weight 1) and P4 (0.5); not P3 (0), P2 or the sprite.
    const ValueMask& all = *set.m_LayerMasks[0];
    const ValueMask& masked = *set.m_LayerMasks[1];
    EXPECT_TRUE(all.m_PositionValues[1] && all.m_IntValues[0] && all.m_QuaternionValues[0]);
    EXPECT_TRUE(masked.m_FloatValues[0] && masked.m_FloatValues[1]);
    EXPECT_TRUE(masked.m_PositionValues[0]);
    EXPECT_FALSE(masked.m_PositionValues[1]);
    EXPECT_FALSE(masked.m_QuaternionValues[0]);
    EXPECT_TRUE(masked.m_ScaleValues[0]);
    EXPECT_FALSE(masked.m_IntValues[0]);

    // Sampling A through the set: P1's position is dense curves 0 to 2, speed curve 3.
    AnimationSetMemory* memory = CreateAnimationSetMemory(set, true, allocator);
    ASSERT_NE(memory, nullptr);
    float* out = memory->m_ClipOutput->m_Values;
    EvaluateClip(*a->GetMuscleClip()->m_Clip, 0.0f, *memory->m_ClipMemories[0], out);
    EXPECT_EQ(out[set.m_ClipArray[0].m_PositionIndex[0] + 2], 2.0f);
    EXPECT_EQ(out[set.m_ClipArray[0].m_FloatIndex[0]], 3.0f);
    EXPECT_EQ(out[set.m_ClipArray[0].m_PositionIndex[1]], 1.0f); // the first constant
    DestroyAnimationSetMemory(memory, allocator);
    DestroyClipSetBindings(bindings, allocator);
    DestroyClipSetBindings(nullptr, allocator);
    EXPECT_EQ(CreateClipSetBindings(nullptr, clips, allocator), nullptr);
}

TEST_F(AnimatorControllerTest, GravityWeightValueIsFoundByItsPlugName)
{
    AnimationClip* clip = Clip("Gravity", 2, {}, {AnimatorFloat(kSpeed), AnimatorFloat(GetPlugNameId(kGravityWeightPlug))});
    AnimatorController* controller = Controller("Gravity");
    memory::KinetraAllocator allocator(VORNA_MEMLABEL(BaseObject));
    ClipSetBindings* bindings =
        CreateClipSetBindings(controller->GetControllerConstant(), {PPtr<AnimationClip>(clip)}, allocator);
    ASSERT_NE(bindings, nullptr);
    const int32_t expected = GetPlugNameId(kGravityWeightPlug) < kSpeed ? 0 : 1;
    EXPECT_EQ(bindings->animationSet->m_GravityWeightIndex, expected);
    DestroyClipSetBindings(bindings, allocator);
}

namespace
{
std::vector<int32_t> Ids(const std::vector<PPtr<AnimationClip>>& clips)
{
    std::vector<int32_t> ids;
    for (const PPtr<AnimationClip>& clip : clips)
        ids.push_back(clip.GetInstanceID());
    return ids;
}
AnimationClipOverride Pair(AnimationClip* original, AnimationClip* replacement)
{
    return {PPtr<AnimationClip>(original), PPtr<AnimationClip>(replacement)};
}
} // namespace

TEST_F(AnimatorControllerTest, OverrideReplacesTheBasesClips)
{
    AnimationClip* a = Clip("A", 1, {}, {});
    AnimationClip* b = Clip("B", 1, {}, {});
    AnimationClip* c = Clip("C", 1, {}, {});
    AnimationClip* d = Clip("D", 1, {}, {});
    AnimationClip* e = Clip("E", 1, {}, {});
    AnimationClip* f = Clip("F", 1, {}, {});
    AnimationClip* g = Clip("G", 1, {}, {});
    AnimatorController* base = Controller("Base");
    base->GetClipList() = {PPtr<AnimationClip>(a), PPtr<AnimationClip>(b), PPtr<AnimationClip>(c)};
    base->GetTOS()[5] = "Five";
    AnimatorOverrideController* first = Make<AnimatorOverrideController>("First");
    first->m_Controller = PPtr<RuntimeAnimatorController>(base);
    // B -> D wins over the later B -> E; C -> nothing; F is not among the base's clips.
    first->m_Clips = {Pair(b, d), Pair(c, nullptr), Pair(b, e), Pair(f, g)};
    EXPECT_EQ(Ids(first->GetAnimationClips()), (std::vector<int32_t>{a->GetInstanceID(), d->GetInstanceID(), c->GetInstanceID()}));
    EXPECT_EQ(Ids(first->GetDependencyClips()), (std::vector<int32_t>{a->GetInstanceID(), d->GetInstanceID(), 0}));
    EXPECT_EQ(first->GetControllerConstant(), base->GetControllerConstant());
    EXPECT_EQ(first->StringFromID(5), "Five");

    // The bindings are built on demand from the base's constant and the replaced clips; C is not linked.
    const ClipSetBindings* bindings = first->GetClipSetBindings();
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(first->GetClipSetBindings(), bindings);
    EXPECT_EQ(bindings->animationSet->m_ClipArray[1].m_Clip, d->GetLoadedMuscleClip());
    EXPECT_EQ(first->GetDependencies().GetCount(), 2u);
    EXPECT_EQ(c->GetUsers().GetCount(), 0u);
    EXPECT_EQ(d->GetUsers().GetCount(), 1u);

    // An override of the override applies the first's pairs, then its own.
    AnimatorOverrideController* second = Make<AnimatorOverrideController>("Second");
    second->m_Controller = PPtr<RuntimeAnimatorController>(first);
    second->m_Clips = {Pair(a, g), Pair(b, f)}; // B is no longer played by the first's list
    EXPECT_EQ(Ids(second->GetAnimationClips()), (std::vector<int32_t>{g->GetInstanceID(), d->GetInstanceID(), c->GetInstanceID()}));
    EXPECT_EQ(second->GetControllerConstant(), base->GetControllerConstant());
    EXPECT_EQ(second->StringFromID(5), "Five");
    ASSERT_NE(second->GetClipSetBindings(), nullptr);
    EXPECT_EQ(second->GetAnimationSet()->m_ClipArray[0].m_Clip, g->GetLoadedMuscleClip());
}

TEST_F(AnimatorControllerTest, OverrideDropsItsBindingsWhenAClipOrTheBaseChanges)
{
    AnimationClip* a = Clip("A", 1, {}, {});
    AnimationClip* b = Clip("B", 1, {}, {});
    AnimationClip* d = Clip("D", 1, {}, {});
    AnimatorController* base = Controller("Base");
    base->GetClipList() = {PPtr<AnimationClip>(a), PPtr<AnimationClip>(b)};
    AnimatorOverrideController* overrides = Make<AnimatorOverrideController>("Override");
    overrides->m_Controller = PPtr<RuntimeAnimatorController>(base);
    overrides->m_Clips = {Pair(b, d)};
    overrides->AwakeAfterLoad(0);
    EXPECT_EQ(base->GetUsers().GetCount(), 1u);
    AnimationClip* user = Make<AnimationClip>("User");
    BackRefNode node(user);
    overrides->GetUsers().AddNode(node);
    ASSERT_NE(overrides->GetClipSetBindings(), nullptr);
    EXPECT_EQ(overrides->GetAnimationSet()->m_ClipArray[1].m_Clip, d->GetLoadedMuscleClip());

    // The replacement goes: the next demand plays B again, and the override's users were told.
    ControllerDeliveries().clear();
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), d));
    DeleteObject(d);
    const int modified = kDidModifyAnimatorController.messageID;
    EXPECT_EQ(std::count_if(ControllerDeliveries().begin(), ControllerDeliveries().end(),
                            [&](const ControllerDelivery& x) { return x.receiver == user && x.message == modified; }),
              1);
    ASSERT_NE(overrides->GetClipSetBindings(), nullptr);
    EXPECT_EQ(overrides->GetAnimationSet()->m_ClipArray[1].m_Clip, b->GetLoadedMuscleClip());

    // The base goes: nothing to build from, and the pairs are kept.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), base));
    DeleteObject(base);
    EXPECT_EQ(overrides->GetClipSetBindings(), nullptr);
    EXPECT_EQ(overrides->GetControllerConstant(), nullptr);
    EXPECT_TRUE(overrides->GetAnimationClips().empty());
    EXPECT_EQ(overrides->StringFromID(5), "");
    EXPECT_EQ(overrides->m_Clips.size(), 1u);
}

TEST_F(AnimatorControllerTest, OverridesThatUseEachOtherResolveToNothing)
{
    AnimatorOverrideController* first = Make<AnimatorOverrideController>("First");
    AnimatorOverrideController* second = Make<AnimatorOverrideController>("Second");
    first->m_Controller = PPtr<RuntimeAnimatorController>(second);
    second->m_Controller = PPtr<RuntimeAnimatorController>(first);
    first->AwakeAfterLoad(0);
    second->AwakeAfterLoad(0);
    EXPECT_TRUE(first->GetAnimationClips().empty());
    EXPECT_TRUE(first->GetDependencyClips().empty());
    EXPECT_EQ(first->GetControllerConstant(), nullptr);
    EXPECT_EQ(second->StringFromID(1), "");
    EXPECT_EQ(first->GetClipSetBindings(), nullptr);
}

TEST_F(AnimatorControllerTest, OverrideStoredFormReadsBack)
{
    AnimationClip* a = Clip("A", 1, {}, {});
    AnimationClip* b = Clip("B", 1, {}, {});
    AnimatorController* base = Controller("Base");
    AnimatorOverrideController* source = Make<AnimatorOverrideController>("Stored");
    source->m_Controller = PPtr<RuntimeAnimatorController>(base);
    source->m_Clips = {Pair(a, b), Pair(b, nullptr)};
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);
    // After the name ("Stored": three words), each reference is two words (a memory stream puts the instance
    // id in the first): the base, the count, then the pairs.
    std::vector<int32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    const std::vector<int32_t> expected = {base->GetInstanceID(), 0, 2, a->GetInstanceID(), 0, b->GetInstanceID(), 0,
                                           b->GetInstanceID(), 0, 0, 0};
    ASSERT_EQ(words.size(), expected.size() + 3);
    EXPECT_EQ(std::vector<int32_t>(words.begin() + 3, words.end()), expected);

    AnimatorOverrideController* copy = Make<AnimatorOverrideController>("Copy");
    LogCapture capture;
    ReadObjectFromVector(*copy, bytes);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(std::string(copy->GetName()), "Stored");
    EXPECT_EQ(copy->m_Controller.GetInstanceID(), base->GetInstanceID());
    ASSERT_EQ(copy->m_Clips.size(), 2u);
    EXPECT_EQ(copy->m_Clips[0].m_OverrideClip.GetInstanceID(), b->GetInstanceID());
    EXPECT_EQ(copy->m_Clips[1].m_OverrideClip.GetInstanceID(), 0);
    copy->AwakeAfterLoad(0);
    EXPECT_EQ(base->GetUsers().GetCount(), 1u);

    // A pair count beyond the stream reads no pairs it cannot hold.
    std::vector<uint8_t> damaged = bytes;
    const int32_t huge = 0x7FFFFFFF;
    std::memcpy(damaged.data() + 20, &huge, 4);
    AnimatorOverrideController* broken = Make<AnimatorOverrideController>("Broken");
    LogCapture damagedLog;
    ReadObjectFromVector(*broken, damaged);
    EXPECT_LE(broken->m_Clips.size(), 2u);
    // The reader reports the damaged stream, once for each read past its end, and nothing else.
    const int corrupted = damagedLog.Count("The file 'MemoryStream' is corrupted! Remove it and launch vorna again!");
    EXPECT_GE(corrupted, 1);
    EXPECT_EQ(damagedLog.Lines().size(), static_cast<size_t>(corrupted)) << damagedLog.Text();

    TypeTree root;
    GenerateTypeTree(*copy, root);
    EXPECT_EQ(root.m_Type, "AnimatorOverrideController");
    std::vector<std::string> types;
    for (const TypeTree& child : root.m_Children)
        types.push_back(child.m_Type);
    EXPECT_EQ(types, (std::vector<std::string>{"string", "PPtr<RuntimeAnimatorController>", "vector"}));
}
