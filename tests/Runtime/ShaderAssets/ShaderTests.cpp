// The shader asset: texts converted on a recording OpenGL ES 2.0 device, broken ones falling back to the
// built-in error shader loaded from a resource file the test builds from the project's own shader text,
// the stored form, the light-mode pass lookup, the draw-time switch to the error shader and dependencies.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/SubProgram.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/ProgramFreeingDevice.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{
// A programmable pass the OpenGL ES 2.0 device accepts, with the given pass body before the program.
std::string GLESPass(const std::string& body = "")
{
    // One GLSL text holds both stages behind #ifdef, so the same block can serve as the "vp" and
    // the "fp" program below.
    const std::string program = "{ SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n"
                                "#ifdef FRAGMENT\nvoid main() {}\n#endif\n\" } }";
    // The body goes in before the programs, which is where the tests put Tags blocks, as in
    // GLESPass("Tags { ... }"). An empty body gives a plain pass with programs and no state of its
    // own.
    return "Pass { " + body + " Program \"vp\" " + program + " Program \"fp\" " + program + " }";
}

// Sets up the process-wide state a shader asset needs: graphics caps, device pointers, class
// registry and persistent manager. The built-in resource file is not part of SetUp. A test that
// needs the error shader calls BuildErrorShaderResource itself, so the first test can also look at
// the state before the file exists.
class ShaderAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The caps are global and tests change them, so they are copied before the first write and
        // put back in TearDown.
        m_SavedCaps = gGraphicsCaps;
        // With fixed function off, a pass without programs cannot run. The tests use such passes
        // to force a fallback.
        gGraphicsCaps.hasFixedFunction = false;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        // Classes have to be registered before MakeShader can create an object by its class ID.
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        CreatePathNamePersistentManager(2);
        // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable buffer
        // rather than a literal. The result is copied into m_Folder before that buffer goes out of
        // scope.
        std::string patternText = ::testing::TempDir() + "vorna-shader-asset-XXXXXX";
        char* pattern = patternText.data();
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        // Shader statics are reset while the objects still exist, then the objects go, then the
        // registries. The device pointers are cleared only afterwards, so a shader destroyed by
        // DestroyAllObjects still finds a device installed.
        Shader::ResetProcessState();
        DestroyAllObjects();
        DestroyBuiltinResourceRegistry();
        CleanupPersistentManager();
        ClassRegistryBuilder::Teardown();
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // The built-in resource file with the project's error shader, as the content builder writes it.
    void BuildErrorShaderResource()
    {
        // An ASSERT that fails in this helper only leaves the helper, not the test that called it.
        // Callers therefore check that GetDefault() is not null before they go on.
        ContentDeclaration declaration;
        std::string error;
        ASSERT_TRUE(ParseContentDeclaration("file Library/vorna default resources\n"
                                            " object 17 Shader Internal-ErrorShader\n"
                                            "  textFile Internal-ErrorShader.shader\n",
                                            declaration, error))
            << error;
        // The declaration names its text file without a folder; this is the folder it belongs to.
        declaration.sourceFolder = VORNA_CONTENT_SHADER_FOLDER;
        ASSERT_TRUE(BuildContent(declaration, m_Folder, error)) << error;
        // The engine asks for the resource file under its library path, while the built file lies
        // in the temporary folder. The remap joins the two and has to be in place before the
        // built-in resources are initialised.
        GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                             JoinPath(m_Folder, "vorna default resources"));
        InitializeBuiltinResources();
        GetBuiltinResourceRegistry().AllowAccess();
    }

    Shader* MakeShader(const std::string& text)
    {
        // The result of SetScript is dropped on purpose: a broken text still yields a shader
        // object, and the tests ask it for IsSupported(). A shader that a test does not delete is
        // destroyed by DestroyAllObjects in TearDown.
        auto* shader = static_cast<Shader*>(
            CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        shader->SetScript(text);
        return shader;
    }

    // SetUp hands out this member's address as the global device, so TearDown must clear both
    // pointers before the fixture is destroyed.
    ProgramFreeingDevice m_Device;
    GraphicsCaps m_SavedCaps;
    std::string m_Folder;
};
} // namespace

