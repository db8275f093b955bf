// Native bodies of VornaEngine.SkinnedMeshRenderer's internal calls: the source mesh, the bones and baking.
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptArrays.h"
#include "Runtime/Transform/Transform.h"
#include "libzentu/vm/Api.h"

using zentu::vm::ManagedArray;

struct VornaEngine_Mesh_t;
struct VornaEngine_SkinnedMeshRenderer_t;

namespace zentu::icall
{

// Returns the mesh's managed wrapper, made on demand if the mesh has none yet.
VornaEngine_Mesh_t* VornaEngine_SkinnedMeshRenderer_get_sharedMesh(VornaEngine_SkinnedMeshRenderer_t* self)
{
    return reinterpret_cast<VornaEngine_Mesh_t*>(
        GetOrCreateManagedWrapper(ScriptingNative<SkinnedMeshRenderer>(self).GetMesh()));
}
// A null mesh is handed on as a null pointer, so a script can clear the mesh this way.
void VornaEngine_SkinnedMeshRenderer_set_sharedMesh_VornaEngine_Mesh(VornaEngine_SkinnedMeshRenderer_t* self,
                                                                     VornaEngine_Mesh_t* value_)
{
    ScriptingNative<SkinnedMeshRenderer>(self).SetMesh(ScriptingNativeOrNull<Mesh>(value_));
}
// Builds a new array on each call, so a script that changes an element has to assign the whole
// array back through the setter to change the renderer.
ManagedArray* VornaEngine_SkinnedMeshRenderer_get_bones(VornaEngine_SkinnedMeshRenderer_t* self)
{
    const std::vector<PPtr<Transform>>& bones = ScriptingNative<SkinnedMeshRenderer>(self).GetBones();
    return NewScriptObjectArray(Transform::kClassID, uint32_t(bones.size()),
                                [&](uint32_t i) -> Object* { return bones[i].Get(); });
}
// One bone per element, in order: the element's transform id, 0 for null or a destroyed transform.
void VornaEngine_SkinnedMeshRenderer_set_bones_VornaEngine_TransformArray(VornaEngine_SkinnedMeshRenderer_t* self,
                                                                          ManagedArray* value_)
{
    // A null array counts as an empty one and leaves the renderer without bones.
    const uint32_t count = value_ != nullptr ? zentu::vm::ZentuApiArrayLength(value_) : 0;
    std::vector<PPtr<Transform>> bones(count);
    // Empty elements keep their place: for three elements with a null in the middle, bones[1]
    // holds id 0 and the third bone stays at index 2. Skipping nulls would shift the later bones.
    for (uint32_t i = 0; i < count; ++i)
        bones[i] = PPtr<Transform>(ScriptingNativeOrNull<Transform>(ScriptObjectArrayElement(value_, i)));
    ScriptingNative<SkinnedMeshRenderer>(self).SetBones(bones);
}
void VornaEngine_SkinnedMeshRenderer_BakeMesh_VornaEngine_Mesh(VornaEngine_SkinnedMeshRenderer_t* self,
                                                               VornaEngine_Mesh_t* mesh_)
{
    SkinnedMeshRenderer& renderer = ScriptingNative<SkinnedMeshRenderer>(self);
    // A null mesh makes the call do nothing; no exception is raised here for it.
    if (Mesh* target = ScriptingNativeOrNull<Mesh>(mesh_))
        renderer.BakeMesh(*target);
}

} // namespace zentu::icall
