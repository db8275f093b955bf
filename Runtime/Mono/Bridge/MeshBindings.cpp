// Natives of the mesh classes' internal calls: script-made meshes bound to their managed object, their
// channels in and out as whole arrays (the script's array read in place and copied once by the mesh's own
// setters, with their length checks and messages; a new array filled in one pass on the way out), the
// triangles of one submesh, the recomputations, the skin, and the mesh filter's own and shared mesh; and
// the combine instance's mesh by instance id, and meshes combined from a script's array of such records. A mesh that scripts may not access logs which access was
// refused and changes nothing. Each unwraps its receiver (a null or destroyed one raises
// NullReferenceException). Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptArrays.h"
#include "libzentu/vm/Api.h"

using zentu::vm::ManagedArray;

struct VornaEngine_Mesh_t;
struct VornaEngine_MeshFilter_t;

static_assert(sizeof(VornaEngine_Vector2_t) == sizeof(Vector2f) && sizeof(VornaEngine_Vector4_t) == sizeof(Vector4f),
              "vectors cross as the engine's");
static_assert(sizeof(VornaEngine_Color32_t) == sizeof(ColorRGBA32), "Color32 crosses as ColorRGBA32");
static_assert(sizeof(VornaEngine_BoneWeight_t) == sizeof(BoneInfluence), "BoneWeight crosses as BoneInfluence");

namespace
{

Mesh& MeshOf(VornaEngine_Mesh_t* self) { return ScriptingNative<Mesh>(self); }

// False, with "<what> on mesh '<name>'" logged against the mesh, when scripts may not access it.
bool Accessible(const Mesh& mesh, const char* what)
{
    if (mesh.IsReadable())
        return true;
    ErrorString(std::string(what) + " on mesh '" + mesh.GetName() + "'", mesh.GetInstanceID());
    return false;
}

// A new array of the channel's elements, one per vertex, stepping by the channel's stride; empty when the
// mesh may not be read or lacks the channel.
template <class T>
ManagedArray* ChannelArray(const Mesh& mesh, int channel, ScriptingClassRecord elementClass, const char* refusal)
{
    if (!Accessible(mesh, refusal) || !mesh.IsAvailable(channel))
        return NewScriptArrayFrom<T>(elementClass, nullptr, 0);
    const VertexData& data = mesh.GetVertexData();
    return NewScriptArrayFrom<T>(elementClass, data.GetChannelPointer(channel), mesh.GetVertexCount(),
                                 data.GetChannelStride(channel));
}

// The game object's renderer is told that the filter's mesh changed.
void TellRenderer(MeshFilter& filter)
{
    GameObject* gameObject = filter.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (auto* renderer = static_cast<Renderer*>(gameObject->QueryComponentByClassID(Renderer::kClassID)))
    {
        renderer->UpdateLocalAABB();
        renderer->BoundsChanged();
    }
}

// The mesh of an instance id; null for 0, an object that is gone or one that is no mesh.
Mesh* MeshOfInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = PPtrBase::Dereference(instanceID);
    return object != nullptr && object->IsDerivedFrom(Mesh::kClassID) ? static_cast<Mesh*>(object) : nullptr;
}

// A mesh made at run time: a new id, reset, awake as made from code.
Mesh* NewMesh()
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (mesh != nullptr)
        mesh->Reset();
    return mesh;
}

} // namespace

