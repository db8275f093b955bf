// VornaEngine.Mesh, CombineInstance and BoneWeight: the members with managed logic. A mesh made from script
// binds a new engine mesh; Clear keeps the vertex layout; a combine instance keeps a mesh as its instance
// id (0 for a destroyed one); a bone weight hashes and compares as its four indices and four weights, the
// weights as one Vector4 (exactly for Equals, within the vector tolerance for ==).
#include "../ValueTypes/ValueSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using BoneWeight = VornaEngine::BoneWeight;
using CombineInstance = VornaEngine::CombineInstance;
using Mesh = VornaEngine::Mesh;

namespace
{
// Packs the four weights in slot order, so that Equals and == compare the same vector and differ
// only in how strictly they do it.
engine::Vector4 Weights(const BoneWeight& w) { return engine::V4(w.m_Weight0, w.m_Weight1, w.m_Weight2, w.m_Weight3); }
bool SameIndices(const BoneWeight& a, const BoneWeight& b)
{
    // The comparison goes slot by slot. The same bones in another order do not match: indices 1,
    // 2, 0, 0 differ from 2, 1, 0, 0.
    return a.m_BoneIndex0 == b.m_BoneIndex0 && a.m_BoneIndex1 == b.m_BoneIndex1 && a.m_BoneIndex2 == b.m_BoneIndex2 &&
           a.m_BoneIndex3 == b.m_BoneIndex3;
}
} // namespace

// ---- Mesh ----

void VornaEngine_Mesh_ctor(Mesh* self, const ZentuMethod*)
{
    // The base constructor runs first, because Internal_Create then works on the constructed
    // managed object.
    Call_VornaEngine_Object_ctor(self);
    VornaEngine::Mesh::Internal_Create(self);
}
void VornaEngine_Mesh_Clear(Mesh* self, const ZentuMethod*) { Call_VornaEngine_Mesh_Clear_Boolean(self, true); }

// ---- CombineInstance ----

Mesh* VornaEngine_CombineInstance_get_mesh(CombineInstance* self, const ZentuMethod*)
{
    // The struct holds no reference to the mesh, only its id, so the lookup runs again at each
    // read.
    return VornaEngine::CombineInstance::InternalGetMesh(self->m_MeshInstanceID);
}
void VornaEngine_CombineInstance_set_mesh_VornaEngine_Mesh(CombineInstance* self, Mesh* value_, const ZentuMethod*)
{
    // The engine's conversion to bool is tested before GetInstanceID, so a null value is not
    // dereferenced and a destroyed mesh leaves no stale id behind.
    self->m_MeshInstanceID =
        Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(value_) ? value_->GetInstanceID() : 0;
}
void VornaEngine_CombineInstance_set_transform_VornaEngine_Matrix4x4(CombineInstance* self,
                                                                     VornaEngine::Matrix4x4 value_, const ZentuMethod*)
{
    self->m_Transform = value_;
}

// ---- BoneWeight ----

