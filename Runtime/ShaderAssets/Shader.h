// Shader (ClassID 48): the asset holding one shader text. On load the text is parsed and converted into a
// runtime shader; a text that cannot be used points at the shared runtime form of the built-in error
// shader, so that materials and render loops always find something to draw with. Also the process-wide
// shader operations: the error and clear shaders, reloading, the global maximum level of detail and the
// switch to the error shader of shaders that failed at draw time. Main thread, except
// AwakeOnLoadingThread, which touches only the shader's own fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/Serialize/SharedTransfers.h"

namespace Velquin
{
class RuntimeShader;
class Pass;
} // namespace Velquin

class Shader : public TextAsset
{
public:
    static constexpr int kClassID = 48;
    using ShaderReference = NamedReference<kPPtrShaderType>;

    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TextAsset::Transfer(transfer);
        TransferArrayAs(transfer, m_Dependencies, "m_Dependencies", "vector", 0, 8);
        // Shaders are always written as baked: their dependency list is complete once stored.
        bool baked = m_ShaderIsBaked;
        if constexpr (requires { transfer.IsWriting(); })
        {
            if (transfer.IsWriting())
                baked = true;
        }
        transfer.Transfer(baked, "m_ShaderIsBaked");
        if constexpr (requires { transfer.IsReading(); })
        {
            if (transfer.IsReading())
                m_ShaderIsBaked = baked;
        }
        transfer.Align();
    }
    static void RegisterClass();

    void AwakeAfterLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    // The name the text declares (empty before the first parse), not the object name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    const std::string& GetParsedName() const { return m_ShaderName; }

    // Stores the text, parses it and finds the special passes; false when the error shader stands in.
    bool SetScript(const std::string& text);
    void Parse(const char* text, size_t length);
    void FindSpecialPasses();
    // Parses a shader whose runtime form was dropped, keeping the current shader name of the parse that
    // asked for it.
    void EnsureParsed();
    bool IsSupported() const;
    bool NeedsParse() const { return m_NeedsParse; }

    Velquin::RuntimeShader* GetRuntimeShader() const { return m_Runtime; }
    Velquin::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Velquin::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    Velquin::Pass* GetShadowCasterPassToUse(int subShaderIndex) const;
    Velquin::Pass* GetShadowCollectorPassToUse(int subShaderIndex) const;
    // The first subshader whose tag holds exactly the value; -1 when none does.
    int GetSubShaderWithTagValue(int tagID, int valueID) const;
    Shader* GetDependency(const std::string& name);
    static Shader* FindDependencyShader(const std::string& name, std::vector<ShaderReference>& dependencies,
                                        bool baked);

    std::vector<ShaderReference> m_Dependencies;
    bool m_ShaderIsBaked = false;

    // Process-wide.
    static Shader* GetDefault();
    static Shader* GetClearShader();
    static const Velquin::RuntimeShader* GetErrorRuntime();
    static void SetGlobalMaximumLOD(int32_t lod);
    static int32_t GetGlobalMaximumLOD();
    static void ReloadAllShaders();
    static void UnloadAllParsedShaders(std::vector<int32_t>& shaders);
    static void ReparseAllShaders(const std::vector<int32_t>& shaders);
    static void QueueForErrorShader(const Shader* shader);
    static void ApplyQueuedErrorShaders();
    static size_t GetQueuedErrorShaderCount();
    static void DeleteErrorShaderRuntime();
    static void UnloadDefaultShader();
    // Forgets the remembered error and clear shaders and the pending list (tests and shutdown).
    static void ResetProcessState();

private:
    void DropRuntime();

    Velquin::RuntimeShader* m_Runtime = nullptr;
    Velquin::Pass* m_ShadowCasterPass = nullptr;
    Velquin::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    bool m_NeedsParse = false;
};

// The first pass, over the subshaders and their passes in order, whose LIGHTMODE tag names the light mode
// (0 "ALWAYS" ... 9 "SHADOWCOLLECTOR") in any ASCII case; null when none does.
Velquin::Pass* FindPassWithLightMode(const Velquin::RuntimeShader* shader, int lightMode);

// What materials do when shaders change; the material installs these (no material: nothing to do).
struct ShaderMaterialHooks
{
    void (*clearPassCaches)() = nullptr;
    void (*updateStateHashes)() = nullptr;
};
void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks);

void RegisterClass_Shader();
