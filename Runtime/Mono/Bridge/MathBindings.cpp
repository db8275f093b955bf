// Natives of the internal calls of VornaEngine.Quaternion, Matrix4x4 and Bounds: the engine's math on
// values the managed side passes by address.
#include <cmath>
#include <utility>

#include "Runtime/Log/Log.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mono/Bridge/LookRotation.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"

namespace
{

// The slab test in the order x, y, z: fails once the far distance drops below the near one or below 0.
// The distance is the near one, negative when the ray starts inside the box.
bool IntersectRayBox(const Ray& ray, const AABB& box, float& distance)
{
    // The interval starts as the whole line and each axis can only narrow it. For a box from -1 to
    // 1 on each axis and a ray from (0, 0, -5) along (0, 0, 1), x and y leave it alone and z makes
    // it 4 to 6, so the distance is 4. From the box's centre it is -1 to 1, and the distance is
    // -1.
    float nearDistance = -INFINITY;
    float farDistance = INFINITY;
    const Vector3f min = box.GetMin(), max = box.GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float origin = ray.origin[axis], direction = ray.direction[axis];
        // Dividing by this zero would give infinities, or NaN for an origin exactly on a face. The
        // comparisons below count a face as inside.
        if (direction == 0.0f)
        {
            // Parallel to the slab: inside it on this axis or no hit at all.
            if (origin < min[axis] || origin > max[axis])
                return false;
            continue;
        }
        float t1 = (min[axis] - origin) / direction;
        float t2 = (max[axis] - origin) / direction;
        // A ray running down the axis meets the max face first: from 5 along -1 with a box from -1
        // to 1, t1 is 6 and t2 is 4, and the swap restores entry before exit.
        if (t1 > t2)
            std::swap(t1, t2);
        nearDistance = t1 > nearDistance ? t1 : nearDistance;
        farDistance = t2 < farDistance ? t2 : farDistance;
        // The second test rejects a box behind the ray: from 5 along +1 the same box gives -6 to
        // -4, and the far end is below 0.
        if (farDistance < nearDistance || farDistance < 0.0f)
            return false;
    }
    // Written only on a hit, so after a miss the caller's variable keeps its old value.
    distance = nearDistance;
    return true;
}

} // namespace

