// Shadow maps: the camera's shadow cull values, the fitting of a light's shadow views around what the camera
// sees, the map itself (a temporary render texture the casters' shadow-caster passes draw into), the shadow
// keywords and the receivers' fade and split values.
//
// Rules kept: the cull fills the shadow cull values only when the quality level has shadows, a shadow distance above
// 0 and the device can draw them (`IsShadowsSupported`). The 2.0 device samples a Depth map and compares in the
// shader; the 3.0 device uses the ShadowMap format with hardware comparison ("SHADOWS_NATIVE"). A point light's cube
// faces hold the distance in range units packed into four channels; the additive pass compares 0.97 times its own
// distance with it. Known limit: a single-cascade map is drawn one texel inside its border while the shadow matrix
// spans the whole map, so receivers at the map's edge read up to a texel off.
#include "Runtime/RenderLoops/ShadowMaps.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Transform/Transform.h"

namespace ShadowMapsImpl
{
// Fits, draws and publishes the shadow map of one light. SetupShadowCullData fills a
// ShadowCullData from the camera; RenderShadowMap then picks a size, takes a temporary texture,
// gathers the casters and hands over to the routine for the light's type. That record is shared by
// all steps and also carries results, namely the splits and split spheres, while the world-to-map
// matrices go into M. A null texture means that the light has no shadow map. The keyword, fade and
// cascade functions pass the outcome on to the receivers' shaders.
constexpr int kFormatARGB32 = 0;
constexpr int kFormatDepth = 1;
constexpr int kFormatShadowMap = 3;
constexpr int kDepthBuffer16 = 1;
constexpr int kReadWriteLinear = 1;
constexpr uint32_t kTargetFlags = 12;

struct Keywords
{
    int off, depth, screen, cube, soft, splitSpheres, native;
};

const Keywords& ShadowKeywords()
{
    // The values follow the order in which the fields are declared, so a new field needs its name
    // at the same place here.
    static const Keywords k = {GetShaderKeywordIndex("SHADOWS_OFF"),   GetShaderKeywordIndex("SHADOWS_DEPTH"),
                               GetShaderKeywordIndex("SHADOWS_SCREEN"), GetShaderKeywordIndex("SHADOWS_CUBE"),
                               GetShaderKeywordIndex("SHADOWS_SOFT"),   GetShaderKeywordIndex("SHADOWS_SPLIT_SPHERES"),
                               GetShaderKeywordIndex("SHADOWS_NATIVE")};
    return k;
}

void SetKeyword(int index, bool on)
{
    // A keyword without an index is passed over, so callers need not check.
    if (index < 0)
        return;
    if (on)
        EnableShaderKeyword(g_ShaderKeywords, index);
    else
        DisableShaderKeyword(g_ShaderKeywords, index);
}

// Returns -1 both for an unknown name and for a name of the other kind.
int BuiltinIndex(const char* name, BuiltinNameKind kind)
{
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kind ? index : -1;
}

void SetBuiltinVector(const char* name, int& cache, float x, float y, float z, float w)
{
    // -2 means not looked up yet, -1 looked up without success, and 0 or more is the index. Each
    // name therefore needs its own static cache starting at -2, and a failed search is not
    // repeated.
    if (cache == -2)
        cache = BuiltinIndex(name, kBuiltinNameVector);
    if (cache >= 0 && IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetVector(cache, x, y, z, w);
}

void SetBuiltinMatrix(const char* name, int& cache, const Matrix4x4f& m)
{
    if (cache == -2)
        cache = BuiltinIndex(name, kBuiltinNameMatrix);
    if (cache >= 0 && IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetMatrix(cache, m.GetPtr());
}

void SetGlobalVector(const char* name, float x, float y, float z, float w)
{
    static const int32_t id = InternShaderPropertyName("_ShadowProjectionParams");
    // The name used for each shadow view keeps its id in a static; other names are interned on
    // each call. The text is compared, not the pointer.
    const int32_t property = std::string(name) == "_ShadowProjectionParams" ? id : InternShaderPropertyName(name);
    if (Velquin::g_GlobalProperties != nullptr)
        Velquin::g_GlobalProperties->SetVectorXYZW(property, x, y, z, w);
}

// No back end here collects directional shadows into a screen-space texture: receivers sample the map.
bool CollectsScreenSpaceShadows() { return false; }

// The OpenGL ES 2.0 device has no soft shadows.
bool SoftShadowsUnsupported()
{
    // Without a device the answer is that soft shadows are unsupported.
    if (!IsGfxDevice())
        return true;
    const int renderer = GetGfxDevice().GetRenderer();
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt;
}

QualitySetting CurrentQuality()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent() : QualitySetting();
}

float QualityShadowDistance()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetShadowDistance() : QualitySetting().shadowDistance;
}

Matrix4x4f Mul(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The right-hand matrix acts on a point first, so a view-projection is Mul(projection, view).
    Matrix4x4f r = a;
    r *= b;
    return r;
}

Vector3f Column(const Matrix4x4f& m, int c) { return Vector3f(m.Get(0, c), m.Get(1, c), m.Get(2, c)); }

Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    // Too short a vector gives zero instead of a division by almost nothing.
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The third column of the camera's matrix points backward, hence the sign.
Vector3f CameraForward(const Camera& camera) { return -Column(camera.GetCameraToWorldMatrix(), 2); }

Vector4f ToVector4(const Plane& p) { return Vector4f(p.normal.x, p.normal.y, p.normal.z, p.distance); }

Quaternionf LightRotation(const Light& light)
{
    GameObject* go = const_cast<Light&>(light).GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetRotation() : Quaternionf();
}

Vector3f LightPosition(const Light& light)
{
    GameObject* go = const_cast<Light&>(light).GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// World to light space without scale: the inverse of the light's position and rotation.
Matrix4x4f LightWorldToLocal(const Light& light)
{
    Matrix4x4f inverse;
    // A matrix that cannot be inverted is replaced by the identity, so the result is always
    // filled.
    if (!Matrix4x4f::InvertAffine(light.GetPositionRotationMatrix(), inverse))
        inverse.SetIdentity();
    return inverse;
}

int NextPowerOfTwo(int n)
{
    if (n <= 1)
        return 1;
    // Taking one away first keeps exact powers as they are: 512 stays 512, while 600 becomes 599,
    // fills up to 1023 and ends as 1024.
    uint32_t v = uint32_t(n) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return int(v + 1);
}

// S: clip (-1..1) to map coordinates (0..1) on every axis.
Matrix4x4f ClipToTexture()
{
    Matrix4x4f s;
    s.SetIdentity();
    for (int i = 0; i < 3; ++i)
    {
        // Half the value plus a half: -1 goes to 0 and 1 goes to 1.
        s.Get(i, i) = 0.5f;
        s.Get(i, 3) = 0.5f;
    }
    return s;
}

void ClearTarget(GfxDevice& device)
{
    // White and depth 1 are the farthest values, so a texel that no caster touches reads as
    // unshadowed.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    device.Clear(kGfxClearAll, white, 1.0f, 0);
}

// Wireframe off for the map, put back however the drawing ends.
struct WireframeScope
{
    GfxDevice& device;
    bool saved;
    explicit WireframeScope(GfxDevice& d) : device(d), saved(d.GetWireframe()) { device.SetWireframe(false); }
    ~WireframeScope() { device.SetWireframe(saved); }
};

void SetShadowView(GfxDevice& device, const Matrix4x4f& projection, const Matrix4x4f& view)
{
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(view.GetPtr());
    // Comes after both matrices, as the planes are derived from them.
    SetDeviceFrustumPlanes(device);
}

void SetProjectionParams(float nearPlane, float farPlane)
{
    SetGlobalVector("_ShadowProjectionParams", 0.0f, nearPlane, farPlane, 0.0f);
}

// Works in two rounds. The first fits a view for each cascade, the second draws them, and between
// the two the casters are given to cascades, which needs all the fits at once. Fills M and
// d.splitSpheres.
void RenderDirectional(ShadowCullData& d, const VisibleLight& visible, RenderTexture& texture, const MinMaxAABB& R,
                       MinMaxAABB C, const Quaternionf& q, const Vector3f& L, std::vector<ShadowCasterData>& casters,
                       const std::vector<ShadowCasterPart>& parts, Matrix4x4f M[4])
{
    static int biasIndex = -2;
    GfxDevice& device = GetGfxDevice();
    const Light& light = *visible.light;
    RenderTexture::SetActive(&texture, 0, -1, kTargetFlags);
    ClearTarget(device);
    const int count = d.splitCount;
    static const int kColumns[4] = {1, 2, 1, 2};
    static const int kRows[4] = {1, 1, 1, 2};
    // Tiles lie in a grid of 1 by 1, 2 by 1 or 2 by 2. Two cascades on a map of 2048 by 1024 give
    // two square tiles of 1024.
    const int columns = count >= 1 && count <= 4 ? kColumns[count - 1] : 1;
    const int rows = count >= 1 && count <= 4 ? kRows[count - 1] : 1;
    const int tw = texture.GetWidth() / columns;
    const int th = texture.GetHeight() / rows;
    const int projectionMode = CurrentQuality().shadowProjection;
    const Camera& camera = *d.camera;

    ShadowCascadeInfo cascades[4];
    const Vector3f X = RotateVectorByQuat(q, Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f Y = RotateVectorByQuat(q, Vector3f(0.0f, 1.0f, 0.0f));
    // Receivers and casters together set the depth range, so that neither is cut off along the
    // light.
    MinMaxAABB both = C;
    both.Encapsulate(R);
    const Vector3f cCenter = C.GetCenter();
    const float halfDiagonal = Magnitude(C.m_Max - C.m_Min) * 0.5f;
    // Only a point to measure from: it is subtracted from the points and added back in G, so its
    // place does not change the fit.
    const Vector3f O = cCenter - L * (1.2f * halfDiagonal);
    Vector3f bothCorners[8];
    AABB(both).GetCorners(bothCorners);

    int k = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns && k < 4; ++c, ++k)
        {
            ShadowCascadeInfo& cascade = cascades[k];
            cascade.shadowMatrix.SetIdentity();
            cascade.splitSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
            // A negative radius stands for no sphere and is turned into an all-embracing one when
            // the split spheres are stored.
            cascade.splitSphereRadius = -1e9f;
            cascade.lightMatrix.SetIdentity();
            Vector3f corners[8];
            float stretch = 1.0f;
            Matrix4x4f Q;
            if (projectionMode == 1)
            {
                Matrix4x4f projection;
                // Inverting the bare projection gives corners in camera space, so the slice and
                // its sphere stay in that space until the centre is moved to the world below.
                camera.CalculateProjectionMatrix(d.nearPlane, d.farPlane, projection);
                if (!Matrix4x4f::Invert(projection, Q))
                    Q.SetIdentity();
                Vector3f v;
                if (!Q.PerspectiveMultiplyPoint3(Vector3f(1.0f, 1.0f, 1.0f), v))
                    v = Vector3f(0.0f, 0.0f, 0.0f);
                const float kk = GetShadowSphereOffset(camera);
                // Length of the ray to the far corner per unit of depth, 1 on the view axis and
                // more toward the corners.
                const float ratio = Magnitude(v) / d.farPlane;
                const float u = ratio * ratio;
                // Solves for the depth, in units of the shadow range, at which the corner rays
                // leave the shadow sphere of CalculateShadowSphere. For a square 90 degree view kk
                // is 0.2 and u is 3, giving (0.2 + sqrt(1.84)) / 3 = 0.52, so a range of 100 needs
                // slices only to depth 52. With u = 1 the result is 1.
                stretch = u > 0.0f ? (kk + std::sqrt(kk * kk + u * (1.0f - 2.0f * kk))) / u : 1.0f;
                GetFrustumCorners(Q, corners);
            }
            else
                GetFrustumCorners(d.shadowClipToWorld, corners);
            // The end of the shadows as a fraction of the way from the near to the far plane: near
            // 1, far 101 and range 51 give 0.5. When almost nothing is left, the cascade stays
            // disabled.
            const float t = (d.shadowRange * stretch - d.nearPlane) / (d.farPlane - d.nearPlane);
            if (t > 1e-5f)
            {
                const float a = t * d.splitFractions[k], b = t * d.splitFractions[k + 1];
                cascade.nearDistance = d.nearPlane + (d.farPlane - d.nearPlane) * a;
                cascade.farDistance = d.nearPlane + (d.farPlane - d.nearPlane) * b;
                Vector3f slice[8];
                GetFrustumSliceCorners(corners, a, b, slice);
                std::vector<Vector3f> hull;
                bool disabled = false;
                if (projectionMode == 0)
                {
                    // The close fit covers only the part of the slice that holds receivers; an
                    // empty hull means nothing there can be shaded.
                    ClipFrustumSliceToBox(slice, L, R, hull);
                    if (hull.empty())
                    {
                        cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
                        disabled = true;
                    }
                }
                if (!disabled)
                {
                    float zMin = std::numeric_limits<float>::infinity(), zMax = -zMin;
                    // All eight corners are needed, as any of them can be the extreme one along a
                    // slanted light.
                    for (const Vector3f& p : bothCorners)
                    {
                        const float z = Dot(L, p - O);
                        zMin = std::fmin(zMin, z);
                        zMax = std::fmax(zMax, z);
                    }
                    const float zMid = (zMin + zMax) * 0.5f, K = (zMax - zMin) * 0.5f;
                    float xMid = 0.0f, yMid = 0.0f, width = 0.0f, height = 0.0f;
                    if (projectionMode == 1)
                    {
                        Vector3f centre;
                        float radius = 0.0f;
                        // A sphere keeps its size when the camera turns, so the map's width and
                        // texel size stay the same from frame to frame.
                        GetFrustumSliceSphere(slice, centre, radius);
                        // Has to be read while the centre is still in camera space, where z is
                        // depth along the view; the next line moves it to the world.
                        cascade.farDistance = std::fmin(d.shadowRange, std::fabs(centre.z) + radius);
                        centre = camera.GetCameraToWorldMatrix().MultiplyPoint3(centre);
                        cascade.splitSphereCenter = centre;
                        cascade.splitSphereRadius = radius;
                        xMid = Dot(X, centre - O);
                        yMid = Dot(Y, centre - O);
                        width = height = 2.0f * radius;
                    }
                    else
                    {
                        // Mode 0 measures the clipped hull, the remaining mode the eight corners
                        // of the slice.
                        const Vector3f* points = projectionMode == 0 ? hull.data() : slice;
                        const size_t n = projectionMode == 0 ? hull.size() : 8;
                        float x0 = std::numeric_limits<float>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
                        for (size_t i = 0; i < n; ++i)
                        {
                            const float x = Dot(X, points[i] - O), y = Dot(Y, points[i] - O);
                            x0 = std::fmin(x0, x);
                            x1 = std::fmax(x1, x);
                            y0 = std::fmin(y0, y);
                            y1 = std::fmax(y1, y);
                        }
                        xMid = (x0 + x1) * 0.5f;
                        yMid = (y0 + y1) * 0.5f;
                        width = x1 - x0;
                        height = y1 - y0;
                    }
                    const Vector3f G = O + X * xMid + Y * yMid + L * zMid;
                    // Snapped to whole texels so that the map does not shimmer as the view moves.
                    const double sx = std::fmod(double(Dot(X, G)), double(width) / double(tw));
                    // Doubles are used because a texel is tiny beside a world position. A width of
                    // 20 over 1024 texels gives steps of about 0.0195, and the centre moves by
                    // less than one step on each axis.
                    const double sy = std::fmod(double(Dot(Y, G)), double(height) / double(th));
                    // The view starts 1.1 K before the middle of the depth range. With depths 10
                    // to 30, K is 10 and the start is 9, so the near plane at 0.1 K lies at 10 and
                    // the far plane at 2.2 K lies at 31, just past the end.
                    const Vector3f position = G - X * float(sx) - Y * float(sy) - L * (1.1f * K);
                    cascade.lightMatrix.SetIdentity();
                    for (int row = 0; row < 3; ++row)
                    {
                        // Reading the components by index relies on x, y and z lying next to each
                        // other in memory.
                        cascade.lightMatrix.Get(row, 0) = (&X.x)[row];
                        cascade.lightMatrix.Get(row, 1) = (&Y.x)[row];
                        cascade.lightMatrix.Get(row, 2) = (&L.x)[row];
                        cascade.lightMatrix.Get(row, 3) = (&position.x)[row];
                    }
                    cascade.projectionNear = 0.1f * K;
                    cascade.projectionFar = 2.2f * K;
                    cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f,
                                                cascade.projectionNear, cascade.projectionFar);
                    // The projection looks along -z while the light shines along its +z axis, so
                    // the third axis is turned round before inverting.
                    Matrix4x4f flipped = cascade.lightMatrix;
                    for (int row = 0; row < 4; ++row)
                        flipped.Get(row, 2) = -flipped.Get(row, 2);
                    if (!Matrix4x4f::Invert(flipped, cascade.worldToLight))
                        cascade.worldToLight.SetIdentity();
                    cascade.viewProjection = Mul(cascade.projection, cascade.worldToLight);
                    cascade.shadowMatrix = Mul(ClipToTexture(), cascade.viewProjection);
                    cascade.enabled = true;
                }
            }
            M[k] = cascade.shadowMatrix;
            // The squared radius goes into w so that a shader can compare squared distances;
            // without a sphere it is 1e18, which takes in everything.
            const float radius = cascade.splitSphereRadius;
            d.splitSpheres[k] = radius > 0.0f ? Vector4f(cascade.splitSphereCenter.x, cascade.splitSphereCenter.y,
                                                         cascade.splitSphereCenter.z, radius * radius)
                                              : Vector4f(0.0f, 0.0f, 0.0f, 1e18f);
        }

    // Must follow the fitting of all cascades and precede the drawing, which reads the masks.
    AssignCastersToCascades(casters, cascades, count, q, L, d);

    k = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns && k < 4; ++c, ++k)
        {
            const ShadowCascadeInfo& cascade = cascades[k];
            if (!cascade.enabled)
            {
                M[k].SetIdentity();
                continue;
            }
            // Set before the next line, which reads the matrix back from the device.
            SetShadowView(device, cascade.projection, cascade.worldToLight);
            const float p22 = device.GetDeviceProjectionMatrix()[10];
            // The bias is turned from world units into clip depth by the matrix's depth scale,
            // negated because that scale is negative for a GL-style orthographic matrix. With
            // planes 1 and 22 it is 2 / 21, so a bias of 0.05 becomes about 0.0048.
            SetBuiltinVector("vorna_LightShadowBias", biasIndex, -light.GetShadows().m_Bias * p22, 1.0f, 0.0f, 0.0f);
            SetProjectionParams(cascade.projectionNear, cascade.projectionFar);
            // Shrinks and shifts the 0 to 1 square into this cascade's tile. In a 2 by 2 grid the
            // last tile takes 0.5 to 0.25 + 0.5 = 0.75 on both axes. It is applied last, after the
            // step from clip to map coordinates.
            Matrix4x4f tile;
            tile.SetIdentity();
            tile.Get(0, 0) = 1.0f / float(columns);
            tile.Get(1, 1) = 1.0f / float(rows);
            tile.Get(0, 3) = float(c) / float(columns);
            tile.Get(1, 3) = float(r) / float(rows);
            M[k] = Mul(tile, cascade.shadowMatrix);
            // The outermost texels keep the cleared value, so lookups landing on them find no
            // shadow.
            if (count == 1)
                device.SetViewport(1, 1, tw - 2, th - 2);
            else
                device.SetViewport(c * tw, r * th, tw, th);
            RenderShadowCasters(k, casters, parts, d);
        }
}

