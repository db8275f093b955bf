// The modules that read a particle's age or speed: colour over lifetime and by speed, size over lifetime and
// by speed, rotation over lifetime and by speed, and the texture-sheet animation. The colour, size and sheet
// modules act on the renderer's per-draw arrays, never on the stored particles; the rotation modules add
// angular velocity in the simulation step. Each draws its random values from the particle's seed plus a
// fixed offset of its own, so a particle keeps one random blend per module for its whole life.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/ParticleSystemModules.h"

class ParticleBuffer;

// A Vector2f stored as "Vector2f" with children x and y (the speed ranges).
struct ParticleRangeField
{
    Vector2f& v;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
    }
};
constexpr int kParticleRangeMetaFlags = 0x200000;

// (startLifetime - lifetime) / startLifetime of particle i.
float ParticleNormalizedAge(const ParticleBuffer& buffer, uint64_t i);
// |velocity + animatedVelocity| of particle i mapped through the range's inverse lerp, clamped to [0, 1].
float ParticleSpeedParameter(const ParticleBuffer& buffer, uint64_t i, const InverseLerp& map);
// The random byte of a colour module: bits 15 to 22 of the first output of a generator seeded with
// seed + offset.
int ParticleRandomByte(uint32_t seed, uint32_t offset);
// 16-bit time of x: 0 below 0, 65535 above 1, else floor(x * 65535 + 0.5).
uint32_t GradientTime16(float x);
// Mode 1 of the colour modules: the table's colour at the 16-bit time by the two-lane integer blend; white
// when the table has fewer than two entries.
uint32_t EvaluateGradientTable(const OptimizedGradient& table, uint32_t time16);
// c x (g + 1) >> 8 in each channel.
ColorRGBA32 MultiplyColorRGBA32(const ColorRGBA32& c, const ColorRGBA32& g);

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }
    // Multiplies the gradient colour at each particle's normalised age into colors[i] for [first, end).
    void Evaluate(const ParticleBuffer& buffer, ColorRGBA32* colors, uint64_t first, uint64_t end) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    void Evaluate(const ParticleBuffer& buffer, ColorRGBA32* colors, uint64_t first, uint64_t end) const;
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(gradient, "gradient");
        ParticleRangeField field{range};
        transfer.Transfer(field, "range", kParticleRangeMetaFlags);
    }

    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

// One curve module: the curve node and, for the speed kinds, the range after it.
class CurveModule : public ParticleSystemModule
{
public:
    CurveModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(curve, "curve");
    }
    MinMaxCurve curve;
};

// A curve over the particle's speed mapped from a range.
class SpeedCurveModule : public CurveModule
{
public:
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        CurveModule::Transfer(transfer);
        ParticleRangeField field{range};
        transfer.Transfer(field, "range", kParticleRangeMetaFlags);
    }
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class SizeModule : public CurveModule
{
public:
    static constexpr uint32_t kRandomOffset = 0x8D2C8431u;
    static const char* GetTypeString() { return "SizeModule"; }
    // sizes[i] *= max(curve at the age, 0) for [first, end).
    void Update(const ParticleBuffer& buffer, float* sizes, uint64_t first, uint64_t end) const;
};

class SizeBySpeedModule : public SpeedCurveModule
{
public:
    static constexpr uint32_t kRandomOffset = 0xF3857F6Fu;
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    void Update(const ParticleBuffer& buffer, float* sizes, uint64_t first, uint64_t end) const;
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }
};

class RotationModule : public CurveModule
{
public:
    static constexpr uint32_t kRandomOffset = 0x6AED452Eu;
    static const char* GetTypeString() { return "RotationModule"; }
    // angularVelocity[i] += curve at the age, when the buffer carries angular velocities.
    void Update(ParticleBuffer& buffer, uint64_t first, uint64_t end) const;
    // rotation[i] += startLifetime x the curve's integral up to the age, for every particle (closed form).
    void UpdateProcedural(ParticleBuffer& buffer) const;
};

class RotationBySpeedModule : public SpeedCurveModule
{
public:
    static constexpr uint32_t kRandomOffset = 0xDEC4AEA1u;
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    void Update(ParticleBuffer& buffer, uint64_t first, uint64_t end) const;
    void CheckConsistency() { range.y = std::max(range.y, range.x + 0.001f); }
};

// Texture-sheet animation: one float per particle, its place in the sheet in [0, 1).
class UVModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kCurveRandomOffset = 0x13740583u;
    static constexpr uint32_t kRowRandomOffset = 0xAF502044u;
    enum AnimationType : int32_t
    {
        kWholeSheet = 0,
        kSingleRow = 1,
    };

    UVModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "UVModule"; }
    void Update(const ParticleBuffer& buffer, float* frames, uint64_t first, uint64_t end) const;
    void GetNumTiles(int& x, int& y) const
    {
        x = tilesX;
        y = tilesY;
    }
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kWholeSheet;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
