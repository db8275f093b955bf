// The stored form of clips: a hand-written legacy clip against the writer and read back, every stored
// form through the serialized-file loader with its curves sampled against the native curves, damaged
// counts refused, the rotation-list switch, the remap order and the type tree.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationClipTestSupport.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/BaseClasses/PersistentManagerCalls.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SerializedFileRoundTrip.h"
#include "tests/support/LoggedErrors.h"

using kinetra::math::float4;
using kinetra::math::xform;

namespace
{
// Checks the stored form of animation clips byte for byte, through a serialized file and with
// damaged input. FillWalk builds one clip in memory, HandWrittenWalk spells out its bytes and
// ExpectWalk checks what was read, so the three have to change together. HandWrittenWalk also
// marks the offsets of its counts; the damage tests overwrite those with Patch and expect a logged
// reason and an emptied clip. Tests that need the real loader go through
// StoredClipTest::ThroughFile, and the last groups cover packed curves, remapping of references
// and the type tree.
template <class T>
KeyframeTpl<T> Key(float time, T value, T inSlope, T outSlope)
{
    KeyframeTpl<T> key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// The legacy clip "Walk" that HandWrittenWalk() spells out byte by byte.
void FillWalk(AnimationClip& clip)
{
    // Position, scale and compressed rotation curves stay empty here, so their lists are stored as
    // a bare count of 0.
    clip.m_RotationCurves.resize(1);
    clip.m_RotationCurves[0].path = "Hips";
    clip.m_RotationCurves[0].curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    // The rotation has unit length: 0.36 + 0.64 = 1.
    clip.m_RotationCurves[0].curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0.6f, 0, 0.8f)));
    clip.m_FloatCurves.resize(1);
    FloatCurve& alpha = clip.m_FloatCurves[0];
    alpha.attribute = "m_Alpha";
    alpha.classID = 23;
    // The keys (0, 0) and (1, 2) with slope 2 on both sides lie on a straight line, so the curve
    // is 2t and samples can be worked out by hand.
    alpha.curve.AddKey(Key(0.0f, 0.0f, 2.0f, 2.0f));
    alpha.curve.AddKey(Key(1.0f, 2.0f, 2.0f, 2.0f));
    // The wrap modes differ from each other and from the default 2, so swapping or dropping them
    // would show up.
    alpha.curve.SetPreInfinity(0);
    alpha.curve.SetPostInfinity(1);
    clip.m_PPtrCurves.resize(1);
    clip.m_PPtrCurves[0].attribute = "m_Sprite";
    clip.m_PPtrCurves[0].path = "Body";
    clip.m_PPtrCurves[0].classID = 212;
    clip.m_PPtrCurves[0].curve = {{0.5f, 1234}};
    clip.m_SampleRate = 30.0f;
    clip.m_WrapMode = 2;
    clip.m_Bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    // Each field has its own value, so two fields written in the wrong order cannot pass
    // unnoticed.
    GenericBinding binding;
    binding.path = 0xAABBCCDDu;
    binding.attribute = 0x11223344u;
    binding.classID = 74;
    binding.customType = 3;
    binding.isPPtrCurve = 1;
    clip.m_ClipBindingConstant.genericBindings.push_back(binding);
    clip.m_ClipBindingConstant.pptrCurveMapping.push_back(77);
    AnimationEvent step;
    step.time = 0.25f;
    step.functionName = "Step";
    step.data = "left";
    step.floatParameter = 1.5f;
    step.intParameter = 3;
    clip.m_Events.push_back(step);
}

ClipBytes HandWrittenWalk()
{
    // Values are appended in the order the clip stores them. Mark remembers the offset of whatever
    // is written next, so a mark has to stand directly before the count it names.
    ClipBytes b;
    // Takes 4 bytes of length and 4 of text. The animation type is therefore at offset 8 and the
    // compressed flag at 12, which other tests rely on.
    b.Str("Walk");
    b.I32(1); // m_AnimationType
    b.U8(0);  // m_Compressed
    b.U8(1);  // m_UseHighQualityCurve
    // The two flags occupy offsets 12 and 13; padding brings the first list to 16.
    b.Align();
    b.Mark("m_RotationCurves");
    b.I32(1);
    b.Mark("rotation keys");
    b.I32(2);
    // Thirteen floats per rotation key: one time and four each for value, in-slope and out-slope.
    b.Floats({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});       // time, value, in, out
    b.Floats({1, 0, 0.6f, 0, 0.8f, 0, 0, 0, 0, 0, 0, 0, 0}); // time, value, in, out
    // The wrap modes before and after the keys; the clip sets none for this curve, so both are the
    // default 2.
    b.I32(2);
    b.I32(2);
    b.Mark("rotation path");
    b.Str("Hips");
    b.Mark("m_CompressedRotationCurves");
    // The rotations stand in the plain list because m_Compressed is 0. The other list is stored
    // all the same, as a count of 0.
    b.I32(0);
    b.I32(0); // m_PositionCurves
    b.I32(0); // m_ScaleCurves
    b.Mark("m_FloatCurves");
    b.I32(1);
    b.I32(2);
    // Two keys of four floats: time, value, in-slope, out-slope.
    b.Floats({0, 0, 2, 2, 1, 2, 2, 2});
    b.I32(0); // ping-pong before
    b.I32(1); // repeat after
    b.Str("m_Alpha");
    // The float curve has no path, and an empty string still takes up its length.
    b.Str("");
    b.I32(23);
    b.Ref(0);
    b.Mark("m_PPtrCurves");
    b.I32(1);
    b.Mark("pptr keys");
    b.I32(1);
    b.F(0.5f);
    b.Ref(1234);
    b.Str("m_Sprite");
    b.Str("Body");
    b.I32(212);
    b.Ref(0);
    b.F(30.0f);
    b.I32(2);
    b.Floats({1, 2, 3, 4, 5, 6});
    b.U32(0); // m_MuscleClipSize
    // The clip has no muscle clip of its own, yet the layout still contains one with default
    // values.
    b.DefaultMuscleClip();
    b.Mark("genericBindings");
    b.I32(1);
    b.U32(0xAABBCCDDu);
    b.U32(0x11223344u);
    b.Ref(0);
    // Two bytes of class id and two single bytes make up 4, so the next count is aligned without
    // padding.
    b.Put<uint16_t>(74);
    b.U8(3);
    b.U8(1);
    b.Mark("pptrCurveMapping");
    b.I32(1);
    b.Ref(77);
    b.Mark("m_Events");
    b.I32(1);
    b.F(0.25f);
    b.Mark("functionName");
    b.Str("Step");
    b.Str("left");
    b.Ref(0);
    b.F(1.5f);
    b.I32(3);
    b.I32(0);
    return b;
}

