// The legacy particle renderer: its texture sheet, the per-draw constants, the quad corners of each mode,
// the back-to-front sort, the draw through the device's dynamic buffer, its scene membership and bounds.
//
// Rules kept: a sheet of more than 65,536 frames (damaged data) is drawn without a sheet; a frame of a NaN life
// counts as life 0; the bounds are an empty box at the origin when no particle is left; quads are written in chunks
// of 5,333 particles (what the shared quad indices address), the rotated path carrying over to later chunks.
#include "Runtime/Particles/Legacy/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The corner formulas WriteQuads can use. FirstPath picks the starting one from the render mode,
// and WriteQuads may then move from an unrotated path to its rotated partner partway through the
// array, so the value is loop state and not just another name for the mode.
enum CornerPath
{
    kPathCameraFacing,
    kPathRotatedCameraFacing,
    kPathForward,
    kPathBackward,
    kPathFlat,
    kPathRotatedFlat,
    kPathCollapsed,
};

CornerPath FirstPath(int32_t mode)
{
    switch (mode)
    {
    case kLegacyCameraFacing:
    case kLegacySortedCameraFacing:
        return kPathCameraFacing;
    case kLegacyForwardStretched:
        return kPathForward;
    case kLegacyBackwardStretched:
        return kPathBackward;
    case kLegacyFlatHorizontal:
    case kLegacyFlatVertical:
        return kPathFlat;
    // Modes 1000 and 1001 start on the rotated paths at once, without waiting for a particle with
    // a nonzero rotation.
    case 1000:
        return kPathRotatedCameraFacing;
    case 1001:
        return kPathRotatedFlat;
    default:
        // An unknown mode still yields four vertices per particle, but they coincide, so the quads
        // have no area.
        return kPathCollapsed;
    }
}

// The sort keys, shared by every legacy renderer; grown (never shrunk) to the particle count.
std::vector<float>& SortKeys()
{
    static std::vector<float> keys;
    return keys;
}

// Gives null when the renderer has no GameObject; the callers test the result before using it. The
// cast relies on the lookup by the emitter's class ID.
ParticleEmitter* EmitterOf(Renderer& renderer)
{
    GameObject* go = renderer.GetGameObjectPtr();
    return go != nullptr ? static_cast<ParticleEmitter*>(go->QueryComponentByClassID(ParticleEmitter::kClassID))
                         : nullptr;
}

Vector3f XY(float x, float y, float z) { return Vector3f(x, y, z); }
} // namespace

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticle)
{
    // There is nothing to draw until UpdateSceneMembership finds particles in the emitter.
    SetHasContent(false);
}

ParticleRenderer::~ParticleRenderer() = default;

// Sets the tile counts back to 1 but leaves m_UVFrames alone; the frame table follows the counts
// only when BuildUVFrames runs.
void ParticleRenderer::Reset()
{
    Renderer::Reset();
    m_StretchParticles = kLegacyCameraFacing;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_XTile = m_YTile = 1;
    m_Cycles = 1.0f;
    m_CameraVelocityScale = 0.0f;
}

void ParticleRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    // The frame table is derived from the tile counts, so it is rebuilt once they have been
    // loaded.
    BuildUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written as a "greater than zero" test so that NaN, which fails every comparison, becomes 0
    // along with negative values. The cycles below are handled the same way.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    if (m_XTile < 2)
        m_XTile = 1;
    if (m_YTile < 2)
        m_YTile = 1;
    m_Cycles = m_Cycles > 0.0f ? m_Cycles : 0.0f;
}

