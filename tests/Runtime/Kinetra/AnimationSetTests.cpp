// The animation set and clip memories: clips of streamed, dense and constant curves sampled at known times
// against values worked out by hand, the read position of the key stream, damaged clips, and the records'
// sizes and releases.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "tests/Runtime/Kinetra/TrackingAllocator.h"

using namespace kinetra;
using animation::Clip;

namespace
{

// The key stream is an array of 32-bit words in which floats are kept as their bit patterns.
// Copying the bytes gives that pattern without the undefined behaviour of reading a float through
// an integer pointer.
uint32_t Bits(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// One cubic piece of a curve, highest power first: b, c and d multiply u^2, u and 1, where u is
// the time since the frame holding the key. For example {0, 0, 1, 0, 2} in a frame at time 1 makes
// curve 0 equal (t - 1)^2 + 2, so 2.25 at time 1.5. The coefficient a is zero in the keys built
// here.
struct Key
{
    uint32_t curve;
    float a, b, c, d;
};

// Builds clips in one chained allocator.
class ClipBuilder
{
public:
    // The clip lives in the builder's allocator, so callers do not delete it and must not use it
    // after the builder is gone.
    Clip& Make() { return *memory::New<Clip>(m_Allocator); }

    // Lays the frames out one after another: a word for the time, a word for the number of keys,
    // then five words per key (curve index and four coefficients). A frame with one key therefore
    // takes 2 + 5 = 7 words. Curves without a key in a frame go on with their earlier piece.
    void Stream(Clip& clip, uint32_t curveCount, std::initializer_list<std::pair<float, std::vector<Key>>> frames)
    {
        std::vector<uint32_t> words;
        for (const auto& [time, keys] : frames)
        {
            words.push_back(Bits(time));
            words.push_back(uint32_t(keys.size()));
            for (const Key& key : keys)
                for (uint32_t w : {key.curve, Bits(key.a), Bits(key.b), Bits(key.c), Bits(key.d)})
                    words.push_back(w);
        }
        RawStream(clip, curveCount, words);
    }
    // Takes the words exactly as given, without checking them, so that damaged streams can be
    // built too. The stored size counts words and not bytes.
    void RawStream(Clip& clip, uint32_t curveCount, const std::vector<uint32_t>& words)
    {
        clip.m_StreamedClip.curveCount = curveCount;
        clip.m_StreamedClip.dataSize = uint32_t(words.size());
        uint32_t* data = memory::NewArray<uint32_t>(m_Allocator, words.size());
        std::copy(words.begin(), words.end(), data);
        clip.m_StreamedClip.data.Set(data);
    }
    // Samples are ordered frame by frame, with the values of all curves of one frame side by side:
    // curve c of frame f is at f * curveCount + c. With two curves, curve 1 of frame 1 is sample
    // 3. The sample count comes from the list and is not checked against frames times curves.
    void Dense(Clip& clip, uint32_t curveCount, int32_t frameCount, float rate, float begin,
               std::initializer_list<float> samples)
    {
        clip.m_DenseClip.m_CurveCount = curveCount;
        clip.m_DenseClip.m_FrameCount = frameCount;
        clip.m_DenseClip.m_SampleRate = rate;
        clip.m_DenseClip.m_BeginTime = begin;
        clip.m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
        clip.m_DenseClip.m_SampleArray.Set(Floats(samples));
    }
    void Constants(Clip& clip, std::initializer_list<float> values)
    {
        clip.m_ConstantClip.dataSize = uint32_t(values.size());
        clip.m_ConstantClip.data.Set(Floats(values));
    }

private:
    // The clip keeps a pointer to its values, while the array behind an initializer list dies with
    // the call that passed it, so the values are copied into the builder's allocator first.
    float* Floats(std::initializer_list<float> values)
    {
        float* array = memory::NewArray<float>(m_Allocator, values.size());
        std::copy(values.begin(), values.end(), array);
        return array;
    }
    memory::ChainedAllocator m_Allocator{4096};
};

// Five streamed curves. Curve 0: u from time 0 (value t), then u^2 + 2 from time 1; curve 1: 5 from time 0,
// -u + 3 from time 2; curves 2 to 4: 10 + u, 11 + 2u, 12 + 3u from time 0. A closing frame at 1000.
class StreamedClipTest : public ::testing::Test
{
protected:
    // No test samples as late as 1000, so the zero keys of the closing frame never show in a
    // result.
    void SetUp() override
    {
        m_Builder.Stream(m_Clip, 5,
                         {{0.0f,
                           {{0, 0, 0, 1, 0}, {1, 0, 0, 0, 5}, {2, 0, 0, 1, 10}, {3, 0, 0, 2, 11}, {4, 0, 0, 3, 12}}},
                          {1.0f, {{0, 0, 1, 0, 2}}},
                          {2.0f, {{1, 0, 0, -1, 3}}},
                          {1000.0f, {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}}});
    }
    // Computes the fixture's curves directly, without the stream. The strict comparisons make a
    // key count from its own time on: curve 0 jumps from just under 1 to 2 at time 1, so reading
    // that frame too late would be noticed there. At 2.75 the curves are 5.0625, 2.25, 12.75, 16.5
    // and 20.25.
    static std::vector<float> Expected(float t)
    {
        const float c0 = t < 1.0f ? t : (t - 1.0f) * (t - 1.0f) + 2.0f;
        const float c1 = t < 2.0f ? 5.0f : 3.0f - (t - 2.0f);
        return {c0, c1, 10.0f + t, 11.0f + 2.0f * t, 12.0f + 3.0f * t};
    }

    // Members are initialized in the order they are declared, and the clip is made by the builder,
    // so the builder has to stay first.
    ClipBuilder m_Builder;
    Clip& m_Clip = m_Builder.Make();
    TrackingAllocator m_Allocator;
};

TEST_F(StreamedClipTest, SampledAtKnownTimes)
{
    ClipMemory* memory = CreateClipMemory(m_Clip, 5, m_Allocator);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_CachedCurveCount, 5u);
    EXPECT_EQ(memory->m_ReadOffset, 0u);
    // A new memory counts as last sampled before any finite time, so the first sample always reads
    // forward from the start of the stream.
    EXPECT_EQ(memory->m_CachedTime, -std::numeric_limits<float>::infinity());
    // Forward, the same time again, then back to earlier times (a loop).
    for (float t : {0.0f, 0.5f, 1.0f, 1.5f, 1.5f, 2.0f, 2.75f, 0.25f, 1.25f})
    {
        // The filler is a value that none of the curves takes at these times, so a curve left
        // unwritten fails the comparison.
        std::vector<float> out(5, -99.0f);
        EvaluateClip(m_Clip, t, *memory, out.data());
        const std::vector<float> expected = Expected(t);
        for (uint32_t i = 0; i < 5; ++i)
        {
            EXPECT_FLOAT_EQ(out[i], expected[i]) << "t " << t << " curve " << i;
            // The single-curve call uses the same memory at the time just sampled, so it has to
            // agree with the whole evaluation without disturbing it for the curves that follow.
            EXPECT_FLOAT_EQ(EvaluateClipCurve(m_Clip, t, *memory, i), expected[i]) << "t " << t << " curve " << i;
        }
    }
    DestroyClipMemory(memory, m_Allocator);
    EXPECT_EQ(m_Allocator.Live(), 0u);
}

TEST_F(StreamedClipTest, ReadsEachFrameOnceGoingForward)
{
    // Frame sizes in words: 2 + 5 keys per frame: 27, 7, 7, 12.
    struct Case
    {
        float time;
        uint32_t offset;
    };
    // The offset ends up at the first frame later than the sampled time. Nothing is read at -1.
    // Time 0 takes the 27 words of the first frame, time 1 brings it to 27 + 7 = 34, and 2.5 to
    // 41. Repeating 0.5 reads nothing more. Going back to 0.25 starts over and reads the first
    // frame again, giving 27.
    const Case cases[] = {{-1.0f, 0}, {0.0f, 27}, {0.5f, 27}, {0.5f, 27}, {1.0f, 34}, {2.5f, 41}, {0.25f, 27}};
    ClipMemory* memory = CreateClipMemory(m_Clip, 5, m_Allocator);
    std::vector<float> out(5);
    for (const Case& c : cases)
    {
        EvaluateClip(m_Clip, c.time, *memory, out.data());
        EXPECT_EQ(memory->m_ReadOffset, c.offset) << c.time;
        EXPECT_EQ(memory->m_CachedTime, c.time);
    }
    // A fresh memory gives what the reused one gave after the jump back.
    ClipMemory* fresh = CreateClipMemory(m_Clip, 5, m_Allocator);
    std::vector<float> again(5);
    EvaluateClip(m_Clip, 0.25f, *fresh, again.data());
    // The comparison is exact: after the jump back no key from the later frames may be left in the
    // reused memory. The vector still holds the last case, which was also sampled at 0.25.
    EXPECT_EQ(out, again);
    DestroyClipMemory(fresh, m_Allocator);
    DestroyClipMemory(memory, m_Allocator);
}

TEST(DenseClip, SampledAtKnownTimes)
{
    // Two curves, three frames at 4 per second from 0.5: (0, 100), (1, 110), (4, 130).
    ClipBuilder builder;
    Clip& clip = builder.Make();
    // Frame position is (time - 0.5) * 4, so 0.625 lies at 0.5 and the second curve is half way
    // from 100 to 110.
    builder.Dense(clip, 2, 3, 4.0f, 0.5f, {0, 100, 1, 110, 4, 130});
    struct Case
    {
        float time, first, second;
    };
    // Past the last frame its values are held. Before the first one the line through frames 0 and
    // 1 is continued only for less than one frame: 0.4375 is at position -0.25, which gives 100 -
    // 0.25 * 10 = 97.5, while 0.25 is at -1 and already gives frame 0 unchanged.
    const Case cases[] = {
        {0.5f, 0, 100},        // frame 0
        {0.625f, 0.5f, 105},   // half way to frame 1
        {0.75f, 1, 110},       // exactly frame 1
        {0.875f, 2.5f, 120},   // half way to frame 2
        {1.0f, 4, 130},        // the last frame
        {5.0f, 4, 130},        // long past it
        {0.4375f, -0.25f, 97.5f}, // a quarter frame early: extrapolated from frames 0 and 1
        {0.25f, 0, 100},       // one frame early
        {-3.0f, 0, 100},       // long before
    };
    TrackingAllocator allocator;
    ClipMemory* memory = CreateClipMemory(clip, 2, allocator);
    // The key cache serves streamed curves only, and this clip has none.
    EXPECT_EQ(memory->m_KeyCache, nullptr);
    for (const Case& c : cases)
    {
        float out[2] = {-99, -99};
        EvaluateClip(clip, c.time, *memory, out);
        EXPECT_FLOAT_EQ(out[0], c.first) << c.time;
        EXPECT_FLOAT_EQ(out[1], c.second) << c.time;
        EXPECT_FLOAT_EQ(EvaluateClipCurve(clip, c.time, *memory, 1), c.second) << c.time;
    }
    // Times that cannot be placed still read inside the clip.
    for (float t : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::max()})
    {
        float out[2];
        EvaluateClip(clip, t, *memory, out);
        // Either end of the clip is accepted for such times; what matters is that the value comes
        // from a real frame.
        EXPECT_TRUE(out[1] == 100.0f || out[1] == 130.0f) << t;
    }
    float out[2];
    // No particular result is expected for NaN. The call only has to return without reading
    // outside the samples.
    EvaluateClip(clip, std::nanf(""), *memory, out);
    DestroyClipMemory(memory, allocator);
    EXPECT_EQ(allocator.Live(), 0u);
}