// Overwrites four bytes in place and leaves the length alone, so the bytes after it keep their
// offsets. The offset must leave room for four bytes. Copying with memcpy avoids any demand on
// alignment.
void Patch(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Sizes are asserted before elements are indexed. A failing ASSERT leaves this helper only, and
// the calling test carries on.
void ExpectWalk(AnimationClip& clip)
{
    EXPECT_STREQ(clip.GetName(), "Walk");
    ASSERT_EQ(clip.m_RotationCurves.size(), 1u);
    EXPECT_EQ(clip.m_RotationCurves[0].path, "Hips");
    ASSERT_EQ(clip.m_RotationCurves[0].curve.GetKeyCount(), 2);
    // Exact comparison is right here because the plain form stores the floats themselves.
    EXPECT_EQ(clip.m_RotationCurves[0].curve.GetKey(1).value, Quaternionf(0, 0.6f, 0, 0.8f));
    ASSERT_EQ(clip.m_FloatCurves.size(), 1u);
    const FloatCurve& alpha = clip.m_FloatCurves[0];
    EXPECT_EQ(alpha.attribute, "m_Alpha");
    EXPECT_EQ(alpha.path, "");
    EXPECT_EQ(alpha.classID, 23);
    EXPECT_EQ(alpha.curve.GetPreInfinity(), 0);
    EXPECT_EQ(alpha.curve.GetPostInfinity(), 1);
    // Two keys and room for exactly two: reading reserves the stored count and nothing beyond it.
    EXPECT_EQ(alpha.curve.GetKeys().capacity(), 2u);
    ASSERT_EQ(clip.m_PPtrCurves.size(), 1u);
    ASSERT_EQ(clip.m_PPtrCurves[0].curve.size(), 1u);
    EXPECT_EQ(clip.m_PPtrCurves[0].curve[0].time, 0.5f);
    EXPECT_EQ(clip.m_PPtrCurves[0].curve[0].value, 1234);
    EXPECT_EQ(clip.m_PPtrCurves[0].path, "Body");
    EXPECT_EQ(clip.m_PPtrCurves[0].classID, 212);
    EXPECT_EQ(clip.m_SampleRate, 30.0f);
    EXPECT_EQ(clip.m_WrapMode, 2);
    EXPECT_EQ(clip.m_Bounds.m_Extent.z, 6.0f);
    ASSERT_EQ(clip.m_ClipBindingConstant.genericBindings.size(), 1u);
    const GenericBinding& binding = clip.m_ClipBindingConstant.genericBindings[0];
    EXPECT_EQ(binding.path, 0xAABBCCDDu);
    EXPECT_EQ(binding.attribute, 0x11223344u);
    EXPECT_EQ(binding.classID, 74);
    EXPECT_EQ(binding.customType, 3);
    EXPECT_EQ(binding.isPPtrCurve, 1);
    ASSERT_EQ(clip.m_ClipBindingConstant.pptrCurveMapping.size(), 1u);
    EXPECT_EQ(clip.m_ClipBindingConstant.pptrCurveMapping[0], 77);
    ASSERT_EQ(clip.m_Events.size(), 1u);
    EXPECT_EQ(clip.m_Events[0].functionName, "Step");
    EXPECT_EQ(clip.m_Events[0].data, "left");
    EXPECT_EQ(clip.m_Events[0].floatParameter, 1.5f);
    EXPECT_EQ(clip.m_Events[0].intParameter, 3);
}

class StoredClipTest : public ClipTest
{
protected:
    // The base fixture is set up first and torn down last, so the file helper lives entirely
    // within it.
    void SetUp() override
    {
        ClipTest::SetUp();
        m_Files = std::make_unique<SerializedFileRoundTrip>("vorna-clips");
    }
    void TearDown() override
    {
        m_Files.reset();
        ClipTest::TearDown();
    }
    // Writes the clip into a serialized file (local id 1) and reads it back through the file's loader.
    AnimationClip* ThroughFile(AnimationClip& source)
    {
        // The number 500000 becomes the instance id of the loaded object, which a test checks.
        Object* object = m_Files->ThroughFile(source, AnimationClip::kClassID, 500000, "sharedassets0.assets");
        if (object == nullptr)
            return nullptr;
        // Entered in the fixture's list before it is awakened, so it is on record whatever happens
        // next.
        m_Objects.push_back(object);
        object->AwakeAfterLoad(0);
        return static_cast<AnimationClip*>(object);
    }

    std::unique_ptr<SerializedFileRoundTrip> m_Files;
};
} // namespace

TEST_F(StoredClipTest, HandWrittenLegacyClipMatchesTheWriterAndReadsBack)
{
    AnimationClip* walk = Make("Walk");
    FillWalk(*walk);
    std::vector<uint8_t> written;
    WriteObjectToVector(*walk, written);
    const ClipBytes expected = HandWrittenWalk();
    // The sizes are asserted first, so a length error stops the test before the long byte
    // comparison.
    ASSERT_EQ(written.size(), expected.data.size());
    EXPECT_EQ(written, expected.data);

    LogCapture capture;
    // Made without a name, so the "Walk" that ExpectWalk finds must come from the bytes.
    AnimationClip* read = Make();
    ReadObjectFromVector(*read, expected.data);
    // An empty log shows that the hand-written bytes are read without complaint.
    EXPECT_EQ(capture.Text(), "");
    ExpectWalk(*read);
}