// Fills the table of texture rectangles that WriteQuads indexes by particle age. An empty table
// means the whole texture is used, which is why the old one is cleared before the early return.
void ParticleRenderer::BuildUVFrames()
{
    m_XTile = std::max(m_XTile, 1);
    m_YTile = std::max(m_YTile, 1);
    m_UVFrames.clear();
    // The product is taken in 64 bits because two large tile counts, such as 65,536 by 65,536,
    // would overflow an int before the limit is checked.
    const int64_t count = int64_t(m_XTile) * int64_t(m_YTile);
    // A sheet of more than 65,536 frames from damaged data would ask for gigabytes: it is drawn unsheeted.
    if (count == 1 || count > 65536)
        return;
    m_UVFrames.resize(size_t(count));
    const float w = 1.0f / float(m_XTile), h = 1.0f / float(m_YTile);
    // Frames run left to right, starting with the row at the highest v. On a 4 by 2 sheet w is
    // 0.25 and h is 0.5: frame 0 sits at (0, 0.5), and frame 5 has column 1 and row 1, so it sits
    // at (0.25, 0).
    for (int64_t i = 0; i < count; ++i)
        m_UVFrames[size_t(i)] =
            Rectf(w * float(i % m_XTile), 1.0f - h - h * float(i / m_XTile), w, h);
}

// Gathers what WriteQuads needs for one camera. The result points into m_UVFrames, so it must not
// outlive a rebuild of that table.
LegacyParticleDrawParams ParticleRenderer::MakeDrawParams(const Camera& camera, const Matrix4x4f& deviceView,
                                                          bool worldSpace) const
{
    LegacyParticleDrawParams params;
    params.mode = m_StretchParticles;
    params.lengthScale = m_LengthScale;
    params.velocityScale = m_VelocityScale;
    params.cameraVelocityScale = m_CameraVelocityScale;
    params.cycles = m_Cycles;
    params.frames = m_UVFrames.empty() ? nullptr : m_UVFrames.data();
    params.frameCount = int32_t(m_UVFrames.size());
    if (m_StretchParticles == kLegacyFlatHorizontal)
    {
        params.right = Vector3f(1, 0, 0);
        params.up = Vector3f(0, 0, 1);
    }
    else if (m_StretchParticles == kLegacyFlatVertical)
    {
        GameObject* cameraObject = const_cast<Camera&>(camera).GetGameObjectPtr();
        Transform* cameraTransform = cameraObject != nullptr ? cameraObject->GetTransformPtr() : nullptr;
        const Vector3f f =
            cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
        // The camera's forward direction turned a quarter turn in the ground plane, so the quad
        // stays upright while turning towards the camera. Forward (0, 0, 1) gives right (1, 0, 0).
        const Vector3f r(f.z, 0, -f.x);
        const float length = Magnitude(r);
        // A camera looking straight up or down leaves no horizontal direction to normalise. Right
        // is then zero, which gives the quads no width and avoids a division by zero.
        params.right = length > 1e-5f ? r / length : Vector3f(0, 0, 0);
        params.up = Vector3f(0, 1, 0);
    }
    Transform* transform = const_cast<ParticleRenderer*>(this)->GetGameObjectPtr() != nullptr
                               ? const_cast<ParticleRenderer*>(this)->GetGameObjectPtr()->GetTransformPtr()
                               : nullptr;
    params.view = deviceView;
    params.cameraVelocity = camera.GetVelocity();
    if (!worldSpace && transform != nullptr)
    {
        // Particles simulated in local space need the object's placement folded into the view. The
        // camera velocity moves to the same space because WriteQuads subtracts it from the
        // particle velocity.
        MultiplyAffineMatrices(deviceView, transform->GetPositionRotationMatrix(), params.view);
        params.cameraVelocity = transform->InverseTransformDirection(camera.GetVelocity());
    }
    // The size cap is a share of the view's width at the far plane. In perspective it shrinks
    // linearly towards the eye: with a width of 1000, a maximum of 0.25 and a far distance of 500,
    // wm is 250 and the slope -0.5, so a particle at view z -10 is capped at 5. An orthographic
    // view has the same cap at every depth.
    const float wm = FarPlaneViewportWidth(camera) * m_MaxParticleSize;
    if (camera.GetOrthographic())
        params.limitConstant = wm;
    else
        params.limitSlope = -wm / camera.GetFar();
    return params;
}

