// The sampling settings every texture carries, and the engine-wide anisotropy limits they are clamped to.
// Main thread.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum FilterMode : int32_t
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum WrapMode : int32_t
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

struct GLTextureSettings
{
    int32_t m_FilterMode = kTexFilterBilinear;
    int32_t m_Aniso = 1; // wanted anisotropy level; 0 off
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    void Reset() { *this = GLTextureSettings(); }
    // Filter mode into 0..2 and wrap mode into 0..1; anisotropy and mip bias are left as they are.
    void CheckConsistency();
    // The anisotropy sent to the device: 1 when off or point-filtered, else clamped to the user limits.
    int32_t GetEffectiveAniso() const;
    // Sends the sampling state to the device the main thread talks to (the mip bias stays with the texture).
    void Apply(TextureID texture, int32_t dimension, bool hasMipMap, int32_t colorSpace) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

// Stores both limits; out-of-range values are logged ("gUserMinAniso < 1", "gUserMaxAniso > 16") and kept.
void SetAnisoLimits(int32_t minAniso, int32_t maxAniso);
void GetAnisoLimits(int32_t& minAniso, int32_t& maxAniso);
