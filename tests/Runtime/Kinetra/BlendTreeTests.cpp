// Blend tree evaluation: node weights of the 1D and 2D rules and the leaves and duration of whole trees,
// against values worked out by hand.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/BlendTree.h"

using namespace kinetra;

namespace
{

constexpr float kPi = 3.14159265358979323846f;
constexpr uint32_t kX = 0x100; // parameter ids
constexpr uint32_t kY = 0x200;

// Builds trees, parameters and clip records in one chained allocator.
class BlendTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two float parameters, X in slot 0 and Y in slot 1.
        m_Constant.m_Count = 2;
        ValueConstant* entries = memory::NewArray<ValueConstant>(m_Allocator, 2);
        entries[0] = {kX, 0, kFloatType, 0};
        entries[1] = {kY, 0, kFloatType, 1};
        m_Constant.m_ValueArray.Set(entries);
        m_Values.m_FloatCount = 2;
        m_Values.m_FloatValues.Set(memory::NewArray<float>(m_Allocator, 2));
        m_Input.m_ValuesConstant = &m_Constant;
        m_Input.m_Values = &m_Values;
    }

    template <class T>
    T* Array(std::initializer_list<T> values)
    {
        T* array = memory::NewArray<T>(m_Allocator, values.size());
        size_t i = 0;
        for (const T& v : values)
            array[i++] = v;
        return array;
    }

    BlendTreeNodeConstant* Leaf(uint32_t clip, float duration = 1.0f, bool mirror = false)
    {
        BlendTreeNodeConstant* node = memory::New<BlendTreeNodeConstant>(m_Allocator);
        node->m_ClipID = clip;
        node->m_Duration = duration;
        node->m_Mirror = mirror;
        node->m_CycleOffset = 0.125f;
        return node;
    }

    BlendTreeNodeConstant* Node1D(uint32_t event, std::initializer_list<uint32_t> children,
                                  std::initializer_list<float> thresholds)
    {
        BlendTreeNodeConstant* node = memory::New<BlendTreeNodeConstant>(m_Allocator);
        node->m_BlendEventID = event;
        node->m_ChildCount = uint32_t(children.size());
        node->m_ChildIndices.Set(Array(children));
        Blend1dDataConstant* data = memory::New<Blend1dDataConstant>(m_Allocator);
        data->m_ChildCount = uint32_t(thresholds.size());
        data->m_ChildThresholdArray.Set(Array(thresholds));
        node->m_Blend1dData.Set(data);
        return node;
    }

    BlendTreeNodeConstant* Node2D(uint32_t type, std::initializer_list<uint32_t> children,
                                  std::initializer_list<Vector2f> positions)
    {
        BlendTreeNodeConstant* node = memory::New<BlendTreeNodeConstant>(m_Allocator);
        node->m_BlendType = type;
        node->m_BlendEventID = kX;
        node->m_BlendEventYID = kY;
        node->m_ChildCount = uint32_t(children.size());
        node->m_ChildIndices.Set(Array(children));
        Blend2dDataConstant* data = memory::New<Blend2dDataConstant>(m_Allocator);
        data->m_ChildCount = uint32_t(positions.size());
        data->m_ChildPositionArray.Set(Array(positions));
        node->m_Blend2dData.Set(data);
        return node;
    }

    BlendTreeConstant* Tree(std::initializer_list<BlendTreeNodeConstant*> nodes)
    {
        BlendTreeConstant* tree = memory::New<BlendTreeConstant>(m_Allocator);
        tree->m_NodeCount = uint32_t(nodes.size());
        if (nodes.size() != 0)
        {
            OffsetPtr<BlendTreeNodeConstant>* array =
                memory::NewArray<OffsetPtr<BlendTreeNodeConstant>>(m_Allocator, nodes.size());
            size_t i = 0;
            for (BlendTreeNodeConstant* node : nodes)
                array[i++].Set(node);
            tree->m_NodeArray.Set(array);
        }
        return tree;
    }

    // Clip records of the given lengths (a negative length: a record without a clip).
    void Clips(std::initializer_list<float> lengths)
    {
        m_Clips.reset(new animation::ClipMuscleConstant[lengths.size()]);
        m_Records.assign(lengths.size(), AnimationSetClip());
        size_t i = 0;
        for (float length : lengths)
        {
            m_Clips[i].m_StartTime = 0.5f;
            m_Clips[i].m_StopTime = 0.5f + length;
            m_Records[i].m_Clip = length < 0.0f ? nullptr : &m_Clips[i];
            ++i;
        }
        m_Set.m_ClipCount = uint32_t(m_Records.size());
        m_Set.m_ClipArray = m_Records.data();
    }

    uint32_t Evaluate(const BlendTreeConstant& tree, float x, float y, uint32_t indexOffset = 0)
    {
        m_Values.m_FloatValues[0] = x;
        m_Values.m_FloatValues[1] = y;
        m_Output = CreateBlendTreeOutput(8, m_Allocator);
        m_Workspace = CreateBlendTreeWorkspace(16, m_Allocator);
        return EvaluateBlendTree(tree, m_Input, *m_Output, *m_Workspace, &m_Set, indexOffset);
    }

    memory::ChainedAllocator m_Allocator{1 << 16};
    ValueArrayConstant m_Constant;
    ValueArray m_Values;
    BlendTreeInput m_Input;
    BlendTreeOutput* m_Output = nullptr;
    BlendTreeWorkspace* m_Workspace = nullptr;
    std::unique_ptr<animation::ClipMuscleConstant[]> m_Clips;
    std::vector<AnimationSetClip> m_Records;
    AnimationSet m_Set;
};

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    float sum = 0.0f;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << ", child " << i;
        sum += actual[i];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f) << what;
}

} // namespace