// Draws the casters up to six times, once per cube face, using bit 0 of the cascade mask as the
// sign for the current face. M is not filled for a point light.
void RenderPoint(ShadowCullData& d, const Light& light, RenderTexture& texture, std::vector<ShadowCasterData>& casters,
                 const std::vector<ShadowCasterPart>& parts)
{
    static int positionRangeIndex = -2;
    GfxDevice& device = GetGfxDevice();
    const Vector3f P = LightPosition(light);
    // The last component is the inverse range, so distances can be scaled to the range by a
    // multiplication.
    SetBuiltinVector("_LightPositionRange", positionRangeIndex, P.x, P.y, P.z, 1.0f / light.GetRange());
    // The rows of a face are its right, up and backward axes. The view looks against the third
    // row, so the first face, with -1, 0, 0, looks along +x; the order is +x, -x, +y, -y, +z, -z.
    static const float kFaces[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    // At most 0.01, and less for small lights: range 0.5 gives 0.005. The far plane lies one
    // percent beyond the range, so casters right at its edge are not cut.
    const float nearPlane = std::fmin(light.GetRange() * 0.01f, 0.01f);
    const float farPlane = light.GetRange() * 1.01f;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int f = 0; f < 6; ++f)
    {
        RenderTexture::SetActive(&texture, 0, f, kTargetFlags);
        ClearTarget(device);
        Matrix4x4f rotation;
        rotation.SetIdentity();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                rotation.Get(row, col) = kFaces[f][row][col];
        Matrix4x4f translation;
        translation.SetTranslate(-P);
        // The light is moved to the origin first and the face's axes are applied after that.
        const Matrix4x4f view = Mul(rotation, translation);
        SetShadowView(device, projection, view);
        SetProjectionParams(nearPlane, farPlane);
        Plane planes[6];
        ExtractProjectionPlanes(Mul(projection, view), planes);
        // Only the side planes sort casters into faces; the range test in CullShadowCasters has
        // already limited the distance.
        Vector4f sides[4];
        for (int i = 0; i < 4; ++i)
            sides[i] = ToVector4(planes[i]);
        // Written anew for each face, so nothing of the previous face remains in the mask.
        for (ShadowCasterData& caster : casters)
            caster.cascadeMask = IntersectAABBPlanes(*caster.worldBounds, sides, 4) ? 1u : 0u;
        RenderShadowCasters(0, casters, parts, d);
    }
}

