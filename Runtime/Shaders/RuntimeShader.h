// The runtime form of a shader text: subshaders (the text's, then its fallback's), each a list of passes
// with their render states and programs, the default property values, the fallback and dependencies;
// which subshader is active for the level of detail and each render path, queues and tags, light modes,
// which passes can run on the device, the vertex channels a pass needs, and applying a pass for drawing.
// Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/ShaderState.h"

namespace Velquin
{
class RuntimeShader;
class ShaderErrors;

// Interned tag-name id -> interned tag-value id (ids of GetShaderTagID).
using TagMap = std::map<int, int>;

enum PassKind : int32_t
{
    kPassNormal = 0,
    kPassGrab = 2,
};

enum LightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount,
};
// "ALWAYS" ... "SHADOWCOLLECTOR"; null outside 0-9.
const char* GetLightModeName(int mode);

// Render path bits of a subshader.
enum RenderPathBits : uint32_t
{
    kRenderPathVertexLit = 1,
    kRenderPathVertexLitLightmapped = 2,
    kRenderPathForward = 4,
    kRenderPathDeferredLighting = 8,
};

// "BACKGROUND" 1000, "GEOMETRY" 2000, "ALPHATEST" 2450, "TRANSPARENT" 3000, "OVERLAY" 4000, any case, with an
// optional signed offset ("Geometry+1" 2001). False (queue untouched) when no name matches.
bool ParseQueueName(const std::string& text, int32_t& queue);

// One fixed-function texture stage of a pass (the device's stage record).
using TextureStage = TexEnvCombiner;

class Pass
{
public:
    explicit Pass(int32_t kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    void Release()
    {
        if (--m_RefCount == 0)
            delete this;
    }
    int GetRefCount() const { return m_RefCount; }

    // The light mode index from the "LIGHTMODE" tag (VERTEX without one when lighting is on, else ALWAYS;
    // an unknown name logs "Invalid lightMode: " and gives ALWAYS); also stores the light mode word.
    int ParseLightMode();
    // Whether the pass can run on the device; prints the reason when not.
    bool ValidatePass(const PropertySheet* sheet);
    // The source channels the pass reads (completes its channel bindings first).
    uint32_t GetChannels(const PropertySheet* sheet);
    // The channel bindings to draw with, or null when nothing is to be drawn (a grab pass).
    const VertexChannelBindings* ApplyPass(int32_t stateKey, const PropertySheet* sheet, const RuntimeShader* shader);
    uint32_t ComputeParametersHash(uint64_t key, const PropertySheet* sheet);
    void ReleaseDeviceResources();

    // The tag value id of a tag name id, -1 when absent.
    int GetTag(int nameId) const;

    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    int32_t GetKind() const { return m_Kind; }
    const std::string& GetName() const { return m_Name; }
    int32_t GetLightModeWord() const { return m_LightModeWord; }

    ShaderState m_State;
    VertexChannelBindings m_Channels;
    uint32_t m_ProgramChannels = 0;
    std::string m_Name;
    int32_t m_Kind;
    std::vector<TextureStage> m_Stages;
    TextureCombinersHandle m_Combiners;
    int32_t m_LightModeWord = 0;
    TagMap m_Tags;
    int32_t m_GrabTextureName = -1;
    SortedPropertySet m_DependentProperties;

private:
    ~Pass();
    int m_RefCount = 1;
};

class SubShader
{
public:
    SubShader();
    // Shares the passes (one reference each); the analysis results start cleared.
    SubShader(const SubShader& other);
    SubShader& operator=(const SubShader&) = delete;
    ~SubShader();

    void ReleaseDeviceResources();
    // Appends (retained) every pass whose name equals `name` exactly.
    void FindPassesByName(const std::string& name, std::vector<Pass*>& out) const;
    void ComputeChannels(const PropertySheet* sheet);
    void InsertPassAtFront(Pass* pass);
    // Appends a pass and counts it usable; takes over the caller's reference.
    void AddPass(Pass* pass);
    // False when the subshader cannot run; removes (and reports) passes that cannot.
    bool RemoveUnsupportedPasses(const PropertySheet* sheet);
    // Render-path bits, forward-add flags, shadow pass indices, casts-shadows and queue from the passes.
    void AnalyzePasses();
    // The first of the usable passes whose "LIGHTMODE" tag names the mode (any case); -1 when none.
    int FindPassWithLightMode(int mode) const;
    int GetTag(int nameId) const;

