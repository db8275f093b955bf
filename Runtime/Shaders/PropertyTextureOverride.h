// A texture among a draw's property overrides (a sprite renderer hands its sprite's texture to the shader this
// way): three floats, the texture id's low and high 32 bits as float bit patterns and the texture dimension.
// In a MaterialPropertyBlock it is an entry of type kPropertyOverrideTexture; the device binds it to every
// sampler of the name, over the material's texture.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ShaderPropertyServices.h"

constexpr int32_t kPropertyOverrideTexture = 3;
constexpr int32_t kPropertyOverrideTextureFloats = 3;

inline void EncodeTextureOverride(float out[3], int32_t dimension, int64_t textureId)
{
    const uint32_t low = uint32_t(uint64_t(textureId)), high = uint32_t(uint64_t(textureId) >> 32);
    std::memcpy(&out[0], &low, 4);
    std::memcpy(&out[1], &high, 4);
    out[2] = float(dimension);
}

inline int64_t DecodeTextureOverrideId(const float* values)
{
    uint32_t low, high;
    std::memcpy(&low, &values[0], 4);
    std::memcpy(&high, &values[1], 4);
    return int64_t(uint64_t(low) | (uint64_t(high) << 32));
}

inline int32_t DecodeTextureOverrideDimension(const float* values) { return int32_t(values[2]); }

// Appends a texture entry to the block (the block itself has only value setters).
inline void AddTextureOverride(MaterialPropertyBlock& block, int32_t nameId, int32_t dimension, int64_t textureId)
{
    std::vector<MaterialPropertyBlock::Property> properties = block.GetProperties();
    std::vector<float> values = block.GetValues();
    properties.push_back(MaterialPropertyBlock::Property{nameId, kPropertyOverrideTexture,
                                                         kPropertyOverrideTextureFloats, int32_t(values.size())});
    float encoded[3];
    EncodeTextureOverride(encoded, dimension, textureId);
    values.insert(values.end(), encoded, encoded + 3);
    block.BuildFromArrays(properties.data(), properties.size(), values.data(), values.size());
}