void RenderSpot(ShadowCullData& d, const Light& light, RenderTexture& texture, std::vector<ShadowCasterData>& casters,
                const std::vector<ShadowCasterPart>& parts, Matrix4x4f M[4])
{
    static int biasIndex = -2;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&texture, 0, -1, kTargetFlags);
    ClearTarget(device);
    const Matrix4x4f view = SpotShadowView(light);
    // The near plane is 4 percent of the range, 0.4 for a range of 10.
    const float nearPlane = light.GetRange() * 0.04f, farPlane = light.GetRange();
    const Matrix4x4f projection = SpotShadowProjection(light.GetCotanHalfSpotAngle(), nearPlane, farPlane);
    SetShadowView(device, projection, view);
    // Here the bias goes out unscaled with 0 in the second component, where a directional light
    // sends 1.
    SetBuiltinVector("vorna_LightShadowBias", biasIndex, light.GetShadows().m_Bias, 0.0f, 0.0f, 0.0f);
    // Only the first matrix is filled; RenderShadowMap has zeroed the others.
    M[0] = Mul(ClipToTexture(), Mul(projection, view));
    SetProjectionParams(nearPlane, farPlane);
    RenderShadowCasters(0, casters, parts, d);
}
} // namespace ShadowMapsImpl

using namespace ShadowMapsImpl;

