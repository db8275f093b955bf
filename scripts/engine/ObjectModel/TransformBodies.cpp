// VornaEngine.Transform: the value-type properties and methods forward by address to the engine's
// transform; Euler angles, the forward direction, Translate, Rotate, LookAt at a transform and the
// enumeration of the children are computed here from those calls.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Transform = VornaEngine::Transform;
using Vector3 = VornaEngine::Vector3;
using Quaternion = VornaEngine::Quaternion;
using Matrix4x4 = VornaEngine::Matrix4x4;
using Enumerator = VornaEngine::TransformChildEnumerator;

namespace
{

// Both factors describe the same ratio and undo each other within float precision: 180 times
// 0.017453292 is about 3.14159, and that times 57.29578 is about 180 again. Scripts see Euler
// angles in degrees while the quaternion conversions work in radians, so each crossing applies
// exactly one of the two.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// Translate tests for the world value and treats everything else as self space, while Rotate tests
// for the self value and treats everything else as world space. An argument of 2 would therefore
// move along the object's own axes but turn about the world axes.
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
// Quaternion multiplication is not commutative, so the order of the arguments carries meaning.
// Rotate depends on it: a turn on the right of the current rotation acts in the object's own
// frame, one on the left acts in the outer frame.
Quaternion Product(Quaternion a, Quaternion b)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b);
}
// Reads the world rotation through the property, not the local one. Every call asks the engine
// again, so two calls in one expression are two separate reads.
Quaternion Rotation(Transform* self) { return self->rotation(); }
void SetRotation(Transform* self, Quaternion q) { self->set_rotation(q); }
// The quaternion of Euler angles in degrees, through the value type's conversion from radians.
Quaternion FromDegrees(Vector3 degrees)
{
    return VornaEngine::Quaternion::Internal_FromEulerRad(Times(degrees, kDegreesToRadians));
}

} // namespace

// ---- Positions, rotations, scales and matrices: by address through a zero-initialised local ----

Vector3 VornaEngine_Transform_get_position(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    self->INTERNAL_get_position(&value);
    return value;
}
void VornaEngine_Transform_set_position_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    // The parameter is this function's own copy, so the engine gets an address without access to
    // the caller's vector. That address is valid only until the function returns; the same holds
    // for every setter here that passes &value_.
    self->INTERNAL_set_position(&value_);
}
Vector3 VornaEngine_Transform_get_localPosition(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    self->INTERNAL_get_localPosition(&value);
    return value;
}
void VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    self->INTERNAL_set_localPosition(&value_);
}
Vector3 VornaEngine_Transform_get_eulerAngles(Transform* self, const ZentuMethod*)
{
    // The angles are derived from the world rotation on each read and are not stored as angles.
    // Since the setter keeps only a quaternion, reading back need not give the same three numbers
    // that were set, even though the orientation agrees.
    const Vector3 radians = VornaEngine::Quaternion::Internal_ToEulerRad(Rotation(self));
    return Times(radians, kRadiansToDegrees);
}
void VornaEngine_Transform_set_eulerAngles_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    // Replaces the whole world rotation, so all three angles must be supplied together. An angle
    // of 90 becomes about 1.5708 radians before the quaternion is built. To change one axis, a
    // caller reads the vector, edits it and writes it back.
    SetRotation(self, FromDegrees(value_));
}
Vector3 VornaEngine_Transform_get_localEulerAngles(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    // Unlike eulerAngles, the local angles come straight from the engine with no quaternion step
    // and no unit factor here. Applying the degree factor to this pair as well would change the
    // values scripts see.
    self->INTERNAL_get_localEulerAngles(&value);
    return value;
}
void VornaEngine_Transform_set_localEulerAngles_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    self->INTERNAL_set_localEulerAngles(&value_);
}
Quaternion VornaEngine_Transform_get_rotation(Transform* self, const ZentuMethod*)
{
    Quaternion value{};
    self->INTERNAL_get_rotation(&value);
    return value;
}
void VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(Transform* self, Quaternion value_, const ZentuMethod*)
{
    self->INTERNAL_set_rotation(&value_);
}
Quaternion VornaEngine_Transform_get_localRotation(Transform* self, const ZentuMethod*)
{
    Quaternion value{};
    self->INTERNAL_get_localRotation(&value);
    return value;
}
void VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(Transform* self, Quaternion value_,
                                                                    const ZentuMethod*)
{
    self->INTERNAL_set_localRotation(&value_);
}
Vector3 VornaEngine_Transform_get_localScale(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    self->INTERNAL_get_localScale(&value);
    return value;
}
void VornaEngine_Transform_set_localScale_VornaEngine_Vector3(Transform* self, Vector3 value_, const ZentuMethod*)
{
    self->INTERNAL_set_localScale(&value_);
}
Vector3 VornaEngine_Transform_get_lossyScale(Transform* self, const ZentuMethod*)
{
    Vector3 value{};
    self->INTERNAL_get_lossyScale(&value);
    return value;
}
Matrix4x4 VornaEngine_Transform_get_worldToLocalMatrix(Transform* self, const ZentuMethod*)
{
    Matrix4x4 value{};
    self->INTERNAL_get_worldToLocalMatrix(&value);
    return value;
}
Matrix4x4 VornaEngine_Transform_get_localToWorldMatrix(Transform* self, const ZentuMethod*)
{
    Matrix4x4 value{};
    self->INTERNAL_get_localToWorldMatrix(&value);
    return value;
}
Vector3 VornaEngine_Transform_get_forward(Transform* self, const ZentuMethod*)
{
    // The constant forward vector is turned by the world rotation, with the quaternion as the left
    // operand because this overload takes the vector on the right. The result is computed anew on
    // each read, so it follows a rotation set just before.
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        Rotation(self), VornaEngine::Vector3::forward());
}