TEST(ClipCurves, StreamedDenseAndConstantsInOrder)
{
    ClipBuilder builder;
    Clip& clip = builder.Make();
    // The streamed curve is 2u + 1, which is 2 at time 0.5, and the dense curve below is half way
    // from 10 to 20, which is 15. In the output the streamed curves come first, then the dense
    // ones, then the constants.
    builder.Stream(clip, 1, {{0.0f, {{0, 0, 0, 2, 1}}}, {100.0f, {{0, 0, 0, 0, 0}}}});
    builder.Dense(clip, 1, 2, 1.0f, 0.0f, {10, 20});
    builder.Constants(clip, {7, 8, 9});
    EXPECT_EQ(GetClipCurveCount(clip), 5u);
    TrackingAllocator allocator;
    struct Case
    {
        uint32_t curveCount;
        int32_t constants;
        std::vector<float> out; // 99: left alone
    };
    // The requested count only limits the constants: it is reduced by the two streamed and dense
    // curves and kept between 0 and 3. A count of 3 leaves 3 - 2 = 1 constant, and a count of 1
    // would give -1 and becomes 0. Streamed and dense curves are written in full whatever the
    // count, so an output buffer needs room for them even when fewer were asked for.
    const Case cases[] = {
        {5, 3, {2.0f, 15.0f, 7, 8, 9}},
        {3, 1, {2.0f, 15.0f, 7, 99, 99}},
        {2, 0, {2.0f, 15.0f, 99, 99, 99}},
        {1, 0, {2.0f, 15.0f, 99, 99, 99}}, // fewer than the streamed and dense curves: no constants
        {9, 3, {2.0f, 15.0f, 7, 8, 9}},    // more than the clip has: only its own
    };
    for (const Case& c : cases)
    {
        ClipMemory* memory = CreateClipMemory(clip, c.curveCount, allocator);
        EXPECT_EQ(memory->m_ConstantCount, c.constants) << c.curveCount;
        // Five values are enough even for the request of nine, since the clip writes no more
        // curves than it has.
        std::vector<float> out(5, 99.0f);
        EvaluateClip(clip, 0.5f, *memory, out.data());
        EXPECT_EQ(out, c.out) << c.curveCount;
        DestroyClipMemory(memory, allocator);
    }
    ClipMemory* memory = CreateClipMemory(clip, 5, allocator);
    const float expected[] = {2.0f, 15.0f, 7, 8, 9};
    // The index runs over the whole clip: 0 is the streamed curve, 1 the dense one, and 2 to 4 the
    // constants.
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(EvaluateClipCurve(clip, 0.5f, *memory, i), expected[i]) << i;
    DestroyClipMemory(memory, allocator);
    EXPECT_EQ(allocator.Live(), 0u);
}

