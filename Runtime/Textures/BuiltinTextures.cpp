// The built-in textures: their builders, texel formulas and bindings.
#include "Runtime/Textures/BuiltinTextures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SheetTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

namespace
{
constexpr int kCodeObjectHideFlags = 13;
constexpr int kCodeObjectAwakeMode = 4;

// Instance ids of the built-in textures (0 until made).
struct BuiltinTextureTable
{
    int32_t bump = 0, white = 0, black = 0, randomRotation = 0, red = 0, grey = 0, greyscaleRamp = 0;
    int32_t haloFalloff = 0, attenuation = 0, default2D = 0, defaultVolume = 0, defaultCube = 0, ditherMask = 0;
};
BuiltinTextureTable gBuiltins;
bool gBuiltinsMade = false;

template <class T>
T* FindBuiltin(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<T*>(FindObjectByInstanceID(instanceID)) : nullptr;
}

template <class T>
T* CreateCodeTexture(int awakeMode)
{
    T* texture = static_cast<T*>(ProduceObject<T>(VORNA_MEMLABEL(Texture), kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->AssignNewInstanceID();
    texture->Reset();
    texture->AwakeAfterLoad(awakeMode);
    texture->SetHideFlags(kCodeObjectHideFlags);
    return texture;
}

// A channel value 0..1 as a byte: clamped, rounded half up.
uint8_t UnitToByte(float value)
{
    if (value > 1.0f)
        return 255;
    if (value < 0.0f)
        return 0;
    return uint8_t(value * 255.0f + 0.5f);
}

// The lighting code's attenuation over distance / range, in single precision: 1 / (25 t + 1), faded to 0
// between 0.64 and 1.
float LightAttenuation(float t)
{
    const float fadeStart = std::bit_cast<float>(0x3F23D70Bu);  // 0.64000005
    const float fadeLength = std::bit_cast<float>(0xBEB851EAu); // -0.35999995
    const float a = 1.0f / (25.0f * t + 1.0f);
    if (t < fadeStart)
        return a;
    if (t > 1.0f)
        return 0.0f;
    return a * ((t - fadeStart) / fadeLength + 1.0f);
}

// The random rotation pattern's xorshift-128 state: seed 0 expanded by s[n+1] = 1812433253 s[n] + 1. Only
// the pattern advances it, so the pattern is the same in every run.
uint32_t gRotationState[4] = {0u, 1u, 0x6C078966u, 0x714ACB3Fu};

uint32_t NextRotationRandom()
{
    const uint32_t t = gRotationState[0] ^ (gRotationState[0] << 11);
    gRotationState[0] = gRotationState[1];
    gRotationState[1] = gRotationState[2];
    gRotationState[2] = gRotationState[3];
    gRotationState[3] = gRotationState[3] ^ (gRotationState[3] >> 19) ^ t ^ (t >> 8);
    return gRotationState[3];
}

void FillRGBA(uint8_t* texel, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    texel[0] = r;
    texel[1] = g;
    texel[2] = b;
    texel[3] = a;
}

// A constant RGBA32 texel.
TexelGenerator2D Constant(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return [=](uint8_t* texel, int32_t, int32_t, int32_t, int32_t) { FillRGBA(texel, r, g, b, a); };
}

void RandomRotationTexel(uint8_t* texel, int32_t, int32_t, int32_t, int32_t)
{
    const float scale = std::bit_cast<float>(0x34000001u); // 1 / 8388607
    const float twoPi = std::bit_cast<float>(0x40C90FDBu);
    const float angle = float(NextRotationRandom() & 0x7FFFFFu) * scale * twoPi;
    const float c = std::cos(angle), s = std::sin(angle);
    FillRGBA(texel, UnitToByte(c * 0.5f + 0.5f), UnitToByte(-s * 0.5f + 0.5f), UnitToByte(s * 0.5f + 0.5f),
             UnitToByte(c * 0.5f + 0.5f));
}

void HaloFalloffTexel(uint8_t* texel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t cx = width / 2, cy = height / 2;
    const float dx = float(x - cx) / float(cx);
    const float dy = float(y - cy) / float(cy);
    const float d = dx * dx + dy * dy;
    *texel = d > 1.0f ? 0 : uint8_t((1.0f - d) * 255.0f + 0.5f);
}

// Which slices of the 4 x 4 x 16 dither mask a texel of the 4 x 4 pattern is on in.
void DitherMaskTexel(uint8_t* texel, int32_t x, int32_t y, int32_t z, int32_t, int32_t, int32_t)
{
    static const int kOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    const int order = kOrder[(y * 4 + x) & 15];
    const bool on = z < 8 ? order < z : order >= 15 - z;
    *texel = on ? 255 : 0;
}

template <class Texel, class Generator>
Texture2D* BuildTexture2D(int32_t width, int32_t height, TextureFormat format, const Generator& generator, bool mipMaps)
{
    Texture2D* texture = CreateTexture2DObject(kCodeObjectAwakeMode);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipMapFlag : 0u, 1, 0))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    uint8_t* data = texture->GetRawImageData();
    const size_t stride = size_t(GetBytesPerPixel(format)) / sizeof(Texel) * sizeof(Texel);
    if (data != nullptr)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                generator(reinterpret_cast<Texel*>(data + (size_t(y) * size_t(width) + size_t(x)) * stride), x, y,
                          width, height);
    if (mipMaps)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

void ClampAndApply(Texture& texture)
{
    texture.GetSettings().m_WrapMode = kTexWrapClamp;
    texture.ApplySettings();
}

int32_t IdOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// One built-in name's environment and texel-size vector.
void BindBuiltinName(const char* name, Texture* texture)
{
    int index = -1;
    if (FindBuiltinShaderName(name, &index) != kBuiltinNameTexture)
        return;
    Velquin::TexEnv& env = Velquin::GetBuiltinTexEnv(index);
    SetTexEnvTexture(env, texture, nullptr);
    if (texture == nullptr || !IsGfxDevice())
        return;
    int vector = -1;
    if (FindBuiltinShaderName((std::string(name) + "_TexelSize").c_str(), &vector) != kBuiltinNameVector)
        return;
    GetGfxDevice().GetBuiltinParamValues().SetVector(vector, texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                                     float(texture->GetGLWidth()), float(texture->GetGLHeight()));
}
} // namespace

Texture2D* CreateTexture2DObject(int awakeMode) { return CreateCodeTexture<Texture2D>(awakeMode); }
Texture3D* CreateTexture3DObject(int awakeMode) { return CreateCodeTexture<Texture3D>(awakeMode); }
Cubemap* CreateCubemapObject(int awakeMode) { return CreateCodeTexture<Cubemap>(awakeMode); }

Texture2D* BuildTexture2DFromGenerator(int32_t width, int32_t height, TextureFormat format,
                                       const TexelGenerator2D& generator, bool mipMaps)
{
    return BuildTexture2D<uint8_t>(width, height, format, generator, mipMaps);
}

Texture2D* BuildTexture2DFromGenerator16(int32_t width, int32_t height, TextureFormat format,
                                         const TexelGenerator16& generator, bool mipMaps)
{
    return BuildTexture2D<uint16_t>(width, height, format, generator, mipMaps);
}

Texture3D* BuildTexture3DFromGenerator(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                       const TexelGenerator3D& generator,
                                       const std::function<void(Texture3D&)>& prepare)
{
    Texture3D* texture = CreateTexture3DObject(kCodeObjectAwakeMode);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, depth, format, false))
    {
        DeleteObject(texture);
        return nullptr;
    }
    if (prepare)
        prepare(*texture);
    uint8_t* data = texture->GetImageData();
    const size_t bpp = size_t(GetBytesPerPixel(format));
    if (data != nullptr)
        for (int32_t z = 0; z < depth; ++z)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    generator(data + ((size_t(z) * size_t(height) + size_t(y)) * size_t(width) + size_t(x)) * bpp, x, y,
                              z, width, height, depth);
    texture->Apply(false);
    return texture;
}

