// VornaEngine.Transform: the value-type properties and methods forward by address to the engine's
// transform; Euler angles, the forward direction, Translate, Rotate, LookAt at a transform and the
// enumeration of the children are computed here from those calls.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Transform = VornaEngine_Transform_t;
using Vector3 = VornaEngine_Vector3_t;
using Quaternion = VornaEngine_Quaternion_t;
using Matrix4x4 = VornaEngine_Matrix4x4_t;
using Enumerator = VornaEngine_TransformChildEnumerator_t;

namespace
{

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int32_t kSpaceWorld = 0;
constexpr int32_t kSpaceSelf = 1;

Vector3 Add(Vector3 a, Vector3 b)
{
    return Call_VornaEngine_Vector3_op_Addition_VornaEngine_Vector3_VornaEngine_Vector3(a, b);
}
Vector3 Times(Vector3 v, float factor)
{
    return Call_VornaEngine_Vector3_op_Multiply_VornaEngine_Vector3_Single(v, factor);
}
Quaternion Product(Quaternion a, Quaternion b)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b);
}
Quaternion Rotation(Transform* self) { return Call_VornaEngine_Transform_get_rotation(self); }
void SetRotation(Transform* self, Quaternion q)
{
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(self, q);
}
// The quaternion of Euler angles in degrees, through the value type's conversion from radians.
Quaternion FromDegrees(Vector3 degrees)
{
    return Call_VornaEngine_Quaternion_Internal_FromEulerRad_VornaEngine_Vector3(Times(degrees, kDegreesToRadians));
}

} // namespace

// ---- Positions, rotations, scales and matrices: by address through a zero-initialised local ----

Vector3 VornaEngine_Transform_get_position(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_Transform_INTERNAL_get_position_VornaEngine_Vector3Ref(self, &value);
    return value;
}
void VornaEngine_Transform_set_position_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_INTERNAL_set_position_VornaEngine_Vector3Ref(self, &value_);
}
Vector3 VornaEngine_Transform_get_localPosition(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_Transform_INTERNAL_get_localPosition_VornaEngine_Vector3Ref(self, &value);
    return value;
}
void VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_INTERNAL_set_localPosition_VornaEngine_Vector3Ref(self, &value_);
}
Vector3 VornaEngine_Transform_get_eulerAngles(Transform* self, const ZentuMethod*)
{
    const Vector3 radians = Call_VornaEngine_Quaternion_Internal_ToEulerRad_VornaEngine_Quaternion(Rotation(self));
    return Times(radians, kRadiansToDegrees);
}
void VornaEngine_Transform_set_eulerAngles_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    SetRotation(self, FromDegrees(value_));
}
Vector3 VornaEngine_Transform_get_localEulerAngles(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_Transform_INTERNAL_get_localEulerAngles_VornaEngine_Vector3Ref(self, &value);
    return value;
}
void VornaEngine_Transform_set_localEulerAngles_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_INTERNAL_set_localEulerAngles_VornaEngine_Vector3Ref(self, &value_);
}
Quaternion VornaEngine_Transform_get_rotation(Transform* self, const ZentuMethod*)
{
    Quaternion value{};
    Call_VornaEngine_Transform_INTERNAL_get_rotation_VornaEngine_QuaternionRef(self, &value);
    return value;
}
void VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(Transform* self, Quaternion value_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_INTERNAL_set_rotation_VornaEngine_QuaternionRef(self, &value_);
}
Quaternion VornaEngine_Transform_get_localRotation(Transform* self, const ZentuMethod*)
{
    Quaternion value{};
    Call_VornaEngine_Transform_INTERNAL_get_localRotation_VornaEngine_QuaternionRef(self, &value);
    return value;
}
void VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(Transform* self, Quaternion value_,
                                                                    const ZentuMethod*)
{
    Call_VornaEngine_Transform_INTERNAL_set_localRotation_VornaEngine_QuaternionRef(self, &value_);
}
Vector3 VornaEngine_Transform_get_localScale(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_Transform_INTERNAL_get_localScale_VornaEngine_Vector3Ref(self, &value);
    return value;
}
void VornaEngine_Transform_set_localScale_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_INTERNAL_set_localScale_VornaEngine_Vector3Ref(self, &value_);
}
Vector3 VornaEngine_Transform_get_lossyScale(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_Transform_INTERNAL_get_lossyScale_VornaEngine_Vector3Ref(self, &value);
    return value;
}
Matrix4x4 VornaEngine_Transform_get_worldToLocalMatrix(Transform* self, const ZentuMethod*)
{
    Matrix4x4 value{};
    Call_VornaEngine_Transform_INTERNAL_get_worldToLocalMatrix_VornaEngine_Matrix4x4Ref(self, &value);
    return value;
}
Matrix4x4 VornaEngine_Transform_get_localToWorldMatrix(Transform* self, const ZentuMethod*)
{
    Matrix4x4 value{};
    Call_VornaEngine_Transform_INTERNAL_get_localToWorldMatrix_VornaEngine_Matrix4x4Ref(self, &value);
    return value;
}
Vector3 VornaEngine_Transform_get_forward(Transform* self, const ZentuMethod*)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        Rotation(self), Call_VornaEngine_Vector3_get_forward());
}