// Writes four vertices per particle in array order, so out must hold four times the particle
// count. Positions come out in view space, which is why Render draws them with an identity view
// matrix.
void ParticleRenderer::WriteQuads(const LegacyParticleDrawParams& params, const LegacyParticleArray& particles,
                                  LegacyParticleVertex* out)
{
    const Matrix4x4f& V = params.view;
    auto limit = [&](float z) { return params.limitConstant + params.limitSlope * z; };
    // Kept outside the loop on purpose: the path carries over from one particle to the next, so
    // particle order can affect the corners.
    CornerPath path = FirstPath(params.mode);
    for (uint64_t i = 0; i < particles.size(); ++i)
    {
        const LegacyParticle& p = particles[i];
        // The first nonzero rotation switches the path for this particle and the ones after it;
        // nothing switches it back. The stretched and collapsed paths ignore rotation.
        if (p.rotation != 0.0f)
        {
            if (path == kPathCameraFacing)
                path = kPathRotatedCameraFacing;
            else if (path == kPathFlat)
                path = kPathRotatedFlat;
        }
        const Vector3f P = V.MultiplyPoint3(p.position);
        Vector3f c[4];
        switch (path)
        {
        case kPathCameraFacing:
        {
            const float h = std::min(limit(P.z), p.size) * 0.5f;
            c[0] = XY(P.x - h, P.y + h, P.z);
            c[1] = XY(P.x + h, P.y + h, P.z);
            c[2] = XY(P.x + h, P.y - h, P.z);
            c[3] = XY(P.x - h, P.y - h, P.z);
            break;
        }
        case kPathRotatedCameraFacing:
        {
            const float h = std::min(limit(P.z), p.size) * 0.5f;
            // The angle is in radians and turns the quad clockwise on screen: at a quarter turn C
            // is 0 and S is 1, so corner 0 moves from (-h, h) to (h, h).
            const float C = std::cos(p.rotation), S = std::sin(p.rotation);
            c[0] = XY(P.x + (-h * C + h * S), P.y + (h * S + h * C), P.z);
            c[1] = XY(P.x + (h * C + h * S), P.y + (-h * S + h * C), P.z);
            c[2] = XY(P.x + (h * C - h * S), P.y + (-h * S - h * C), P.z);
            c[3] = XY(P.x + (-h * C - h * S), P.y + (h * S - h * C), P.z);
            break;
        }
        case kPathForward:
        case kPathBackward:
        {
            const Vector3f rv = p.velocity - params.cameraVelocity * params.cameraVelocityScale;
            const float rv2 = SqrMagnitude(rv);
            // Chosen so that rv * k has length speed * velocityScale + size * lengthScale. With
            // speed 5, velocityScale 0.1, size 0.5 and lengthScale 2, k is 0.1 + 0.2 * 1 = 0.3 and
            // the stretch is 1.5. An almost motionless particle gets k = 0, which avoids dividing
            // by zero and leaves A and B at the same point.
            const float k =
                rv2 <= 1e-5f ? 0.0f : params.velocityScale + (1.0f / std::sqrt(rv2)) * (p.size * params.lengthScale);
            const Vector3f A = P;
            Vector3f o;
            Vector3f B;
            if (path == kPathForward)
            {
                B = V.MultiplyPoint3(p.position + rv * k);
                float dx = B.x - A.x, dy = B.y - A.y;
                // Motion almost straight along the view axis has no usable direction on screen, so
                // the x axis stands in and the division below stays finite.
                if (dx * dx + dy * dy < 1e-5f)
                {
                    dx = 1.0f;
                    dy = 0.0f;
                }
                // Dividing by the length here makes o exactly half the width long and
                // perpendicular to the segment. With (dx, dy) = (3, 4) and an uncapped size of 2,
                // w is 0.2 and o is (-0.8, 0.6).
                const float w = std::min(limit(B.z), p.size) * 0.5f / std::sqrt(dx * dx + dy * dy);
                o = Vector3f(-dy * w, dx * w, 0.0f);
            }
            else
            {
                B = V.MultiplyPoint3(p.position - rv * k);
                // In view space the eye is the origin, so this is the normal of the plane through
                // the eye and the segment. Widening along its x and y turns the streak's broad
                // side to the viewer.
                const Vector3f e3 = Cross(A, A - B);
                float ex = e3.x, ey = e3.y;
                const float length = std::sqrt(ex * ex + ey * ey);
                // When the segment points straight at the eye, or has no length, the offset stays
                // zero and the quad collapses.
                if (length != 0.0f)
                {
                    ex /= length;
                    ey /= length;
                }
                const float w = std::min(limit(B.z), p.size) * 0.5f;
                o = Vector3f(ex * w, ey * w, 0.0f);
            }
            c[0] = A + o;
            c[1] = B + o;
            c[2] = B - o;
            c[3] = A - o;
            break;
        }
        case kPathFlat:
        case kPathRotatedFlat:
        {
            // The unrotated path takes the size cap at a depth half a quad diagonal further from
            // the camera (0.7071 times the size), the rotated path at the centre.
            const float depth = path == kPathFlat ? P.z - 0.70710677f * p.size : P.z;
            const float h = std::min(limit(depth), p.size) * 0.5f;
            const Vector3f r = params.right * h, u = params.up * h;
            Vector3f q[4];
            if (path == kPathFlat)
            {
                q[0] = p.position - r + u;
                q[1] = p.position + r + u;
                q[2] = p.position + r - u;
                q[3] = p.position - r - u;
            }
            else
            {
                const float C = std::cos(p.rotation), S = std::sin(p.rotation);
                // The corners lie at a, b, -a and -b, a quarter turn apart. At rotation 0 these
                // are +right, +up, -right and -up, which differ from the unrotated path's corners,
                // so the switch of path is visible here even for an unrotated particle.
                const Vector3f a = r * C + u * S, b = u * C - r * S;
                q[0] = p.position + a;
                q[1] = p.position + b;
                q[2] = p.position - a;
                q[3] = p.position - b;
            }
            // The flat quads are built in the particles' own space and only then taken to view
            // space, unlike the camera-facing ones, which are offset after the transform.
            for (int k = 0; k < 4; ++k)
                c[k] = V.MultiplyPoint3(q[k]);
            break;
        }
        case kPathCollapsed:
            c[0] = c[1] = c[2] = c[3] = Vector3f(0, 0, 0);
            break;
        }
        float uMin = 0.0f, vMin = 0.0f, uMax = 1.0f, vMax = 1.0f;
        if (params.frameCount >= 1)
        {
            // Life falls from 1 at birth to 0 at the end. A start energy of zero gives infinity or
            // NaN here, which the next line turns into 1 or 0.
            float life = p.energy / p.startEnergy;
            life = life > 0.0f ? std::min(life, 1.0f) : 0.0f; // negative and NaN give 0
            // The total number of frame steps over a lifetime. With 8 frames and 2 cycles it is
            // 16; at life 0.25 the step is 16 * 0.75 = 12, which the modulo below maps to frame 4.
            // At life 0 the step is 16, which wraps to frame 0.
            const double frames = std::trunc(double(params.frameCount) * double(params.cycles));
            const double f = std::trunc(double(float(frames)) * double(1.0f - life));
            // Out-of-range products (huge cycles) wrap like the unsigned conversion they stand for.
            const uint64_t index = f >= 0.0 && f < 1.8e19 ? uint64_t(f) : 0u;
            // A step outside the tested range, or NaN, has left index at 0 and so shows the first
            // frame. The modulo keeps the lookup inside the table for any cycle count.
            const Rectf& R = params.frames[index % uint64_t(params.frameCount)];
            uMin = R.x;
            vMin = R.y;
            uMax = uMin + R.width;
            vMax = vMin + R.height;
        }
        // Listed in the same order as the corners: for an unrotated camera-facing quad that is
        // upper left, upper right, lower right, lower left. On the stretched paths corners 0 and 3
        // lie at A and 1 and 2 at B, so u runs along the streak.
        const float uvs[4][2] = {{uMin, vMax}, {uMax, vMax}, {uMax, vMin}, {uMin, vMin}};
        for (int k = 0; k < 4; ++k)
        {
            LegacyParticleVertex& v = out[4 * i + uint64_t(k)];
            v.position = c[k];
            v.normal = Vector3f(0, 0, 1);
            v.color = p.color;
            v.uv[0] = uvs[k][0];
            v.uv[1] = uvs[k][1];
        }
    }
}

