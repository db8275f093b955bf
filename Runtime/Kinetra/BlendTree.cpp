// Blend tree evaluation and the weight rules of its inner nodes.
//
// Rules kept: two neighbouring 1D children on one threshold give the later one the weight there (no 0/0); simple
// directional children on one line through the origin leave the input to the centre share; freeform cartesian
// weights summing to 0 are spread evenly; an inner node whose parameter is missing or whose type is unknown gives
// its children weight 0.
#include "Runtime/Kinetra/BlendTree.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"

namespace kinetra
{

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator) { return memory::New<BlendTreeInput>(allocator); }

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = memory::New<BlendTreeOutput>(allocator);
    if (output == nullptr || leafCapacity == 0)
        return output;
    output->m_Leaves = memory::NewArray<BlendTreeLeaf>(allocator, leafCapacity);
    if (output->m_Leaves == nullptr)
    {
        allocator.Deallocate(output);
        return nullptr;
    }
    output->m_LeafCapacity = leafCapacity;
    return output;
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCapacity, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = memory::New<BlendTreeWorkspace>(allocator);
    if (workspace == nullptr || nodeCapacity == 0)
        return workspace;
    workspace->m_NodeWeights = memory::NewArray<float>(allocator, nodeCapacity);
    workspace->m_ChildWeights = memory::NewArray<float>(allocator, nodeCapacity);
    workspace->m_ChildVectors = memory::NewArray<Vector2f>(allocator, nodeCapacity);
    if (workspace->m_NodeWeights == nullptr || workspace->m_ChildWeights == nullptr ||
        workspace->m_ChildVectors == nullptr)
    {
        DestroyBlendTreeWorkspace(workspace, allocator);
        return nullptr;
    }
    workspace->m_NodeCapacity = nodeCapacity;
    for (uint32_t i = 0; i < nodeCapacity; ++i)
        workspace->m_NodeWeights[i] = workspace->m_ChildWeights[i] = 0.0f;
    return workspace;
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    if (input != nullptr)
        allocator.Deallocate(input);
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Leaves != nullptr)
        allocator.Deallocate(output->m_Leaves);
    allocator.Deallocate(output);
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (void* array : {static_cast<void*>(workspace->m_NodeWeights), static_cast<void*>(workspace->m_ChildWeights),
                        static_cast<void*>(workspace->m_ChildVectors)})
        if (array != nullptr)
            allocator.Deallocate(array);
    allocator.Deallocate(workspace);
}

namespace
{

bool IsOrigin(const Vector2f& p) { return p.x == 0.0f && p.y == 0.0f; }

float Weight1D(const float* t, uint32_t n, uint32_t i, float x)
{
    const float v = t[i];
    float b;
    if (x >= v)
    {
        if (i + 1 == n)
            return 1.0f;
        b = t[i + 1];
        if (x > b)
            return 0.0f;
    }
    else
    {
        if (i == 0)
            return 1.0f;
        b = t[i - 1];
        if (x < b)
            return 0.0f;
    }
    // Two children on one threshold: the later one takes the weight there, so the weights still sum to 1.
    if (v == b)
        return 0.0f;
    return (x - b) / (v - b);
}

float FreeformDirectionalPairWeight(const Blend2dDataConstant& data, uint32_t n, uint32_t i, uint32_t j,
                                    const Vector2f* vectors, bool inputAtOrigin)
{
    const uint32_t e = i + j * n;
    float a = data.m_ChildPairVectorArray[e].x;
    const float b = data.m_ChildPairVectorArray[e].y;
    float theta = vectors[i].x;
    const float d = vectors[i].y;
    if (IsOrigin(data.m_ChildPositionArray[i]))
        a = vectors[j].x;
    else if (IsOrigin(data.m_ChildPositionArray[j]))
        a = vectors[i].x;
    else if (a == 0.0f || inputAtOrigin)
        theta = a;
    const float denominator = a * a + b * b;
    // A pair without extent bounds nothing.
    if (denominator == 0.0f)
        return 1.0f;
    return 1.0f - (a * theta + b * (data.m_ChildPairAvgMagInvArray[e] * d)) / denominator;
}

void ScaleWeightsOrSpread(float* weights, uint32_t n)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] * scale : 1.0f / float(n);
}