// ---- The hierarchy ----

Transform* VornaEngine_Transform_get_parent(Transform* self, const ZentuMethod*)
{
    return Call_VornaEngine_Transform_get_parentInternal(self);
}
// A rectangle transform (the sealed class itself) is warned that SetParent keeps its layout; it is reparented all
// the same.
void VornaEngine_Transform_set_parent_VornaEngine_Transform(Transform* self, Transform* value_, const ZentuMethod*)
{
    if (IsInst_VornaEngine_RectTransform(self) != nullptr)
        Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(
            reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuStringNewFromCString(
                "Setting the parent of a RectTransform through its parent property; SetParent with "
                "worldPositionStays false keeps the layout instead.")),
            reinterpret_cast<VornaEngine_Object_t*>(self));
    Call_VornaEngine_Transform_set_parentInternal_VornaEngine_Transform(self, value_);
}
void VornaEngine_Transform_SetParent_VornaEngine_Transform(Transform* self, Transform* parent_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(self, parent_, true);
}
Transform* VornaEngine_Transform_FindChild_String(Transform* self, ManagedString* name_, const ZentuMethod*)
{
    return Call_VornaEngine_Transform_Find_String(self, name_);
}

// ---- Points and directions ----

Vector3 VornaEngine_Transform_TransformDirection_VornaEngine_Vector3(Transform* self, Vector3 direction_,
                                                                     const ZentuMethod*)
{
    return Call_VornaEngine_Transform_INTERNAL_CALL_TransformDirection_VornaEngine_Transform_VornaEngine_Vector3Ref(
        self, &direction_);
}
Vector3 VornaEngine_Transform_InverseTransformDirection_VornaEngine_Vector3(Transform* self, Vector3 direction_,
                                                                            const ZentuMethod*)
{
    return Call_VornaEngine_Transform_INTERNAL_CALL_InverseTransformDirection_VornaEngine_Transform_VornaEngine_Vector3Ref(
        self, &direction_);
}
Vector3 VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(Transform* self, Vector3 position_, const ZentuMethod*)
{
    return Call_VornaEngine_Transform_INTERNAL_CALL_TransformPoint_VornaEngine_Transform_VornaEngine_Vector3Ref(
        self, &position_);
}
Vector3 VornaEngine_Transform_TransformPoint_Single_Single_Single(Transform* self, float x_, float y_, float z_,
                                                                  const ZentuMethod*)
{
    Vector3 position{x_, y_, z_};
    return Call_VornaEngine_Transform_INTERNAL_CALL_TransformPoint_VornaEngine_Transform_VornaEngine_Vector3Ref(
        self, &position);
}
Vector3 VornaEngine_Transform_InverseTransformPoint_VornaEngine_Vector3(Transform* self, Vector3 position_,
                                                                        const ZentuMethod*)
{
    return Call_VornaEngine_Transform_INTERNAL_CALL_InverseTransformPoint_VornaEngine_Transform_VornaEngine_Vector3Ref(
        self, &position_);
}