TEST(ClipCurves, AnEmptyClipWritesNothing)
{
    ClipBuilder builder;
    Clip& clip = builder.Make();
    TrackingAllocator allocator;
    ClipMemory* memory = CreateClipMemory(clip, 0, allocator);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_KeyCache, nullptr);
    // The memory of a clip without streamed curves is a single allocation, since no key cache goes
    // with it.
    EXPECT_EQ(allocator.Live(), 1u);
    float sentinel = 42.0f;
    // The output is a single float that must keep its value, so a write to the first curve would
    // be seen.
    EvaluateClip(clip, 1.0f, *memory, &sentinel);
    EXPECT_EQ(sentinel, 42.0f);
    // CheckClip answers null for a sound clip and a text with the reason otherwise; a clip without
    // any curves is sound.
    EXPECT_EQ(CheckClip(clip), nullptr);
    DestroyClipMemory(memory, allocator);
    // Destroying a null record is allowed and does nothing, so callers need not test for it.
    DestroyClipMemory(nullptr, allocator);
    DestroyClipOutput(nullptr, allocator);
    EXPECT_EQ(allocator.Live(), 0u);
}

TEST(ClipCurves, DamagedClipsAreRefusedAndReadSafely)
{
    const uint32_t one = Bits(1.0f), zero = Bits(0.0f);
    struct Case
    {
        const char* name;
        uint32_t streamedCurves;
        std::vector<uint32_t> words;
        int32_t frames;
        uint32_t denseCurves, samples;
        bool sound;
    };
    // The sound stream is two frames of 7 words. The second case ends after 8 words, a lone time
    // without its key count. The third claims 3 keys, 15 words, where 5 remain. In the fourth,
    // 0x33333334 * 5 is 2^32 + 4, which wraps to 4 in 32 bits and would seem to fit in the
    // remaining 5 words. With one curve only index 0 is valid. Three dense frames of one curve
    // need 3 samples, not 2.
    const Case cases[] = {
        {"sound", 1, {zero, 1, 0, zero, zero, zero, one, one, 1, 0, zero, zero, zero, zero}, 2, 1, 2, true},
        {"half a frame header", 1, {zero, 1, 0, zero, zero, zero, one, one}, 0, 0, 0, false},
        {"more keys than words", 1, {zero, 3, 0, zero, zero, zero, one}, 0, 0, 0, false},
        {"a key count that wraps", 1, {zero, 0x33333334u, 0, zero, zero, zero, one}, 0, 0, 0, false},
        {"a curve index past the curves", 1, {zero, 1, 1, zero, zero, zero, one}, 0, 0, 0, false},
        {"short dense samples", 0, {}, 3, 1, 2, false},
        {"dense curves without frames", 0, {}, 0, 1, 0, false},
        {"a negative frame count", 0, {}, -1, 1, 0, false},
    };
    for (const Case& c : cases)
    {
        ClipBuilder builder;
        Clip& clip = builder.Make();
        builder.RawStream(clip, c.streamedCurves, c.words);
        // The clip points straight into this vector, which therefore has to live until the
        // sampling below is over.
        std::vector<float> samples(c.samples, 3.0f);
        clip.m_DenseClip.m_FrameCount = c.frames;
        clip.m_DenseClip.m_CurveCount = c.denseCurves;
        clip.m_DenseClip.m_SampleRate = 1.0f;
        clip.m_DenseClip.m_SampleArraySize = c.samples;
        clip.m_DenseClip.m_SampleArray.Set(samples.empty() ? nullptr : samples.data());
        const char* why = CheckClip(clip);
        EXPECT_EQ(why == nullptr, c.sound) << c.name << ": " << (why ? why : "accepted");
        // Sampling stays inside the stream whatever it says (the sanitizer build shows any stray read); a
        // damaged dense part is only refused, since no caller samples a refused clip.
        if (c.denseCurves == 0 || c.sound)
        {
            TrackingAllocator allocator;
            ClipMemory* memory = CreateClipMemory(clip, c.streamedCurves + c.denseCurves, allocator);
            // The buffer has exactly one place per claimed curve, so a key written to a curve
            // index past the curves would land outside it.
            std::vector<float> out(c.streamedCurves + c.denseCurves);
            EvaluateClip(clip, 10.0f, *memory, out.data());
            if (c.sound)
            {
                // Curve 0 is the constant 1 from time 0, so a 0 here shows that the second frame
                // was read as well. The dense curve holds its last sample, 3.
                EXPECT_FLOAT_EQ(out[0], 0.0f); // the key at time 1 is 0 + 0 u + ...
                EXPECT_FLOAT_EQ(out[1], 3.0f);
            }
            DestroyClipMemory(memory, allocator);
        }
    }
}