Matrix4x4f SpotShadowProjection(float cotangent, float nearPlane, float farPlane)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.GetPtr()[i] = 0.0f;
    m.Get(0, 0) = m.Get(1, 1) = cotangent;
    // Depth runs from -1 at the near plane to 1 at the far one. With planes 1 and 3 the entries
    // are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The two planes must differ.
    m.Get(2, 2) = (nearPlane + farPlane) / (nearPlane - farPlane);
    m.Get(2, 3) = 2.0f * nearPlane * farPlane / (nearPlane - farPlane);
    m.Get(3, 2) = -1.0f;
    return m;
}

Matrix4x4f SpotShadowView(const Light& light)
{
    Matrix4x4f flip;
    // The light shines along its +z axis and the projection expects -z ahead, so z is mirrored
    // after the move to light space.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    return Mul(flip, LightWorldToLocal(light));
}

float GetShadowSphereOffset(const Camera& camera)
{
    // Wider views pull the sphere back toward the camera: 60 degrees gives 0.267, 90 gives 0.2 and
    // 180 gives 0. The result stays between 0 and 0.4.
    const float k = 0.4f * (1.0f - camera.GetFov() / 180.0f);
    return std::fmin(std::fmax(k, 0.0f), 0.4f);
}

bool CalculateShadowSphere(const Camera& camera, Vector3f& center, float& radius)
{
    // Leaves centre and radius untouched, so callers fill in their fallback values beforehand.
    if (CurrentQuality().shadowProjection == 0)
        return false;
    const float d = std::fmin(camera.GetFar(), QualityShadowDistance());
    const float k = GetShadowSphereOffset(camera);
    // The centre lies k of the distance ahead and the radius is the rest, so the sphere always
    // ends at the full distance on the view axis: 100 with k = 0.2 gives a centre at 20 and a
    // radius of 80.
    center = camera.GetPosition() + CameraForward(camera) * (k * d);
    radius = (1.0f - k) * d;
    return true;
}