TEST_F(StoredClipTest, PlainFormThroughTheLoaderSamplesLikeTheNativeCurves)
{
    AnimationClip* walk = Make("Walk");
    FillWalk(*walk);
    // Gives the clip a second moving part whose keys reach to 2 seconds, beyond the 1 second of
    // the others. The expected time range of 0 to 2 comes from this curve.
    walk->m_PositionCurves.resize(1);
    walk->m_PositionCurves[0].path = "Hips/Spine";
    walk->m_PositionCurves[0].curve.AddKey(Key(0.0f, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)));
    walk->m_PositionCurves[0].curve.AddKey(Key(2.0f, Vector3f(2, 4, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)));
    LogCapture capture;
    AnimationClip* loaded = ThroughFile(*walk);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(capture.Text(), "");
    ExpectWalk(*loaded);
    EXPECT_EQ(loaded->GetInstanceID(), 500000);
    EXPECT_EQ(loaded->GetTimeRange(), std::make_pair(0.0f, 2.0f));

    // The float curve is linear (value 2t) and wraps by ping-pong before and repeat after its keys.
    AnimationCurve native;
    // A reference curve with the same keys that was never stored, to compare the loaded one with.
    native.AddKey(Key(0.0f, 0.0f, 2.0f, 2.0f));
    native.AddKey(Key(1.0f, 2.0f, 2.0f, 2.0f));
    native.SetPreInfinity(0);
    native.SetPostInfinity(1);
    AnimationCurve& alpha = loaded->m_FloatCurves[0].curve;
    EXPECT_FLOAT_EQ(alpha.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(alpha.Evaluate(0.75f), 1.5f);
    // 1.25 repeats to 0.25 and gives 2 × 0.25 = 0.5. On the other side -0.25 is mirrored to 0.25;
    // repeating would land on 0.75 and give 1.5.
    EXPECT_FLOAT_EQ(alpha.Evaluate(1.25f), 0.5f);  // repeat
    EXPECT_FLOAT_EQ(alpha.Evaluate(-0.25f), 0.5f); // ping-pong
    // Both curves hold the same keys and use the same evaluation, so the results must be equal to
    // the last bit.
    for (float t : {-1.5f, -0.25f, 0.0f, 0.1f, 0.5f, 0.99f, 1.0f, 1.7f, 3.3f})
        EXPECT_EQ(alpha.Evaluate(t), native.Evaluate(t)) << t;

    AnimationCurveQuat nativeRotation;
    nativeRotation.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    nativeRotation.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0.6f, 0, 0.8f)));
    AnimationCurveVec3 nativePosition;
    nativePosition.AddKey(Key(0.0f, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)));
    nativePosition.AddKey(Key(2.0f, Vector3f(2, 4, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)));
    // The rotation ends at 1 second, so 1.5 samples it beyond its last key, while the position
    // still has keys on both sides.
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f, 1.5f})
    {
        const Quaternionf a = loaded->m_RotationCurves[0].curve.Evaluate(t);
        const Quaternionf b = nativeRotation.Evaluate(t);
        EXPECT_EQ(a, b) << t;
        const Vector3f p = loaded->m_PositionCurves[0].curve.Evaluate(t);
        const Vector3f q = nativePosition.Evaluate(t);
        EXPECT_EQ(p.x, q.x) << t;
        EXPECT_EQ(p.y, q.y) << t;
    }
    // The position's x has slope 1 at both ends over a rise of 2 in 2 seconds: it is linear.
    EXPECT_FLOAT_EQ(loaded->m_PositionCurves[0].curve.Evaluate(0.5f).x, 0.5f);
}

TEST_F(StoredClipTest, CompressedFormThroughTheLoader)
{
    AnimationClip* clip = Make("C");
    clip->m_Compressed = true;
    clip->m_RotationCurves.resize(2);
    QuaternionCurve& arm = clip->m_RotationCurves[0];
    arm.path = "Arm";
    arm.curve.AddKey(Key(0.0f, Quaternionf(0, 0, 0, 1), Quaternionf(0.5f, 0, 0, 0), Quaternionf(0.5f, 0, 0, 0)));
    arm.curve.AddKey(Key(0.5f, Quaternionf(0, 0.6f, 0, 0.8f), Quaternionf(), Quaternionf()));
    // The negative w must survive packing; the comparison below looks at each component with its
    // sign.
    arm.curve.AddKey(Key(1.0f, Quaternionf(0.6f, 0, 0, -0.8f), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0)));
    // Only the mode after the keys is changed, so loading must give back the default 2 before and
    // 1 after.
    arm.curve.SetPostInfinity(1);
    clip->m_RotationCurves[1].path = "Leg";
    // Not a whole number of hundredths, chosen to show how times are rounded.
    clip->m_RotationCurves[1].curve.AddKey(KeyframeTpl<Quaternionf>(0.333f, Quaternionf(0, 0, 0, 1)));

    std::vector<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes);
    // Name "C" (8 bytes), type, two flags and padding: the plain list stored empty, two compressed curves.
    int32_t plainCount = -1, compressedCount = -1;
    std::memcpy(&plainCount, bytes.data() + 16, 4);
    // The empty plain list is just its 4-byte count at offset 16, so the compressed count follows
    // at 20.
    std::memcpy(&compressedCount, bytes.data() + 20, 4);
    EXPECT_EQ(plainCount, 0);
    EXPECT_EQ(compressedCount, 2);
    // Writing leaves the curves in memory as they were.
    EXPECT_EQ(clip->m_RotationCurves[0].curve.GetKey(1).time, 0.5f);

    AnimationClip* loaded = ThroughFile(*clip);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_Compressed);
    ASSERT_EQ(loaded->m_RotationCurves.size(), 2u);
    const AnimationCurveQuat& back = loaded->m_RotationCurves[0].curve;
    EXPECT_EQ(loaded->m_RotationCurves[0].path, "Arm");
    EXPECT_EQ(back.GetPreInfinity(), 2);
    EXPECT_EQ(back.GetPostInfinity(), 1);
    ASSERT_EQ(back.GetKeyCount(), 3);
    // These times are whole hundredths of a second, 0, 50 and 100, so they come back exactly.
    EXPECT_EQ(back.GetKey(0).time, 0.0f);
    EXPECT_EQ(back.GetKey(1).time, 0.5f);
    EXPECT_EQ(back.GetKey(2).time, 1.0f);
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(back.GetKey(k).value[c], arm.curve.GetKey(k).value[c], 0.004f) << k << c;
            // Slopes share one range (0 to 0.5) in 64 steps.
            EXPECT_NEAR(back.GetKey(k).inSlope[c], arm.curve.GetKey(k).inSlope[c], 0.5f / 63) << k << c;
            // In-slope and out-slope agree on each key, so one set of four is stored per key and
            // used for both on reading.
            EXPECT_EQ(back.GetKey(k).outSlope[c], back.GetKey(k).inSlope[c]);
        }
    // A key at 0.333 is kept in hundredths.
    EXPECT_FLOAT_EQ(loaded->m_RotationCurves[1].curve.GetKey(0).time, 0.33f);
    // Sampling the loaded curve follows the native curve of the original keys within the precision.
    AnimationCurveQuat& sampled = loaded->m_RotationCurves[0].curve;
    // The last time lies beyond the keys and repeats to 0.4, so the wrap mode is tested along with
    // the precision.
    for (float t : {0.1f, 0.25f, 0.75f, 1.4f})
    {
        const Quaternionf a = sampled.Evaluate(t);
        const Quaternionf b = arm.curve.Evaluate(t);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a[c], b[c], 0.01f) << t << " " << c;
    }
}