// A controller of two layers: one without a state machine, one whose machine has a state with a simple
// directional tree of three leaves and a state with a 1D tree of four leaves.
class AnimationSetTest : public ::testing::Test
{
protected:
    template <class T>
    T* New()
    {
        return memory::New<T>(m_Blob);
    }
    // Sets a record's count and its pointer array together from one list, so the two agree. The
    // items are not copied: they come from the same blob and live as long as it does.
    template <class T>
    void Pointers(uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, std::initializer_list<T*> items)
    {
        count = uint32_t(items.size());
        OffsetPtr<T>* slots = memory::NewArray<OffsetPtr<T>>(m_Blob, items.size());
        size_t i = 0;
        for (T* item : items)
            slots[i++].Set(item);
        array.Set(slots);
    }
    // Node 0 is the root and nodes 1 to n are its leaves, so leaf i sits at index i + 1, which is
    // also what the root's child list holds. Tree(1, 3) has 4 nodes whose leaves name the clips 0
    // to 2. The callers pass type 1 for the directional tree and 0 for the 1D tree.
    BlendTreeConstant* Tree(uint32_t blendType, uint32_t leaves)
    {
        BlendTreeConstant* tree = New<BlendTreeConstant>();
        BlendTreeNodeConstant* root = New<BlendTreeNodeConstant>();
        root->m_BlendType = blendType;
        root->m_ChildCount = leaves;
        uint32_t* children = memory::NewArray<uint32_t>(m_Blob, leaves);
        tree->m_NodeCount = leaves + 1;
        OffsetPtr<BlendTreeNodeConstant>* nodes = memory::NewArray<OffsetPtr<BlendTreeNodeConstant>>(m_Blob, leaves + 1);
        nodes[0].Set(root);
        for (uint32_t i = 0; i < leaves; ++i)
        {
            children[i] = i + 1;
            BlendTreeNodeConstant* leaf = New<BlendTreeNodeConstant>();
            leaf->m_ClipID = i;
            nodes[i + 1].Set(leaf);
        }
        root->m_ChildIndices.Set(children);
        tree->m_NodeArray.Set(nodes);
        return tree;
    }
    // Each call builds a new controller in the blob. Without trees both states remain but have no
    // blend tree, which gives the smallest blend count. The first layer keeps its default machine
    // index, and the second plays machine 0, the only one.
    ControllerConstant& Controller(bool withTrees)
    {
        ControllerConstant* controller = New<ControllerConstant>();
        LayerConstant* none = New<LayerConstant>();
        LayerConstant* played = New<LayerConstant>();
        played->m_StateMachineIndex = 0;
        Pointers(controller->m_LayerCount, controller->m_LayerArray, {none, played});
        StateMachineConstant* machine = New<StateMachineConstant>();
        StateConstant* directional = New<StateConstant>();
        StateConstant* linear = New<StateConstant>();
        if (withTrees)
        {
            Pointers(directional->m_BlendTreeConstantCount, directional->m_BlendTreeConstantArray, {Tree(1, 3)});
            Pointers(linear->m_BlendTreeConstantCount, linear->m_BlendTreeConstantArray, {Tree(0, 4)});
        }
        Pointers(machine->m_StateConstantCount, machine->m_StateConstantArray, {directional, linear});
        Pointers(controller->m_StateMachineCount, controller->m_StateMachineArray, {machine});
        ValueArrayConstant* values = New<ValueArrayConstant>();
        values->m_Count = 3;
        values->m_ValueArray.Set(memory::NewArray<ValueConstant>(m_Blob, 3));
        controller->m_Values.Set(values);
        return *controller;
    }