namespace zentu::icall
{

VornaEngine_Quaternion_t
VornaEngine_Quaternion_INTERNAL_CALL_AngleAxis_Single_VornaEngine_Vector3Ref(float angle_, VornaEngine_Vector3_t* axis_)
{
    const Vector3f axis = ToNative(*axis_);
    const float length = Magnitude(axis);
    // An axis too short to give a direction yields the identity, which also keeps the divisions
    // below away from zero.
    if (length <= 0.000001f)
        return VornaEngine_Quaternion_t{0.0f, 0.0f, 0.0f, 1.0f};
    // Degrees to radians, then halved, as a quaternion holds the half angle. For 90 degrees about
    // (0, 2, 0), half is about 0.785, sine and cosine are both about 0.707, and the length 2 is
    // divided out: (0, 0.707, 0, 0.707).
    const float half = angle_ / 360.0f * (2.0f * 3.1415927f) * 0.5f;
    const float s = std::sin(half);
    return VornaEngine_Quaternion_t{axis.x / length * s, axis.y / length * s, axis.z / length * s, std::cos(half)};
}

VornaEngine_Quaternion_t
VornaEngine_Quaternion_INTERNAL_CALL_LookRotation_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref(
    VornaEngine_Vector3_t* forward_, VornaEngine_Vector3_t* upwards_)
{
    Quaternionf result;
    // A failed look rotation alone does not lead to the log: the helper then turns the forward
    // axis onto the direction, and gives up only if the direction is also 1e-5 or shorter.
    if (ComputeLookRotation(ToNative(*forward_), ToNative(*upwards_), result))
        return FromNative(result);
    LogMessage("Look rotation viewing vector is zero", 0, "", 0, LogModeInfo);
    return FromNative(Quaternionf::identity());
}

VornaEngine_Quaternion_t
VornaEngine_Quaternion_INTERNAL_CALL_Slerp_VornaEngine_QuaternionRef_VornaEngine_QuaternionRef_Single(
    VornaEngine_Quaternion_t* from_, VornaEngine_Quaternion_t* to_, float t_)
{
    // Held to 0 to 1, so 1.5 gives the end rotation rather than one beyond it.
    const float t = t_ < 0.0f ? 0.0f : (t_ > 1.0f ? 1.0f : t_);
    return FromNative(Slerp(ToNative(*from_), ToNative(*to_), t));
}

VornaEngine_Quaternion_t
VornaEngine_Quaternion_INTERNAL_CALL_Inverse_VornaEngine_QuaternionRef(VornaEngine_Quaternion_t* rotation_)
{
    // The conjugate equals the inverse only for a quaternion of unit length; nothing is normalised
    // here.
    return FromNative(Conjugate(ToNative(*rotation_)));
}

VornaEngine_Vector3_t
VornaEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad_VornaEngine_QuaternionRef(VornaEngine_Quaternion_t* rotation_)
{
    // Normalised first, so the angles do not depend on the quaternion's length.
    return FromNative(EulerFromQuaternion(NormalizeSafe(ToNative(*rotation_))));
}

VornaEngine_Quaternion_t
VornaEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad_VornaEngine_Vector3Ref(VornaEngine_Vector3_t* euler_)
{
    // The angles go on as given; this call does no conversion from degrees.
    return FromNative(EulerToQuaternion(ToNative(*euler_)));
}

VornaEngine_Matrix4x4_t
VornaEngine_Matrix4x4_INTERNAL_CALL_Inverse_VornaEngine_Matrix4x4Ref(VornaEngine_Matrix4x4_t* m_)
{
    Matrix4x4f matrix = ToNative(*m_);
    // Inverts a local copy in place, leaving the script's matrix as it was. The success flag is
    // dropped; the Invert native below returns it.
    Matrix4x4f::Invert(matrix, matrix);
    return FromNative(matrix);
}

VornaEngine_Matrix4x4_t
VornaEngine_Matrix4x4_INTERNAL_CALL_Transpose_VornaEngine_Matrix4x4Ref(VornaEngine_Matrix4x4_t* m_)
{
    Matrix4x4f matrix = ToNative(*m_);
    matrix.Transpose();
    return FromNative(matrix);
}

bool VornaEngine_Matrix4x4_INTERNAL_CALL_Invert_VornaEngine_Matrix4x4Ref_VornaEngine_Matrix4x4Ref(
    VornaEngine_Matrix4x4_t* inMatrix_, VornaEngine_Matrix4x4_t* dest_)
{
    Matrix4x4f result;
    // The result is built in a local and copied out afterwards, so both addresses may name the
    // same matrix. The copy is made whether or not the inversion succeeded.
    const bool inverted = Matrix4x4f::Invert(ToNative(*inMatrix_), result);
    *dest_ = FromNative(result);
    return inverted;
}

VornaEngine_Matrix4x4_t
VornaEngine_Matrix4x4_INTERNAL_CALL_TRS_VornaEngine_Vector3Ref_VornaEngine_QuaternionRef_VornaEngine_Vector3Ref(
    VornaEngine_Vector3_t* pos_, VornaEngine_Quaternion_t* q_, VornaEngine_Vector3_t* s_)
{
    Matrix4x4f matrix;
    // The rotation is passed on as it comes, without normalising it here.
    matrix.SetTRS(ToNative(*pos_), ToNative(*q_), ToNative(*s_));
    return FromNative(matrix);
}

VornaEngine_Matrix4x4_t VornaEngine_Matrix4x4_Ortho_Single_Single_Single_Single_Single_Single(float left_, float right_,
                                                                                              float bottom_, float top_,
                                                                                              float zNear_, float zFar_)
{
    Matrix4x4f matrix;
    matrix.SetOrtho(left_, right_, bottom_, top_, zNear_, zFar_);
    return FromNative(matrix);
}

VornaEngine_Matrix4x4_t VornaEngine_Matrix4x4_Perspective_Single_Single_Single_Single(float fov_, float aspect_,
                                                                                      float zNear_, float zFar_)
{
    Matrix4x4f matrix;
    matrix.SetPerspective(fov_, aspect_, zNear_, zFar_);
    return FromNative(matrix);
}

bool VornaEngine_Matrix4x4_get_isIdentity(VornaEngine_Matrix4x4_t* self)
{
    // Compared with a tolerance, so small rounding left by earlier matrix products does not
    // matter.
    return ToNative(*self).IsIdentity(0.00001f);
}

bool VornaEngine_Bounds_INTERNAL_CALL_Internal_Contains_VornaEngine_BoundsRef_VornaEngine_Vector3Ref(
    VornaEngine_Bounds_t* m_, VornaEngine_Vector3_t* point_)
{
    return ToNative(*m_).Contains(ToNative(*point_));
}

float VornaEngine_Bounds_INTERNAL_CALL_Internal_SqrDistance_VornaEngine_BoundsRef_VornaEngine_Vector3Ref(
    VornaEngine_Bounds_t* m_, VornaEngine_Vector3_t* point_)
{
    // The helper takes the point first, the reverse of the script's order. The distance is
    // squared: a point 3 units from the box gives 9.
    return SqrDistancePointAABB(ToNative(*point_), ToNative(*m_));
}

bool VornaEngine_Bounds_INTERNAL_CALL_Internal_IntersectRay_VornaEngine_RayRef_VornaEngine_BoundsRef_SingleRef(
    VornaEngine_Ray_t* ray_, VornaEngine_Bounds_t* bounds_, float* distance_)
{
    // The script's own float is handed down by reference and is therefore set only on a hit.
    return IntersectRayBox(ToNative(*ray_), ToNative(*bounds_), *distance_);
}

} // namespace zentu::icall
