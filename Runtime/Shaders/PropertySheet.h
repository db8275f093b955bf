// Property sheets: the values shaders read by property name (floats, vectors, float arrays, textures with
// their environments, buffers), the one global sheet, and the lookups with their fixed fallback order.
// Main thread; sheets cross to the render thread only through their atomic reference count.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"


class Texture; // Runtime/Textures: only held here, never called

namespace Velquin
{
class TexEnv;

// The environments that hold one texture: the texture owns the list and reaches its users through it, an
// environment unregisters itself through it. Removal moves the last user into the freed slot.
class TexEnvUserList
{
public:
    explicit TexEnvUserList(Texture* owner) : m_Owner(owner) {}
    TexEnvUserList(const TexEnvUserList&) = delete;
    TexEnvUserList& operator=(const TexEnvUserList&) = delete;
    ~TexEnvUserList() { Clear(); }

    // The environment's texture becomes the owner and its index the current count.
    void Add(TexEnv* env);
    void Remove(TexEnv* env, size_t index);
    // Detaches every user (texture null, index 0) and frees the storage.
    void Clear();
    void NotifyMipBiasChanged(float bias) const;
    void NotifyTexelScaleChanged(float x, float y) const;
    size_t GetCount() const { return m_Users.size(); }
    TexEnv* GetUser(size_t index) const { return m_Users[index]; }

private:
    Texture* m_Owner;
    std::vector<TexEnv*> m_Users;
};

enum TextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
    kTexDimCount = 6,
};
// "NONE", "1D", "2D", "3D", "cubemap", "any"; "?" outside them.
const char* GetTextureDimensionName(int dimension);

typedef std::array<float, 4> Vector4;

// The texture environment of one texture property.
class TexEnv
{
public:
    TexEnv() = default;
    // A copy is registered with the same texture.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv& other);
    // Unregisters from its texture.
    ~TexEnv();

    // Assigns a texture by id; the effective id falls back to the default texture name.
    void SetTexture(TextureID id, int dimension, float* scaleOffsetTarget);
    void SetRawTexture(TextureID id, float texelScaleX, float texelScaleY);
    void SetTextureScale(float x, float y);
    void SetTextureOffset(float x, float y);
    void SetScaleOffsetComponent(int component, float value);
    void SetMatrix(const float m[16]);
    void SetTexelScale(float x, float y);
    void SetMipBias(float bias);
    void SetTexGen(int mode) { m_TexGen = mode; }
    void SetDefaultTextureName(int32_t name) { m_DefaultTextureName = name; }
    void SetWantedDimension(int dimension) { m_WantedDimension = dimension; }

    // Fills the device's binding record (zeroed first).
    void PrepareData(int32_t name, int32_t matrixName, const PropertySheet* sheet, TextureBinding* out) const;

    int32_t m_Dimension = kTexDimNone;
    int32_t m_WantedDimension = kTexDimAny;
    TextureID m_AssignedTextureID;
    TextureID m_TextureID; // effective
    PropertySheet* m_Owner = nullptr;
    float* m_ScaleOffsetTarget = nullptr; // the property's "_ST" companion; null until a texture is assigned
    float m_TexelScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    float m_Matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t m_MatrixName = -1; // -1 = use m_Matrix
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    bool m_IdentityMatrix = true;
    int32_t m_TexGen = 0;
    int32_t m_DefaultTextureName = -1;
    // The texture this environment is registered with (null when none or only a raw id was given), the
    // texture's list of users and the index in it.
    Texture* m_Texture = nullptr;
    TexEnvUserList* m_UserList = nullptr;
    uint64_t m_TextureUserIndex = 0;

private:
    void CopyFrom(const TexEnv& other);
    // Stores a scale or offset pair and its two matrix elements; a pair within 1e-6 of `snap` is stored as
    // exactly that and leaves the identity flag as it is.
    void StorePair(float x, float y, float snap, float* pair, int element0, int element1);
    void RefreshScaleOffsetTarget();
};

class PropertySheet : public ThreadSharedObject
{
public:
    // A texture property: its environment (owned) and its "_ST" and "_TexelSize" companions. A companion that
    // is one of the device's built-in vectors points into the current device's values; its index is kept so
    // the pointer is taken again from whichever device is current when the entry is next used (a device
    // replaced or destroyed would otherwise leave it pointing into freed memory).
    struct TexEnvEntry
    {
        TexEnv* texEnv = nullptr;
        float* scaleOffset = nullptr;
        float* texelSize = nullptr;
        int scaleOffsetBuiltin = -1;
        int texelSizeBuiltin = -1;
    };
    struct FloatArray
    {
        uint32_t offset = 0;
        int32_t count = 0;
    };

    PropertySheet() = default;
    // Copies values and environments; the copy's owner is null and its environments have no "_ST" target.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;
    ~PropertySheet() override;

