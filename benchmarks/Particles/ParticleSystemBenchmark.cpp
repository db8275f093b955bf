// A particle system holding 10,000 particles (2,000 born a second, each living 5 s, under gravity), one
// 60 Hz frame at a time: the frame update (death, gravity, integration, emission, bounds) and the geometry
// the renderer takes (colours and sizes), against a plain structure-of-arrays loop doing the same work; and
// the same frame followed by the billboard quads the renderer writes (four 52-byte vertices a particle, in
// view space) against the plain loop writing the same vertices.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "benchmarks/RatioMain.h"
#include "tests/support/GameObjectTestSupport.h"

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kParticles = 10000;
constexpr float kLifetime = 5.0f;
constexpr float kRate = kParticles / kLifetime;
// Both sides turn their quads by this angle (the engine's default start rotation), so both pay the same sine
// and cosine: at 0 the library's tiny-argument path would make the reference's look cheaper.
constexpr float kStartRotation = 1.0f;

class Gravity : public IPhysics
{
public:
    Vector3f GetGravity() const override { return Vector3f(0, -9.81f, 0); }
};

template <class T>
T* Create(int classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassRegistryBuilder builder;
    builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                    RegisterClass_TimeManager, RegisterClass_ParticleSystem, RegisterClass_Renderer,
                    RegisterClass_ParticleSystemRenderer});
    FinishWithMessageTables(builder);
    auto* time = Create<TimeManager>(TimeManager::kClassID);
    SetManagerInTable(kTimeManager, time);
    static Gravity gravity;
    SetIPhysics(&gravity);
    // No job scheduler: the update runs on the calling thread, so both sides time the work itself.
}

// The camera of the quads: 10 units back along z, looking down -z.
Matrix4x4f ViewMatrix()
{
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -10));
    return view;
}

