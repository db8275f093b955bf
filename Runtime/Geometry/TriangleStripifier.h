// Turns an indexed triangle list into one triangle strip: edge adjacency, greedy strips grown from the
// least connected triangles with every triangle's winding kept, then all strips joined by degenerates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BlockArray;

struct StripifierInput
{
    uint32_t triangleCount = 0;
    const uint32_t* indices32 = nullptr; // three per triangle
    const uint16_t* indices16 = nullptr; // used instead of indices32 when given
};

// The arrays belong to the stripifier and stay valid until it is reset or destroyed.
struct StripifierResult
{
    uint32_t stripCount = 0;
    const uint32_t* stripLengths = nullptr;
    const uint32_t* stripIndices = nullptr;
};

// Link k of a triangle belongs to its edge k (0: v0-v1, 1: v0-v2, 2: v1-v2). kNoNeighbour when no other
// triangle shares the edge; else the low 30 bits are the neighbour and the top 2 its shared edge number.
constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;

struct AdjacencyTriangle
{
    uint32_t vref[3];
    uint32_t link[3];

    // Edge number (0-2) of the undirected edge (a, b), or -1.
    int FindEdge(uint32_t a, uint32_t b) const;
    // The vertex not on edge `edge`.
    uint32_t OppositeVertex(int edge) const { return vref[2 - edge]; }
};
static_assert(sizeof(AdjacencyTriangle) == 24, "adjacency triangles are 24 bytes");

struct AdjacencyEdge
{
    uint32_t ref0; // smaller vertex index
    uint32_t ref1; // larger vertex index
    uint32_t faceNumber;
};
static_assert(sizeof(AdjacencyEdge) == 12, "adjacency edges are 12 bytes");

struct TriangleAdjacency
{
    std::vector<AdjacencyTriangle> triangles;

    // False when an edge is shared by three or more triangles or a shared edge cannot be matched.
    bool Build(const StripifierInput& input);
};

class TriangleStripifier
{
public:
    TriangleStripifier();
    ~TriangleStripifier();
    TriangleStripifier(const TriangleStripifier&) = delete;
    TriangleStripifier& operator=(const TriangleStripifier&) = delete;

    // Drops any previous adjacency and builds one from the input; on failure nothing remains of the build.
    bool Init(const StripifierInput& input);
    // False without a successful Init; else fills the result with one joined strip.
    bool Compute(StripifierResult& result);
    void Release();

private:
    struct Scratch;
    uint32_t ComputeBestStrip(uint32_t face, Scratch& scratch);
    uint32_t TrackStrip(uint32_t face, uint32_t x, uint32_t y, uint32_t* strip, uint32_t* faces, uint8_t* tags,
                        uint32_t flip);
    void ConnectAllStrips(StripifierResult& result);

    std::unique_ptr<TriangleAdjacency> m_Adjacency;
    std::vector<uint8_t> m_Tags; // 1 = already in a strip; alive during one Compute
    std::unique_ptr<BlockArray> m_StripLengths;
    std::unique_ptr<BlockArray> m_StripRuns;
    std::unique_ptr<BlockArray> m_SingleStrip;
    uint32_t m_SingleStripLength = 0;
};

// The mesh code's use: one strip for a triangle list (index count / 3 triangles). False for an empty
// list, a stripifier failure or a result of other than one strip; `strip` is then left empty.
bool StripifyTriangleList(const uint32_t* indices, size_t indexCount, std::vector<uint32_t>& strip);