    // The controller's records come from here and the set's from the tracking allocator, so the
    // live count covers just what the code under test allocated.
    memory::ChainedAllocator m_Blob{4096};
    TrackingAllocator m_Allocator;
};

TEST_F(AnimationSetTest, MaximumBlendCountAndInitialRecords)
{
    // Three leaves of the directional tree can carry weight at once, two of the 1D tree's.
    AnimationSet* set = CreateAnimationSet(Controller(true), 4, m_Allocator);
    ASSERT_NE(set, nullptr);
    // Six is twice the directional tree's three; the two leaves of the 1D tree do not add to it.
    // The controller without trees further down gives 2, twice one.
    EXPECT_EQ(set->m_MaxBlendCount, 6u);
    EXPECT_EQ(set->m_LayerCount, 2u);
    EXPECT_EQ(set->m_ClipCount, 4u);
    EXPECT_EQ(set->m_ValueCount, 3u);
    // No clip supplies a value yet. Sources and indices start at -1 because 0 is already a valid
    // index.
    for (uint32_t v = 0; v < 3; ++v)
        EXPECT_EQ(set->m_ValueSources[v], -1);
    EXPECT_EQ(set->m_LayerMasks[0], nullptr);
    EXPECT_EQ(set->m_LayerMasks[1], nullptr);
    for (uint32_t c = 0; c < 4; ++c)
    {
        EXPECT_EQ(set->m_ClipArray[c].m_Clip, nullptr);
        EXPECT_EQ(set->m_ClipArray[c].m_ClipId, -1);
        EXPECT_EQ(set->m_ClipArray[c].m_FloatIndex, nullptr);
    }
    EXPECT_EQ(set->m_GravityWeightIndex, -1);
    EXPECT_EQ(set->m_IntegerValueStride, -1);
    // What a builder adds to the set goes with it.
    set->m_ClipArray[1].m_FloatIndex = memory::NewArray<int16_t>(m_Allocator, 2);
    // Arrays added later must come from the allocator that is passed to DestroyAnimationSet,
    // because the set releases them through it. The clips without such arrays keep null and are
    // skipped.
    set->m_ClipArray[2].m_ScaleIndex = memory::NewArray<int16_t>(m_Allocator, 1);
    set->m_ClipValueConstant = BuildTypedValueConstant(kFloatType, 2, m_Allocator);
    // The mask is built from the value constant, so that constant has to be in place first.
    set->m_LayerMasks[1] = BuildValueMask(*set->m_ClipValueConstant, m_Allocator);
    DestroyAnimationSet(set, m_Allocator);
    DestroyAnimationSet(nullptr, m_Allocator);
    EXPECT_EQ(m_Allocator.Live(), 0u);

    AnimationSet* plain = CreateAnimationSet(Controller(false), 0, m_Allocator);
    EXPECT_EQ(plain->m_MaxBlendCount, 2u);
    // With no clips there is no clip array at all, so code walking the clips must go by the count.
    EXPECT_EQ(plain->m_ClipArray, nullptr);
    DestroyAnimationSet(plain, m_Allocator);
    EXPECT_EQ(m_Allocator.Live(), 0u);
}

