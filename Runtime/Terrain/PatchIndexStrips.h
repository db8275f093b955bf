// The 16 index strips of a 17 x 17 patch, one per edge mask (a set bit: that side at full resolution; a
// clear bit: stitched to a coarser neighbour through its even vertices). Built on first use, kept until the
// terrain module's clean-up. Main thread.
#pragma once

#include <cstdint>
#include <vector>

enum PatchEdge
{
    kPatchEdgeRow0 = 1,    // towards patch x - 1
    kPatchEdgeRow16 = 2,   // towards patch x + 1
    kPatchEdgeColumn16 = 4, // towards patch z + 1
    kPatchEdgeColumn0 = 8, // towards patch z - 1
    kPatchEdgeAll = 15,
};

// The cached strip of mask & 15; count receives its index count (0 when the strip could not be built).
const uint16_t* GetPatchIndexStrip(int mask, int& count);
// The triangle list of one mask (at most 1536 indices), every triangle wound like the interior ones.
std::vector<uint32_t> BuildPatchTriangles(int mask);
// One strip over the whole list (degenerate joins between runs); false, strip empty, when it cannot.
bool ConvertTriangleListToStrip(const uint32_t* triangles, int indexCount, std::vector<uint32_t>& strip);
// Frees every cached strip (module clean-up).
void ReleasePatchIndexStrips();