bool CalculateShadowFade(const Camera& camera, Vector4f& fade, Vector4f& centerAndType, float strength)
{
    const float b = std::fmin(camera.GetFar(), QualityShadowDistance());
    Vector3f centre = camera.GetPosition();
    float r = b;
    // On success this replaces the camera position and the plain distance set above; otherwise
    // those two remain.
    const bool sphere = CalculateShadowSphere(camera, centre, r);
    fade.x = 1.0f - strength;
    if (r > 0.0f)
    {
        fade.y = camera.GetFar() / b;
        fade.z = 1.0f / (0.2f * b);
        // Distance times z plus w goes from 0 to 1 over the last fifth of the distance. With b =
        // 100 and r = 100, z is 0.05 and w is -4, so the fade begins at 80 and is complete at 100;
        // with a sphere of radius 80 it runs from 60 to 80.
        fade.w = -(r - 0.2f * b) / (0.2f * b);
    }
    else
    {
        fade.y = std::numeric_limits<float>::infinity();
        fade.z = 0.0f;
        // With no range left the fade is complete at any distance.
        fade.w = 1.0f;
    }
    // w tells the receivers whether to measure from a sphere's centre (1) or not (0).
    centerAndType = Vector4f(centre.x, centre.y, centre.z, sphere ? 1.0f : 0.0f);
    return sphere;
}

// Fills entries 0 to n only; RenderShadowMap supplies the rest. Counts outside 1 to 4 are treated
// as 1, and inner fractions are given for 2 and 4.
void CalculateCascadeSplits(int n, float D[5], float F[5], float nearDistance, float range)
{
    if (n < 1 || n > 4)
        n = 1;
    D[0] = nearDistance;
    D[n] = range;
    F[0] = 0.0f;
    F[n] = 1.0f;
    if (n == 4)
    {
        // Each slice is twice as deep as the one before, 1, 2, 4 and 8 fifteenths. From 1 to 91
        // the borders fall at 7, 19 and 43.
        F[1] = 0.06666667f;
        F[2] = 0.2f;
        F[3] = 0.46666667f;
    }
    else if (n == 2)
        F[1] = 0.33333334f;
    for (int i = 1; i < n; ++i)
        D[i] = nearDistance + (range - nearDistance) * F[i];
}

