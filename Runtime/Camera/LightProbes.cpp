// Light probe interpolation: the walk through the tetrahedral mesh and the weights of one cell.
//
// Rules kept: a cell naming a probe, hull ray or neighbour outside the arrays reads nothing past them (the probe
// counts as the origin and adds no light; a walk stepping off the mesh ends with zero lighting); a degenerate hull
// triangle gives zero weights instead of dividing by zero.
#include "Runtime/Camera/LightProbes.h"

#include <cmath>

#include "Runtime/Camera/LightmapSettings.h"

namespace
{
// Barycentric weights of p in the triangle q0 q1 q2, in the coordinate plane that drops the axis along which
// the triangle's normal is largest (ties: x, then y, then z). A degenerate triangle gives zero weights.
void TriangleBarycentric(const Vector3f& p, const Vector3f q[3], float out[3])
{
    const Vector3f n = Cross(q[1] - q[0], q[2] - q[0]);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int u = 1, v = 2; // drop x
    if (!(ax >= ay && ax >= az))
    {
        if (ay >= az)
            u = 0, v = 2; // drop y
        else
            u = 0, v = 1; // drop z
    }
    auto at = [](const Vector3f& w, int axis) { return axis == 0 ? w.x : axis == 1 ? w.y : w.z; };
    const float e0u = at(q[1], u) - at(q[0], u), e0v = at(q[1], v) - at(q[0], v);
    const float e1u = at(q[2], u) - at(q[0], u), e1v = at(q[2], v) - at(q[0], v);
    const float pu = at(p, u) - at(q[0], u), pv = at(p, v) - at(q[0], v);
    const float den = e0u * e1v - e1u * e0v;
    if (den == 0.0f)
    {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    out[1] = (pu * e1v - e1u * pv) / den;
    out[2] = (e0u * pv - pu * e0v) / den;
    out[0] = 1.0f - out[1] - out[2];
}

double SignedCubeRoot(double x) { return x < 0.0 ? -std::pow(-x, 1.0 / 3.0) : std::pow(x, 1.0 / 3.0); }

// The real root of t^3 + a t^2 + b t + c = 0 that the baked hull rays are built for.
float SolveCubic(double a, double b, double c)
{
    const double F = a / 3.0;
    const double G = b / 3.0 - F * F;
    const double H = G * G * G;
    const double I = F * F * F - F * b / 2.0 + c / 2.0;
    const double D = H + I * I;
    if (D >= 0.0)
    {
        const double u = SignedCubeRoot(std::sqrt(D) - I);
        return static_cast<float>(u - G / u - F);
    }
    const double r = std::sqrt(-H);
    const double theta = std::acos(-I / r);
    const double rho = std::pow(r, 1.0 / 3.0);
    return static_cast<float>((rho - G / rho) * std::cos(theta / 3.0) - F);
}

float SolveQuadratic(float a, float b, float c)
{
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    const float D = b * b - 4.0f * a * c;
    if (D < 0.0f)
        return 0.0f;
    return (std::sqrt(D) - b) / (2.0f * a);
}
}

void LightProbes::SetData(std::vector<LightProbeVector> positions, std::vector<LightProbeCoefficients> coefficients,
                          std::vector<LightProbeTetrahedron> tetrahedra, std::vector<LightProbeVector> hullRays)
{
    m_BakedPositions = std::move(positions);
    m_BakedCoefficients = std::move(coefficients);
    m_Tetrahedra = std::move(tetrahedra);
    m_HullRays = std::move(hullRays);
}

// Damaged data may name probes that do not exist: they count as the origin (and add no light).
Vector3f LightProbes::ProbePosition(int32_t index) const
{
    return index >= 0 && size_t(index) < m_BakedPositions.size() ? m_BakedPositions[index].Get()
                                                                  : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f LightProbes::HullRay(int32_t index) const
{
    return index >= 0 && size_t(index) < m_HullRays.size() ? m_HullRays[index].Get() : Vector3f(0.0f, 0.0f, 0.0f);
}

void LightProbes::GetBarycentric(const Vector3f& p, int tetrahedron, Vector4f& weights, float& t) const
{
    const LightProbeTetrahedron& cell = m_Tetrahedra[tetrahedron];
    if (cell.indices[3] >= 0)
    {
        const Vector3f d = p - ProbePosition(cell.indices[3]);
        weights.x = d.x * cell.Get(0, 0) + d.y * cell.Get(0, 1) + d.z * cell.Get(0, 2);
        weights.y = d.x * cell.Get(1, 0) + d.y * cell.Get(1, 1) + d.z * cell.Get(1, 2);
        weights.z = d.x * cell.Get(2, 0) + d.y * cell.Get(2, 1) + d.z * cell.Get(2, 2);
        weights.w = 1.0f - weights.x - weights.y - weights.z;
        return;
    }
    const Vector3f V[3] = {ProbePosition(cell.indices[0]), ProbePosition(cell.indices[1]),
                           ProbePosition(cell.indices[2])};
    const float s = Dot(p - V[0], Cross(V[2] - V[0], V[1] - V[0]));
    if (s < 0.0f)
    {
        weights = Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
        t = s;
        return;
    }
    auto row = [&](int r) { return cell.Get(r, 0) * p.x + cell.Get(r, 1) * p.y + cell.Get(r, 2) * p.z + cell.Get(r, 3); };
    const float a = row(0), b = row(1), c = row(2);
    t = cell.indices[3] == -1 ? SolveCubic(a, b, c) : SolveQuadratic(a, b, c);
    Vector3f Q[3];
    for (int i = 0; i < 3; ++i)
        Q[i] = V[i] + HullRay(cell.indices[i]) * t;
    float w[3];
    TriangleBarycentric(p, Q, w);
    weights = Vector4f(w[0], w[1], w[2], 0.0f);
}

int LightProbes::FindTetrahedron(const Vector3f& position, int32_t& tetrahedron, Vector4f& weights, float& t) const
{
    const int32_t count = static_cast<int32_t>(m_Tetrahedra.size());
    if (tetrahedron < 0 || tetrahedron >= count)
        tetrahedron = 0;
    int32_t previous = -1, beforePrevious = -1;
    int steps = 0;
    for (; steps < count; ++steps)
    {
        GetBarycentric(position, tetrahedron, weights, t);
        if (weights.x >= 0.0f && weights.y >= 0.0f && weights.z >= 0.0f && weights.w >= 0.0f)
            break;
        if (tetrahedron == beforePrevious)
            break;
        const LightProbeTetrahedron& cell = m_Tetrahedra[tetrahedron];
        int next;
        if (weights.x < weights.y && weights.x < weights.z && weights.x < weights.w)
            next = cell.neighbors[0];
        else if (weights.y < weights.z && weights.y < weights.w)
            next = cell.neighbors[1];
        else if (weights.z < weights.w)
            next = cell.neighbors[2];
        else
            next = cell.neighbors[3];
        beforePrevious = previous;
        previous = tetrahedron;
        tetrahedron = next;
        // A step off the mesh ends the walk there; the caller sees the index outside the array.
        if (tetrahedron < 0 || tetrahedron >= count)
        {
            ++steps;
            break;
        }
    }
    return steps;
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, int32_t* rendererCache, int32_t& tetrahedron,
                                            LightProbeSample& out) const
{
    for (float& value : out.sh)
        value = 0.0f;
    const int32_t count = static_cast<int32_t>(m_Tetrahedra.size());
    if (count == 0)
    {
        tetrahedron = -1;
        out.weights = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    if ((tetrahedron < 0 || tetrahedron >= count) && rendererCache != nullptr)
        tetrahedron = *rendererCache;
    FindTetrahedron(position, tetrahedron, out.weights, out.t);
    if (tetrahedron < 0 || tetrahedron >= count)
        return;
    if (rendererCache != nullptr)
        *rendererCache = tetrahedron;
    const LightProbeTetrahedron& cell = m_Tetrahedra[tetrahedron];
    const int corners = cell.indices[3] < 0 ? 3 : 4;
    for (int i = 0; i < corners; ++i)
    {
        const int32_t probe = cell.indices[i];
        if (probe < 0 || size_t(probe) >= m_BakedCoefficients.size())
            continue;
        const float weight = out.weights[i];
        for (int k = 0; k < 27; ++k)
            out.sh[k] += weight * m_BakedCoefficients[probe].sh[k];
    }
}

LightProbes* GetLightProbes()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(LightProbes)
VORNA_REGISTER_CLASS(LightProbes, NamedObject, kConcrete)
