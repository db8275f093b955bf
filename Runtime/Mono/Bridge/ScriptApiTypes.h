// The engine script API's types as its internal calls see them. The natives of those calls are defined
// as zentu::icall::<name> with the generated types' names, so they mangle as the program's table of
// natives expects; this module cannot include the scripts' generated headers, so it declares the
// classes it only passes by pointer and spells out the value types it reads and returns, field for field
// as the generated structs (the layouts equal the engine's Vector3f, Quaternionf, Matrix4x4f, AABB, Ray
// and Rectf, checked below and by the script API's layout tests).
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

struct System_Type_t;
struct VornaEngine_Object_t;
struct VornaEngine_Gradient_t;

struct VornaEngine_Vector3_t
{
    float x;
    float y;
    float z;
};
struct VornaEngine_Quaternion_t
{
    float x;
    float y;
    float z;
    float w;
};
struct VornaEngine_Matrix4x4_t
{
    float m00;
    float m10;
    float m20;
    float m30;
    float m01;
    float m11;
    float m21;
    float m31;
    float m02;
    float m12;
    float m22;
    float m32;
    float m03;
    float m13;
    float m23;
    float m33;
};
struct VornaEngine_Bounds_t
{
    VornaEngine_Vector3_t m_Center;
    VornaEngine_Vector3_t m_Extents;
};
struct VornaEngine_Ray_t
{
    VornaEngine_Vector3_t m_Origin;
    VornaEngine_Vector3_t m_Direction;
};

static_assert(sizeof(VornaEngine_Vector3_t) == sizeof(Vector3f), "Vector3 crosses as Vector3f");
static_assert(sizeof(VornaEngine_Quaternion_t) == sizeof(Quaternionf), "Quaternion crosses as Quaternionf");
static_assert(sizeof(VornaEngine_Matrix4x4_t) == sizeof(Matrix4x4f), "Matrix4x4 crosses as Matrix4x4f");
static_assert(sizeof(VornaEngine_Bounds_t) == sizeof(AABB), "Bounds crosses as AABB");
static_assert(sizeof(VornaEngine_Ray_t) == sizeof(Ray), "Ray crosses as Ray");

inline Vector3f ToNative(const VornaEngine_Vector3_t& v) { return Vector3f(v.x, v.y, v.z); }
inline VornaEngine_Vector3_t FromNative(const Vector3f& v) { return VornaEngine_Vector3_t{v.x, v.y, v.z}; }
inline Quaternionf ToNative(const VornaEngine_Quaternion_t& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
inline VornaEngine_Quaternion_t FromNative(const Quaternionf& q)
{
    return VornaEngine_Quaternion_t{q.x, q.y, q.z, q.w};
}
inline Matrix4x4f ToNative(const VornaEngine_Matrix4x4_t& m) { return Matrix4x4f(&m.m00); }
inline VornaEngine_Matrix4x4_t FromNative(const Matrix4x4f& m)
{
    const float* e = m.GetPtr();
    return VornaEngine_Matrix4x4_t{e[0], e[1], e[2],  e[3],  e[4],  e[5],  e[6],  e[7],
                                   e[8], e[9], e[10], e[11], e[12], e[13], e[14], e[15]};
}
inline AABB ToNative(const VornaEngine_Bounds_t& b) { return AABB(ToNative(b.m_Center), ToNative(b.m_Extents)); }
inline Ray ToNative(const VornaEngine_Ray_t& r) { return Ray(ToNative(r.m_Origin), ToNative(r.m_Direction)); }

// The script Rect, field for field (x, y, width, height): the engine's Rectf.
struct VornaEngine_Rect_t
{
    float m_XMin;
    float m_YMin;
    float m_Width;
    float m_Height;
};
static_assert(sizeof(VornaEngine_Rect_t) == sizeof(Rectf), "Rect crosses as Rectf");
inline Rectf ToNative(const VornaEngine_Rect_t& r) { return Rectf(r.m_XMin, r.m_YMin, r.m_Width, r.m_Height); }
inline VornaEngine_Rect_t FromNative(const Rectf& r) { return VornaEngine_Rect_t{r.x, r.y, r.width, r.height}; }

struct VornaEngine_Vector2_t
{
    float x;
    float y;
};
struct VornaEngine_Vector4_t
{
    float x;
    float y;
    float z;
    float w;
};
// The script Color (r, g, b, a floats) and Color32 (four bytes): the engine's ColorRGBAf and ColorRGBA32.
struct VornaEngine_Color_t
{
    float r, g, b, a;
};
struct VornaEngine_Color32_t
{
    uint8_t r, g, b, a;
};
// Arrays of these cross to native code in place: four weights then four bone indices (the mesh's
// BoneInfluence), and a mesh instance id, a submesh index and a matrix.
struct VornaEngine_BoneWeight_t
{
    float m_Weight0, m_Weight1, m_Weight2, m_Weight3;
    int32_t m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3;
};
struct VornaEngine_CombineInstance_t
{
    int32_t m_MeshInstanceID;
    int32_t m_SubMeshIndex;
    VornaEngine_Matrix4x4_t m_Transform;
};
static_assert(sizeof(VornaEngine_Vector2_t) == 8 && sizeof(VornaEngine_Vector4_t) == 16, "vector element sizes");
static_assert(sizeof(VornaEngine_Color_t) == 16 && sizeof(VornaEngine_Color32_t) == 4, "colour element sizes");
static_assert(sizeof(VornaEngine_BoneWeight_t) == 32, "BoneWeight is 32 bytes");
static_assert(sizeof(VornaEngine_CombineInstance_t) == 72, "CombineInstance is 72 bytes");
// Read in place by native code: the shell's Touch record, field for field.
struct VornaEngine_Touch_t
{
    int32_t m_FingerId;
    VornaEngine_Vector2_t m_Position;
    VornaEngine_Vector2_t m_RawPosition;
    VornaEngine_Vector2_t m_PositionDelta;
    float m_TimeDelta;
    int32_t m_TapCount;
    int32_t m_Phase;
};
static_assert(sizeof(VornaEngine_Touch_t) == 40, "Touch crosses as the shell's 40-byte record");
// Written in place by the display's natives: the render texture's instance id, then the native surface.
struct VornaEngine_RenderBuffer_t
{
    int32_t m_RenderTextureInstanceID;
    intptr_t m_BufferPtr;
};
static_assert(sizeof(VornaEngine_RenderBuffer_t) == 16, "RenderBuffer is an id and a pointer-aligned surface");