// ---- The hierarchy ----

Transform* VornaEngine_Transform_get_parent(Transform* self, const ZentuMethod*) { return self->parentInternal(); }
// A rectangle transform (the sealed class itself) is warned that SetParent keeps its layout; it is reparented all
// the same.
void VornaEngine_Transform_set_parent_VornaEngine_Transform(Transform* self, Transform* value_, const ZentuMethod*)
{
    // The type test only decides whether to log. The message string is allocated on this branch
    // alone, so other transforms pay nothing for it, and self goes along as the object the log
    // entry refers to.
    if (IsInst_VornaEngine_RectTransform(self) != nullptr)
        Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(
            reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuStringNewFromCString(
                "Setting the parent of a RectTransform through its parent property; SetParent with "
                "worldPositionStays false keeps the layout instead.")),
            self);
    // Runs on both paths, after any warning, so the log entry is written while the old parent is
    // still in place.
    self->set_parentInternal(value_);
}
void VornaEngine_Transform_SetParent_VornaEngine_Transform(Transform* self, Transform* parent_, const ZentuMethod*)
{
    // The true is the flag that the warning above calls worldPositionStays. This short form
    // therefore chooses the opposite of what that message advises for rectangle transforms, whose
    // callers need the overload with the flag and false.
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(self, parent_, true);
}
Transform* VornaEngine_Transform_FindChild_String(Transform* self, ManagedString* name_, const ZentuMethod*)
{
    // An alias: matching rules and the result for an unknown name are those of Find, so a change
    // there shows here too.
    return self->Find(name_);
}

// ---- Points and directions ----

Vector3 VornaEngine_Transform_TransformDirection_VornaEngine_Vector3(Transform* self, Vector3 direction_,
                                                                     const ZentuMethod*)
{
    // The INTERNAL_CALL functions are static and take the transform as their first argument,
    // unlike the INTERNAL_get and INTERNAL_set members called on self. Vectors still travel by
    // address, here that of the local parameter copy.
    return VornaEngine::Transform::INTERNAL_CALL_TransformDirection(self, &direction_);
}
Vector3 VornaEngine_Transform_InverseTransformDirection_VornaEngine_Vector3(Transform* self, Vector3 direction_,
                                                                            const ZentuMethod*)
{
    return VornaEngine::Transform::INTERNAL_CALL_InverseTransformDirection(self, &direction_);
}
Vector3 VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(Transform* self, Vector3 position_, const ZentuMethod*)
{
    return VornaEngine::Transform::INTERNAL_CALL_TransformPoint(self, &position_);
}
Vector3 VornaEngine_Transform_TransformPoint_Single_Single_Single(Transform* self, float x_, float y_, float z_,
                                                                  const ZentuMethod*)
{
    // The three components need a local vector because the internal call takes an address. This
    // overload reaches the engine directly, so a change made only in the Vector3 overload would
    // not affect it.
    Vector3 position{x_, y_, z_};
    return VornaEngine::Transform::INTERNAL_CALL_TransformPoint(self, &position);
}
Vector3 VornaEngine_Transform_InverseTransformPoint_VornaEngine_Vector3(Transform* self, Vector3 position_,
                                                                        const ZentuMethod*)
{
    return VornaEngine::Transform::INTERNAL_CALL_InverseTransformPoint(self, &position_);
}