TEST_F(StoredClipTest, AnimatorClipWithItsMuscleClipThroughTheLoader)
{
    namespace ka = kinetra::animation;
    AnimationClip* clip = Make("Run");
    clip->m_AnimationType = 3;
    // Stored with the clip and used on loading as the size of the block reserved for the muscle
    // clip, as the capacity check below shows.
    clip->m_MuscleClipSize = 2600;
    ka::ClipMuscleConstant* muscle = clip->GetOrCreateMuscleClip();
    // The nested arrays below are made with the clip's own allocator, the same one the muscle clip
    // belongs to.
    kinetra::memory::Allocator& allocator = clip->GetClipAllocator();
    muscle->m_StartTime = 0.25f;
    muscle->m_StopTime = 1.25f;
    muscle->m_AverageSpeed = float4(1, 0, 2, 0);
    muscle->m_DeltaPose.m_GoalArray[2].m_WeightR = 0.5f;
    muscle->m_DeltaPose.m_RightHandPose.m_DoFArray[19] = -1.0f;
    muscle->m_DeltaPose.m_DoFArray[51] = 0.75f;
    muscle->m_MotionStopX = xform(float4(1, 2, 3, 0), float4(0, 0, 0.6f, 0.8f), float4(2, 2, 2, 1));
    // A single entry is set; the next one is checked later to be still at its default of -1.
    muscle->m_IndexArray[5] = 9;
    muscle->m_LoopTime = true;
    muscle->m_HeightFromFeet = true;
    // The count is a separate field and has to be set to match the array. Only the second element
    // gets values, so reading it back shows that the elements keep their order.
    ka::ValueDelta* deltas = kinetra::memory::NewArray<ka::ValueDelta>(allocator, 2);
    deltas[1].m_Start = 3.0f;
    deltas[1].m_Stop = 4.0f;
    muscle->m_ValueArrayDeltaCount = 2;
    muscle->m_ValueArrayDelta.Set(deltas);
    ka::Clip* inner = kinetra::memory::New<ka::Clip>(allocator);
    uint32_t* words = kinetra::memory::NewArray<uint32_t>(allocator, 3);
    words[0] = 10;
    words[1] = 20;
    words[2] = 30;
    // Must equal the number of words allocated above, since the pointer carries no length.
    inner->m_StreamedClip.dataSize = 3;
    inner->m_StreamedClip.data.Set(words);
    inner->m_StreamedClip.curveCount = 1;
    float* samples = kinetra::memory::NewArray<float>(allocator, 2);
    samples[0] = 0.5f;
    samples[1] = 1.5f;
    inner->m_DenseClip.m_FrameCount = 2;
    inner->m_DenseClip.m_CurveCount = 1;
    inner->m_DenseClip.m_SampleRate = 30.0f;
    inner->m_DenseClip.m_BeginTime = 0.1f;
    // Two frames of one curve make two samples, the length of the array above.
    inner->m_DenseClip.m_SampleArraySize = 2;
    inner->m_DenseClip.m_SampleArray.Set(samples);
    // The binding hangs on a pointer inside the clip, so it tests a pointer within a pointer on
    // the way through the file.
    kinetra::ValueArrayConstant* binding = kinetra::memory::New<kinetra::ValueArrayConstant>(allocator);
    kinetra::ValueConstant* values = kinetra::memory::NewArray<kinetra::ValueConstant>(allocator, 1);
    values[0].m_ID = 0xBEEF;
    values[0].m_Type = kinetra::kFloatType;
    binding->m_Count = 1;
    binding->m_ValueArray.Set(values);
    inner->m_Binding.Set(binding);
    muscle->m_Clip.Set(inner);

    AnimationClip* loaded = ThroughFile(*clip);
    ASSERT_NE(loaded, nullptr);
    // Length is stop minus start: 1.25 - 0.25 = 1.
    EXPECT_EQ(loaded->GetLength(), 1.0f);
    const ka::ClipMuscleConstant* back = loaded->GetLoadedMuscleClip();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(loaded->GetClipAllocator().GetHead()->capacity, 2600u);
    EXPECT_EQ(back->m_AverageSpeed, float4(1, 0, 2, 0));
    EXPECT_EQ(back->m_DeltaPose.m_GoalArray[2].m_WeightR, 0.5f);
    EXPECT_EQ(back->m_DeltaPose.m_RightHandPose.m_DoFArray[19], -1.0f);
    EXPECT_EQ(back->m_DeltaPose.m_DoFArray[51], 0.75f);
    EXPECT_EQ(back->m_MotionStopX.q, float4(0, 0, 0.6f, 0.8f));
    EXPECT_EQ(back->m_IndexArray[5], 9);
    EXPECT_EQ(back->m_IndexArray[6], -1);
    EXPECT_TRUE(back->m_LoopTime);
    EXPECT_TRUE(back->m_HeightFromFeet);
    // This test did not set the flag; it is on by default and must still be on after loading.
    EXPECT_TRUE(back->m_KeepOriginalPositionY);
    ASSERT_EQ(back->m_ValueArrayDeltaCount, 2u);
    EXPECT_EQ(back->m_ValueArrayDelta[1].m_Stop, 4.0f);
    const ka::Clip* backClip = back->m_Clip.Get();
    ASSERT_NE(backClip, nullptr);
    ASSERT_EQ(backClip->m_StreamedClip.dataSize, 3u);
    EXPECT_EQ(backClip->m_StreamedClip.data[2], 30u);
    EXPECT_EQ(backClip->m_StreamedClip.curveCount, 1u);
    EXPECT_EQ(backClip->m_DenseClip.m_BeginTime, 0.1f);
    ASSERT_EQ(backClip->m_DenseClip.m_SampleArraySize, 2u);
    EXPECT_EQ(backClip->m_DenseClip.m_SampleArray[1], 1.5f);
    // The constant part was left alone, so it must load as empty and not pick up data from its
    // neighbours.
    EXPECT_EQ(backClip->m_ConstantClip.dataSize, 0u);
    ASSERT_NE(backClip->m_Binding.Get(), nullptr);
    ASSERT_EQ(backClip->m_Binding->m_Count, 1u);
    EXPECT_EQ(backClip->m_Binding->m_ValueArray[0].m_ID, 0xBEEFu);
    EXPECT_EQ(backClip->m_Binding->m_ValueArray[0].m_Type, uint32_t(kinetra::kFloatType));
    // Every block of the constant lies in the clip's allocator, here its one reserved block.
    EXPECT_EQ(loaded->GetClipAllocator().GetBlockCount(), 1u);
}

