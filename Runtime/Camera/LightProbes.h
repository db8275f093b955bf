// LightProbes (ClassID 197): baked lighting for moving objects: probe positions with nine spherical-harmonics
// coefficients per colour channel each, and a tetrahedral mesh over the probes extended past the hull by
// outward rays. A position is lit by the probes of the cell that holds it, found by walking from a cached
// cell. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

struct LightProbeVector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vector3f Get() const { return Vector3f(x, y, z); }
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

// One probe's coefficients: coefficient k of channel c (0 red, 1 green, 2 blue) is sh[3k + c].
struct LightProbeCoefficients
{
    float sh[27] = {};

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[27] = {
            "sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",  "sh[7]",  "sh[8]",
            "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < 27; ++i)
            transfer.Transfer(sh[i], kNames[i]);
    }
};

// indices[3] < 0 marks an outer cell: the hull triangle of the first three indices extended along the hull
// rays; -1 selects the cubic solution, any other negative value the quadratic one.
struct LightProbeTetrahedron
{
    int32_t indices[4] = {0, 0, 0, 0};
    int32_t neighbors[4] = {-1, -1, -1, -1}; // across the face opposite vertex i
    // Column by column: element (row r, column c) at 3c + r; stored row by row as e00, e01, ..., e23.
    float matrix[12] = {};

    float Get(int row, int column) const { return matrix[3 * column + row]; }
    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kIndices[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
        static const char* const kNeighbors[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(indices[i], kIndices[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(neighbors[i], kNeighbors[i]);
        struct MatrixField
        {
            float* m;
            static const char* GetTypeString() { return "Matrix3x4f"; }
            void Transfer(TransferFunction& t)
            {
                static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                                       "e12", "e13", "e20", "e21", "e22", "e23"};
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 4; ++column)
                        t.Transfer(m[3 * column + row], kNames[4 * row + column]);
            }
        } field{matrix};
        transfer.Transfer(field, "matrix");
    }
};

struct LightProbeSample
{
    float sh[27] = {};
    Vector4f weights;
    float t = 0.0f;
};

class LightProbes : public NamedObject
{
public:
    static constexpr int kClassID = 197;

    LightProbes(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~LightProbes() override = default;

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int) override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    // Blends the probes of the cell that holds the position into out.sh (zero when there are no cells or the
    // walk leaves the array). A tetrahedron index outside the array starts from the renderer's cache when one
    // is given; the cell found is stored back into both.
    void GetInterpolatedLightProbe(const Vector3f& position, int32_t* rendererCache, int32_t& tetrahedron,
                                   LightProbeSample& out) const;
    // The walk; returns the steps taken. tetrahedron is in/out.
    int FindTetrahedron(const Vector3f& position, int32_t& tetrahedron, Vector4f& weights, float& t) const;
    void GetBarycentric(const Vector3f& position, int tetrahedron, Vector4f& weights, float& t) const;

    size_t GetTetrahedraCount() const { return m_Tetrahedra.size(); }
    size_t GetProbeCount() const { return m_BakedPositions.size(); }
    const std::vector<LightProbeVector>& GetPositions() const { return m_BakedPositions; }
    const std::vector<LightProbeCoefficients>& GetCoefficients() const { return m_BakedCoefficients; }
    const std::vector<LightProbeTetrahedron>& GetTetrahedra() const { return m_Tetrahedra; }
    const std::vector<LightProbeVector>& GetHullRays() const { return m_HullRays; }

    // Builders for baked data made in code (tools and tests).
    void SetData(std::vector<LightProbeVector> positions, std::vector<LightProbeCoefficients> coefficients,
                 std::vector<LightProbeTetrahedron> tetrahedra, std::vector<LightProbeVector> hullRays);

private:
    // The probe's position, or the origin for an index outside the array.
    Vector3f ProbePosition(int32_t index) const;
    Vector3f HullRay(int32_t index) const;

    std::vector<LightProbeVector> m_BakedPositions;
    std::vector<LightProbeCoefficients> m_BakedCoefficients;
    std::vector<LightProbeTetrahedron> m_Tetrahedra;
    std::vector<LightProbeVector> m_HullRays;
};

void RegisterClass_LightProbes();

// The m_LightProbes asset of the scene's lightmap settings, or null.
LightProbes* GetLightProbes();

template <class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_BakedPositions, "bakedPositions", 1);
    transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
    transfer.Transfer(m_Tetrahedra, "tetrahedra", 1);
    transfer.Transfer(m_HullRays, "hullRays", 1);
}