// ---- Moving and turning ----

void VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(Transform* self,
                                                                                    Vector3 translation_,
                                                                                    int32_t relativeTo_,
                                                                                    const ZentuMethod*)
{
    const Vector3 position = Call_VornaEngine_Transform_get_position(self);
    if (relativeTo_ == kSpaceWorld)
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(self, Add(position, translation_));
    else
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(
            self, Add(position, Call_VornaEngine_Transform_TransformDirection_VornaEngine_Vector3(self, translation_)));
}
void VornaEngine_Transform_Translate_VornaEngine_Vector3(Transform* self, Vector3 translation_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(self, translation_, kSpaceSelf);
}
void VornaEngine_Transform_Translate_Single_Single_Single(Transform* self, float x_, float y_, float z_,
                                                          const ZentuMethod*)
{
    Call_VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(self, Vector3{x_, y_, z_},
                                                                                        kSpaceSelf);
}
void VornaEngine_Transform_Translate_Single_Single_Single_VornaEngine_TransformSpace(Transform* self, float x_,
                                                                                     float y_, float z_,
                                                                                     int32_t relativeTo_,
                                                                                     const ZentuMethod*)
{
    Call_VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(self, Vector3{x_, y_, z_},
                                                                                        relativeTo_);
}
void VornaEngine_Transform_Rotate_VornaEngine_Vector3_VornaEngine_TransformSpace(Transform* self, Vector3 eulerAngles_,
                                                                                 int32_t relativeTo_,
                                                                                 const ZentuMethod*)
{
    const Quaternion q = FromDegrees(eulerAngles_);
    if (relativeTo_ == kSpaceSelf)
    {
        Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(
            self, Product(Call_VornaEngine_Transform_get_localRotation(self), q));
        return;
    }
    // About the world axes: the turn is conjugated into the object's frame, each factor read anew.
    const Quaternion r = Rotation(self);
    const Quaternion inverse = Call_VornaEngine_Quaternion_Inverse_VornaEngine_Quaternion(Rotation(self));
    SetRotation(self, Product(r, Product(Product(inverse, q), Rotation(self))));
}
void VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(Transform* self, Transform* target_,
                                                                            Vector3 worldUp_, const ZentuMethod*)
{
    // A destroyed target equals null: nothing to look at.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(target_))
        return;
    Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(
        self, Call_VornaEngine_Transform_get_position(target_), worldUp_);
}
void VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(Transform* self, Vector3 worldPosition_,
                                                                          Vector3 worldUp_, const ZentuMethod*)
{
    Call_VornaEngine_Transform_INTERNAL_CALL_LookAt_VornaEngine_Transform_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref(
        self, &worldPosition_, &worldUp_);
}

// ---- Enumerating the children ----

ManagedObject* VornaEngine_Transform_GetEnumerator(Transform* self, const ZentuMethod*)
{
    return New_VornaEngine_TransformChildEnumerator_VornaEngine_Transform(self);
}

void VornaEngine_TransformChildEnumerator_ctor_VornaEngine_Transform(Enumerator* self, Transform* outer_,
                                                                     const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->outer = outer_;
    self->currentIndex = -1;
}
bool VornaEngine_TransformChildEnumerator_MoveNext(Enumerator* self, const ZentuMethod*)
{
    const int32_t count = Call_VornaEngine_Transform_get_childCount(self->outer);
    return ++self->currentIndex < count;
}
ManagedObject* VornaEngine_TransformChildEnumerator_get_Current(Enumerator* self, const ZentuMethod*)
{
    return Call_VornaEngine_Transform_GetChild_Int32(self->outer, self->currentIndex);
}
void VornaEngine_TransformChildEnumerator_Reset(Enumerator* self, const ZentuMethod*) { self->currentIndex = -1; }