    void SetFloat(int32_t name, float value) { m_Floats[name] = value; }
    void SetVector(int32_t name, const float value[4]);
    void SetVectorXYZW(int32_t name, float x, float y, float z, float w);
    void SetVectorComponent(int32_t name, int component, float value);
    void SetFloatArray(int32_t name, int count, const float* values);
    void SetMatrix(int32_t name, const float m[16]) { SetFloatArray(name, 16, m); }
    void SetBuffer(int32_t name, uint64_t handle) { m_Buffers[name] = handle; }
    // Remove a value the sheet holds (a material taking back a renderer's override of a name it lacked).
    void EraseFloat(int32_t name) { m_Floats.erase(name); }
    void EraseVector(int32_t name) { m_Vectors.erase(name); }
    void EraseFloatArray(int32_t name) { m_FloatArrays.erase(name); }
    // A render target bound by raw texture id: always 2D, no dimension check; id 0 clears the texture.
    TexEnv& SetTextureWithSize(int32_t name, TextureID id, int width, int height, float texelWidth, float texelHeight,
                               float uvScaleX, float uvScaleY);
    void SetTextureScale(int32_t name, float x, float y);
    void SetTextureOffset(int32_t name, float x, float y);
    void SetTextureScaleOffsetComponent(int32_t name, int component, float value);
    void AddColorProperty(int32_t name) { m_ColorProperties.insert(name); }
    bool IsColorProperty(int32_t name) const { return m_ColorProperties.count(name) != 0; }
    // The entry of a texture property, created (with its companions) when missing.
    TexEnvEntry& GetOrCreateTexEnv(int32_t name);

    // This sheet only.
    const float& GetFloat(int32_t name) const;
    const Vector4& GetVector(int32_t name) const;
    const float* GetFloatArray(int32_t name, int* outCount) const;
    uint64_t GetBuffer(int32_t name) const;
    TexEnv* GetTexEnv(int32_t name) const;
    const TexEnvEntry* GetTexEnvEntry(int32_t name) const;
    bool HasProperty(int32_t name) const;
    // Whether the other sheet holds the same values under the same names: the same floats, vectors, arrays
    // and buffers, and for each texture the same effective texture and environment. A pass set up from
    // either draws the same.
    bool HoldsSameValues(const PropertySheet& other) const;
    size_t GetMemoryUsage() const;
    size_t GetFloatPoolSize() const { return m_FloatPool.size(); }
    const FloatArray* GetFloatArrayEntry(int32_t name) const;
    // Every value of the sheet, by handle (materials add the defaults they lack from them).
    const std::map<int32_t, float>& GetFloats() const { return m_Floats; }
    const std::map<int32_t, Vector4>& GetVectors() const { return m_Vectors; }
    const std::map<int32_t, TexEnvEntry>& GetTexEnvs() const { return m_TexEnvs; }

    // The material's properties-changed flag, set when an environment's texel scale or mip bias changes.
    void SetOwnerChangedFlag(bool* flag) { m_OwnerChanged = flag; }
    bool* GetOwnerChangedFlag() const { return m_OwnerChanged; }

    // Lookups with fallback: the device's built-in value for a built-in name, then this sheet (source 0),
    // then the global sheet (1); -1 gives source 3, nothing found source 4 and the fixed default.
    static const float* FindFloat(const PropertySheet* sheet, int32_t name, int* outSource);
    static const float* FindVector(const PropertySheet* sheet, int32_t name, int* outSource);
    static const float* FindMatrix(const PropertySheet* sheet, int32_t name, int wanted, int* outCount, int* outSource);
    static const uint64_t* FindBuffer(const PropertySheet* sheet, int32_t name, int* outSource);
    static const TexEnv* FindTexEnv(const PropertySheet* sheet, int32_t name, int wantedDimension, int* outSource);
    // -1 and -1 when the property is found nowhere.
    static void FindTexEnvDimensionAndTexGen(const PropertySheet* sheet, int32_t name, int* outDimension,
                                             int* outTexGen);

private:
    void EnsureTexEnvCompanions(int32_t name, TexEnvEntry& entry);
    // The companion's storage; *outBuiltin is the device's built-in vector index, or -1 for the sheet's own.
    float* CompanionVector(int32_t propertyName, const char* suffix, const Vector4& defaultValue, int* outBuiltin);
    void RebindBuiltinCompanions(TexEnvEntry& entry);
    void ClearTexture(TexEnvEntry& entry);

    std::map<int32_t, float> m_Floats;
    std::map<int32_t, Vector4> m_Vectors; // map values never move: companions point into them
    std::map<int32_t, FloatArray> m_FloatArrays;
    std::vector<float> m_FloatPool; // never shrinks; an array that outgrows its place moves to the end
    std::map<int32_t, TexEnvEntry> m_TexEnvs;
    std::set<int32_t> m_ColorProperties;
    std::map<int32_t, uint64_t> m_Buffers;
    bool* m_OwnerChanged = nullptr;
};

// The global sheet; exists from InitializeShaderPropertyServices to CleanupShaderPropertyServices.
extern PropertySheet* g_GlobalProperties;
// The default environment of a dimension (0-5).
const TexEnv& GetDefaultTexEnv(int dimension);
// The device's built-in texture environments, by the index of a built-in texture name.
TexEnv& GetBuiltinTexEnv(int index);
// The device texture of the default for a dimension (set by the built-in textures; 0 until then).
TextureID GetDefaultTextureIDForDimension(int dimension);
void SetDefaultTextureIDForDimension(int dimension, TextureID id);
// False only for 3D on a device without volume textures.
bool IsTextureDimensionSupported(int dimension);
} // namespace Velquin

// Creates the global sheet and the default environments and installs the device's table of property
// services (start-up, main thread). Cleanup frees them and the interned names and removes the table.
void InitializeShaderPropertyServices();
void CleanupShaderPropertyServices();
