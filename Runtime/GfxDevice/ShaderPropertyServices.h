// What the graphics device takes from the shaders subsystem: property name handles, the lookups of property
// values with their fallback order, the binding records of texture environments, material property blocks
// and the property references of fixed-function state. Runtime/Shaders installs the table
// (InitializeShaderPropertyServices, Runtime/Shaders/PropertySheet.h). Main thread, like the sheets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/ServiceTable.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Velquin
{
class PropertySheet;
class TexEnv;
class SubProgram;
} // namespace Velquin
using Velquin::PropertySheet;
using Velquin::TexEnv;
class GfxDevice;
class GpuProgram;
class GpuProgramParameterSet;

// Where a lookup found its value.
enum PropertySource : int32_t
{
    kPropertySourceSheet = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceUnsetName = 3,
    kPropertySourceNowhere = 4, // the fixed default was returned
};

// Bits of TextureBinding::bits.
enum TextureBindingBits : uint16_t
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
    int32_t nameId = -1;
    float mipBias = 0.0f;
    uint16_t bits = 0;
    uint16_t padding = 0;
    float matrix[16] = {};

    int GetDimension() const { return bits & kTexBindingDimensionMask; }
    int GetTexGenMode() const { return (bits & kTexBindingTexGenMask) >> kTexBindingTexGenShift; }
    bool IsIdentityMatrix() const { return (bits & kTexBindingIdentityMatrix) != 0; }
};
static_assert(sizeof(TextureBinding) == 88, "TextureBinding is 88 bytes");

struct ShaderPropertyServices
{
    static constexpr const char* kServiceName = "shader property services";

    int32_t (*InternName)(const char* name);
    const char* (*GetName)(int32_t handle);
    // The lookups return the value's address and set *outSource; `sheet` may be null.
    const float* (*FindFloat)(const PropertySheet* sheet, int32_t name, int* outSource);
    const float* (*FindVector)(const PropertySheet* sheet, int32_t name, int* outSource);
    // *outCount floats are the value (at least 16 are readable).
    const float* (*FindMatrix)(const PropertySheet* sheet, int32_t name, int wanted, int* outCount, int* outSource);
    const uint64_t* (*FindBuffer)(const PropertySheet* sheet, int32_t name, int* outSource);
    // Never null: a value found nowhere gives the default environment of the dimension (source 4).
    const TexEnv* (*FindTexEnv)(const PropertySheet* sheet, int32_t name, int dimension, int* outSource);
    // Fills the binding of an environment; matrixName -1 uses the environment's own matrix.
    void (*PrepareTexEnvData)(const TexEnv* env, int32_t name, int32_t matrixName, const PropertySheet* sheet,
                              TextureBinding* out);
    // A sub-program's GPU program (null when it failed to build) and its parameter set of a fog mode.
    GpuProgram* (*GetSubProgramGpuProgram)(const Velquin::SubProgram* program);
    GpuProgramParameterSet* (*GetSubProgramParams)(Velquin::SubProgram* program, int32_t fogMode);
    // Binds the programs of a pass on a device driven by the calling thread (the material pass code's way).
    void (*SetShadersOnDevice)(GfxDevice& device, Velquin::SubProgram* programs[6], const PropertySheet* sheet);
    // The property an environment takes its matrix from; -1 for its own matrix (and for null).
    int32_t (*GetTexEnvMatrixName)(const TexEnv* env);
};

inline void InstallShaderPropertyServices(const ShaderPropertyServices* table)
{
    ServiceTable<ShaderPropertyServices>::Install(table);
}
inline const ShaderPropertyServices& GetShaderPropertyServices() { return ServiceTable<ShaderPropertyServices>::Get(); }

// The device's name for a property handle (the shaders subsystem's FastPropertyName).
struct ShaderPropertyName
{
    int32_t index = -1;

    static int32_t Init(const char* name) { return GetShaderPropertyServices().InternName(name); }
    static const char* GetName(ShaderPropertyName handle) { return GetShaderPropertyServices().GetName(handle.index); }
};

inline const float* FindPropertyFloat(const PropertySheet* sheet, int32_t name, int* outSource)
{
    return GetShaderPropertyServices().FindFloat(sheet, name, outSource);
}
inline const float* FindPropertyVector(const PropertySheet* sheet, int32_t name, int* outSource)
{
    return GetShaderPropertyServices().FindVector(sheet, name, outSource);
}
inline const float* FindPropertyMatrix(const PropertySheet* sheet, int32_t name, int wanted, int* outCount,
                                       int* outSource)
{
    return GetShaderPropertyServices().FindMatrix(sheet, name, wanted, outCount, outSource);
}
inline const uint64_t* FindPropertyBuffer(const PropertySheet* sheet, int32_t name, int* outSource)
{
    return GetShaderPropertyServices().FindBuffer(sheet, name, outSource);
}
inline const TexEnv* FindPropertyTexEnv(const PropertySheet* sheet, int32_t name, int dimension, int* outSource)
{
    return GetShaderPropertyServices().FindTexEnv(sheet, name, dimension, outSource);
}
inline int32_t GetTexEnvMatrixName(const TexEnv* env) { return GetShaderPropertyServices().GetTexEnvMatrixName(env); }
inline void PrepareTexEnvBinding(const TexEnv* env, int32_t name, int32_t matrixName, const PropertySheet* sheet,
                                 TextureBinding* out)
{
    GetShaderPropertyServices().PrepareTexEnvData(env, name, matrixName, sheet, out);
}

struct FloatPropertyRef
{
    float val = 0.0f;
    int32_t nameId = -1; // -1 = literal
};

struct VectorPropertyRef
{
    FloatPropertyRef x, y, z, w;
    int32_t nameId = -1; // whole-vector name id
};

// Per-draw property overrides: 16-byte entries and the float values they point into.
class MaterialPropertyBlock
{
public:
    struct Property
    {
        int32_t nameId;
        int32_t type;   // 0 float, 1 vector, 2 matrix
        int32_t count;  // floats
        int32_t offset; // into the value buffer, in floats
    };
    static_assert(sizeof(Property) == 16, "property entries are 16 bytes");

    void AddFloat(int32_t nameId, float value) { Add(nameId, 0, &value, 1); }
    void AddVector(int32_t nameId, const float v[4]) { Add(nameId, 1, v, 4); }
    void AddMatrix(int32_t nameId, const float m[16]) { Add(nameId, 2, m, 16); }
    void Clear()
    {
        m_Properties.clear();
        m_Values.clear();
    }
    void BuildFromArrays(const Property* properties, size_t propertyCount, const float* values, size_t valueCount)
    {
        m_Properties.assign(properties, properties + propertyCount);
        m_Values.assign(values, values + valueCount);
    }

    const std::vector<Property>& GetProperties() const { return m_Properties; }
    const std::vector<float>& GetValues() const { return m_Values; }

private:
    void Add(int32_t nameId, int32_t type, const float* values, int32_t count)
    {
        m_Properties.push_back(Property{nameId, type, count, int32_t(m_Values.size())});
        m_Values.insert(m_Values.end(), values, values + count);
    }

    std::vector<Property> m_Properties;
    std::vector<float> m_Values;
};