TEST_F(ShaderAssetTest, TheBuiltInErrorShaderLoadsFromTheResourceFile)
{
    EXPECT_EQ(Shader::GetDefault(), nullptr); // no resource file yet: nothing is remembered
    EXPECT_EQ(Shader::GetErrorRuntime(), nullptr);
    BuildErrorShaderResource();
    // The capture starts before the first GetDefault() that can succeed, because that call loads
    // and converts the shader and so writes the messages checked below.
    LogCapture log;
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    // A second call returns the same object: once found, the error shader is remembered.
    EXPECT_EQ(Shader::GetDefault(), error);
    EXPECT_STREQ(error->GetName(), "Hidden/Internal-ErrorShader");
    const Velquin::RuntimeShader* runtime = Shader::GetErrorRuntime();
    ASSERT_NE(runtime, nullptr);
    // The error shader owns the runtime that broken shaders share, so both ways of reaching it
    // give one pointer.
    EXPECT_EQ(error->GetRuntimeShader(), runtime);
    // Without fixed-function rendering only the programmable subshader is left, with its program.
    ASSERT_EQ(runtime->GetSubShaders().size(), 1u);
    ASSERT_EQ(runtime->GetActiveSubShader().GetPassCount(), 1);
    EXPECT_NE(runtime->GetActiveSubShader().GetPass(0)->GetState().GetProgram(1), nullptr);
    EXPECT_TRUE(log.Contains("All passes removed")) << log.Text(); // the fixed-function subshader
    // The error shader must convert by itself; falling back here would mean falling back on
    // itself.
    EXPECT_FALSE(log.Contains("Setting to default shader")) << log.Text();
}