TEST_F(StoredClipTest, OnlyTheRotationListTheFlagNamesIsUsed)
{
    // A plain clip's bytes with the flag set: its plain list is read and dropped, the compressed one is empty.
    std::vector<uint8_t> plain = HandWrittenWalk().data;
    // Offset 12 is m_Compressed: 8 bytes of name and 4 of animation type come before it.
    plain[12] = 1;
    AnimationClip* asCompressed = Make();
    ReadObjectFromVector(*asCompressed, plain);
    EXPECT_TRUE(asCompressed->m_Compressed);
    // The bytes do contain one plain rotation curve. It is read past, so the fields after it are
    // still found, but it is not kept.
    EXPECT_TRUE(asCompressed->m_RotationCurves.empty());
    ASSERT_EQ(asCompressed->m_FloatCurves.size(), 1u); // the rest of the clip is read as usual
    EXPECT_EQ(asCompressed->m_Events.size(), 1u);

    // A compressed clip's bytes with the flag cleared: the stored compressed curves are ignored.
    AnimationClip* source = Make("Walk");
    FillWalk(*source);
    source->m_Compressed = true;
    std::vector<uint8_t> compressed;
    WriteObjectToVector(*source, compressed);
    // Now the plain list is empty and the compressed one is filled, the reverse of the case above.
    compressed[12] = 0;
    AnimationClip* asPlain = Make();
    ReadObjectFromVector(*asPlain, compressed);
    EXPECT_TRUE(asPlain->m_RotationCurves.empty());
    // A curve list further on is intact, so the ignored compressed curves were passed over at
    // their full length.
    EXPECT_EQ(asPlain->m_PPtrCurves.size(), 1u);
}

