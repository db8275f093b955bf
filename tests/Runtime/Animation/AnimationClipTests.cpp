// AnimationClip: registration, time range and length, event selection, consistency repair, the
// destruction order towards users and legacy states, and the chained block of the muscle clip.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationClipTestSupport.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/NativeMessageDelivery.h"

namespace
{
// The times RecordEvent has seen, in call order. The event call is installed as a plain function
// with no context argument, so the list lives in a function static. It outlives a single firing,
// and the test clears it before each one.
std::vector<float>& Fired()
{
    static std::vector<float> fired;
    return fired;
}

// Installed through SetAnimationEventCall. The state must be null because the test calls
// FireEvents on the clip itself, with no legacy state behind the event.
void RecordEvent(AnimationEvent& event, AnimationState* state, Component&)
{
    EXPECT_EQ(state, nullptr);
    Fired().push_back(event.time);
}

AnimationEvent EventAt(float time)
{
    AnimationEvent event;
    event.time = time;
    return event;
}

// The key type is taken from the curve, so one helper serves vector, quaternion and float curves.
// The tangents stay as the key's constructor leaves them.
template <class Curve, class Value>
void AddKey(Curve& curve, float time, Value value)
{
    curve.AddKey(typename Curve::KeyframeType(time, value));
}
} // namespace

TEST_F(ClipTest, IsRegisteredUnderAnAbstractMotion)
{
    const ClassRecord* motion = GetClassRecord(Motion::kClassID);
    ASSERT_NE(motion, nullptr);
    // A null factory is what makes the class abstract here: it has an id and a place in the
    // hierarchy, but nothing to create an instance with.
    EXPECT_EQ(motion->factory, nullptr);
    EXPECT_EQ(GetClassName(AnimationClip::kClassID), std::string("AnimationClip"));
    EXPECT_TRUE(IsDerivedFrom(AnimationClip::kClassID, Motion::kClassID));
    EXPECT_TRUE(IsDerivedFrom(Motion::kClassID, NamedObject::kClassID));
    EXPECT_TRUE(IsFormerFieldName("AnimationClip", "m_Compressed", "m_UseCompression"));
    EXPECT_TRUE(IsFormerFieldName("AnimationClip", "m_AnimationClipSettings", "m_MuscleClipInfo"));

    AnimationClip* clip = Make();
    EXPECT_EQ(clip->m_SampleRate, 60.0f);
    EXPECT_FALSE(clip->m_Compressed);
    EXPECT_TRUE(clip->m_UseHighQualityCurve);
    EXPECT_EQ(clip->m_WrapMode, 0);
    EXPECT_EQ(clip->m_AnimationType, 1);
    EXPECT_EQ(clip->GetMuscleClip(), nullptr);
    EXPECT_EQ(clip->GetClipAllocator().GetBlockSize(), 4096u);
    EXPECT_EQ(clip->GetClipAllocator().GetHead(), nullptr);
}