// Resets the whole record, so values a caller sets, such as the camera's cull results, must come
// afterwards. It keeps pointers to the camera and the parameters, and both must outlive it.
void SetupShadowCullData(const Camera& camera, const Vector3f& eye, Shader* replacementShader, int32_t replacementTag,
                         bool replacementTagSet, const SceneCullingParameters& parameters, ShadowCullData& d)
{
    d = ShadowCullData();
    d.camera = &camera;
    d.eyePosition = eye;
    d.viewDirection = NormalizedOrZero(CameraForward(camera));
    d.shadowRange = std::fmin(camera.GetFar(), QualityShadowDistance());
    d.nearPlane = camera.GetProjectionNear();
    d.farPlane = camera.GetProjectionFar();
    d.shadowRangeFraction = d.shadowRange / d.farPlane;
    const Rectf viewport = camera.GetScreenViewportRect(false);
    d.viewWidth = viewport.width;
    d.viewHeight = viewport.height;

    d.cameraWorldToClip = d.shadowWorldToClip = camera.GetWorldToClipMatrix();
    if (!Matrix4x4f::Invert(d.shadowWorldToClip, d.shadowClipToWorld))
        d.shadowClipToWorld.SetIdentity();
    // An oblique or otherwise custom projection: shadows follow the camera's own fields instead.
    Vector3f corners[8];
    GetFrustumCorners(d.shadowClipToWorld, corners);
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& n = corners[i];
        const Vector3f& f = corners[i + 4];
        // In an ordinary perspective the near corner, pushed out from the eye by far / near, lands
        // on the far corner. A miss of more than a tenth of the edge's length, 0.01 when squared,
        // marks a different projection, and one such corner is enough.
        const Vector3f x = eye + (n - eye) * (d.farPlane / d.nearPlane);
        if (SqrMagnitude(x - f) > 0.01f * SqrMagnitude(f - n))
        {
            Matrix4x4f projection;
            camera.CalculateProjectionMatrix(camera.GetNear(), camera.GetFar(), projection);
            d.shadowWorldToClip = Mul(projection, camera.GetWorldToCameraMatrix());
            if (!Matrix4x4f::Invert(d.shadowWorldToClip, d.shadowClipToWorld))
                d.shadowClipToWorld.SetIdentity();
            break;
        }
    }

    Plane planes[6];
    ExtractProjectionPlanes(d.shadowWorldToClip, planes);
    for (int i = 0; i < 6; ++i)
        d.shadowCullPlanes[i] = ToVector4(planes[i]);
    const Vector3f a = NormalizedOrZero(Column(camera.GetCameraToWorldMatrix(), 2));
    const Vector3f p = camera.GetPosition();
    // The near and far planes are rebuilt square to the view. For a camera at the origin looking
    // along -z, with near 0.3 and range 50, they keep z from -0.3 to -50.
    d.shadowCullPlanes[4] = Vector4f(-a.x, -a.y, -a.z, Dot(a, p) - camera.GetNear());
    d.shadowCullPlanes[5] = Vector4f(a.x, a.y, a.z, -Dot(a, p) + d.shadowRange);
    // Adding a distance to this gives w for a plane that far ahead of the camera; the layer
    // distances use it in IsShadowCaster.
    d.farPlaneBase = -Dot(a, p);
    for (int i = 0; i < 6; ++i)
        d.cameraCullPlanes[i] = d.shadowCullPlanes[i];
    // The camera's own set differs only here: it reaches to the far plane instead of the shadow
    // range.
    d.cameraCullPlanes[5].w = d.farPlaneBase + camera.GetFar();

    // Values that exclude nothing, needed because CalculateShadowSphere may return without writing
    // them.
    d.shadowCullSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    d.shadowCullSphereRadius = 1e15f;
    d.useShadowCullSphere = CalculateShadowSphere(camera, d.shadowCullSphereCenter, d.shadowCullSphereRadius);
    d.shadowCullSqrRadius = d.shadowCullSphereRadius * d.shadowCullSphereRadius;

    const float* distances = camera.GetLayerCullDistances();
    for (int i = 0; i < 32; ++i)
        d.layerCullDistances[i] = distances[i];
    d.layerCullSpherical = camera.GetLayerCullSpherical();
    d.replacementShader = replacementShader;
    d.replacementTag = replacementTag;
    d.replacementTagSet = replacementTagSet;
    d.sceneCullParameters = &parameters;
    d.cameraCullResults = nullptr;
}

int CalculateShadowMapSize(const ShadowCullData& d, const VisibleLight& visible)
{
    // Each step lower in shadow resolution halves the size. RenderShadowMap sets the shift before
    // it calls this.
    const int shift = d.resolutionShift;
    const bool bigMemory = gGraphicsCaps.videoMemoryMB >= 480.0f;
    const float w = d.viewWidth, h = d.viewHeight;
    const float rw = visible.screenRect.width, rh = visible.screenRect.height;
    int raw = 128, upper = 128, lower = 128;
    switch (visible.light->GetType())
    {
    case kLightTypeDirectional:
        // A view 1920 wide gives 7296, rounded up to 8192; with a shift of 1 that is 4096.
        raw = NextPowerOfTwo(int(float(int(std::fmax(w, h))) * 3.8f)) >> shift;
        upper = std::min(bigMemory ? 4096 : 2048, gGraphicsCaps.maxRenderTextureSize);
        lower = 32;
        break;
    case kLightTypeSpot:
        // The light's screen rectangle is a fraction of the view, so the product is its size in
        // pixels. A spot light covering half of a height of 1080 gives 2 * 540 = 1080 and so 2048.
        raw = NextPowerOfTwo(int(2.0f * std::fmax(rw * w, rh * h))) >> shift;
        upper = std::min(bigMemory ? 2048 : 1024, gGraphicsCaps.maxRenderTextureSize);
        lower = 16;
        break;
    case kLightTypePoint:
        raw = NextPowerOfTwo(int(std::fmax(rw * w, rh * h))) >> shift;
        upper = std::min(bigMemory ? 1024 : 512, gGraphicsCaps.maxCubeMapSize);
        lower = 16;
        break;
    default: return 128;
    }
    // The lower bound is tested first and so holds even where the device's limit is smaller.
    return raw < lower ? lower : std::min(upper, raw);
}