TEST_F(StoredClipTest, DamagedCountsAreALoadError)
{
    const ClipBytes walk = HandWrittenWalk();
    // Uses the map's at(), which throws on an unknown name, so a misspelt mark cannot silently
    // patch offset 0.
    auto at = [&](const char* mark) { return walk.marks.at(mark); };
    // One count to damage, the value to put there and the reason the log should give. An extra of
    // 0 overwrites the count itself.
    struct Case
    {
        const char* mark;
        size_t extra; // bytes after the mark
        int32_t value;
        std::string reason;
    };
    // Covers negative counts, counts too large for the bytes left and, for the arrays of fixed
    // size, one entry more than fits: 5 against 4 and 135 against 134. Even a count of 2 events,
    // where the bytes hold one, is refused.
    const Case cases[] = {
        {"m_RotationCurves", 0, -1, "'m_RotationCurves' has a negative count"},
        {"m_RotationCurves", 0, 100000, "'m_RotationCurves' has 100000 entries, more than the bytes left can hold"},
        {"rotation keys", 0, INT32_MAX, "'m_Curve' has 2147483647 entries, more than the bytes left can hold"},
        {"rotation path", 0, 1 << 30, "'path' has 1073741824 entries, more than the bytes left can hold"},
        {"m_CompressedRotationCurves", 0, 3000,
         "'m_CompressedRotationCurves' has 3000 entries, more than the bytes left can hold"},
        {"m_FloatCurves", 0, INT32_MIN, "'m_FloatCurves' has a negative count"},
        {"pptr keys", 0, 5000, "'curve' has 5000 entries, more than the bytes left can hold"},
        {"m_GoalArray", 0, 5, "its muscle clip is damaged: 'm_GoalArray' holds 5 entries, more than its 4"},
        {"m_IndexArray", 0, 135, "its muscle clip is damaged: 'm_IndexArray' holds 135 entries, more than its 134"},
        {"m_StreamedClip", 0, 1 << 20, "its muscle clip is damaged: an array's count reaches past the end of the data"},
        {"m_ValueArray", 0, -2, "its muscle clip is damaged: an array has a negative count"},
        {"m_ValueArrayDelta", 0, 4096, "its muscle clip is damaged: an array's count reaches past the end of the data"},
        {"genericBindings", 0, 4, "'genericBindings' has 4 entries, more than the bytes left can hold"},
        {"pptrCurveMapping", 0, -7, "'pptrCurveMapping' has a negative count"},
        {"m_Events", 0, 2, "'m_Events' has 2 entries, more than the bytes left can hold"},
        {"functionName", 0, 64, "'functionName' has 64 entries, more than the bytes left can hold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reason);
        // Each case starts from intact bytes, so one damaged count is the only difference.
        std::vector<uint8_t> bytes = walk.data;
        Patch(bytes, at(c.mark) + c.extra, c.value);
        AnimationClip* clip = Make("Walk");
        LogCapture capture;
        ReadObjectFromVector(*clip, bytes);
        // Compares the whole log, so a second message would fail the test as well.
        EXPECT_EQ(capture.Text(),
                  LogCapture::FormatEntry("The animation clip 'Walk' could not be loaded: " + c.reason + "."));
        // Nothing of a refused clip is kept.
        EXPECT_TRUE(clip->m_RotationCurves.empty());
        EXPECT_TRUE(clip->m_FloatCurves.empty());
        EXPECT_TRUE(clip->m_PPtrCurves.empty());
        EXPECT_TRUE(clip->m_Events.empty());
        EXPECT_TRUE(clip->m_ClipBindingConstant.genericBindings.empty());
        EXPECT_EQ(clip->GetMuscleClip(), nullptr);
        // The allocator must be empty too: a refusal part of the way through the muscle clip
        // leaves no block behind.
        EXPECT_EQ(clip->GetClipAllocator().GetHead(), nullptr);
    }

    // A stream cut short inside the events.
    std::vector<uint8_t> cut(walk.data.begin(), walk.data.begin() + static_cast<long>(at("m_Events") + 6));
    // The cut keeps 6 bytes after the mark: the event count of 4 and half of the first event's
    // time.
    AnimationClip* clip = Make("Walk");
    LogCapture capture;
    ReadObjectFromVector(*clip, cut);
    // Looks for the beginning of the message only, so the reason given for a short stream is left
    // open.
    EXPECT_EQ(capture.Count("The animation clip 'Walk' could not be loaded: "), 1);
    EXPECT_TRUE(clip->m_Events.empty());
}

TEST_F(StoredClipTest, DamagedCompressedCurvesAreALoadError)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("The animation clip 'C' could not be loaded: a compressed curve has a bit size above 32.");
    // Three of the cases below give this same text: those at offsets 28, 44 and 60.
    ExpectLoggedError("The animation clip 'C' could not be loaded: a compressed curve's data size does not match its count.", 3);
    ExpectLoggedError("The animation clip 'C' could not be loaded: 'm_Data' has 268435456 entries, more than the bytes left can hold.");
    AnimationClip* source = Make("C");
    source->m_Compressed = true;
    source->m_RotationCurves.resize(1);
    // Two keys with identity rotation and equal slopes keep the record short and its offsets easy
    // to work out.
    source->m_RotationCurves[0].curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    source->m_RotationCurves[0].curve.AddKey(KeyframeTpl<Quaternionf>(0.5f, Quaternionf(0, 0, 0, 1)));
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);
    // From offset 24: m_Path "" (4), m_Times: items 2 at 28, data count 1 at 32, one byte, padding, bit size 6
    // at 40, padding; m_Values: items 2 at 44, data count 8 at 48, 8 bytes; m_Slopes: items 8 at 60.
    struct Case
    {
        // Counted from the start of the written clip, so it depends on the name being "C" and the
        // path being empty.
        size_t offset;
        int32_t value;
        std::string reason;
    };
    // Two rotations take 8 bytes, 4 each, so claiming one at offset 44 no longer fits the data.
    // The entry 1 << 28 is the 268435456 in the message.
    const Case cases[] = {
        {28, 3, "a compressed curve's data size does not match its count"},
        {44, 1, "a compressed curve's data size does not match its count"},
        {40, 40, "a compressed curve has a bit size above 32"},
        {48, 1 << 28, "'m_Data' has 268435456 entries, more than the bytes left can hold"},
        {60, 12, "a compressed curve's data size does not match its count"},
    };
    // Confirms that offset 60 really holds the slope count. If the layout moved, the patches would
    // damage other fields and the reasons would no longer fit.
    int32_t check = 0;
    std::memcpy(&check, bytes.data() + 60, 4);
    ASSERT_EQ(check, 8); // 4 slopes per key: in and out agree
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reason);
        std::vector<uint8_t> damaged = bytes;
        Patch(damaged, c.offset, c.value);
        AnimationClip* clip = Make("C");
        LogCapture capture;
        ReadObjectFromVector(*clip, damaged);
        EXPECT_EQ(capture.Text(),
                  LogCapture::FormatEntry("The animation clip 'C' could not be loaded: " + c.reason + "."));
        EXPECT_TRUE(clip->m_RotationCurves.empty());
    }
}

TEST(CompressedAnimationCurve, CheckRefusesRecordsWhoseVectorsDisagree)
{
    QuaternionCurve curve;
    curve.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    curve.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0, 0, 1)));
    CompressedAnimationCurve sound;
    CompressedAnimationCurve::CompressQuaternionCurve(sound, curve);
    // Check returns null for a sound record and otherwise the text of the reason.
    EXPECT_EQ(sound.Check(), nullptr);

    CompressedAnimationCurve fewerTimes = sound;
    // Count and data are shortened together, so the record is consistent in itself and only the
    // comparison with the rotations can fail.
    fewerTimes.m_Times.m_NumItems = 1;
    fewerTimes.m_Times.m_Data.resize(PackedBitVectorByteCount(1, fewerTimes.m_Times.m_BitSize));
    EXPECT_STREQ(fewerTimes.Check(), "a compressed curve has different counts of times and rotations");
    CompressedAnimationCurve oddSlopes = sound;
    // Six slopes for two rotations make 3 each. The data is resized to match, so the slope count
    // is the sole reason to refuse it.
    oddSlopes.m_Slopes.m_NumItems = 6;
    oddSlopes.m_Slopes.m_Data.resize(PackedBitVectorByteCount(6, oddSlopes.m_Slopes.m_BitSize));
    EXPECT_STREQ(oddSlopes.Check(), "a compressed curve has neither 4 nor 8 slopes per rotation");

    // Decoding a malformed record stays within the keys that every vector holds.
    QuaternionCurve out;
    CompressedAnimationCurve::DecompressQuaternionCurve(fewerTimes, out);
    // One time and two rotations: only the first key has both, so one key comes out.
    EXPECT_EQ(out.curve.GetKeyCount(), 1);
}