Cubemap* BuildCubemapFromGenerator(int32_t size, TextureFormat format, const TexelGeneratorCube& generator)
{
    Cubemap* cube = CreateCubemapObject(kCodeObjectAwakeMode);
    if (cube == nullptr)
        return nullptr;
    if (!cube->InitTexture(size, size, format, 0, 6, 0))
    {
        DeleteObject(cube);
        return nullptr;
    }
    uint8_t* data = cube->GetRawImageData();
    const int32_t width = cube->GetGLWidth(), height = cube->GetGLHeight();
    const size_t bpp = size_t(GetBytesPerPixel(format));
    const size_t faceBytes = size_t(cube->GetCompleteImageSize());
    // Rows and columns past the data (a device size larger than the faces) are not written.
    const int32_t rows = std::min(height, size), columns = std::min(width, size);
    if (data != nullptr)
        for (int face = 0; face < 6; ++face)
            for (int32_t j = 0; j < rows; ++j)
                for (int32_t k = 0; k < columns; ++k)
                {
                    const float s = 2.0f * float(k) / float(size) - 1.0f;
                    const float t = 2.0f * float(j) / float(size) - 1.0f;
                    const float directions[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t},
                                                    {s, -1, -t}, {s, -t, 1},  {-s, -t, -1}};
                    const float* d = directions[face];
                    generator(data + size_t(face) * faceBytes + (size_t(j) * size_t(size) + size_t(k)) * bpp, d[0],
                              d[1], d[2]);
                }
    cube->UpdateImageDataDontTouchMipmap();
    ClampAndApply(*cube);
    return cube;
}