float VornaEngine_BoneWeight_get_weight0(BoneWeight* self, const ZentuMethod*) { return self->m_Weight0; }
float VornaEngine_BoneWeight_get_weight1(BoneWeight* self, const ZentuMethod*) { return self->m_Weight1; }
float VornaEngine_BoneWeight_get_weight2(BoneWeight* self, const ZentuMethod*) { return self->m_Weight2; }
float VornaEngine_BoneWeight_get_weight3(BoneWeight* self, const ZentuMethod*) { return self->m_Weight3; }
void VornaEngine_BoneWeight_set_weight0_Single(BoneWeight* self, float value_, const ZentuMethod*)
{
    // Stored as given. Nothing here scales the four weights to a sum of 1, so the caller has to
    // keep the sum it needs.
    self->m_Weight0 = value_;
}
void VornaEngine_BoneWeight_set_weight1_Single(BoneWeight* self, float value_, const ZentuMethod*)
{
    self->m_Weight1 = value_;
}
void VornaEngine_BoneWeight_set_weight2_Single(BoneWeight* self, float value_, const ZentuMethod*)
{
    self->m_Weight2 = value_;
}
void VornaEngine_BoneWeight_set_weight3_Single(BoneWeight* self, float value_, const ZentuMethod*)
{
    self->m_Weight3 = value_;
}
int32_t VornaEngine_BoneWeight_get_boneIndex0(BoneWeight* self, const ZentuMethod*) { return self->m_BoneIndex0; }
int32_t VornaEngine_BoneWeight_get_boneIndex1(BoneWeight* self, const ZentuMethod*) { return self->m_BoneIndex1; }
int32_t VornaEngine_BoneWeight_get_boneIndex2(BoneWeight* self, const ZentuMethod*) { return self->m_BoneIndex2; }
int32_t VornaEngine_BoneWeight_get_boneIndex3(BoneWeight* self, const ZentuMethod*) { return self->m_BoneIndex3; }
void VornaEngine_BoneWeight_set_boneIndex0_Int32(BoneWeight* self, int32_t value_, const ZentuMethod*)
{
    // The index is not checked against any list of bones, since the struct knows of no mesh.
    self->m_BoneIndex0 = value_;
}
void VornaEngine_BoneWeight_set_boneIndex1_Int32(BoneWeight* self, int32_t value_, const ZentuMethod*)
{
    self->m_BoneIndex1 = value_;
}
void VornaEngine_BoneWeight_set_boneIndex2_Int32(BoneWeight* self, int32_t value_, const ZentuMethod*)
{
    self->m_BoneIndex2 = value_;
}
void VornaEngine_BoneWeight_set_boneIndex3_Int32(BoneWeight* self, int32_t value_, const ZentuMethod*)
{
    self->m_BoneIndex3 = value_;
}

// Indices hash as their values, weights as their bit patterns; the shifts are arithmetic.
int32_t VornaEngine_BoneWeight_GetHashCode(BoneWeight* self, const ZentuMethod*)
{
    using engine::FloatHash;
    using engine::Shl;
    // The differing shifts make the slot matter: with zero weights, indices 1, 2, 0, 0 give 1 ^ 8
    // = 9, while 2, 1, 0, 0 give 2 ^ 4 = 6. The right shifts drop low bits, so a third index of 4
    // and one of 7 both add 1. Equal hashes therefore do not prove equal values.
    return self->m_BoneIndex0 ^ Shl(self->m_BoneIndex1, 2) ^ (self->m_BoneIndex2 >> 2) ^ (self->m_BoneIndex3 >> 1) ^
           Shl(FloatHash(self->m_Weight0), 5) ^ Shl(FloatHash(self->m_Weight1), 4) ^ (FloatHash(self->m_Weight2) >> 4) ^
           (FloatHash(self->m_Weight3) >> 3);
}
bool VornaEngine_BoneWeight_Equals_Object(BoneWeight* self, ManagedObject* other_, const ZentuMethod*)
{
    // A null result means there is no BoneWeight to compare with. The test for it must stay first
    // in the chain below, ahead of the reads through the pointer.
    const BoneWeight* other = engine::UnboxExactly<BoneWeight>(other_, zentu::gen::kType_VornaEngine_BoneWeight);
    return other != nullptr && SameIndices(*self, *other) && engine::SameVector(Weights(*self), Weights(*other));
}
bool VornaEngine_BoneWeight_op_Equality_VornaEngine_BoneWeight_VornaEngine_BoneWeight(BoneWeight lhs_, BoneWeight rhs_,
                                                                                      const ZentuMethod*)
{
    // Values that match here within the tolerance may still have different bit patterns, and so
    // different hash codes. Hashed lookups pair GetHashCode with the exact Equals, not with this
    // operator.
    return SameIndices(lhs_, rhs_) && engine::ApproximatelyEqual(Weights(lhs_), Weights(rhs_));
}
bool VornaEngine_BoneWeight_op_Inequality_VornaEngine_BoneWeight_VornaEngine_BoneWeight(BoneWeight lhs_,
                                                                                        BoneWeight rhs_,
                                                                                        const ZentuMethod*)
{
    // Defined as the negation, so for a given pair exactly one of == and != holds, whatever the
    // weights are. The method argument is unused there, hence nullptr.
    return !VornaEngine_BoneWeight_op_Equality_VornaEngine_BoneWeight_VornaEngine_BoneWeight(lhs_, rhs_, nullptr);
}