// Reorders the given array itself, so the emitter's particles stay in this order and the next sort
// starts from a nearly sorted list, where this method needs few swaps. A badly ordered array costs
// quadratic time.
void ParticleRenderer::SortBackToFront(LegacyParticleArray& particles, const Matrix4x4f& view)
{
    const uint64_t n = particles.size();
    std::vector<float>& keys = SortKeys();
    if (keys.size() < n)
        keys.assign(size_t(n), 0.0f);
    for (uint64_t i = 0; i < n; ++i)
    {
        const Vector3f& p = particles[i].position;
        // View-space depth without the translation, which would add the same amount to each key
        // and not change the order. Points ahead of the camera have negative z, so ascending keys
        // run from far to near.
        keys[i] = view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z;
    }
    uint64_t i = 0;
    // Steps forward over ordered pairs and back one place after each swap. Keys -1, -5, -3 become
    // -5, -1, -3, then -5, -3, -1. Testing n first matters because n - 1 would wrap around for an
    // empty array.
    while (n > 1 && i < n - 1)
    {
        if (keys[i] > keys[i + 1])
        {
            std::swap(keys[i], keys[i + 1]);
            std::swap(particles[i], particles[i + 1]);
            i = i == 0 ? 1 : i - 1;
        }
        else
            ++i;
    }
}