// ---- Moving and turning ----

void VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(Transform* self,
                                                                                    Vector3 translation_,
                                                                                    int32_t relativeTo_,
                                                                                    const ZentuMethod*)
{
    // The position is in world space, so a self-space translation must first be turned into a
    // world vector by TransformDirection; a world translation is added as it is. From position (1,
    // 0, 0), a world translation of (0, 0, 2) leads to (1, 0, 2).
    const Vector3 position = self->position();
    if (relativeTo_ == kSpaceWorld)
        self->set_position(Add(position, translation_));
    else
        self->set_position(Add(position, self->TransformDirection(translation_)));
}
void VornaEngine_Transform_Translate_VornaEngine_Vector3(Transform* self, Vector3 translation_, const ZentuMethod*)
{
    // Leaving out the space means self space, so the object moves along its own axes. The overload
    // with three floats uses the same default, and both must stay in step.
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
    // Converted once, before the branch, so both spaces use the same turn. The angles are in
    // degrees.
    const Quaternion q = FromDegrees(eulerAngles_);
    if (relativeTo_ == kSpaceSelf)
    {
        // The turn stands on the right of the local rotation and so acts about the object's own
        // axes. An object turned 90 degrees about y and then rotated by (0, 45, 0) ends at 135
        // degrees about y.
        self->set_localRotation(Product(self->localRotation(), q));
        return;
    }
    // About the world axes: the turn is conjugated into the object's frame, each factor read anew.
    const Quaternion r = Rotation(self);
    // With R for the current rotation, the line below sets R * ((inverse(R) * q) * R). R and its
    // inverse cancel, which leaves q * R: the turn on the left, about the world axes. This relies
    // on every read returning the same R, and it does, since the only write comes after the last
    // read.
    const Quaternion inverse = VornaEngine::Quaternion::Inverse(Rotation(self));
    SetRotation(self, Product(r, Product(Product(inverse, q), Rotation(self))));
}
void VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(Transform* self, Transform* target_,
                                                                            Vector3 worldUp_, const ZentuMethod*)
{
    // A destroyed target equals null: nothing to look at.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(target_))
        return;
    // The target's position is read once, so the object faces where the target is now and does not
    // follow it later. For a null or destroyed target the early return leaves the rotation
    // unchanged.
    Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(self, target_->position(), worldUp_);
}
void VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(Transform* self, Vector3 worldPosition_,
                                                                          Vector3 worldUp_, const ZentuMethod*)
{
    VornaEngine::Transform::INTERNAL_CALL_LookAt(self, &worldPosition_, &worldUp_);
}

// ---- Enumerating the children ----

ManagedObject* VornaEngine_Transform_GetEnumerator(Transform* self, const ZentuMethod*)
{
    // Every call creates a new enumerator with its own index, so nested or parallel walks over the
    // same transform do not disturb each other.
    return New_VornaEngine_TransformChildEnumerator_VornaEngine_Transform(self);
}

void VornaEngine_TransformChildEnumerator_ctor_VornaEngine_Transform(Enumerator* self, Transform* outer_,
                                                                     const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->outer = outer_;
    // The index starts before the first child, so MoveNext has to be called once before Current is
    // read.
    self->currentIndex = -1;
}
bool VornaEngine_TransformChildEnumerator_MoveNext(Enumerator* self, const ZentuMethod*)
{
    // The count is read again on each step, so children added or removed during a walk change
    // where it ends. The enumerator remembers a position and not a child, so reordering or
    // detaching children inside the loop can change which one comes next.
    const int32_t count = self->outer->childCount();
    // The index advances before the comparison. With three children it goes from -1 to 0, 1 and 2,
    // returning true each time, then to 3, returning false. With no children the first call
    // already returns false.
    return ++self->currentIndex < count;
}
ManagedObject* VornaEngine_TransformChildEnumerator_get_Current(Enumerator* self, const ZentuMethod*)
{
    // The index is handed on without a range check here, so Current is meaningful only after
    // MoveNext has returned true. Reading it does not advance the walk.
    return self->outer->GetChild(self->currentIndex);
}
// Puts the index back to the constructor's starting value, so the next MoveNext leads to the first
// child again.
void VornaEngine_TransformChildEnumerator_Reset(Enumerator* self, const ZentuMethod*) { self->currentIndex = -1; }