    int GetPassCount() const { return int(m_Passes.size()); }
    Pass* GetPass(int i) const { return m_Passes[size_t(i)]; }

    std::vector<Pass*> m_Passes;
    int32_t m_UsablePassCount = 0;
    TagMap m_Tags;
    uint32_t m_Channels = 0;
    std::vector<int32_t> m_StatePropertyNames;
    int32_t m_LOD = 0;
    uint32_t m_RenderPaths = 0;
    bool m_HasForwardAddPass = false;
    bool m_ForwardAddTakesShadows = false;
    bool m_ShadowPassesOnly = false;
    bool m_CastsShadows = true;
    int32_t m_ShadowCasterPass = -1;
    int32_t m_ShadowCollectorPass = -1;
    int32_t m_Queue = -1;
};

// What a runtime shader needs of the shader asset that loads it: shaders by name (fallbacks, UsePass,
// dependencies), found through the asset's dependency list.
class ShaderLookup
{
public:
    virtual ~ShaderLookup() = default;
    // The runtime shader of the named shader, or null when there is none (or it has no runtime form).
    virtual const RuntimeShader* FindDependencyShader(const std::string& name) = 0;
};

class RuntimeShader
{
public:
    RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;
    ~RuntimeShader();

    void SelectSubShaders();
    // The active subshader's value (activeOnly) or the first subshader's; -1 when absent.
    int GetTag(int nameId, bool activeOnly) const;
    int32_t GetSubShaderQueue(int index) const;
    // The shader name stored for the key, or null.
    const std::string* GetDependency(const std::string& key) const;
    // A copy of the default properties (reference count 1, the caller's).
    PropertySheet* MakeProperties() const;
    void ResolveFallback(ShaderLookup* lookup);
    void ResolveDependenciesAndValidate(ShaderLookup* lookup);
    void CreateDeviceStates(int32_t stateKey, const PropertySheet* sheet);
    void ReleaseDeviceResources();

    const std::vector<SubShader*>& GetSubShaders() const { return m_SubShaders; }
    SubShader& GetActiveSubShader() const { return *m_SubShaders[size_t(m_ActiveSubShader)]; }
    int32_t GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    int32_t GetRenderPathSubShader(int path) const { return path >= 0 && path < 4 ? m_RenderPathSubShaders[path] : -1; }
    int32_t GetQueue() const { return m_Queue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    const PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
    const std::string& GetFallbackName() const { return m_FallbackName; }

    std::vector<SubShader*> m_SubShaders;
    int32_t m_RenderPathSubShaders[4] = {-1, -1, -1, -1};
    int32_t m_ActiveSubShader = 0;
    int32_t m_Queue = 2000;
    int32_t m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    std::vector<int32_t> m_StatePropertyNames;
    PropertySheet* m_DefaultProperties = nullptr;
    std::string m_CustomEditorName;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
};

// The global maximum level of detail (2147483647 after InitializeRuntime); a shader's own overrides it.
extern int32_t g_GlobalMaximumLOD;
// The name of the shader being (or last) parsed, for the console messages of conversion and validation.
extern std::string g_CurrentShaderName;

// The error shader stands in for passes that cannot draw; the shader asset installs these.
struct ErrorShaderHooks
{
    const RuntimeShader* (*getErrorShader)() = nullptr;
    void (*queueForErrorShader)(const RuntimeShader* shader) = nullptr;
};
void SetErrorShaderHooks(const ErrorShaderHooks& hooks);
const RuntimeShader* GetErrorShaderRuntime();
void QueueForErrorShader(const RuntimeShader* shader);

// What a grab pass needs of the camera and render textures: it copies the screen into the texture of the
// name (-1 the shared "_GrabTexture"). Without a handler (no camera) a grab pass draws and binds nothing.
using GrabPassHandler = void (*)(int32_t grabTextureName);
void SetGrabPassHandler(GrabPassHandler handler);

// Once per process: the global maximum LOD and the global sheet with the default environments.
void InitializeRuntime();
// Frees the global sheet and environments and empties the property-name, tag and keyword tables.
void CleanupRuntime();
} // namespace Velquin