TEST(CompressedAnimationCurve, TimesAndSlopesAsStored)
{
    QuaternionCurve curve;
    curve.path = "A";
    // Times at 0, 50 and 100 hundredths are stored as steps from one key to the next: 0, 50 and
    // 50.
    for (float t : {0.0f, 0.5f, 1.0f})
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(t, Quaternionf(0, 0, 0, 1)));
    CompressedAnimationCurve compressed;
    CompressedAnimationCurve::CompressQuaternionCurve(compressed, curve);
    // The largest step is 50, which needs 6 bits, as 2^6 = 64.
    EXPECT_EQ(compressed.m_Times.m_BitSize, 6);
    // Packed low bits first: 0 + (50 << 6) + (50 << 12) = 208000 = 0x032C80, stored low byte
    // first.
    EXPECT_EQ(compressed.m_Times.m_Data, (std::vector<uint8_t>{0x80, 0x2C, 0x03})); // 0, 50, 50
    EXPECT_EQ(compressed.m_Values.m_NumItems, 3u);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 12u); // in and out agree: 4 per key
    EXPECT_EQ(compressed.m_Path, "A");

    // One key whose out-slope differs stores 8 per key and decodes both.
    curve.curve.GetKeys()[1].outSlope = Quaternionf(1, 0, 0, 0);
    CompressedAnimationCurve::CompressQuaternionCurve(compressed, curve);
    // One differing key is enough to store both slopes for all of them: 3 × 8 = 24.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 24u);
    QuaternionCurve back;
    CompressedAnimationCurve::DecompressQuaternionCurve(compressed, back);
    ASSERT_EQ(back.curve.GetKeyCount(), 3);
    EXPECT_EQ(back.curve.GetKey(1).outSlope.x, 1.0f);
    EXPECT_EQ(back.curve.GetKey(1).inSlope.x, 0.0f);
    // The steps add up again: 0 + 50 + 50 hundredths is 1 second.
    EXPECT_EQ(back.curve.GetKey(2).time, 1.0f);

    // A single key at 0 stores one time of 0 bits and no data.
    QuaternionCurve single;
    single.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    CompressedAnimationCurve one;
    CompressedAnimationCurve::CompressQuaternionCurve(one, single);
    EXPECT_EQ(one.m_Times.m_NumItems, 1u);
    // The only step is 0 and needs no bits, so the count is the one trace of the key. Decoding
    // must take its number of keys from the count and not from the data.
    EXPECT_EQ(one.m_Times.m_BitSize, 0);
    EXPECT_TRUE(one.m_Times.m_Data.empty());
    CompressedAnimationCurve::DecompressQuaternionCurve(one, back);
    ASSERT_EQ(back.curve.GetKeyCount(), 1);
    EXPECT_EQ(back.curve.GetKey(0).time, 0.0f);

    // Keys before 0 come back shifted so the earliest is at 0.
    QuaternionCurve early;
    early.curve.AddKey(KeyframeTpl<Quaternionf>(-0.5f, Quaternionf(0, 0, 0, 1)));
    early.curve.AddKey(KeyframeTpl<Quaternionf>(0.25f, Quaternionf(0, 0, 0, 1)));
    CompressedAnimationCurve::CompressQuaternionCurve(compressed, early);
    CompressedAnimationCurve::DecompressQuaternionCurve(compressed, back);
    EXPECT_EQ(back.curve.GetKey(0).time, 0.0f);
    // The distance between the keys is kept: from -0.5 to 0.25 is 0.75.
    EXPECT_EQ(back.curve.GetKey(1).time, 0.75f);
}

TEST_F(StoredClipTest, NegativeKeysOfACompressedClipAreReportedOncePerWrite)
{
    AnimationClip* clip = Make("Jump");
    clip->m_Compressed = true;
    clip->m_RotationCurves.resize(3);
    // Lies between -0.00001 and 0, so it is tolerated. The two curves after it are really
    // negative, and together they must give a single message.
    clip->m_RotationCurves[0].curve.AddKey(KeyframeTpl<Quaternionf>(-0.000005f, Quaternionf()));
    clip->m_RotationCurves[1].curve.AddKey(KeyframeTpl<Quaternionf>(-0.5f, Quaternionf()));
    clip->m_RotationCurves[2].curve.AddKey(KeyframeTpl<Quaternionf>(-1.0f, Quaternionf()));
    const std::string message = "Animation Clip Jump contains negative time keys. This may cause your animation to "
                                "look wrong, as negative time keys are not supported in compressed animation clips!";
    // The second round shows that the report is per write: it comes again and is not remembered
    // from the first.
    for (int write = 0; write < 2; ++write)
    {
        LogCapture capture;
        std::vector<uint8_t> bytes;
        WriteObjectToVector(*clip, bytes);
        EXPECT_EQ(capture.Count(message), 1);
        EXPECT_EQ(capture.Lines().size(), 1u);
        // The report is informational; the clip is written all the same.
        EXPECT_EQ(capture.Lines()[0].level, kConsoleLevelInfo);
    }
    // A key just above -0.00001 is no negative key.
    clip->m_RotationCurves.resize(1);
    // Only the first curve is left, the one with the tolerated key, so the write must log nothing.
    LogCapture capture;
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes);
    EXPECT_EQ(capture.Text(), "");
}

namespace
{
// One reference as the remapping presents it: the id before the change and the flags of the field
// it stands in.
struct Visit
{
    int32_t id;
    int32_t flags;
};
// Records the references in the order they arrive and answers with an id 1000 higher, so a test
// can check both the order of the visits and that the answer was written back.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) override
    {
        visits.push_back({instanceID, metaFlags});
        return instanceID + 1000;
    }
    std::vector<Visit> visits;
};
} // namespace