// On success the caller owns a temporary buffer and has to release it; each failure after the
// buffer is taken gives it back here and returns null.
RenderTexture* RenderShadowMap(ShadowCullData& d, const VisibleLight& visible, const MinMaxAABB& R,
                               Matrix4x4f M[4])
{
    if (!R.IsValid() || visible.light == nullptr || !IsGfxDevice())
        return nullptr;
    const Light& light = *visible.light;
    const int type = light.GetType();
    d.resolutionShift = 3 - light.GetShadowResolution();
    const Camera& camera = *d.camera;
    int count = 1;
    if (type == kLightTypeDirectional && !camera.GetOrthographic())
    {
        // CollectsScreenSpaceShadows answers false, so the count is 1 at present.
        count = CollectsScreenSpaceShadows() ? CurrentQuality().shadowCascades : 1;
        if (count != 1 && count != 2 && count != 4)
            count = 1;
        CalculateCascadeSplits(count, d.splitDistances, d.splitFractions, camera.GetNear(), d.shadowRange);
        // Unused borders continue outward by a tenth each, so they stay in ascending order beyond
        // the range: 100 is followed by 110, 121 and 133.1.
        for (int j = count + 1; j <= 4; ++j)
        {
            d.splitDistances[j] = 1.1f * d.splitDistances[j - 1];
            d.splitFractions[j] = 1.1f * d.splitFractions[j - 1];
        }
    }
    else
    {
        d.splitDistances[0] = camera.GetNear();
        d.splitDistances[1] = d.shadowRange;
        d.splitFractions[0] = 0.0f;
        d.splitFractions[1] = 1.0f;
        for (int j = 2; j <= 4; ++j)
        {
            d.splitDistances[j] = 1.1f * d.splitDistances[j - 1];
            d.splitFractions[j] = 1.1f * d.splitFractions[j - 1];
        }
    }
    d.splitCount = count;
    // A squared radius of minus infinity holds no point; RenderDirectional overwrites the spheres
    // it uses.
    for (Vector4f& sphere : d.splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    for (int k = count; k < 4; ++k)
        for (int i = 0; i < 16; ++i)
            M[k].GetPtr()[i] = 0.0f;

    int s = CalculateShadowMapSize(d, visible);
    int h = s;
    // Two cascades lie side by side, so half the height keeps each tile square.
    if (type == kLightTypeDirectional && count == 2)
        h = s / 2;
    const bool cube = type == kLightTypePoint;
    if (cube && !gGraphicsCaps.hasRenderToCubemap)
        return nullptr;
    int format = kFormatARGB32;
    if (!cube)
        format = gGraphicsCaps.hasNativeShadowMap ? kFormatShadowMap : kFormatDepth;

    // At most 30% of the video memory render textures do not use yet.
    const int64_t budget =
        int64_t(0.3 * double(int64_t(gGraphicsCaps.videoMemoryMB * 1024.0f) - GetRenderTextureBytes() / 1024));
    // Both sides are in kilobytes. The size is halved until it fits; once a side has dropped to 4
    // or less the loop has stopped, and the test below gives up. A budget of zero or less always
    // ends that way.
    while (int64_t(GetRenderTextureMemorySize(s, h, 1, format, kDepthBuffer16, cube ? 4 : 2, false)) / 1024 >= budget)
    {
        const int oldW = s, oldH = h;
        s /= 2;
        h /= 2;
        if (oldW < 10 || oldH <= 9)
            break;
    }
    if (s <= 4 || h <= 4)
        return nullptr;

    RenderBufferManager& buffers = GetRenderBufferManager();
    RenderTexture* texture = buffers.GetTempBuffer(s, h, kDepthBuffer16, format, cube ? uint32_t(kTempBufferCube) : 0u,
                                                   kReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    // Filtering is turned on only where the hardware compares depths; in the other formats it
    // would blend stored depths before the comparison.
    const bool bilinear = format == kFormatShadowMap && (CollectsScreenSpaceShadows() ||
                                                        light.GetShadows().m_Type == kShadowsSoft);
    texture->SetFilterMode(bilinear ? 1 : 0);
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        buffers.ReleaseTempBuffer(texture);
        return nullptr;
    }

    CullingOutput outputs[kCullingInputCount];
    std::vector<int32_t> indices[kCullingInputCount];
    const SceneCullingParameters& parameters = *d.sceneCullParameters;
    for (int i = 0; i < kCullingInputCount; ++i)
    {
        // Sized for the case that every node passes, because the cull writes through plain
        // pointers. These vectors must not be resized while outputs points into them.
        indices[i].resize(parameters.inputs[i].count);
        outputs[i].visible = indices[i].data();
        outputs[i].count = 0;
    }
    // Lightmapped renderers are kept as casters here.
    CullShadowCasters(light, d, false, outputs);
    if (RendererScene* scene = GetRendererScenePtr())
        scene->NotifyVisible(outputs);
    std::vector<ShadowCasterData> casters;
    std::vector<ShadowCasterPart> parts;
    casters.reserve(64);
    parts.reserve(64);
    MinMaxAABB C;
    CollectShadowCasterParts(light, d, outputs, C, casters, parts);
    if (casters.empty())
    {
        buffers.ReleaseTempBuffer(texture);
        return nullptr;
    }

    GfxDevice& device = GetGfxDevice();
    WireframeScope wireframe(device);
    // The bounds are still invalid when no caster is in view or the light is not directional; the
    // receivers' bounds then take their place.
    if (!C.IsValid())
        C = R;
    const Quaternionf q = LightRotation(light);
    // The light shines along its own +z axis.
    const Vector3f L = RotateVectorByQuat(q, Vector3f(0.0f, 0.0f, 1.0f));
    if (type == kLightTypeDirectional)
        RenderDirectional(d, visible, *texture, R, C, q, L, casters, parts, M);
    else if (type == kLightTypePoint)
        RenderPoint(d, light, *texture, casters, parts);
    else
        RenderSpot(d, light, *texture, casters, parts, M);
    return texture;
}

void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed)
{
    const Keywords& k = ShadowKeywords();
    // These two are cleared up front, and native is turned on again below only where it applies.
    // Of screen, depth and cube, each branch turns on one and turns off the others, so nothing is
    // left from the previous light.
    SetKeyword(k.off, false);
    SetKeyword(k.native, false);
    SetKeyword(k.soft, shadowType == kShadowsSoft && softAllowed);
    SetKeyword(k.splitSpheres, lightType == kLightTypeDirectional && shadowType != kShadowsNone &&
                                   CurrentQuality().shadowProjection == 1);
    if (screenSpace)
    {
        SetKeyword(k.screen, true);
        SetKeyword(k.depth, false);
        SetKeyword(k.cube, false);
        SetKeyword(k.native, gGraphicsCaps.hasNativeShadowMap && !CollectsScreenSpaceShadows());
    }
    else if (lightType == kLightTypePoint)
    {
        // Native stays off, since a cube map holds packed distances and not depths for hardware
        // comparison.
        SetKeyword(k.cube, true);
        SetKeyword(k.depth, false);
        SetKeyword(k.screen, false);
    }
    else
    {
        SetKeyword(k.depth, true);
        SetKeyword(k.cube, false);
        SetKeyword(k.screen, false);
        SetKeyword(k.native, gGraphicsCaps.hasNativeShadowMap);
    }
}