namespace zentu::icall
{

// ---- VornaEngine.Mesh ----

void VornaEngine_Mesh_Internal_Create_VornaEngine_Mesh(VornaEngine_Mesh_t* mono_)
{
    Mesh* mesh = NewMesh();
    if (mesh == nullptr)
        return;
    BindManagedWrapper(*mesh, reinterpret_cast<ScriptingObjectPtr>(mono_));
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
void VornaEngine_Mesh_Clear_Boolean(VornaEngine_Mesh_t* self, bool keepVertexLayout_) { MeshOf(self).Clear(keepVertexLayout_); }

ManagedArray* VornaEngine_Mesh_get_vertices(VornaEngine_Mesh_t* self)
{
    return ChannelArray<Vector3f>(MeshOf(self), kShaderChannelVertex, ScriptCommonClasses().vector3,
                                  "Not allowed to access vertices");
}
ManagedArray* VornaEngine_Mesh_get_normals(VornaEngine_Mesh_t* self)
{
    return ChannelArray<Vector3f>(MeshOf(self), kShaderChannelNormal, ScriptCommonClasses().vector3,
                                  "Not allowed to access normals");
}
ManagedArray* VornaEngine_Mesh_get_uv(VornaEngine_Mesh_t* self)
{
    return ChannelArray<Vector2f>(MeshOf(self), kShaderChannelTexCoord0, ScriptCommonClasses().vector2,
                                  "Not allowed to access uv");
}

// The setters hand the script's elements to the mesh, which copies them (refusing more than 65535
// vertices, and channels whose length is not the vertex count, with its own messages).
void VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    if (!Accessible(mesh, "Not allowed to access vertices"))
        return;
    const ScriptArrayView<Vector3f> view = ViewScriptArray<Vector3f>(value_);
    mesh.SetVertices(view.data, view.count);
}
void VornaEngine_Mesh_set_normals_VornaEngine_Vector3Array(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    if (!Accessible(mesh, "Not allowed to access normals"))
        return;
    const ScriptArrayView<Vector3f> view = ViewScriptArray<Vector3f>(value_);
    mesh.SetNormals(view.data, view.count);
}
void VornaEngine_Mesh_set_tangents_VornaEngine_Vector4Array(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    if (!Accessible(mesh, "Not allowed to access tangents"))
        return;
    const ScriptArrayView<Vector4f> view = ViewScriptArray<Vector4f>(value_);
    mesh.SetTangents(view.data, view.count);
}
void VornaEngine_Mesh_set_uv_VornaEngine_Vector2Array(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    if (!Accessible(mesh, "Not allowed to access uv"))
        return;
    const ScriptArrayView<Vector2f> view = ViewScriptArray<Vector2f>(value_);
    mesh.SetUv(0, view.data, view.count);
}
void VornaEngine_Mesh_set_colors32_VornaEngine_Color32Array(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    if (!Accessible(mesh, "Not allowed to access colors"))
        return;
    const ScriptArrayView<ColorRGBA32> view = ViewScriptArray<ColorRGBA32>(value_);
    mesh.SetColors(view.data, view.count);
}
// One submesh, then its triangles (the mesh refuses a count that is no multiple of 3 and indices outside
// the vertices, with its messages).
void VornaEngine_Mesh_set_triangles_Int32Array(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    if (!Accessible(mesh, "Not allowed to access triangles"))
        return;
    const ScriptArrayView<int32_t> view = ViewScriptArray<int32_t>(value_);
    mesh.SetSubMeshCount(1, false);
    mesh.SetTrianglesInt32(view.data, view.count, 0, kMeshTopologyTriangles);
}
void VornaEngine_Mesh_RecalculateBounds(VornaEngine_Mesh_t* self)
{
    Mesh& mesh = MeshOf(self);
    if (Accessible(mesh, "Not allowed to call RecalculateBounds()"))
        mesh.RecalculateBounds();
}
void VornaEngine_Mesh_RecalculateNormals(VornaEngine_Mesh_t* self)
{
    Mesh& mesh = MeshOf(self);
    if (Accessible(mesh, "Not allowed to call RecalculateNormals()"))
        mesh.RecalculateNormals();
}
// Each script record (mesh id, submesh index, matrix) becomes the engine's combine instance: the mesh
// dereferenced (null when it is gone), no lightmap tiling, no stored vertex offset.
void VornaEngine_Mesh_CombineMeshes_VornaEngine_CombineInstanceArray_Boolean_Boolean(VornaEngine_Mesh_t* self,
                                                                                    ManagedArray* combine_,
                                                                                    bool mergeSubMeshes_,
                                                                                    bool useMatrices_)
{
    Mesh& target = MeshOf(self);
    const ScriptArrayView<VornaEngine_CombineInstance_t> view =
        ViewScriptArray<VornaEngine_CombineInstance_t>(ScriptingCheckArgumentNotNull(combine_));
    std::vector<CombineInstance> instances(view.count);
    for (uint32_t i = 0; i < view.count; ++i)
    {
        const VornaEngine_CombineInstance_t& record = view.data[i];
        instances[i].mesh = MeshOfInstanceID(record.m_MeshInstanceID);
        instances[i].subMeshIndex = record.m_SubMeshIndex;
        instances[i].transform = ToNative(record.m_Transform);
    }
    CombineMeshes(instances, target, mergeSubMeshes_, useMatrices_);
}
int32_t VornaEngine_Mesh_get_vertexCount(VornaEngine_Mesh_t* self) { return int32_t(MeshOf(self).GetVertexCount()); }
int32_t VornaEngine_Mesh_get_subMeshCount(VornaEngine_Mesh_t* self) { return int32_t(MeshOf(self).GetSubMeshCount()); }
ManagedArray* VornaEngine_Mesh_get_boneWeights(VornaEngine_Mesh_t* self)
{
    const std::vector<BoneInfluence>& skin = MeshOf(self).GetBoneWeights();
    return NewScriptArrayFrom<BoneInfluence>(ScriptCommonClasses().boneWeight, skin.data(), uint32_t(skin.size()));
}
void VornaEngine_Mesh_set_boneWeights_VornaEngine_BoneWeightArray(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    const ScriptArrayView<BoneInfluence> view = ViewScriptArray<BoneInfluence>(value_);
    mesh.SetBoneWeights(view.data, view.count);
}
void VornaEngine_Mesh_set_bindposes_VornaEngine_Matrix4x4Array(VornaEngine_Mesh_t* self, ManagedArray* value_)
{
    Mesh& mesh = MeshOf(self);
    const ScriptArrayView<Matrix4x4f> view = ViewScriptArray<Matrix4x4f>(value_);
    mesh.SetBindposes(view.data, view.count);
}
void VornaEngine_Mesh_MarkDynamic(VornaEngine_Mesh_t* self)
{
    Mesh& mesh = MeshOf(self);
    if (mesh.IsReadable())
        mesh.MarkDynamic();
}

// ---- VornaEngine.MeshFilter ----

// The filter's own mesh (a copy of the shared one made on first use), which the filter then shows.
VornaEngine_Mesh_t* VornaEngine_MeshFilter_get_mesh(VornaEngine_MeshFilter_t* self)
{
    MeshFilter& filter = ScriptingNative<MeshFilter>(self);
    const int32_t before = filter.GetSharedMesh().GetInstanceID();
    Mesh* own = filter.GetInstantiatedMesh();
    if (own == nullptr)
        return nullptr;
    if (own->GetInstanceID() != before)
        TellRenderer(filter);
    return reinterpret_cast<VornaEngine_Mesh_t*>(GetOrCreateManagedWrapper(own));
}
void VornaEngine_MeshFilter_set_mesh_VornaEngine_Mesh(VornaEngine_MeshFilter_t* self, VornaEngine_Mesh_t* value_)
{
    MeshFilter& filter = ScriptingNative<MeshFilter>(self);
    filter.SetSharedMesh(PPtr<Mesh>(ScriptingNativeOrNull<Mesh>(value_)));
    TellRenderer(filter);
}
VornaEngine_Mesh_t* VornaEngine_MeshFilter_get_sharedMesh(VornaEngine_MeshFilter_t* self)
{
    return reinterpret_cast<VornaEngine_Mesh_t*>(
        GetOrCreateManagedWrapper(ScriptingNative<MeshFilter>(self).GetSharedMesh().Get()));
}

// ---- VornaEngine.CombineInstance ----

VornaEngine_Mesh_t* VornaEngine_CombineInstance_InternalGetMesh_Int32(int32_t instanceID_)
{
    Mesh* mesh = MeshOfInstanceID(instanceID_);
    return mesh != nullptr ? reinterpret_cast<VornaEngine_Mesh_t*>(GetOrCreateManagedWrapper(mesh)) : nullptr;
}

} // namespace zentu::icall
