// Writes a complete navmesh tile from a finalised carved tile mesh and the tile it was cut from.
#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/NavMeshTypes.h"

class CarvedTileMesh;

// Returns a zero-filled navigation block holding the new tile (no bounding-volume tree), or null and
// size 0 when it cannot be had. The caller owns the block and hands it to installTile with ownership.
uint8_t* BuildTileData(const CarvedTileMesh& mesh, const dtMeshTile* source, const Vector3f& centre, int* outSize);
