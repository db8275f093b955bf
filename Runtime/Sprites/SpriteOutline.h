// Outlines of a sprite's opaque pixels: the pixel lattice, boundary tracing, corner reduction, the
// simplifier that keeps shapes from being cut into, and the triangle mesh of the filled outlines.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Texture2D;

// A sprite mesh vertex: position in local units, uv in normalised texture coordinates.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};
static_assert(sizeof(SpriteVertex) == 20, "the batching code reads sprite vertices as 20-byte records");

// One outline point in pixel units of the cropped image (y up); the other fields are the simplifier's.
struct OutlinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
    int32_t convexity = 0;
    float accumulatedCost = 0.0f;
    float removalCost = 0.0f; // -1: not removable
    float displacement = 0.0f;
};

// A width x height bit array, row-major. Bits outside the array read as clear and do not change.
class PixelLattice
{
public:
    PixelLattice() = default;
    PixelLattice(int32_t width, int32_t height);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    bool Get(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y);
    void Clear(int32_t x, int32_t y);
    void Flip(int32_t x, int32_t y);
    // Index (y * width + x) of the lowest set bit, or -1 when none is set.
    int64_t FindLowestSetBit() const;

private:
    bool Index(int32_t x, int32_t y, size_t& word, uint32_t& mask) const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint32_t> m_Bits; // unused bits of the last word stay clear
    size_t m_BitCount = 0;
};

struct OutlinePath
{
    std::vector<OutlinePoint> points; // the current polygon; after simplification the result
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t sign = '+'; // '+' outer boundary (counter-clockwise), '-' hole (clockwise)
    float area = 0.0f;  // absolute area of the traced boundary, square pixels
    Vector2f boundsMin;
    Vector2f boundsMax; // of the reduced and offset boundary, clamped to the image
    std::vector<OutlinePoint> sourcePoints;
    std::vector<int32_t> dirtyIndices;

    void Init(const std::vector<OutlinePoint>& traced, int32_t width, int32_t height, int32_t pathSign,
              float pathArea, float offsetDistance);
    // Mode 1 removes the cheapest vertex at a time without cutting into the shape; any other mode keeps
    // the farthest points. Tolerance 0 keeps everything, 1 simplifies the most.
    void Simplify(int32_t mode, float tolerance);
    void ClipToBounds();

    void ComputeVertexNormal(int32_t index);
    void ComputeVertexConvexity(int32_t index);
    void ComputeRemovalCost(int32_t index);
    void ComputeDisplacementCost(int32_t index);
    bool RemoveCheapestVertex();
    bool SegmentCrossesOutline(const Vector2f& a, const Vector2f& b) const;

private:
    void SimplifyByRemoval(int32_t target);
    void SimplifyByFarthestPoints(int32_t target);
};

// The normalised sum of the unit right-hand normals of the edges p-c and c-q (zero when they cancel):
// outward for counter-clockwise outer boundaries, into the hole for clockwise holes.
Vector2f OutlineVertexNormal(const OutlinePoint& p, const OutlinePoint& c, const OutlinePoint& q);

// The automatic tolerance from the total signed area (outer areas minus kept hole areas).
float ComputeOutlineTolerance(const std::vector<OutlinePath>& paths, float totalArea);

// Removes points lying on the segment between their neighbours (duplicates included) of a closed polygon.
void RemoveCollinearPoints(std::vector<OutlinePoint>& points);

// Reduces a traced boundary to its corners and pushes every point offsetDistance along its normal.
void ReduceStraightRuns(std::vector<OutlinePoint>& points, float offsetDistance);

class SpriteOutlineGenerator
{
public:
    // pixels: width x height RGBA32 pixels, bottom row first. A negative tolerance asks for the
    // automatic one.
    void Trace(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance, uint32_t holeDetection,
               uint32_t extrusion, int32_t mode, float tolerance, float offsetDistance);

    size_t GetPathCount() const { return m_Paths.size(); }
    const OutlinePath& GetRawPath(size_t index) const { return m_Paths[index]; }
    // The path's points without collinear points, in pixel units.
    std::vector<OutlinePoint> GetPath(size_t index) const;
    bool GetTightRect(Rectf& rect) const;
    // Triangles filling the outer boundaries and leaving the holes, over merged vertices rounded to whole
    // pixels. Untouched when there is no path.
    void Triangulate(std::vector<Vector2f>& vertices, std::vector<int32_t>& indices) const;

    bool FindNextContour(std::vector<OutlinePoint>& points, int32_t& sign, float& area);
    bool NextContourPoint(const Vector2f& previous, const Vector2f& current, Vector2f& next) const;
    void ToggleContourInterior(const std::vector<OutlinePoint>& points);

private:
    std::vector<OutlinePath> m_Paths;
    PixelLattice m_SourceLattice;
    PixelLattice m_WorkLattice;
};

// The lattice of pixel corners of the pixels whose alpha exceeds the tolerance, grown by `extrusion` pixels
// (city-block distance); width + 1 by height + 1.
PixelLattice BuildPixelLattice(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                               uint32_t extrusion);

// Traces the opaque pixels of `rect` of the texture and fills the outputs given (null ones are skipped):
// paths in local units, the mesh, the tight rectangle in crop pixels and the texture mapping.
void GenerateSpriteOutline(Texture2D* texture, const Rectf& rect, const Vector2f& pivotOffset, int32_t alphaTolerance,
                           uint32_t holeDetection, uint32_t extrusion, int32_t mode,
                           std::vector<std::vector<Vector2f>>* paths, float pixelsPerUnit, float detail,
                           std::vector<SpriteVertex>* vertices, std::vector<uint16_t>* indices, Rectf* tightRect,
                           Vector4f* mapping);

// Outline generation on pixels already in memory (what GenerateSpriteOutline runs after reading the texture):
// `pixels` is the crop, cropWidth x cropHeight RGBA32; px, py the pivot in crop pixels.
void GenerateOutlineFromPixels(const uint8_t* pixels, int32_t cropWidth, int32_t cropHeight, float px, float py,
                               int32_t alphaTolerance, uint32_t holeDetection, uint32_t extrusion, int32_t mode,
                               std::vector<std::vector<Vector2f>>* paths, float pixelsPerUnit, float detail,
                               std::vector<SpriteVertex>* vertices, std::vector<uint16_t>* indices, Rectf* tightRect);