void InitBuiltinTextures()
{
    if (gBuiltinsMade)
        return;
    gBuiltinsMade = true;
    BuiltinTextureTable& table = gBuiltins;
    table.bump = IdOf(BuildTexture2DFromGenerator(4, 4, kTexFormatRGBA32, Constant(127, 127, 255, 127), false));
    table.white = IdOf(BuildTexture2DFromGenerator(4, 4, kTexFormatRGBA32, Constant(255, 255, 255, 255), false));
    table.black = IdOf(BuildTexture2DFromGenerator(4, 4, kTexFormatRGBA32, Constant(0, 0, 0, 0), false));
    table.randomRotation = IdOf(BuildTexture2DFromGenerator(16, 16, kTexFormatRGBA32, RandomRotationTexel, false));
    table.red = IdOf(BuildTexture2DFromGenerator(4, 4, kTexFormatRGBA32, Constant(255, 0, 0, 0), true));
    table.grey = IdOf(BuildTexture2DFromGenerator(4, 4, kTexFormatRGBA32, Constant(127, 127, 127, 127), false));

    Texture2D* ramp = BuildTexture2DFromGenerator(
        256, 2, kTexFormatRGBA32,
        [](uint8_t* texel, int32_t x, int32_t, int32_t, int32_t)
        { FillRGBA(texel, uint8_t(x), uint8_t(x), uint8_t(x), uint8_t(x)); },
        false);
    if (ramp != nullptr)
        ClampAndApply(*ramp);
    table.greyscaleRamp = IdOf(ramp);

    Texture2D* halo = BuildTexture2DFromGenerator(64, 64, kTexFormatAlpha8, HaloFalloffTexel, false);
    if (halo != nullptr)
        ClampAndApply(*halo);
    table.haloFalloff = IdOf(halo);

    Texture2D* attenuation = nullptr;
    if (gGraphicsCaps.supportsTextureFormat[kTexFormatR16])
        attenuation = BuildTexture2DFromGenerator16(
            1024, 1, kTexFormatR16,
            [](uint16_t* texel, int32_t x, int32_t, int32_t, int32_t)
            { *texel = uint16_t(LightAttenuation(float(x) / 1024.0f) * 65535.0f + 0.5f); },
            false);
    else
        attenuation = BuildTexture2DFromGenerator(
            1024, 1, kTexFormatAlpha8,
            [](uint8_t* texel, int32_t x, int32_t, int32_t, int32_t)
            { *texel = uint8_t(LightAttenuation(float(x) / 1024.0f) * 255.0f + 0.5f); },
            false);
    if (attenuation != nullptr)
        ClampAndApply(*attenuation);
    table.attenuation = IdOf(attenuation);

    Texture2D* default2D = BuildTexture2DFromGenerator(16, 16, kTexFormatRGBA32, Constant(128, 128, 128, 128), false);
    table.default2D = IdOf(default2D);
    Texture3D* defaultVolume = nullptr;
    if (gGraphicsCaps.has3DTexture)
        defaultVolume = BuildTexture3DFromGenerator(1, 1, 1, kTexFormatRGBA32,
                                                    [](uint8_t* texel, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t) { FillRGBA(texel, 128, 128, 128, 128); });
    table.defaultVolume = IdOf(defaultVolume);
    Cubemap* defaultCube = BuildCubemapFromGenerator(
        1, kTexFormatRGBA32, [](uint8_t* texel, float, float, float) { FillRGBA(texel, 128, 128, 128, 128); });
    table.defaultCube = IdOf(defaultCube);
    if (gGraphicsCaps.has3DTexture)
        table.ditherMask = IdOf(BuildTexture3DFromGenerator(4, 4, 16, kTexFormatAlpha8, DitherMaskTexel,
                                                            [](Texture3D& mask)
                                                            {
                                                                mask.GetSettings().m_FilterMode = kTexFilterNearest;
                                                                mask.GetSettings().m_Aniso = 0;
                                                                mask.ApplySettings();
                                                            }));

    const auto idOf = [](const Texture* texture) { return texture != nullptr ? texture->GetTextureID() : TextureID(); };
    Velquin::SetDefaultTextureIDForDimension(Velquin::kTexDim2D, idOf(default2D));
    Velquin::SetDefaultTextureIDForDimension(Velquin::kTexDim3D, idOf(defaultVolume));
    Velquin::SetDefaultTextureIDForDimension(Velquin::kTexDimCube, idOf(defaultCube));
    Velquin::SetDefaultTextureIDForDimension(Velquin::kTexDimAny, idOf(default2D));
    BindBuiltinTextures();
}