TEST_F(AnimationSetTest, MemoryHasOneClipMemoryPerClipAndOneOutput)
{
    ClipBuilder builder;
    Clip& small = builder.Make();
    builder.Constants(small, {1, 2, 3, 4});
    Clip& large = builder.Make();
    builder.Dense(large, 2, 1, 1.0f, 0.0f, {5, 6});
    // Two dense curves and five constants make 7 curves, against 4 in the small clip.
    builder.Constants(large, {7, 8, 9, 10, 11});
    // The set only points at these, so they must outlive its use. The middle one never gets a
    // clip: it stands for an entry that has a muscle clip but no curves, while entry 1 of the set
    // has no muscle clip at all. Both end up without a clip memory.
    animation::ClipMuscleConstant muscles[3];
    muscles[0].m_Clip.Set(&small);
    muscles[2].m_Clip.Set(&large);
    AnimationSet* set = CreateAnimationSet(Controller(false), 4, m_Allocator);
    set->m_ClipArray[0].m_Clip = &muscles[0];
    set->m_ClipArray[0].m_NeededCurveCount = 2;
    set->m_ClipArray[2].m_Clip = &muscles[2];
    set->m_ClipArray[2].m_NeededCurveCount = 3;
    set->m_ClipArray[3].m_Clip = &muscles[1]; // a muscle clip without curves
    struct Case
    {
        bool needed;
        int32_t smallConstants, largeConstants;
        uint32_t outputSize;
    };
    // When only the needed curves count, the small clip keeps 2 of its 4 constants, and the large
    // one 3 - 2 = 1, since its two dense curves are taken off first. Otherwise all 4 and 5 are
    // kept.
    for (const Case& c : {Case{false, 4, 5, 7}, Case{true, 2, 1, 7}}) // the output holds the largest clip whole
    {
        AnimationSetMemory* memory = CreateAnimationSetMemory(*set, c.needed, m_Allocator);
        ASSERT_NE(memory, nullptr);
        ASSERT_EQ(memory->m_ClipCount, 4u);
        EXPECT_EQ(memory->m_ClipMemories[1], nullptr);
        EXPECT_EQ(memory->m_ClipMemories[3], nullptr);
        EXPECT_EQ(memory->m_ClipMemories[0]->m_ConstantCount, c.smallConstants);
        EXPECT_EQ(memory->m_ClipMemories[2]->m_ConstantCount, c.largeConstants);
        // The output serves the largest clip: fill it whole.
        std::fill_n(memory->m_ClipOutput->m_Values, c.outputSize, 1.0f);
        EvaluateClip(large, 0.0f, *memory->m_ClipMemories[2], memory->m_ClipOutput->m_Values);
        EXPECT_EQ(memory->m_ClipOutput->m_Values[0], 5.0f);
        // Index 2 is the large clip's first constant. It is the last value written when only
        // needed curves count, so this check holds in both cases.
        EXPECT_EQ(memory->m_ClipOutput->m_Values[2], 7.0f);
        DestroyAnimationSetMemory(memory, m_Allocator);
    }
    DestroyAnimationSetMemory(nullptr, m_Allocator);
    DestroyAnimationSet(set, m_Allocator);
    EXPECT_EQ(m_Allocator.Live(), 0u);
}

} // namespace