TEST_F(ShaderAssetTest, UsableAndBrokenTextsAndTheErrorShader)
{
    BuildErrorShaderResource();
    // Loading the error shader now keeps its own conversion messages out of the captures made for
    // each case.
    ASSERT_NE(Shader::GetDefault(), nullptr);
    struct Case
    {
        const char* text;
        bool supported;
        const char* name;
        const char* console; // the second line, or empty
    };
    // The table stores a bare pointer into this string, so it has to be a named variable that
    // outlives the loop.
    const std::string good = "Shader \"T/Good\" { SubShader { " + GLESPass() + " } }";
    const Case cases[] = {
        {good.c_str(), true, "T/Good", ""},
        // The parse gives no name after a syntax error.
        {"Shader \"T/Syntax\" {\nSubShader {\nPass { Blend Sideways } } }", false, "",
         "Unsupported: '' - Setting to default shader.\n"},
        // Fixed function only, on a device without it: nothing can run.
        {"Shader \"T/Fixed\" { SubShader { Pass { Color (1, 0, 0, 1) } } }", false, "T/Fixed",
         "Unsupported: 'T/Fixed' - Setting to default shader.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Shader* shader = MakeShader(c.text);
        EXPECT_EQ(shader->IsSupported(), c.supported);
        EXPECT_STREQ(shader->GetName(), c.name);
        // Pointer identity tells the two outcomes apart: an unsupported shader stands on the
        // shared error runtime, a usable one has a runtime of its own.
        EXPECT_EQ(shader->GetRuntimeShader() == Shader::GetErrorRuntime(), !c.supported);
        if (*c.console != '\0')
        {
            const std::string text = log.Text();
            const size_t warning = text.find("WARNING: Shader ");
            ASSERT_NE(warning, std::string::npos) << text;
            // The search starts at the warning's position, so the text must follow the "WARNING:
            // Shader " line and not merely occur somewhere in the log.
            EXPECT_NE(text.find(c.console, warning), std::string::npos) << text;
        }
        else
            EXPECT_EQ(log.Text().find("WARNING: Shader"), std::string::npos) << log.Text();
    }
    // A shader fixed by a new text owns its runtime again.
    Shader* shader = MakeShader("Shader \"T/Late\" { SubShader { Pass { Blend Sideways } } }");
    EXPECT_FALSE(shader->IsSupported());
    // The same object first failed and stood on the error runtime. A usable text makes SetScript
    // return true and gives it a runtime again, without creating a new asset.
    EXPECT_TRUE(shader->SetScript("Shader \"T/Late\" { SubShader { " + GLESPass() + " } }"));
    EXPECT_NE(shader->GetRuntimeShader(), nullptr);
}

TEST_F(ShaderAssetTest, ShadowOnlySubShaderGainsTheErrorShadersPassWithoutFixedFunction)
{
    BuildErrorShaderResource();
    ASSERT_NE(Shader::GetDefault(), nullptr);
    // Kept for comparison by address: the inserted pass is expected to be the error runtime's own
    // pass, not a copy of it.
    const Velquin::Pass* errorPass = Shader::GetErrorRuntime()->GetActiveSubShader().GetPass(0);
    // The fixed-function pass cannot run on the device; the shadow caster can.
    const std::string text = "Shader \"T/ShadowOnly\" { SubShader { Pass { Color (1, 1, 1, 1) } " +
                             GLESPass("Tags { \"LightMode\" = \"ShadowCaster\" }") + " } }";
    // Without fixed function the Color pass is dropped and only the shadow caster is left, which
    // gives nothing visible, so the error pass is put in at index 0. With fixed function the Color
    // pass stays and nothing is inserted.
    for (bool fixedFunction : {false, true})
    {
        SCOPED_TRACE(fixedFunction);
        // Has to be set before MakeShader, since the conversion decides there which passes the
        // device can run.
        gGraphicsCaps.hasFixedFunction = fixedFunction;
        LogCapture log;
        Shader* shader = MakeShader(text);
        // Supported in both rounds: inserting one pass is a milder repair than switching the whole
        // shader to the error runtime.
        ASSERT_TRUE(shader->IsSupported());
        const Velquin::SubShader& active = shader->GetRuntimeShader()->GetActiveSubShader();
        const bool inserted = active.GetPassCount() > 0 && active.GetPass(0) == errorPass;
        EXPECT_EQ(inserted, !fixedFunction);
        EXPECT_EQ(log.Contains("Unsupported: 'T/ShadowOnly' - Inserting default pass.\n"), !fixedFunction)
            << log.Text();
        // The insertion must not cost the shader its shadow caster, although the error pass now
        // stands in front of it.
        ASSERT_NE(shader->GetShadowCasterPass(), nullptr);
        EXPECT_EQ(shader->GetShadowCasterPassToUse(0), shader->GetShadowCasterPass());
        // In the first round this deletes a shader that shares a pass with the error runtime,
        // which goes on living.
        DeleteObject(shader);
    }
}

TEST_F(ShaderAssetTest, LightModePassesAreFoundInAnyCase)
{
    // The third pass writes the tag's key in capitals and its value in lower case; the lookup has
    // to match both regardless of case.
    Shader* shader = MakeShader("Shader \"T/Modes\" { SubShader { " + GLESPass("Tags { \"LightMode\" = \"Always\" }") +
                                GLESPass("Tags { \"LightMode\" = \"ShadowCaster\" }") +
                                GLESPass("Tags { \"LIGHTMODE\" = \"shadowcollector\" }") + " } }");
    ASSERT_TRUE(shader->IsSupported());
    // Passes are compared by address, in the order in which the text lists them.
    const Velquin::SubShader& sub = *shader->GetRuntimeShader()->GetSubShaders()[0];
    ASSERT_EQ(sub.GetPassCount(), 3);
    EXPECT_EQ(FindPassWithLightMode(shader->GetRuntimeShader(), Velquin::kLightModeAlways), sub.GetPass(0));
    EXPECT_EQ(FindPassWithLightMode(shader->GetRuntimeShader(), Velquin::kLightModeShadowCaster), sub.GetPass(1));
    EXPECT_EQ(shader->GetShadowCasterPass(), sub.GetPass(1));
    EXPECT_EQ(shader->GetShadowCollectorPass(), sub.GetPass(2));
    // A mode that none of the three passes carries gives null, and so does the bare number on the
    // next line.
    EXPECT_EQ(FindPassWithLightMode(shader->GetRuntimeShader(), Velquin::kLightModeForwardBase), nullptr);
    EXPECT_EQ(FindPassWithLightMode(shader->GetRuntimeShader(), 10), nullptr);
}

TEST_F(ShaderAssetTest, QueuedShadersSwitchToTheErrorShaderOnce)
{
    BuildErrorShaderResource();
    ASSERT_NE(Shader::GetDefault(), nullptr);
    const std::string text = "Shader \"T/Queued\" { SubShader { " + GLESPass() + " } }";
    Shader* kept = MakeShader(text);
    Shader* gone = MakeShader(text);
    ASSERT_TRUE(kept->IsSupported());
    Shader::QueueForErrorShader(kept);
    // Queueing does not filter. The same shader twice, one that is deleted before the queue is
    // applied and a null make 2 + 1 + 1 = 4 entries.
    Shader::QueueForErrorShader(kept);
    Shader::QueueForErrorShader(gone);
    Shader::QueueForErrorShader(nullptr);
    // Deleting a queued shader leaves its entry behind, as the count of 4 shows, so applying the
    // queue has to cope with an entry whose shader is gone.
    DeleteObject(gone);
    EXPECT_EQ(Shader::GetQueuedErrorShaderCount(), 4u);
    // Empties the whole queue in one go; the double entry for `kept` must do no harm on its second
    // turn.
    Shader::ApplyQueuedErrorShaders();
    EXPECT_EQ(Shader::GetQueuedErrorShaderCount(), 0u);
    EXPECT_FALSE(kept->IsSupported());
    EXPECT_EQ(kept->GetRuntimeShader(), Shader::GetErrorRuntime());
    EXPECT_EQ(kept->GetShadowCasterPass(), nullptr);
    // The runtime's own hooks reach the same queue.
    Shader* drawn = MakeShader(text);
    // This entry point takes a runtime shader instead of an asset, so the owning asset has to be
    // found from it. The count going from 0 to 1 shows that it was.
    Velquin::QueueForErrorShader(drawn->GetRuntimeShader());
    EXPECT_EQ(Shader::GetQueuedErrorShaderCount(), 1u);
    EXPECT_EQ(Velquin::GetErrorShaderRuntime(), Shader::GetErrorRuntime());
    Shader::ApplyQueuedErrorShaders();
    EXPECT_FALSE(drawn->IsSupported());
}

TEST_F(ShaderAssetTest, ReloadParsesAgainAndTheErrorRuntimeLeavesNoDanglingShader)
{
    BuildErrorShaderResource();
    ASSERT_NE(Shader::GetDefault(), nullptr);
    Shader* good = MakeShader("Shader \"T/Reload\" { SubShader { " + GLESPass() + " } }");
    Shader* broken = MakeShader("Shader \"T/Bad\" { SubShader { Pass { Blend Sideways } } }");
    std::vector<int32_t> listed;
    Shader::UnloadAllParsedShaders(listed);
    // The three are the error shader loaded by GetDefault(), `good` and `broken`.
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(good->GetRuntimeShader(), nullptr);
    // An unloaded shader keeps its object and is marked for parsing, which the reparse below
    // clears.
    EXPECT_TRUE(good->NeedsParse());
    // The error runtime survives the unloading, so a shader standing on it keeps a valid pointer.
    EXPECT_EQ(broken->GetRuntimeShader(), Shader::GetErrorRuntime());
    // Takes the list filled by UnloadAllParsedShaders, so the two calls belong together and in
    // this order.
    Shader::ReparseAllShaders(listed);
    EXPECT_TRUE(good->IsSupported());
    EXPECT_FALSE(good->NeedsParse());
    // Deleting the shared error runtime also clears the shaders that stood on it.
    Shader::DeleteErrorShaderRuntime();
    EXPECT_EQ(Shader::GetErrorRuntime(), nullptr);
    // The pointer is cleared rather than left aimed at freed memory.
    EXPECT_EQ(broken->GetRuntimeShader(), nullptr);
    // The error shader asset itself still exists; only its runtime is gone.
    EXPECT_EQ(Shader::GetDefault()->GetRuntimeShader(), nullptr);
    EXPECT_NE(good->GetRuntimeShader(), nullptr);
}

TEST_F(ShaderAssetTest, GlobalMaximumLODReselectsSubShaders)
{
    // The limit is process-wide, so it is read first and put back before the test ends.
    const int32_t saved = Shader::GetGlobalMaximumLOD();
    Shader* shader = MakeShader("Shader \"T/LOD\" { SubShader { LOD 300 " + GLESPass() + " } SubShader { LOD 100 " +
                                GLESPass() + " } }");
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(shader->GetRuntimeShader()->GetActiveSubShaderIndex(), 0);
    // A limit of 200 rules out LOD 300 and admits LOD 100, so the choice moves from index 0 to 1.
    // The shader already exists and is not parsed again: setting the limit has to reach live
    // shaders.
    Shader::SetGlobalMaximumLOD(200);
    EXPECT_EQ(shader->GetRuntimeShader()->GetActiveSubShaderIndex(), 1);
    Shader::SetGlobalMaximumLOD(saved);
    EXPECT_EQ(shader->GetRuntimeShader()->GetActiveSubShaderIndex(), 0);
}

TEST_F(ShaderAssetTest, StoredFormIsAlwaysWrittenBaked)
{
    auto* shader = static_cast<Shader*>(
        CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    // The fields are filled directly, without SetScript, so nothing is parsed and only the stored
    // layout is tested.
    shader->m_Dependencies.push_back(Shader::ShaderReference{7});
    // False in memory on purpose, while the expected bytes end in 1: the writer stores "baked"
    // whatever the object says.
    shader->m_ShaderIsBaked = false;
    const std::vector<uint8_t> expected = {0, 0, 0, 0,             // m_Name
                                           0, 0, 0, 0,             // m_Script
                                           0, 0, 0, 0,             // m_PathName
                                           1, 0, 0, 0,             // one dependency
                                           7, 0, 0, 0, 0, 0, 0, 0, // its instance id, path id 0
                                           1, 0, 0, 0};            // baked, aligned
    EXPECT_EQ(WriteObjectBytes(*shader), expected);
    // Writing must not alter the object: the stored 1 is not copied back into its flag.
    EXPECT_FALSE(shader->m_ShaderIsBaked);
    std::vector<uint8_t> unbaked = expected;
    // Offset 24 is the baked flag: three 4-byte entries, a 4-byte count and one 8-byte reference
    // come before it (12 + 4 + 8).
    unbaked[24] = 0;
    // Reading, unlike writing, takes the flag as stored, so the 0 comes back as false.
    ReadObjectBytes(*shader, unbaked);
    EXPECT_FALSE(shader->m_ShaderIsBaked);
    // Still one entry: reading replaces the list the object already held instead of appending to
    // it.
    ASSERT_EQ(shader->m_Dependencies.size(), 1u);
    EXPECT_EQ(shader->m_Dependencies[0].instanceID, 7);

    TypeTree root;
    GenerateTypeTree(*shader, root);
    std::vector<std::string> names;
    // Name and type are joined so that one comparison covers both, along with the order, which
    // matches the byte order above.
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name:string", "m_Script:string", "m_PathName:string",
                                               "m_Dependencies:vector", "m_ShaderIsBaked:bool"}));
}