TEST_F(ClipTest, TimeRangeAndLength)
{
    AnimationClip* fresh = Make();
    EXPECT_EQ(fresh->GetTimeRange(), std::make_pair(0.0f, 0.0f)); // never loaded
    EXPECT_EQ(fresh->GetLength(), 0.0f);
    // Loading computes the range. With no curves and no events it falls back to 0 to 1, whereas
    // the unloaded clip above reports 0 to 0.
    fresh->AwakeAfterLoad(0);
    EXPECT_EQ(fresh->GetTimeRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(fresh->GetLength(), 1.0f);

    struct Case
    {
        const char* name;
        void (*fill)(AnimationClip&);
        std::pair<float, float> range;
        float length;
    };
    // Range and length are checked apart because they can differ. Reference keys at 0 and 1 with
    // the default rate of 60 end at 1 + 1/60. Keys from -0.25 to 1 give a length of 1, not 1.25,
    // and keys from 0.5 to 2 a length of 2, not 1.5. The animator clip takes its length from 1.25
    // - 0.25 = 1, while its range still comes from the key at 3.
    const Case cases[] = {
        {"reference keys run one sample past the last",
         [](AnimationClip& c)
         {
             c.m_PPtrCurves.resize(1);
             c.m_PPtrCurves[0].curve = {{0.0f, 5}, {1.0f, 6}};
         },
         {0.0f, 1.0f + 1.0f / 60.0f},
         1.0f + 1.0f / 60.0f},
        {"events alone",
         [](AnimationClip& c)
         {
             c.m_Events.push_back(EventAt(0.5f));
             c.m_Events.push_back(EventAt(1.0f));
         },
         {0.5f, 1.0f},
         1.0f},
        {"curves from before zero: the length counts from 0",
         [](AnimationClip& c)
         {
             c.m_PositionCurves.resize(1);
             AddKey(c.m_PositionCurves[0].curve, -0.25f, Vector3f(1, 2, 3));
             c.m_FloatCurves.resize(1);
             AddKey(c.m_FloatCurves[0].curve, 1.0f, 4.0f);
             c.m_ScaleCurves.resize(1); // no keys: no effect
         },
         {-0.25f, 1.0f},
         1.0f},
        {"a legacy clip keyed from 0.5 to 2 lasts 2",
         [](AnimationClip& c)
         {
             c.m_RotationCurves.resize(1);
             AddKey(c.m_RotationCurves[0].curve, 0.5f, Quaternionf::identity());
             AddKey(c.m_RotationCurves[0].curve, 2.0f, Quaternionf::identity());
         },
         {0.5f, 2.0f},
         2.0f},
        {"an animator clip lasts its muscle clip's stop - start",
         [](AnimationClip& c)
         {
             c.m_AnimationType = 2;
             c.GetOrCreateMuscleClip()->m_StartTime = 0.25f;
             c.GetOrCreateMuscleClip()->m_StopTime = 1.25f;
             c.m_FloatCurves.resize(1);
             AddKey(c.m_FloatCurves[0].curve, 3.0f, 1.0f);
         },
         {3.0f, 3.0f},
         1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = Make();
        c.fill(*clip);
        clip->AwakeAfterLoad(0);
        EXPECT_EQ(clip->GetTimeRange(), c.range);
        EXPECT_FLOAT_EQ(clip->GetLength(), c.length);
        // The range is cached until the next load.
        clip->m_Events.push_back(EventAt(100.0f));
        EXPECT_EQ(clip->GetTimeRange(), c.range);
        clip->AwakeAfterLoad(0);
        // 100 lies beyond the end in all the cases, so after reloading it must be the new end; the
        // old end here would mean the cached range was kept.
        EXPECT_EQ(clip->GetTimeRange().second, 100.0f);
    }
}

TEST_F(ClipTest, FiresTheEventsAnIntervalPasses)
{
    SetAnimationEventCall(RecordEvent);
    Component* target = MakeTarget();
    // When from is greater than to, the interval wraps round the clip's end: from 0.9 to 0.1, the
    // event at 0.95 fires first and the one at 0.05 after it. The fired list is compared in order,
    // so a wrong firing order fails as well as a wrong selection.
    struct Case
    {
        const char* name;
        std::vector<float> events;
        float from, to;
        std::vector<float> fired;
    };
    const Case cases[] = {
        {"from 0 only the first event at 0 fires", {0.0f, 0.0f, 1.0f}, 0.0f, 1.0f, {0.0f, 1.0f}},
        {"the start of the interval is open, its end closed", {0.2f, 0.5f}, 0.2f, 0.5f, {0.5f}},
        {"wrapped: after from, then before to (to itself open)", {0.05f, 0.1f, 0.95f}, 0.9f, 0.1f, {0.95f, 0.05f}},
        {"an empty interval fires nothing", {0.5f}, 0.5f, 0.5f, {}},
        {"from above 0 skips an event at 0", {0.0f, 0.3f}, 0.1f, 0.4f, {0.3f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = Make();
        for (float time : c.events)
            clip->m_Events.push_back(EventAt(time));
        ASSERT_TRUE(clip->HasEvents());
        Fired().clear();
        clip->FireEvents(*target, c.from, c.to);
        EXPECT_EQ(Fired(), c.fired);
    }
    // With no event call installed the events are only picked.
    SetAnimationEventCall(nullptr);
    Fired().clear();
    AnimationClip* clip = Make();
    clip->m_Events.push_back(EventAt(0.5f));
    clip->FireEvents(*target, 0.0f, 1.0f);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(ClipTest, ConsistencyRepairsAnUnknownAnimationType)
{
    // These lie on both sides of the accepted values 1 to 3. The muscle clip, its size and the
    // bindings are filled in first so that the repair has something to release.
    for (int type : {0, 4, -1})
    {
        AnimationClip* clip = Make();
        clip->m_AnimationType = type;
        clip->GetOrCreateMuscleClip();
        clip->m_MuscleClipSize = 100;
        clip->m_ClipBindingConstant.genericBindings.resize(2);
        clip->m_ClipBindingConstant.pptrCurveMapping.resize(1);
        clip->CheckConsistency();
        EXPECT_EQ(clip->m_AnimationType, 1);
        EXPECT_EQ(clip->GetMuscleClip(), nullptr);
        EXPECT_EQ(clip->m_MuscleClipSize, 0u);
        EXPECT_EQ(clip->GetClipAllocator().GetHead(), nullptr);
        EXPECT_TRUE(clip->m_ClipBindingConstant.genericBindings.empty());
        // Capacity 0 shows that the storage itself was given back, where clearing alone could
        // leave the vector empty but still holding memory.
        EXPECT_EQ(clip->m_ClipBindingConstant.genericBindings.capacity(), 0u);
        EXPECT_TRUE(clip->m_ClipBindingConstant.pptrCurveMapping.empty());
    }
    for (int type : {1, 2, 3})
    {
        AnimationClip* clip = Make();
        clip->m_AnimationType = type;
        ASSERT_NE(clip->GetOrCreateMuscleClip(), nullptr);
        clip->CheckConsistency();
        EXPECT_EQ(clip->m_AnimationType, type);
        EXPECT_NE(clip->GetMuscleClip(), nullptr);
        // Types 2 and 3 count as animator motion. Type 1 is the legacy one, which is also what the
        // repair above falls back to.
        EXPECT_EQ(clip->IsAnimatorMotion(), type != 1);
    }
}

TEST_F(ClipTest, LoadedMuscleClipNeedsARecordedSize)
{
    AnimationClip* clip = Make();
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes);
    // Writing a legacy clip gave it the default muscle clip, but with no recorded size it is not "loaded".
    ASSERT_NE(clip->GetMuscleClip(), nullptr);
    EXPECT_EQ(clip->GetLoadedMuscleClip(), nullptr);
    // The number is not measured from the written bytes. A recorded size is what lets
    // GetLoadedMuscleClip hand out the constant that was there already.
    clip->m_MuscleClipSize = 64;
    EXPECT_EQ(clip->GetLoadedMuscleClip(), clip->GetMuscleClip());
    const kinetra::animation::ClipMuscleConstant& muscle = *clip->GetMuscleClip();
    EXPECT_EQ(muscle.m_StartTime, 0.0f);
    EXPECT_EQ(muscle.m_StopTime, 1.0f);
    // The array has 134 entries, so these are the first and the last; ClipBytes::DefaultMuscleClip
    // writes -1 for them too.
    EXPECT_EQ(muscle.m_IndexArray[0], -1);
    EXPECT_EQ(muscle.m_IndexArray[133], -1);
    EXPECT_TRUE(muscle.m_KeepOriginalPositionY);
    EXPECT_FALSE(muscle.m_KeepOriginalPositionXZ);
    EXPECT_EQ(muscle.m_StartX.q, kinetra::math::float4(0, 0, 0, 1));
    EXPECT_EQ(muscle.m_DeltaPose.m_GoalArray[3].m_X.s, kinetra::math::float4(1, 1, 1, 1));
}

TEST_F(ClipTest, ReadingIntoAFreshClipReservesTheRecordedSizeFirst)
{
    AnimationClip* source = Make();
    source->m_AnimationType = 2;
    // 3000 is below the allocator's default block size of 4096, so a first block of exactly 3000
    // shows that the recorded size was used.
    source->m_MuscleClipSize = 3000;
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);
    AnimationClip* copy = Make();
    ReadObjectFromVector(*copy, bytes);
    const kinetra::memory::ChainedAllocator& allocator = copy->GetClipAllocator();
    ASSERT_NE(allocator.GetHead(), nullptr);
    EXPECT_EQ(allocator.GetHead()->capacity, 3000u);
    // The constant, its clip and its binding all landed in that one block.
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(copy->GetMuscleClip()), allocator.GetHead()->dataStart);
    EXPECT_EQ(copy->GetLoadedMuscleClip(), copy->GetMuscleClip());
}

TEST_F(ClipTest, UsersAndStatesHearOfLoadsAndDestruction)
{
    // The message id is global, so it is changed for this test and put back at the end. The two
    // result lists are static because the callbacks are lambdas without captures and can reach
    // only static storage.
    const int savedID = kDidModifyMotion.messageID;
    kDidModifyMotion.messageID = 7;
    static std::vector<std::pair<Object*, int>> delivered;
    delivered.clear();
    SetNativeMessageDispatcher([](Object* receiver, int id, const void*) { delivered.push_back({receiver, id}); });
    static std::vector<std::pair<AnimationClip*, int>> notified;
    notified.clear();
    SetAnimationStateNotifier(
        [](AnimationClip* clip, AnimationStateList& states)
        {
            int count = 0;
            for (AnimationStateNode* node = states.begin(); node != states.end(); node = node->next)
                ++count;
            notified.push_back({clip, count});
        });

    AnimationClip* clip = Make();
    AnimationClip* controller = Make("Controller"); // stands for a controller's clip list owner
    BackRefList clipLinks(controller);
    clip->LinkUserList(clipLinks);
    // These nodes live on the stack while the clip's list links to them, so the clip has to be
    // destroyed, and unlink them, while they are still in scope.
    AnimationStateNode first, second;
    clip->GetAnimationStateNodes().PushBack(first);
    clip->GetAnimationStateNodes().PushBack(second);

    clip->AwakeAfterLoad(0);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], std::make_pair(static_cast<Object*>(controller), 7));
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0], std::make_pair(clip, 2));

    // Destroy also takes the clip off the fixture's list; with a bare DeleteObject, TearDown would
    // delete it a second time.
    Destroy(clip);
    ASSERT_EQ(notified.size(), 2u);
    // The clip is passed as null, yet both nodes are still counted, so the notifier runs before
    // the list is emptied.
    EXPECT_EQ(notified[1], std::make_pair(static_cast<AnimationClip*>(nullptr), 2));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].first, controller);
    EXPECT_FALSE(first.IsInList());
    EXPECT_FALSE(second.IsInList());
    EXPECT_EQ(clipLinks.GetCount(), 0u);
    // TearDown clears the state notifier and the event call but not this dispatcher, so it is
    // removed here.
    SetNativeMessageDispatcher(nullptr);
    kDidModifyMotion.messageID = savedID;
}
