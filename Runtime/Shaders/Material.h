// Material (ClassID 21): binds a shader to property values and applies the shader's passes with them. The
// values are kept twice: the saved properties (stored with the material, updated by the setters when they
// hold the name) and a property sheet built on demand from the shader's defaults overlaid with them, which
// the passes read. Compiled in Runtime/Materials (target VornaMaterial); the shader asset is reached
// through its services table (Runtime/Materials/ShaderAssetServices.h). Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class Shader;
class Texture;
struct VertexChannelBindings;
namespace Velquin
{
class Pass;
class RuntimeShader;
} // namespace Velquin

// One saved texture property.
struct VornaTexEnv
{
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    int32_t m_Texture = 0; // instance id of a Texture, 0 = none
};

// The saved properties: three maps keyed by property handle (ordered by handle in memory, by name when
// written), colours as the user set them (gamma space).
struct VornaPropertySheet
{
    std::map<FastPropertyName, VornaTexEnv> m_TexEnvs;
    std::map<FastPropertyName, float> m_Floats;
    std::map<FastPropertyName, ColorRGBAf> m_Colors;

    static std::string GetTypeString() { return "VornaPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Clear();
    // Adds every default float, vector (not a texture's "_ST" or "_TexelSize" companion) and texture the
    // saved properties lack.
    void AddShaderDefaults(const Velquin::PropertySheet& defaults);
    // Sets the sheet's own properties that the saved ones hold (colours to linear for colour properties
    // when the colour space is linear); adds nothing to the sheet.
    void ApplyTo(Velquin::PropertySheet& sheet) const;
    // Adds the other's entries whose names this one lacks.
    void AddMissingFrom(const VornaPropertySheet& other);
};

class Material : public NamedObject
{
public:
    static constexpr int kClassID = 21;
    // The property the main-colour shortcuts address; the engine's shaders declare their main colour under it.
    static constexpr const char* kMainColorName = "_Color";

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    int GetMemoryUsage() const override;

    // --- creation (awake mode 4 unless given)
    static Material* CreateBlank(int awakeMode, MemoryLabel label);
    static Material* CreateMaterial(Shader* shader, int hideFlags);
    static Material* CreateMaterialCopy(const Material& source, int hideFlags);
    // One process-wide material on the "Diffuse" shader (else the error shader), made again when destroyed.
    static Material* GetDefaultMaterial();
    // One process-wide material with no shader (its sheet comes from the error shader).
    static Material* GetSharedEmptyMaterial();
    // The renderer's own copy of the material (the material itself when it is that copy already).
    static Material* GetInstantiatedMaterial(Material* material, const Object& renderer, int flags);

    // --- shader, queue and sheet
    // The shader m_Shader resolves to, else the error shader (null when neither exists).
    Shader* GetShader() const;
    int32_t GetShaderInstanceID() const { return m_Shader; }
    void SetShader(Shader* shader);
    void BuildPropertySheet();
    void DiscardPropertySheet();
    int GetRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetPassCount() const;
    std::string GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const;
    bool HasProperty(int32_t name) const;

    // --- setters (the saved entry when present, then the sheet)
    void SetFloat(int32_t name, float value);
    void SetColor(int32_t name, const ColorRGBAf& color);
    void SetColorIndexed(int32_t name, int component, float value);
    void SetMatrix(int32_t name, const float matrix[16]);
    void SetTexture(int32_t name, Texture* texture);
    void SetTextureOffset(int32_t name, float x, float y);
    void SetTextureScale(int32_t name, float x, float y);
    void SetTextureScaleOffsetComponent(int32_t name, int component, float value);
    void SetShaderKeywords(const std::vector<std::string>& keywords);
    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    ShaderKeywordSet GetShaderKeywordSet() const { return m_ShaderKeywordSet; }
    // A renderer's overrides for the draws of one pass set-up: written into the sheet only (the saved
    // properties only while there is no sheet) and taken back by RestorePropertyOverrides, so that a material several renderers share
    // keeps its own values for the next renderer.
    void OverrideFloat(int32_t name, float value);
    void OverrideColor(int32_t name, const ColorRGBAf& color);
    void OverrideMatrix(int32_t name, const float matrix[16]);
    // Puts back every value overridden since the last restore (a name the sheet lacked is removed again).
    void RestorePropertyOverrides();
    bool HasPropertyOverrides() const { return !m_Overrides.empty(); }
    void CopyPropertiesFromMaterial(Material& other);
    // Takes a copy of every property value of the other material.
    void CopyPropertiesFrom(const Material& other);