TEST(BlendWeightTest, OneDimensionalThresholds)
{
    struct Case
    {
        const char* what;
        std::vector<float> thresholds;
        float x;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"between the upper two", {0, 1, 2}, 1.5f, {0, 0.5f, 0.5f}},
        {"below the first", {0, 1, 2}, -3.0f, {1, 0, 0}},
        {"above the last", {0, 1, 2}, 7.0f, {0, 0, 1}},
        {"on a threshold", {0, 1, 2}, 1.0f, {0, 1, 0}},
        {"a quarter of the way", {-2, 2}, -1.0f, {0.75f, 0.25f}},
        {"one child", {0.5f}, -4.0f, {1}},
        {"one child above", {0.5f}, 9.0f, {1}},
        // Two children on one threshold share it without a division by zero.
        {"equal thresholds, on them", {0, 1, 1, 2}, 1.0f, {0, 0, 1, 0}},
        {"equal thresholds, below", {0, 1, 1, 2}, 0.75f, {0.25f, 0.75f, 0, 0}},
        {"equal thresholds, above", {0, 1, 1, 2}, 1.25f, {0, 0, 0.75f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> weights(c.thresholds.size(), -1.0f);
        Compute1DWeights(c.thresholds.data(), uint32_t(weights.size()), c.x, weights.data());
        ExpectWeights(weights, c.expected, c.what);
    }
}

TEST(BlendWeightTest, SimpleDirectional)
{
    const std::vector<Vector2f> withCentre = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const std::vector<Vector2f> ring = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const float q = 0.75f / 4.0f;
    struct Case
    {
        const char* what;
        const std::vector<Vector2f>* positions;
        float x, y;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"between two directions", &withCentre, 0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
        {"part way to one", &withCentre, 0.25f, 0, {0.75f, 0.25f, 0, 0, 0}},
        {"beyond the ring", &withCentre, 2.0f, 2.0f, {0, 0.5f, 0.5f, 0, 0}},
        {"at the origin", &withCentre, 0, 0, {1, 0, 0, 0, 0}},
        {"no centre, part way", &ring, 0.25f, 0, {0.25f + q, q, q, q}},
        {"no centre, at the origin", &ring, 0, 0, {0.25f, 0.25f, 0.25f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> weights(c.positions->size(), -1.0f);
        ComputeSimpleDirectionalWeights(c.positions->data(), uint32_t(weights.size()), c.x, c.y, weights.data());
        ExpectWeights(weights, c.expected, c.what);
    }

    // Two children at the origin: nothing plays.
    const std::vector<Vector2f> twoCentres = {{0, 0}, {1, 0}, {0, 0}};
    std::vector<float> weights(3, -1.0f);
    ComputeSimpleDirectionalWeights(twoCentres.data(), 3, 0.5f, 0.5f, weights.data());
    EXPECT_EQ(weights, std::vector<float>({0, 0, 0}));

    // Two opposite children span no area: finite weights that still sum to 1.
    const std::vector<Vector2f> opposite = {{1, 0}, {-1, 0}};
    weights.assign(2, -1.0f);
    ComputeSimpleDirectionalWeights(opposite.data(), 2, 0.0f, 1.0f, weights.data());
    ExpectWeights(weights, {0.5f, 0.5f}, "opposite pair");
}

TEST_F(BlendTreeTest, FreeformDirectionalOverTwoDirections)
{
    // Children along +x and +y, both at distance 1; the pair terms span the quarter turn between them.
    BlendTreeNodeConstant* node = Node2D(2, {1, 2}, {{1, 0}, {0, 1}});
    Blend2dDataConstant& data = *node->m_Blend2dData;
    data.m_ChildMagnitudeCount = 2;
    data.m_ChildMagnitudeArray.Set(Array<float>({1, 1}));
    data.m_ChildPairVectorCount = 4;
    data.m_ChildPairVectorArray.Set(Array<Vector2f>({{0, 0}, {-kPi / 2, 0}, {kPi / 2, 0}, {0, 0}}));
    data.m_ChildPairAvgMagInvCount = 4;
    data.m_ChildPairAvgMagInvArray.Set(Array<float>({0, 1, 1, 0}));
    data.m_ChildNeighborListCount = 2;
    MotionNeighborList* lists = memory::NewArray<MotionNeighborList>(m_Allocator, 2);
    lists[0].m_Count = 1;
    lists[0].m_NeighborArray.Set(Array<uint32_t>({1}));
    lists[1].m_Count = 1;
    lists[1].m_NeighborArray.Set(Array<uint32_t>({0}));
    data.m_ChildNeighborListArray.Set(lists);

    struct Case
    {
        const char* what;
        float x, y;
        std::vector<float> expected;
    };
    const float h = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        // Each child: 1 - (pi/4)/pi = 0.75, bounded by its pair to 1 - (pi/2 * pi/4)/(pi/2)^2 = 0.5.
        {"half way", h, h, {0.5f, 0.5f}},
        // The far child's pair gives 1 - 1 = 0.
        {"on the first", 3.0f, 0.0f, {1, 0}},
        // At the origin the angles are 0 and both pair terms vanish: every child gets 1/n.
        {"at the origin", 0.0f, 0.0f, {0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> weights(2, -1.0f);
        std::vector<Vector2f> vectors(2);
        ComputeFreeformDirectionalWeights(data, 2, c.x, c.y, weights.data(), vectors.data());
        ExpectWeights(weights, c.expected, c.what);
    }
}

TEST_F(BlendTreeTest, FreeformCartesianInterpolatesAlongAPair)
{
    // Children at (0, 0) and (1, 0): pair vectors p[j] - p[i], scales 1/|p[j] - p[i]|^2.
    BlendTreeNodeConstant* node = Node2D(3, {1, 2}, {{0, 0}, {1, 0}});
    Blend2dDataConstant& data = *node->m_Blend2dData;
    data.m_ChildPairVectorCount = 4;
    data.m_ChildPairVectorArray.Set(Array<Vector2f>({{0, 0}, {-1, 0}, {1, 0}, {0, 0}}));
    data.m_ChildPairAvgMagInvCount = 4;
    data.m_ChildPairAvgMagInvArray.Set(Array<float>({0, 1, 1, 0}));
    data.m_ChildNeighborListCount = 2;
    MotionNeighborList* lists = memory::NewArray<MotionNeighborList>(m_Allocator, 2);
    // Each list also names the child itself, which the rule skips.
    lists[0].m_Count = 2;
    lists[0].m_NeighborArray.Set(Array<uint32_t>({0, 1}));
    lists[1].m_Count = 2;
    lists[1].m_NeighborArray.Set(Array<uint32_t>({1, 0}));
    data.m_ChildNeighborListArray.Set(lists);

    std::vector<Vector2f> vectors(2);
    for (float x : {0.0f, 0.25f, 0.5f, 0.9f})
    {
        std::vector<float> weights(2, -1.0f);
        ComputeFreeformCartesianWeights(data, 2, x, 0.0f, weights.data(), vectors.data());
        ExpectWeights(weights, {1.0f - x, x}, "along the pair");
    }
    // Off the pair's line nothing changes: the bands are perpendicular to it.
    std::vector<float> weights(2, -1.0f);
    ComputeFreeformCartesianWeights(data, 2, 0.25f, 3.0f, weights.data(), vectors.data());
    ExpectWeights(weights, {0.75f, 0.25f}, "off the line");

    // Scales so steep that both bands reject the input: the weights are spread instead of divided by 0.
    data.m_ChildPairAvgMagInvArray[1] = 10.0f;
    data.m_ChildPairAvgMagInvArray[2] = 10.0f;
    ComputeFreeformCartesianWeights(data, 2, 0.5f, 0.0f, weights.data(), vectors.data());
    ExpectWeights(weights, {0.5f, 0.5f}, "both rejected");
}

TEST_F(BlendTreeTest, LeavesCarryWeightsFlagsAndDuration)
{
    // A 1D root over a leaf and a nested 1D node (on Y) over two more leaves.
    const BlendTreeConstant& tree = *Tree({Node1D(kX, {1, 2}, {0, 1}), Leaf(11, 1.0f), Node1D(kY, {3, 4}, {0, 1}),
                                           Leaf(12, -1.0f, true), Leaf(13, 2.0f)});
    // The leaves' clips start at record 1; record 0 is another motion's.
    Clips({100.0f, 2.0f, 4.0f, -1.0f});

    ASSERT_EQ(Evaluate(tree, 0.25f, 0.5f, 1), 3u);
    const BlendTreeLeaf* leaves = m_Output->m_Leaves;
    EXPECT_EQ(leaves[0].m_ClipID, 11u);
    EXPECT_FLOAT_EQ(leaves[0].m_Weight, 0.75f);
    EXPECT_FALSE(leaves[0].m_Reverse);
    EXPECT_EQ(leaves[1].m_ClipID, 12u);
    EXPECT_FLOAT_EQ(leaves[1].m_Weight, 0.125f);
    EXPECT_TRUE(leaves[1].m_Reverse);
    EXPECT_TRUE(leaves[1].m_Mirror);
    EXPECT_FLOAT_EQ(leaves[1].m_CycleOffset, 0.125f);
    EXPECT_EQ(leaves[2].m_ClipID, 13u);
    EXPECT_FLOAT_EQ(leaves[2].m_Weight, 0.125f);
    EXPECT_EQ(leaves[3].m_ClipID, 0xFFFFFFFFu);
    // 2 * 0.75 + |4 * -1| * 0.125; the third leaf's record holds no clip and adds nothing.
    EXPECT_FLOAT_EQ(m_Output->m_Duration, 2.0f);

    // Only the second leaf carries weight; its clip is still found by its place among the leaves.
    ASSERT_EQ(Evaluate(tree, 1.0f, 0.0f, 1), 1u);
    EXPECT_EQ(m_Output->m_Leaves[0].m_ClipID, 12u);
    EXPECT_FLOAT_EQ(m_Output->m_Duration, 4.0f);
}

TEST_F(BlendTreeTest, TreesWithoutPlayingLeaves)
{
    Clips({2.0f, 2.0f});
    // No nodes.
    EXPECT_EQ(Evaluate(*Tree({}), 0, 0), 0u);
    EXPECT_FLOAT_EQ(m_Output->m_Duration, 1.0f);
    EXPECT_EQ(m_Output->m_Leaves[0].m_ClipID, 0xFFFFFFFFu);
    // A parameter the values do not hold: no child plays.
    EXPECT_EQ(Evaluate(*Tree({Node1D(0x999, {1, 2}, {0, 1}), Leaf(1), Leaf(2)}), 0.5f, 0), 0u);
    EXPECT_FLOAT_EQ(m_Output->m_Duration, 1.0f);
    // An unknown blend type: no child plays, even after a node that gave its children weight.
    BlendTreeNodeConstant* unknown = Node2D(7, {3, 4}, {{1, 0}, {0, 1}});
    const BlendTreeConstant& tree = *Tree({Node1D(kX, {1, 2}, {0, 1}), Leaf(1), unknown, Leaf(2), Leaf(3)});
    ASSERT_EQ(Evaluate(tree, 0.5f, 0), 1u);
    EXPECT_EQ(m_Output->m_Leaves[0].m_ClipID, 1u);
    EXPECT_FLOAT_EQ(m_Output->m_Leaves[0].m_Weight, 0.5f);
    // A single clip is a tree of one leaf.
    ASSERT_EQ(Evaluate(*Tree({Leaf(5)}), 0, 0), 1u);
    EXPECT_FLOAT_EQ(m_Output->m_Leaves[0].m_Weight, 1.0f);
    EXPECT_FLOAT_EQ(m_Output->m_Duration, 2.0f);
}

TEST_F(BlendTreeTest, MaxActiveLeafCount)
{
    EXPECT_EQ(GetMaxActiveLeafCount(*Tree({})), 0u);
    EXPECT_EQ(GetMaxActiveLeafCount(*Tree({Leaf(1)})), 1u);
    EXPECT_EQ(GetMaxActiveLeafCount(*Tree({Node1D(kX, {1, 2, 3}, {0, 1, 2}), Leaf(1), Leaf(2), Leaf(3)})), 2u);
    EXPECT_EQ(GetMaxActiveLeafCount(*Tree({Node2D(1, {1, 2, 3}, {{1, 0}, {0, 1}, {-1, 0}}), Leaf(1), Leaf(2),
                                           Leaf(3)})),
              3u);
    // A 1D node whose neighbours are a leaf and a 2D node of three: 1 + 3.
    EXPECT_EQ(GetMaxActiveLeafCount(*Tree({Node1D(kX, {1, 2, 6}, {0, 1, 2}), Leaf(1),
                                           Node2D(1, {3, 4, 5}, {{1, 0}, {0, 1}, {-1, 0}}), Leaf(2), Leaf(3),
                                           Leaf(4), Leaf(5)})),
              4u);
}
