// What the device takes from the shaders subsystem: property name ids, property sheets with their
// lookups, texture environments and bindings, material property blocks and property references.
// Until that subsystem exists these are defined by the link-time stand-in VornaShaderPropertiesStandIn.
#pragma once

#include <map>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// A shader property name interned to an id: built-in names carry kind bits 30-31 (1 vector,
// 2 matrix, 3 texture) and their table index; other names are user ids from 0 up; -1 is unset.
struct ShaderPropertyName
{
    Int32 index = -1;

    // Thread-safe; builds the built-in name lists on first use.
    static Int32 Init(const char* name);
    // Null for an id never handed out.
    static const char* GetName(ShaderPropertyName handle);
    // Frees the interned names and the built-in lists (shutdown).
    static void Cleanup();
};

// Where a property lookup found its value.
enum PropertySource : Int32
{
    kPropertySourceSheet = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceUnsetName = 3,
    kPropertySourceNowhere = 4,
};

// Bits of TextureBinding::bits.
enum TextureBindingBits : UInt16
{
    kTexBindingDimensionMask = 0x000F,
    kTexBindingTexGenShift = 4,
    kTexBindingTexGenMask = 0x00F0,
    kTexBindingIdentityMatrix = 0x0100,
};

// Binds one texture of a pass; carried whole (88 bytes) in parameter buffers and command payloads.
struct TextureBinding
{
    TextureID texture;
    Int32 nameId = -1;
    float mipBias = 0.0f;
    UInt16 bits = 0;
    UInt16 padding = 0;
    float matrix[16] = {};

    int GetDimension() const { return bits & kTexBindingDimensionMask; }
    int GetTexGenMode() const { return (bits & kTexBindingTexGenMask) >> kTexBindingTexGenShift; }
    bool IsIdentityMatrix() const { return (bits & kTexBindingIdentityMatrix) != 0; }
};
static_assert(sizeof(TextureBinding) == 88, "TextureBinding is 88 bytes");

class PropertySheet;

// The texture environment of one texture property.
class TexEnv
{
public:
    TexEnv();
    TextureID m_Texture;  // 0 = no texture
    float m_TexelSize[4]; // (1/width, 1/height, width, height); texel scale (1, 1) without a texture
    float m_Matrix[16];
    Int32 m_Dimension = 2;
    Int32 m_TexGen = 0;
    bool m_IdentityMatrix = true;
    float m_MipBias = 0.0f;

    // Fills the 88-byte binding for this environment (the matrix property wins over the own matrix).
    static void PrepareData(const TexEnv* env, Int32 textureNameId, Int32 matrixNameId, const PropertySheet* sheet,
                            TextureBinding* out);
    static void GetTextureDimension(const TexEnv* env, Int32* outDimension, UInt32* outFlags,
                                    const PropertySheet* sheet);
};

namespace Velquin
{
using ::TexEnv;
class SubProgram;
} // namespace Velquin

// Shader property values keyed by name id: floats, vectors, float arrays (matrices), texture
// environments and 64-bit buffer values.
class PropertySheet
{
public:
    void SetFloat(Int32 nameId, float value);
    void SetVector(Int32 nameId, const float value[4]);
    void SetValueArray(Int32 nameId, const float* values, int count);
    void SetMatrix(Int32 nameId, const float m[16]) { SetValueArray(nameId, m, 16); }
    TexEnv& SetTexEnv(Int32 nameId, TextureID texture, int dimension);
    void SetBuffer(Int32 nameId, UInt64 value);
    void Clear();

    // Lookups: this sheet, then the global sheet, then the device's built-in values. A value found
    // nowhere gives the address of a zero default. `sheet` may be null.
    static const float* FindFloat(const PropertySheet* sheet, Int32 nameId, int* outSource);
    static const float* FindVector(const PropertySheet* sheet, Int32 nameId, int* outSource);
    // *outCount floats (at most wanted) are the value; at least 16 floats are readable at the result.
    static const float* FindValueArray(const PropertySheet* sheet, Int32 nameId, int wanted, int* outCount,
                                       int* outSource);
    static const UInt64* FindBuffer(const PropertySheet* sheet, Int32 nameId, int* outSource);
    // Null when the property is found nowhere (or with another dimension).
    static const TexEnv* FindTexEnv(const PropertySheet* sheet, Int32 nameId, int dimension, int* outSource);

private:
    std::map<Int32, float> m_Floats;
    std::map<Int32, std::vector<float>> m_Vectors; // 4 floats each
    struct ValueArray
    {
        std::vector<float> values; // at least 16, zero padded
        int count = 0;
    };
    std::map<Int32, ValueArray> m_Arrays;
    std::map<Int32, TexEnv> m_TexEnvs;
    std::map<Int32, UInt64> m_Buffers;
};

// The global property sheet (main thread).
PropertySheet& GetGlobalProperties();

struct FloatPropertyRef
{
    float val = 0.0f;
    Int32 nameId = -1; // -1 = literal
};

struct VectorPropertyRef
{
    FloatPropertyRef x, y, z, w;
    Int32 nameId = -1; // whole-vector name id
};

// Per-draw property overrides: 16-byte entries and the float values they point into.
class MaterialPropertyBlock
{
public:
    struct Property
    {
        Int32 nameId;
        Int32 type;   // 0 float, 1 vector, 2 matrix
        Int32 count;  // floats
        Int32 offset; // into the value buffer, in floats
    };
    static_assert(sizeof(Property) == 16, "property entries are 16 bytes");

    void AddFloat(Int32 nameId, float value);
    void AddVector(Int32 nameId, const float v[4]);
    void AddMatrix(Int32 nameId, const float m[16]);
    void Clear();
    void BuildFromArrays(const Property* properties, size_t propertyCount, const float* values, size_t valueCount);

    const std::vector<Property>& GetProperties() const { return m_Properties; }
    const std::vector<float>& GetValues() const { return m_Values; }

private:
    std::vector<Property> m_Properties;
    std::vector<float> m_Values;
};
