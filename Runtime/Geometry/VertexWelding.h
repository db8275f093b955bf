// Merges vertices that share exactly the same position, in place, before a mesh becomes a collision mesh.
#pragma once

#include <cstdint>
#include <vector>

struct Vector3f;

// Compacts `positions` (kept vertices in first-seen order) and rewrites `indices` through `remap`, which is
// resized to the input vertex count and receives each input vertex's welded index. True when at least one
// vertex was merged; false when all positions were distinct (positions and indices unchanged, remap the
// identity) and also, with an error logged and nothing changed, when an index names no vertex or there are
// more vertices than 16-bit indices can name.
bool WeldVertexPositions(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices,
                         std::vector<uint16_t>& remap);