void SetNoShadowsKeyword()
{
    const Keywords& k = ShadowKeywords();
    // The counterpart of SetShadowKeywords: off goes on and all the other shadow keywords go off.
    SetKeyword(k.off, true);
    for (int index : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native})
        SetKeyword(index, false);
}

// Needs a capable device, a quality level whose shadows value is at least 2 and a shadow distance
// above 0.
bool IsSoftShadowsEnabled() { return !SoftShadowsUnsupported() && CurrentQuality().shadows >= 2 && QualityShadowDistance() > 0.0f; }

bool IsShadowsSupported()
{
    // All of these must hold together, so a device that lacks only cube rendering gets no shadows
    // for the other light types either.
    return gGraphicsCaps.shaderLevel >= 20 && gGraphicsCaps.hasRenderToTexture &&
           gGraphicsCaps.supportsRenderTextureFormat[kFormatDepth] && gGraphicsCaps.hasRenderToCubemap &&
           gGraphicsCaps.npotRT > 0;
}

void SetCascadedShadowParams(const Matrix4x4f M[4], const float D[5], const Vector4f spheres[4])
{
    static int w1 = -2, w2 = -2, w3 = -2, nearIndex = -2, farIndex = -2, radii = -2;
    static int sphereIndex[4] = {-2, -2, -2, -2};
    // Starts at matrix 1; the first cascade's matrix is not set here.
    SetBuiltinMatrix("_World2Shadow1", w1, M[1]);
    SetBuiltinMatrix("_World2Shadow2", w2, M[2]);
    SetBuiltinMatrix("_World2Shadow3", w3, M[3]);
    // Near takes borders 0 to 3 and far takes 1 to 4, so component i of the two vectors encloses
    // cascade i.
    SetBuiltinVector("_LightSplitsNear", nearIndex, D[0], D[1], D[2], D[3]);
    SetBuiltinVector("_LightSplitsFar", farIndex, D[1], D[2], D[3], D[4]);
    static const char* kSphereNames[4] = {"vorna_ShadowSplitSpheres0", "vorna_ShadowSplitSpheres1",
                                          "vorna_ShadowSplitSpheres2", "vorna_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        SetBuiltinVector(kSphereNames[i], sphereIndex[i], spheres[i].x, spheres[i].y, spheres[i].z, spheres[i].w);
    // The squared radii again, gathered into one vector so that four distances can be compared at
    // once.
    SetBuiltinVector("vorna_ShadowSplitSqRadii", radii, spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w);
}

bool IsObjectWithinShadowRange(const ShadowCullData& d, const AABB& bounds)
{
    // Without a sphere the far plane at the shadow range decides alone.
    if (!d.useShadowCullSphere)
        return IntersectAABBPlanes(bounds, &d.shadowCullPlanes[5], 1);
    // A centre inside the sphere settles it cheaply; otherwise the nearest point of the box
    // decides, so a large object that only reaches into the sphere still counts.
    if (SqrMagnitude(bounds.GetCenter() - d.shadowCullSphereCenter) < d.shadowCullSqrRadius)
        return true;
    return SqrDistancePointAABB(d.shadowCullSphereCenter, bounds) < d.shadowCullSqrRadius;
}
