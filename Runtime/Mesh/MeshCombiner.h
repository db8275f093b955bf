// Mesh combining: one mesh built from parts of others. Each combine instance names a source mesh, one of
// its submeshes and a matrix; the target receives every usable source's whole vertex set (placed by its
// matrix when asked) and the triangles of the chosen submesh of each, merged into one submesh or kept as
// one submesh per instance. Scripts reach it through Mesh.CombineMeshes. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;
    int32_t subMeshIndex = 0;
    Matrix4x4f transform;
    // Scale (x, y) and offset (z, w) applied to the second UV set; (1, 1, 0, 0) leaves it as it is.
    Vector4f lightmapTilingOffset = Vector4f(1, 1, 0, 0);
    // Base added to this instance's indices when the caller asks for stored offsets.
    int32_t vertexOffset = 0;

    CombineInstance() { transform.SetIdentity(); }
};

// Checks every instance first (a target scripts may not access, a source scripts may not access, the
// target among the sources: an error and the target unchanged; a missing mesh or an invalid submesh index:
// a warning and the instance contributes nothing), then fills the target's vertices and indices and
// recomputes its bounds. A result of more than 65535 vertices, which 16-bit indices cannot address, is
// refused with an error, the target unchanged.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices);

// The two halves of CombineMeshes, which has checked the instances: the vertex channels (and skin) of the
// usable instances, in order; and the indices, each instance's offset by the vertices before it (or by its
// stored vertex offset), reversed under a mirroring matrix.
void CombineMeshVertices(const std::vector<CombineInstance>& instances, const std::string& targetName, Mesh& target,
                         bool useMatrices);
void CombineMeshIndices(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                        bool useStoredVertexOffsets);

// Appends the instance's triangles (strips and quads converted) to `out`, each index raised by the
// instance's base: its stored vertex offset, or the running vertex base, which then grows by the mesh's
// vertex count. An invalid submesh index appends nothing and leaves the base alone. Returns the count
// appended.
uint32_t AppendInstanceTriangles(std::vector<uint16_t>& out, const CombineInstance& instance, bool useStoredVertexOffset,
                                 uint32_t& runningVertexBase);