TEST_F(ShaderAssetTest, BakedDependenciesAreFoundByNameAndOldName)
{
    Shader* diffuse = MakeShader("Shader \"Diffuse\" { SubShader { " + GLESPass() + " } }");
    Shader* other = MakeShader("Shader \"Other\" { SubShader { " + GLESPass() + " } }");
    // "Diffuse" stands second, so a lookup that merely took the first entry would fail.
    std::vector<Shader::ShaderReference> list = {{other->GetInstanceID()}, {diffuse->GetInstanceID()}};
    EXPECT_EQ(Shader::FindDependencyShader("Diffuse", list, true), diffuse);
    // A leading space in the wanted name still finds the shader, but a different case, on the next
    // line, does not.
    EXPECT_EQ(Shader::FindDependencyShader(" Diffuse", list, true), diffuse);
    EXPECT_EQ(Shader::FindDependencyShader("diffuse", list, true), nullptr);
    EXPECT_EQ(Shader::FindDependencyShader("Other", list, true), other);
    // The lookups leave the list as it was; it is used again below.
    EXPECT_EQ(list.size(), 2u);

    // A fallback resolved through the dependency list during conversion.
    auto* user = static_cast<Shader*>(
        CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    // The list and the flag have to be set before SetScript, because the fallback is resolved
    // while the text is converted.
    user->m_Dependencies = list;
    user->m_ShaderIsBaked = true;
    // The shader's only pass is fixed function, which this device cannot run. SetScript can return
    // true only because "Diffuse" supplies a usable subshader.
    EXPECT_TRUE(user->SetScript("Shader \"T/User\" { SubShader { Pass { Color (1, 0, 0, 1) } } Fallback \"Diffuse\" }"));
    EXPECT_STREQ(user->GetName(), "T/User");
    // The one subshader left is the fallback's, while the name above stays that of the shader
    // itself.
    EXPECT_EQ(user->GetRuntimeShader()->GetSubShaders().size(), 1u);
}
