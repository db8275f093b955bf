// The blend tree runtime: walks a state's blend tree once, spreads each inner node's weight over its
// children by one or two float parameters (1D thresholds, simple directional, freeform directional and
// cartesian gradient bands) and yields the leaves that carry weight with the tree's duration.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/ControllerConstant.h"

namespace kinetra
{
namespace memory
{
class Allocator;
}
struct AnimationSet;

struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeLeaf
{
    float m_Weight = 0.0f;
    uint32_t m_ClipID = 0xFFFFFFFFu; // 0xFFFFFFFF marks the end of the used leaves
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Leaves = nullptr; // m_LeafCapacity entries
    uint32_t m_LeafCapacity = 0;
    float m_Duration = 0.0f; // seconds
};

// Every array holds the node capacity: the largest node count among the trees served.
struct BlendTreeWorkspace
{
    uint32_t m_NodeCapacity = 0;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    Vector2f* m_ChildVectors = nullptr;
};

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCapacity, memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

// Fills the output and returns the number of leaves with weight; a tree that yields none has duration 1.
// The output's leaf capacity must reach GetMaxActiveLeafCount(tree) and the workspace's node capacity the
// tree's node count; the animation set (may be null: every leaf then has length 0) gives the clip lengths
// from the clip record at indexOffset + the leaf's ordinal.
uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const AnimationSet* animationSet, uint32_t indexOffset);

// The largest number of the tree's leaves that can carry weight at once; 0 for a tree without nodes.
uint32_t GetMaxActiveLeafCount(const BlendTreeConstant& tree);

// The weight rules of the inner nodes, over n children, into weights[0..n-1]. The freeform rules use
// vectors[0..n-1] as scratch.
void Compute1DWeights(const float* thresholds, uint32_t n, float x, float* weights);
void ComputeSimpleDirectionalWeights(const Vector2f* positions, uint32_t n, float x, float y, float* weights);
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y,
                                       float* weights, Vector2f* vectors);
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y,
                                     float* weights, Vector2f* vectors);

} // namespace kinetra