void EngineFrames(benchmark::State& state, bool quads)
{
    StartEngineOnce();
    auto* go = Create<GameObject>(GameObject::kClassID);
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    go->AddComponentInternal(Create<Transform>(Transform::kClassID));
    auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
    ParticleSystemSettings& settings = system->GetSettings();
    settings.randomSeed = 7;
    settings.lengthInSec = 5.0f;
    settings.looping = true;
    InitialModule& initial = system->initialModule;
    initial.startLifetime.scalar = kLifetime;
    initial.startSpeed.scalar = 2.0f;
    initial.startSize.scalar = 0.5f;
    initial.startRotation.scalar = kStartRotation;
    initial.startColor.minMaxState = MinMaxGradient::kRandomBetweenColors;
    initial.startColor.minColor = ColorRGBA32(0, 0, 0, 255);
    initial.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
    initial.gravityModifier = 1.0f;
    initial.maxNumParticles = kParticles;
    system->emissionModule.rate.scalar = kRate;
    system->CheckConsistency();
    go->AddComponentInternal(system);
    system->Play();
    // Past one lifetime: the system is full and as many particles die as are born each frame.
    for (int i = 0; i < int(1.2f * kLifetime / kFrame); ++i)
    {
        ParticleSystem::PrepareAllForUpdate(kFrame);
        ParticleSystem::CompleteAllUpdates();
    }
    std::vector<ColorRGBA32> colors(kParticles + 64);
    std::vector<float> sizes(kParticles + 64);
    std::vector<ParticleQuadVertex> vertices(4 * (kParticles + 64));
    ParticleRenderData out;
    out.colors = colors.data();
    out.sizes = sizes.data();
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        CreateObjectOfClass(ParticleSystemRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    ParticleRenderParams params;
    params.view = ViewMatrix();
    Matrix4x4f::InvertAffine(params.view, params.inverseView);
    params.renderer = renderer;
    // No size limit: the limit is kPersp times the (negative) view depth, so a large negative kPersp.
    params.maxPerspectiveSize = -1000.0f;
    // The normals the plain loop writes: (0, 0, 1) bent out along the corners by 0.70710677.
    params.flatNormal = Vector3f(0, 0, 1);
    params.normalBend = 0.70710677f;
    for (auto _ : state)
    {
        ParticleSystem::PrepareAllForUpdate(kFrame);
        ParticleSystem::CompleteAllUpdates();
        const ParticleBuffer& particles = system->GetParticles();
        system->EvaluateRenderData(particles, out, 0, particles.GetCount());
        if (quads)
            ParticleSystemRenderer::WriteQuads(params, params.view, particles, out, vertices.data(), 0,
                                               particles.GetCount(), kParticleRenderBillboard);
        benchmark::DoNotOptimize(out.colors);
        benchmark::DoNotOptimize(out.sizes);
        benchmark::DoNotOptimize(vertices.data());
    }
    DestroyObjectImmediate(renderer, true);
    state.counters["particles"] = double(system->GetParticles().GetCount());
    out.colors = nullptr;
    out.sizes = nullptr;
    DestroyObjectImmediate(go, true);
}

// The plain loop: one float array per coordinate and property, kill by moving the last particle in, then
// passes the compiler vectorises; a fresh particle per birth with a random direction and colour from a
// xorshift source.
class PlainParticles
{
public:
    void Frame(float dt)
    {
        for (size_t i = 0; i < m_Count;)
        {
            m_Lifetime[i] -= dt;
            if (m_Lifetime[i] < 0.0f)
                Kill(i);
            else
                ++i;
        }
        const float dvy = -9.81f * dt;
        float* __restrict px = m_P[0].data();
        float* __restrict py = m_P[1].data();
        float* __restrict pz = m_P[2].data();
        const float* __restrict vx = m_V[0].data();
        float* __restrict vy = m_V[1].data();
        const float* __restrict vz = m_V[2].data();
        for (size_t i = 0; i < m_Count; ++i)
        {
            vy[i] += dvy;
            px[i] += vx[i] * dt;
            py[i] += vy[i] * dt;
            pz[i] += vz[i] * dt;
        }
        m_Accumulator += kRate * dt;
        const int births = int(m_Accumulator);
        m_Accumulator -= float(births);
        for (int b = 0; b < births && m_Count < size_t(kParticles); ++b)
            Birth();
        for (int axis = 0; axis < 3; ++axis)
        {
            float lo = std::numeric_limits<float>::infinity(), hi = -lo;
            const float* __restrict p = m_P[axis].data();
            for (size_t i = 0; i < m_Count; ++i)
            {
                lo = std::min(lo, p[i]);
                hi = std::max(hi, p[i]);
            }
            m_BoundsMin[axis] = lo;
            m_BoundsMax[axis] = hi;
        }
    }
    void Geometry(ColorRGBA32* colors, float* sizes) const
    {
        std::copy(m_Color.begin(), m_Color.begin() + m_Count, colors);
        std::copy(m_Size.begin(), m_Size.begin() + m_Count, sizes);
    }
    // Four view-space corners a particle, turned by its rotation, with the vertex's other channels; the
    // normals bent out along the corners and brought into world space, as the renderer writes them.
    void Quads(const Matrix4x4f& view, ParticleQuadVertex* out) const
    {
        static const float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(view, inverse);
        const Vector3f bentX = inverse.MultiplyVector3(Vector3f(0.70710677f, 0, 0));
        const Vector3f bentY = inverse.MultiplyVector3(Vector3f(0, 0.70710677f, 0));
        for (size_t i = 0; i < m_Count; ++i)
        {
            const Vector3f p = view.MultiplyPoint3(Vector3f(m_P[0][i], m_P[1][i], m_P[2][i]));
            const float h = m_Size[i] * 0.5f, s = std::sin(m_Rotation[i]), c = std::cos(m_Rotation[i]);
            const Vector3f d[4] = {{s - c, s + c, 0}, {s + c, c - s, 0}, {c - s, -s - c, 0}, {-s - c, s - c, 0}};
            for (int k = 0; k < 4; ++k)
            {
                ParticleQuadVertex& v = out[4 * i + size_t(k)];
                v.position = p + d[k] * h;
                v.normal = Vector3f(0, 0, 1) + bentX * d[k].x + bentY * d[k].y;
                v.color = m_Color[i];
                v.uv[0] = v.tangent[0] = kUv[k][0];
                v.uv[1] = v.tangent[1] = kUv[k][1];
                v.tangent[2] = v.tangent[3] = 0.0f;
            }
        }
    }
    size_t Count() const { return m_Count; }

private:
    float Random01()
    {
        m_Seed ^= m_Seed << 13;
        m_Seed ^= m_Seed >> 17;
        m_Seed ^= m_Seed << 5;
        return float(m_Seed >> 8) * (1.0f / 16777216.0f);
    }
    void Birth()
    {
        const size_t i = m_Count++;
        const float z = 2.0f * Random01() - 1.0f, a = 6.2831853f * Random01();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float direction[3] = {r * std::cos(a), r * std::sin(a), z};
        for (int axis = 0; axis < 3; ++axis)
        {
            m_P[axis][i] = 0.0f;
            m_V[axis][i] = direction[axis] * 2.0f;
        }
        m_Lifetime[i] = kLifetime;
        m_Size[i] = 0.5f;
        m_Rotation[i] = kStartRotation;
        m_Color[i] = ColorRGBA32(uint8_t(255 * Random01()), uint8_t(255 * Random01()), uint8_t(255 * Random01()), 255);
        m_Seeds[i] = m_Seed;
    }
    void Kill(size_t i)
    {
        const size_t last = --m_Count;
        for (int axis = 0; axis < 3; ++axis)
        {
            m_P[axis][i] = m_P[axis][last];
            m_V[axis][i] = m_V[axis][last];
        }
        m_Lifetime[i] = m_Lifetime[last];
        m_Size[i] = m_Size[last];
        m_Rotation[i] = m_Rotation[last];
        m_Color[i] = m_Color[last];
        m_Seeds[i] = m_Seeds[last];
    }
    std::vector<float> m_P[3] = {std::vector<float>(kParticles), std::vector<float>(kParticles),
                                 std::vector<float>(kParticles)};
    std::vector<float> m_V[3] = {std::vector<float>(kParticles), std::vector<float>(kParticles),
                                 std::vector<float>(kParticles)};
    std::vector<float> m_Lifetime = std::vector<float>(kParticles), m_Size = std::vector<float>(kParticles);
    std::vector<float> m_Rotation = std::vector<float>(kParticles);
    std::vector<ColorRGBA32> m_Color = std::vector<ColorRGBA32>(kParticles);
    std::vector<uint32_t> m_Seeds = std::vector<uint32_t>(kParticles);
    size_t m_Count = 0;
    uint32_t m_Seed = 7;
    float m_Accumulator = 0;
    float m_BoundsMin[3] = {}, m_BoundsMax[3] = {};
};

void PlainFrames(benchmark::State& state, bool quads)
{
    PlainParticles particles;
    for (int i = 0; i < int(1.2f * kLifetime / kFrame); ++i)
        particles.Frame(kFrame);
    std::vector<ColorRGBA32> colors(kParticles + 64);
    std::vector<float> sizes(kParticles + 64);
    std::vector<ParticleQuadVertex> vertices(4 * (kParticles + 64));
    const Matrix4x4f view = ViewMatrix();
    for (auto _ : state)
    {
        particles.Frame(kFrame);
        particles.Geometry(colors.data(), sizes.data());
        if (quads)
            particles.Quads(view, vertices.data());
        benchmark::DoNotOptimize(colors.data());
        benchmark::DoNotOptimize(sizes.data());
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["particles"] = double(particles.Count());
}
} // namespace

BENCHMARK_CAPTURE(EngineFrames, frame, false)->Name("Particles_Frame10000:engine")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainFrames, frame, false)->Name("Particles_Frame10000:reference")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineFrames, quads, true)->Name("Particles_FrameQuads10000:engine")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainFrames, quads, true)->Name("Particles_FrameQuads10000:reference")->Unit(benchmark::kMicrosecond);
VORNA_BENCHMARK_RATIO_MAIN();