// Builds all the quads on the CPU, then copies and draws them chunk by chunk. Without an emitter,
// particles or a current camera it draws nothing.
void ParticleRenderer::Render(int, const VertexChannelBindings& channels)
{
    ParticleEmitter* emitter = EmitterOf(*this);
    if (emitter == nullptr || emitter->GetParticles().empty())
        return;
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f deviceView(device.GetViewMatrix());
    const LegacyParticleDrawParams params = MakeDrawParams(*camera, deviceView, emitter->GetInfo().useWorldSpace);
    LegacyParticleArray& particles = emitter->GetParticles();
    // The sort must come before WriteQuads, which writes in array order, and after the parameters
    // are made, since it needs their view matrix to cover local-space particles.
    if (m_StretchParticles == kLegacySortedCameraFacing)
        SortBackToFront(particles, params.view);
    // The quads go out in chunks the shared quad index pattern can address; the rotated path one particle
    // switches to carries over to the later chunks, as within one.
    std::vector<LegacyParticleVertex> vertices(size_t(particles.size()) * 4);
    // One call for the whole array, not one per chunk, because the path state lives inside
    // WriteQuads and would start again with each call.
    WriteQuads(params, particles, vertices.data());
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (uint64_t first = 0; first < particles.size(); first += kMaxParticlesPerChunk)
    {
        const uint64_t batch = std::min(kMaxParticlesPerChunk, particles.size() - first);
        void* out = nullptr;
        // A failed request ends the draw and drops the remaining chunks. The view matrix has not
        // been changed at this point, so there is nothing to restore.
        if (!vbo.AcquireChunk(kChannels, uint32_t(4 * batch), 0, kPrimitiveQuads, &out, nullptr) || out == nullptr)
            return;
        std::copy(vertices.begin() + ptrdiff_t(4 * first), vertices.begin() + ptrdiff_t(4 * (first + batch)),
                  static_cast<LegacyParticleVertex*>(out));
        vbo.ReleaseChunk(uint32_t(4 * batch), 0);
        // The vertices are already in view space, so applying the camera's view again would
        // transform them twice. The saved matrix goes back after the draw for the next chunk and
        // for later renderers.
        const Matrix4x4f saved(device.GetViewMatrix());
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity.GetPtr());
        if (GetCustomProperties() != nullptr)
            ApplyCustomPropertiesToDevice(*GetCustomProperties(), device);
        vbo.DrawChunk(channels);
        device.SetViewMatrix(saved.GetPtr());
    }
}