void ComputeNodeWeights(const BlendTreeNodeConstant& node, float x, float y, BlendTreeWorkspace& workspace)
{
    const uint32_t n = node.m_ChildCount;
    switch (node.m_BlendType)
    {
    case 0:
        Compute1DWeights(node.m_Blend1dData->m_ChildThresholdArray.Get(), n, x, workspace.m_ChildWeights);
        return;
    case 1:
        ComputeSimpleDirectionalWeights(node.m_Blend2dData->m_ChildPositionArray.Get(), n, x, y,
                                        workspace.m_ChildWeights);
        return;
    case 2:
        ComputeFreeformDirectionalWeights(*node.m_Blend2dData, n, x, y, workspace.m_ChildWeights,
                                          workspace.m_ChildVectors);
        return;
    case 3:
        ComputeFreeformCartesianWeights(*node.m_Blend2dData, n, x, y, workspace.m_ChildWeights,
                                        workspace.m_ChildVectors);
        return;
    default:
        // An unknown blend type plays none of its children (rather than weights left from another node).
        for (uint32_t i = 0; i < n; ++i)
            workspace.m_ChildWeights[i] = 0.0f;
        return;
    }
}

uint32_t CountNodeActiveLeaves(const BlendTreeConstant& tree, uint32_t index)
{
    const BlendTreeNodeConstant& node = *tree.m_NodeArray[index];
    uint32_t r = node.m_ClipID != 0xFFFFFFFFu ? 1 : 0;
    uint32_t previous = 0;
    for (uint32_t l = 0; l < node.m_ChildCount; ++l)
    {
        const uint32_t c = CountNodeActiveLeaves(tree, node.m_ChildIndices[l]);
        if (node.m_BlendType != 0)
            r += c;
        else
        {
            r = previous + c > r ? previous + c : r;
            previous = c;
        }
    }
    return r;
}

} // namespace

void Compute1DWeights(const float* thresholds, uint32_t n, float x, float* weights)
{
    const float clamped = std::fmin(std::fmax(x, thresholds[0]), thresholds[n - 1]);
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = Weight1D(thresholds, n, i, clamped);
}

void ComputeSimpleDirectionalWeights(const Vector2f* positions, uint32_t n, float x, float y, float* weights)
{
    if (n == 0 || weights == nullptr)
        return;
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (IsOrigin(positions[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    int32_t centre = -1;
    int32_t a = -1;
    int32_t b = -1;
    float bestA = -100000.0f;
    float bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f& p = positions[i];
        if (IsOrigin(p))
        {
            if (centre != -1)
                return; // two centre children: nothing below this node plays
            centre = int32_t(i);
            continue;
        }
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        const float ux = p.x / length;
        const float uy = p.y / length;
        const float dot = ux * x + uy * y;
        const float side = ux * y - uy * x;
        if (side > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                a = int32_t(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            b = int32_t(i);
        }
    }
    float g = 1.0f;
    if (a != -1 && b != -1)
    {
        const Vector2f& pa = positions[a];
        const Vector2f& pb = positions[b];
        const float d = pa.x * pb.y - pa.y * pb.x;
        // A and B on one line through the origin span no area: the input then goes to the centre share.
        if (d != 0.0f)
        {
            float wa = (pb.y * x - pb.x * y) / d;
            float wb = (pa.x * y - pa.y * x) / d;
            g = 1.0f - wa - wb;
            if (g < 0.0f)
            {
                const float sum = wa + wb;
                wa /= sum;
                wb /= sum;
                g = 0.0f;
            }
            else if (g > 1.0f)
            {
                g = 1.0f;
                wa = wb = 0.0f;
            }
            weights[a] = wa;
            weights[b] = wb;
        }
    }
    if (centre != -1)
        weights[centre] = g;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += g / float(n);
}

void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y,
                                       float* weights, Vector2f* vectors)
{
    const float r = std::sqrt(x * x + y * y);
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f& p = data.m_ChildPositionArray[i];
        float theta = 0.0f;
        if (!inputAtOrigin && !IsOrigin(p))
        {
            const float length = std::sqrt(p.x * p.x + p.y * p.y);
            const float cosine = std::fmin(std::fmax((p.x * x + p.y * y) / (r * length), -1.0f), 1.0f);
            theta = std::acos(cosine);
            if (p.x * y - p.y * x < 0.0f)
                theta = -theta;
        }
        vectors[i].x = theta;
        vectors[i].y = r - data.m_ChildMagnitudeArray[i];
    }
    constexpr float kPi = 3.14159265358979323846f;
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f - std::fabs(vectors[i].x) / kPi;
        const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
        for (uint32_t k = 0; k < list.m_Count; ++k)
        {
            const float h = FreeformDirectionalPairWeight(data, n, i, list.m_NeighborArray[k], vectors, inputAtOrigin);
            if (h <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::fmin(w, h);
        }
        weights[i] = w;
    }
    ScaleWeightsOrSpread(weights, n);
}

void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, uint32_t n, float x, float y,
                                     float* weights, Vector2f* vectors)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        vectors[i].x = x - data.m_ChildPositionArray[i].x;
        vectors[i].y = y - data.m_ChildPositionArray[i].y;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
        for (uint32_t k = 0; k < list.m_Count; ++k)
        {
            const uint32_t j = list.m_NeighborArray[k];
            if (j == i)
                continue;
            const uint32_t e = i + j * n;
            const Vector2f& pair = data.m_ChildPairVectorArray[e];
            const float h =
                1.0f - data.m_ChildPairAvgMagInvArray[e] * (vectors[i].x * pair.x + vectors[i].y * pair.y);
            if (h < 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::fmin(w, h);
        }
        weights[i] = w;
    }
    // Weights that sum to 0 are spread evenly, so the node still plays with a total weight of 1.
    ScaleWeightsOrSpread(weights, n);
}

uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const AnimationSet* animationSet, uint32_t indexOffset)
{
    for (uint32_t i = 0; i < output.m_LeafCapacity; ++i)
        output.m_Leaves[i].m_ClipID = 0xFFFFFFFFu;
    output.m_Duration = 0.0f;
    uint32_t count = 0;
    if (tree.m_NodeCount != 0)
    {
        workspace.m_NodeWeights[0] = 1.0f;
        uint32_t ordinal = 0;
        for (uint32_t k = 0; k < tree.m_NodeCount; ++k)
        {
            const BlendTreeNodeConstant& node = *tree.m_NodeArray[k];
            const float nodeWeight = workspace.m_NodeWeights[k];
            if (node.m_ClipID != 0xFFFFFFFFu)
            {
                if (nodeWeight > 0.0f)
                {
                    float length = 0.0f;
                    if (animationSet != nullptr && indexOffset + ordinal < animationSet->m_ClipCount)
                        length = GetClipLength(animationSet->m_ClipArray[indexOffset + ordinal]);
                    const float scaled = length * node.m_Duration;
                    BlendTreeLeaf& leaf = output.m_Leaves[count++];
                    leaf.m_Weight = nodeWeight;
                    leaf.m_ClipID = node.m_ClipID;
                    leaf.m_Reverse = scaled < 0.0f;
                    leaf.m_Mirror = node.m_Mirror;
                    leaf.m_CycleOffset = node.m_CycleOffset;
                    output.m_Duration += std::fabs(scaled) * nodeWeight;
                }
                ++ordinal;
                continue;
            }
            if (node.m_ChildCount == 0)
                continue;
            const int32_t xIndex = LookupValueById(input.m_ValuesConstant, node.m_BlendEventID);
            const int32_t yIndex =
                node.m_BlendType == 0 ? 0 : LookupValueById(input.m_ValuesConstant, node.m_BlendEventYID);
            // The blend parameters are floats, read inside the float values.
            auto isFloat = [&input](int32_t index) {
                const ValueConstant& value = input.m_ValuesConstant->m_ValueArray[index];
                return value.m_Type == kFloatType && value.m_Index < input.m_Values->m_FloatCount;
            };
            if (xIndex >= 0 && yIndex >= 0 && isFloat(xIndex) && (node.m_BlendType == 0 || isFloat(yIndex)))
            {
                const float* floats = input.m_Values->m_FloatValues.Get();
                const float x = floats[input.m_ValuesConstant->m_ValueArray[xIndex].m_Index];
                const float y =
                    node.m_BlendType == 0 ? 0.0f : floats[input.m_ValuesConstant->m_ValueArray[yIndex].m_Index];
                ComputeNodeWeights(node, x, y, workspace);
            }
            else
                // A node whose parameter is missing plays none of its children.
                for (uint32_t l = 0; l < node.m_ChildCount; ++l)
                    workspace.m_ChildWeights[l] = 0.0f;
            for (uint32_t l = 0; l < node.m_ChildCount; ++l)
                workspace.m_NodeWeights[node.m_ChildIndices[l]] = workspace.m_ChildWeights[l] * nodeWeight;
        }
    }
    if (count != 0)
        return count;
    output.m_Duration = 1.0f;
    return 0;
}

uint32_t GetMaxActiveLeafCount(const BlendTreeConstant& tree)
{
    return tree.m_NodeCount == 0 ? 0 : CountNodeActiveLeaves(tree, 0);
}

} // namespace kinetra