    // --- getters (the sheet built first)
    float GetFloat(int32_t name) const;
    // A colour property, in gamma space; (0, 0, 0, 0) when the material has no value under the handle.
    ColorRGBAf GetColor(int32_t name) const;
    Texture* GetTexture(int32_t name) const;
    void GetTextureOffset(int32_t name, float out[2]) const;
    void GetTextureScale(int32_t name, float out[2]) const;
    // The sheet (built on demand); an empty sheet when there is none.
    const Velquin::PropertySheet& GetProperties() const;
    // The sheet, or null when there is none (no shader with a parsed form).
    Velquin::PropertySheet* GetPropertySheet() const { return m_Sheet; }
    const VornaPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    VornaPropertySheet& GetWritableSavedProperties() { return m_SavedProperties; }

    // --- drawing: each ORs the keyword mask into g_ShaderKeywords for the call. Null: nothing to draw.
    const VertexChannelBindings* SetPass(int passIndex, int subShaderIndex = 0);
    const VertexChannelBindings* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
    const VertexChannelBindings* SetShadowCasterPass(int subShaderIndex);
    const VertexChannelBindings* SetShadowCollectorPass(int subShaderIndex);
    const VertexChannelBindings* SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex);
    const VertexChannelBindings* SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex);

    // Whether a pass of the other material, set up with the same shader, draws as this one's does: the same
    // keywords, state hash and sheet values, neither holding a renderer's overrides. The render loops join
    // the draws of such materials as they join one material's.
    bool DrawsAlike(const Material& other) const;

    void ClearPassCache();
    void UpdateKeywordMask();
    void UpdateStateHashes();
    void UpdateStateHashesForProperty(int32_t name);
    uint32_t GetRenderStateHash() const { return m_StateKeyHash; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    int32_t GetInstanceOwner() const { return m_InstanceOwner; }
    bool ArePropertiesChanged() const { return m_PropertiesChanged; }

    // Every loaded material (shaders unloaded or reparsed).
    static void ClearAllPassCaches();
    static void UpdateAllStateHashes();

    // The display lists recorded for one pass; the material only releases them.
    struct PassCacheRecord
    {
        std::vector<ThreadSharedObject*> entries;
        ThreadSharedObject* lists[2] = {nullptr, nullptr};
    };
    std::vector<PassCacheRecord>& GetPassCache() { return m_PassCache; }

private:
    void EnsureSheet() const;
    void ReleaseSheet();
    Velquin::RuntimeShader* GetRuntimeShader() const;
    const VertexChannelBindings* ApplyPassOf(Velquin::Pass* pass, Velquin::RuntimeShader* runtime);
    void AddShaderDefaultsBeforeWrite();
    // The saved entry's scale or offset pair when present, then the sheet's.
    void SetTexEnvPair(int32_t name, bool offset, float x, float y);

    // The value a property had before an override, for RestorePropertyOverrides.
    struct PropertyOverride
    {
        int32_t name;
        uint8_t kind;   // 0 float, 1 vector, 2 matrix
        bool existed;   // the sheet (or the saved properties) held a value of that kind under the name
        bool saved;     // written into the saved properties: the material had no sheet
        int32_t count;  // floats kept in `values`
        float values[16];
    };
    void RememberOverride(int32_t name, uint8_t kind);
    // Without a sheet (no shader) an override goes into the saved properties, where code setting values
    // would put it, and is taken back from there.
    void OverrideSavedProperty(int32_t name, uint8_t kind, const float* values);

    int32_t m_Shader = 0; // PPtr<Shader>
    mutable Velquin::PropertySheet* m_Sheet = nullptr; // owned (reference counted)
    bool m_PropertiesChanged = false;
    std::vector<PassCacheRecord> m_PassCache;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_InstanceOwner = 0;
    VornaPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet = 0;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKeyHash = 0;
    std::vector<PropertyOverride> m_Overrides; // oldest first; restored newest first
};

void RegisterClass_Material();