TEST_F(StoredClipTest, RemapVisitsReferencesInStoredOrder)
{
    AnimationClip* clip = Make();
    clip->m_FloatCurves.resize(1);
    // The ids 1 to 8 are given out in the order the fields are stored, so the expected list is
    // simply a count upwards.
    clip->m_FloatCurves[0].script = 1;
    clip->m_PPtrCurves.resize(1);
    // Three keys in one curve, to show that the references inside it come before the curve's own
    // script.
    clip->m_PPtrCurves[0].curve = {{0.0f, 2}, {0.5f, 3}, {1.0f, 4}};
    clip->m_PPtrCurves[0].script = 5;
    GenericBinding binding;
    binding.script = 6;
    clip->m_ClipBindingConstant.genericBindings.push_back(binding);
    clip->m_ClipBindingConstant.pptrCurveMapping.push_back(7);
    clip->m_Events.push_back(AnimationEvent());
    clip->m_Events[0].objectReferenceParameter = 8;

    RecordingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    clip->VirtualRedirectTransfer(transfer);
    const int32_t expectedIDs[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The script of a binding and the mapping entries, ids 6 and 7, are visited with flags 0, the
    // remaining references with 1.
    const int32_t expectedFlags[] = {1, 1, 1, 1, 1, 0, 0, 1};
    ASSERT_EQ(functor.visits.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(functor.visits[i].id, expectedIDs[i]) << i;
        EXPECT_EQ(functor.visits[i].flags, expectedFlags[i]) << i;
    }
    // Written back.
    EXPECT_EQ(clip->m_PPtrCurves[0].curve[2].value, 1004);
    // 8 + 1000: the last reference was replaced by the functor's answer as well.
    EXPECT_EQ(clip->m_Events[0].objectReferenceParameter, 1008);
    EXPECT_EQ(clip->m_ClipBindingConstant.pptrCurveMapping[0], 1007);
}

TEST_F(StoredClipTest, TypeTreeDeclaresTheStoredLayout)
{
    AnimationClip* clip = Make();
    // The clip is marked compressed, and still both rotation lists must appear in the tree, since
    // it describes the layout and not the contents.
    clip->m_Compressed = true;
    clip->m_RotationCurves.resize(1);
    TypeTree tree;
    GenerateTypeTree(*clip, tree);
    EXPECT_EQ(tree.m_Type, "AnimationClip");
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    // The order counts as much as the names, because fields are read one after another.
    const std::vector<std::string> expected = {"m_Name",           "m_AnimationType",
                                               "m_Compressed",     "m_UseHighQualityCurve",
                                               "m_RotationCurves", "m_CompressedRotationCurves",
                                               "m_PositionCurves", "m_ScaleCurves",
                                               "m_FloatCurves",    "m_PPtrCurves",
                                               "m_SampleRate",     "m_WrapMode",
                                               "m_Bounds",         "m_MuscleClipSize",
                                               "m_MuscleClip",     "m_ClipBindingConstant",
                                               "m_Events"};
    EXPECT_EQ(names, expected);
    // A path into the tree and what is expected there. "Array.data" in a path steps from a list to
    // its element type, so elements can be checked without the list holding any.
    struct Node
    {
        const char* path;
        const char* type;
        int32_t flags;
        int32_t version;
    };
    const Node nodes[] = {
        {"m_Compressed", "bool", 0x10, 1},
        {"m_UseHighQualityCurve", "bool", 0x10 | 0x4000, 1},
        {"m_RotationCurves", "vector", 0x1 | 0x8000, 1}, // its records hold aligned strings
        {"m_RotationCurves.Array.data.curve", "AnimationCurve", 0x1, 2},
        {"m_RotationCurves.Array.data.curve.m_Curve.Array.data.value", "Quaternionf", 0x200001, 1},
        {"m_CompressedRotationCurves.Array.data.m_Slopes.m_BitSize", "UInt8", 0x4001, 1},
        {"m_FloatCurves.Array.data.script", "PPtr<MonoScript>", 0x1, 1},
        {"m_PPtrCurves.Array.data.curve.Array.data.value", "PPtr<Object>", 0x1, 1},
        {"m_Bounds.m_Extent", "Vector3f", 0x200000, 1},
        {"m_MuscleClip", "ClipMuscleConstant", 0x8000, 2},
        {"m_MuscleClip.m_Clip.data.m_Binding.data.m_ValueArray", "vector", 0, 1},
        {"m_MuscleClip.m_DeltaPose.m_GoalArray", "staticvector", 0, 1},
        {"m_MuscleClip.m_HeightFromFeet", "bool", 0x4000, 1},
        {"m_ClipBindingConstant.genericBindings.Array.data.classID", "UInt16", 0, 1},
        {"m_Events.Array.data.functionName", "string", 0x1 | 0x8000, 1},
    };
    for (const Node& n : nodes)
    {
        SCOPED_TRACE(n.path);
        const TypeTree* node = TypeTree::FindChildByPath(tree, n.path);
        // An ASSERT, because the checks below go through the pointer.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_Type, n.type);
        EXPECT_EQ(node->m_MetaFlag, n.flags);
        EXPECT_EQ(node->m_Version, n.version);
    }
    // Describing the tree allocated nothing for the muscle clip.
    EXPECT_EQ(clip->GetClipAllocator().GetHead(), nullptr);
}

TEST_F(StoredClipTest, EveryWordDamagedInTurnIsReadSafely)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    // Each 4-byte word of the hand-written clip replaced by values that break counts and sizes: every read
    // either keeps a clip or refuses the whole of it, and none reads outside the bytes.
    const std::vector<uint8_t> walk = HandWrittenWalk().data;
    // Two negative values, two far too large, and 135, which is just above the 134 entries
    // m_IndexArray can hold.
    const int32_t values[] = {-1, INT32_MAX, INT32_MIN, 0x01000000, 135};
    int refused = 0;
    // Steps in whole words, where the counts lie, and stops while four bytes are still left for
    // the patch.
    for (size_t offset = 0; offset + 4 <= walk.size(); offset += 4)
        for (int32_t value : values)
        {
            std::vector<uint8_t> bytes = walk;
            Patch(bytes, offset, value);
            AnimationClip* clip = Make("Walk");
            LogCapture capture;
            ReadObjectFromVector(*clip, bytes);
            // Damage to an ordinary value such as a time may load normally, so the emptiness
            // checks apply only when a refusal was logged.
            if (capture.Contains("could not be loaded"))
            {
                ++refused;
                EXPECT_TRUE(clip->m_FloatCurves.empty()) << offset;
                EXPECT_TRUE(clip->m_Events.empty()) << offset;
                EXPECT_EQ(clip->GetMuscleClip(), nullptr) << offset;
            }
            // Five clips are made for each word, so each is destroyed at once and not left to pile
            // up until the end of the test.
            Destroy(clip);
        }
    // Every count of the clip is among the damaged words.
    EXPECT_GE(refused, 20);
}