// Keeps the renderer's content flag in step with the particle count. Bounds are marked changed on
// each call while particles exist, since they move without the Transform changing. The base call
// comes last so that it runs with the flag already updated.
void ParticleRenderer::UpdateSceneMembership()
{
    if (ParticleEmitter* emitter = EmitterOf(*this))
    {
        const bool has = !emitter->GetParticles().empty();
        SetHasContent(has);
        if (has)
            BoundsChanged();
    }
    else
        SetInUpdateList(false);
    Renderer::UpdateSceneMembership();
}

// Derives the world matrix and both bounding boxes from the emitter's shared state. Without a
// Transform the object counts as placed at the origin, unrotated; without an emitter both boxes
// are empty.
void ParticleRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransformPtr() : nullptr;
    info.invScale = 1.0f;
    info.transformType = 0;
    info.worldMatrix.SetIdentity();
    if (transform != nullptr)
        info.transformType = uint32_t(transform->ComputeLocalToWorld(info.worldMatrix));
    const AABB zero(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    ParticleEmitter* emitter = EmitterOf(*this);
    if (emitter == nullptr)
    {
        info.worldAABB = info.localAABB = zero;
        return;
    }
    const LegacyParticleInfo& state = emitter->GetInfo();
    Vector3f lo = state.boundsMin, hi = state.boundsMax;
    // Bounds the animator reset and no particle filled (all died this frame) make an empty box at the
    // origin instead of infinite extents.
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z))
        lo = hi = Vector3f(0, 0, 0);
    // A backward streak reaches behind its particle, outside bounds that cover only positions, so
    // each tail end is added. The speed threshold matches the one in WriteQuads and avoids
    // dividing by zero.
    if (m_StretchParticles == kLegacyBackwardStretched)
        for (const LegacyParticle& p : emitter->GetParticles())
        {
            const float v2 = SqrMagnitude(p.velocity);
            if (v2 > 1e-5f)
            {
                const Vector3f tail =
                    p.position - p.velocity * (m_VelocityScale + (1.0f / std::sqrt(v2)) * p.size * m_LengthScale);
                lo = Min(lo, tail);
                hi = Max(hi, tail);
            }
        }
    // Half the diagonal of the largest particle's square, which is as far as a corner can lie from
    // its centre at any angle: a size of 2 gives about 1.41.
    const float pad = state.maxParticleSize * 0.70710677f;
    lo = lo - Vector3f(pad, pad, pad);
    hi = hi + Vector3f(pad, pad, pad);
    const AABB box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    // The box so far is in the space the particles are simulated in. That one is stored unchanged,
    // and the other is derived from it with the object's position and rotation.
    if (state.useWorldSpace)
    {
        info.worldAABB = box;
        InverseRotateAndTranslateAABB(box, position, rotation, info.localAABB);
    }
    else
    {
        info.localAABB = box;
        RotateAndTranslateAABB(box, position, rotation, info.worldAABB);
    }
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ParticleRenderer)
VORNA_REGISTER_CLASS(ParticleRenderer, Renderer, kConcrete)