void BindBuiltinTextures()
{
    Texture2D* black = GetBlackTexture();
    Texture2D* grey = FindBuiltin<Texture2D>(gBuiltins.grey);
    Texture2D* ramp = FindBuiltin<Texture2D>(gBuiltins.greyscaleRamp);
    BindBuiltinName("white", GetWhiteTexture());
    BindBuiltinName("black", black);
    BindBuiltinName("red", FindBuiltin<Texture2D>(gBuiltins.red));
    BindBuiltinName("gray", grey);
    BindBuiltinName("grey", grey);
    BindBuiltinName("grayscaleRamp", ramp);
    BindBuiltinName("greyscaleRamp", ramp);
    BindBuiltinName("bump", FindBuiltin<Texture2D>(gBuiltins.bump));
    for (const char* lightmap : {"lightmap", "vorna_Lightmap", "vorna_LightmapInd", "vorna_LightmapThird"})
        BindBuiltinName(lightmap, black);
    // Without volume textures there is no mask: the environment is cleared and its vector left alone.
    BindBuiltinName("_DitherMaskLOD", FindBuiltin<Texture3D>(gBuiltins.ditherMask));
    BindBuiltinName("vorna_RandomRotation16", FindBuiltin<Texture2D>(gBuiltins.randomRotation));
}

Texture2D* GetWhiteTexture() { return FindBuiltin<Texture2D>(gBuiltins.white); }
Texture2D* GetBlackTexture() { return FindBuiltin<Texture2D>(gBuiltins.black); }
Texture2D* GetAttenuationTexture() { return FindBuiltin<Texture2D>(gBuiltins.attenuation); }
Texture2D* GetHaloFalloffTexture() { return FindBuiltin<Texture2D>(gBuiltins.haloFalloff); }

TextureID GetBlackTextureID()
{
    const Texture2D* black = GetBlackTexture();
    return black != nullptr ? black->GetTextureID() : TextureID();
}
