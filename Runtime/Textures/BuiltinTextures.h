// The textures shaders and the lighting code expect without any asset: plain colours, a flat normal map, a
// greyscale ramp, the light attenuation lookup, a halo falloff disc, a random rotation pattern, a dither
// mask for level-of-detail cross-fades and one default texture per dimension. Made in code once, when
// graphics start (the render manager calls InitBuiltinTextures), bound to the device's built-in texture
// environments, and handed out. The builders make textures in code from a function that writes one texel.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/TextureFormat.h"

class Cubemap;
class Texture2D;
class Texture3D;

// Makes every built-in texture (a second call does nothing), then BindBuiltinTextures. The default texture
// of each dimension goes to the shaders' table (Velquin::GetDefaultTextureIDForDimension): 2 and 5 the
// default 2D texture, 3 the default volume (0 on a device without volume textures), 4 the default cube.
void InitBuiltinTextures();
// Each built-in texture name's environment gets its texture, and its "_TexelSize" built-in vector the
// texture's (texel width, texel height, device width, device height).
void BindBuiltinTextures();

// Null before InitBuiltinTextures (nothing is loaded to find them).
Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloFalloffTexture();
TextureID GetBlackTextureID();

// A generator writes the texel at `texel`.
using TexelGenerator2D = std::function<void(uint8_t* texel, int32_t x, int32_t y, int32_t width, int32_t height)>;
using TexelGenerator16 = std::function<void(uint16_t* texel, int32_t x, int32_t y, int32_t width, int32_t height)>;
using TexelGenerator3D =
    std::function<void(uint8_t* texel, int32_t x, int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth)>;
// The texel's direction from the cube's centre, from the texel's corner.
using TexelGeneratorCube = std::function<void(uint8_t* texel, float x, float y, float z)>;

// Objects made in code: instance id, reset, awoken with the mode; hide flags 13. Null when the class is not
// registered.
Texture2D* CreateTexture2DObject(int awakeMode);
Texture3D* CreateTexture3DObject(int awakeMode);
Cubemap* CreateCubemapObject(int awakeMode);

// Texels row by row (y outer, x inner) of level 0, then uploaded (mip chains rebuilt when asked); anisotropy
// 0. Null when the size or format is refused.
Texture2D* BuildTexture2DFromGenerator(int32_t width, int32_t height, TextureFormat format,
                                       const TexelGenerator2D& generator, bool mipMaps);
// The same for 2-byte texels.
Texture2D* BuildTexture2DFromGenerator16(int32_t width, int32_t height, TextureFormat format,
                                         const TexelGenerator16& generator, bool mipMaps);
// z outer, then y, then x; no mip maps; `prepare` (when given) runs before the texels are written.
Texture3D* BuildTexture3DFromGenerator(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                       const TexelGenerator3D& generator,
                                       const std::function<void(Texture3D&)>& prepare = nullptr);
// Six faces, each row by row; clamped; no mip maps.
Cubemap* BuildCubemapFromGenerator(int32_t size, TextureFormat format, const TexelGeneratorCube& generator);
