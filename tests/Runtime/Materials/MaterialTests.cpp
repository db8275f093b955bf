// Materials on a recording OpenGL ES 2.0 device: loaded from a data folder the test builds (the project's
// shaders and the error shader in the built-in resource file), property values found in the material, the
// global sheet or the shader's default; a missing shader falling back to the error shader; colour-space
// conversion; the stored form; instantiated copies; keywords during a pass; custom property blocks.
#include <cmath>
#include <cstring>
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
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "Runtime/Shaders/SubProgram.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/ProgramFreeingDevice.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"
#include "tests/support/LoggedErrors.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{
// The colour space the player settings answer for one scope.
class ColorSpaceScope
{
public:
    // Remembers the service installed before, so that the destructor can put it back when the
    // scope ends.
    explicit ColorSpaceScope(int space) : m_Previous(ServiceTable<PlayerSettingsColorSpaceService>::Find())
    {
        Current() = space;
        // The table is static because its address is handed over and used after the constructor
        // has returned. Its lambda captures nothing, so it can serve as a plain function pointer;
        // it reads the colour space from Current() instead.
        static const PlayerSettingsColorSpaceService table = {[](int& colorSpace)
                                                              {
                                                                  colorSpace = Current();
                                                                  return true;
                                                              }};
        InstallPlayerSettingsColorSpaceService(&table);
    }
    ~ColorSpaceScope() { InstallPlayerSettingsColorSpaceService(m_Previous); }
    // A copy would install the previous service a second time when it is destroyed, possibly while
    // another scope is still active.
    ColorSpaceScope(const ColorSpaceScope&) = delete;
    ColorSpaceScope& operator=(const ColorSpaceScope&) = delete;

private:
    static int& Current()
    {
        static int space = 0;
        return space;
    }
    const PlayerSettingsColorSpaceService* m_Previous;
};

// sRGB decoding written out here: the exact curve, so the material's single-precision result is near it.
double SrgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Text form of the built-in resource file, put in front of each test's own declaration. The object
// numbers are the local IDs that BuiltinShader and the shader lines of the test materials use, so
// changing one here means changing it there too.
const char kResourceDeclaration[] = "file Library/vorna default resources\n"
                                    " object 17 Shader Internal-ErrorShader\n"
                                    "  textFile Internal-ErrorShader.shader\n"
                                    " object 68 Shader Internal-Clear\n"
                                    "  textFile Internal-Clear.shader\n"
                                    " object 30001 Shader Unlit-Color\n"
                                    "  textFile Unlit-Color.shader\n"
                                    " object 30002 Shader Unlit-Texture\n"
                                    "  textFile Unlit-Texture.shader\n"
                                    " object 30003 Shader Unlit-TransparentColored\n"
                                    "  textFile Unlit-TransparentColored.shader\n"
                                    " object 30004 Shader Normal-VertexLit\n"
                                    "  textFile Normal-VertexLit.shader\n";

// Gives each test a recording device, registered classes, a persistent manager and a temporary
// folder. Nothing is loaded until a test calls BuildData; a test that skips it runs without
// built-in resources, and so without an error shader.
class MaterialTest : public ::testing::Test
{
protected:
        void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        // Without fixed function support a shader that has nothing but fixed function passes is
        // unsupported, which the error shader test relies on.
        gGraphicsCaps.hasFixedFunction = false;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        CreatePathNamePersistentManager(2);
        std::string patternText = ::testing::TempDir() + "vorna-material-XXXXXX";
        char* pattern = patternText.data();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of a string.
        // The folder name is taken over only after the call has succeeded.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        g_ShaderKeywords = 0;
    }
    // Shaders and objects are destroyed while the device, the persistent manager and the class
    // registry still exist, and those are taken down afterwards. Reversing the order would leave
    // objects being destroyed without the services they were created with.
    void TearDown() override
    {
        Shader::ResetProcessState();
        DestroyAllObjects();
        DestroyBuiltinResourceRegistry();
        CleanupPersistentManager();
        ClassRegistryBuilder::Teardown();
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // The built-in resource file of the project's shaders and the data file, as the content builder writes
    // them; the built objects are gone afterwards, so every object is read back from the files.
    void BuildData(const std::string& dataDeclaration)
    {
        ContentDeclaration declaration;
        std::string error;
        // The resource text and the test's text are parsed as one declaration, so materials can
        // refer to the shaders by file and number. An empty argument builds the shaders alone.
        ASSERT_TRUE(ParseContentDeclaration(kResourceDeclaration + dataDeclaration, declaration, error)) << error;
        declaration.sourceFolder = VORNA_CONTENT_SHADER_FOLDER;
        ASSERT_TRUE(BuildContent(declaration, m_Folder, error)) << error;
        DestroyAllObjects();
        // The logical paths are pointed at the freshly built files before the built-in resources
        // are initialised, so that anything looked up from then on comes from the temporary
        // folder.
        GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                             JoinPath(m_Folder, "vorna default resources"));
        GetPersistentManager()->SetPathRemap("materials.assets", JoinPath(m_Folder, "materials.assets"));
        InitializeBuiltinResources();
        GetBuiltinResourceRegistry().AllowAccess();
    }

    // Turns path and local ID into an instance ID and dereferences it, which brings the object in
    // from its file. A missing object or one of another class gives null, so the cast is made only
    // after the class has been checked.
    template <class T>
    T* Load(const char* path, int32_t localID)
    {
        Object* object = PPtrBase::Dereference(GetPersistentManager()->GetInstanceIDFromPathAndFileID(path, localID));
        return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
    }
    Shader* BuiltinShader(int32_t localID) { return Load<Shader>("library/vorna default resources", localID); }

    ProgramFreeingDevice m_Device;
    GraphicsCaps m_SavedCaps;
    std::string m_Folder;
};

// Each material covers one situation: 1 has its own colour plus a value its shader does not
// declare, 2 relies on shader defaults, 3 has no shader, and 4 has its own queue and a keyword.
const char kMaterials[] = "file materials.assets\n"
                          " object 1 Material Saved Blue\n"
                          "  shader 30001 Library/vorna default resources\n"
                          "  color _Color 0.25 0.5 0.75 1\n"
                          "  float _Unused 3\n"
                          " object 2 Material Default Only\n"
                          "  shader 30003 Library/vorna default resources\n"
                          " object 3 Material Lost Shader\n"
                          "  color _Color 0 1 0 1\n"
                          " object 4 Material Queued\n"
                          "  shader 30001 Library/vorna default resources\n"
                          "  queue 3100\n"
                          "  keyword VORNA_MATERIAL_TEST\n";

TEST_F(MaterialTest, LoadedValuesComeFromTheMaterialTheGlobalSheetOrTheShaderDefault)
{
    BuildData(kMaterials);
    Material* saved = Load<Material>("materials.assets", 1);
    Material* defaults = Load<Material>("materials.assets", 2);
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(defaults, nullptr);
    ASSERT_NE(saved->GetPropertySheet(), nullptr) << "a loaded material with a parsed shader has its sheet";
    const int32_t color = InternShaderPropertyName("_Color");
    const int32_t onlyGlobal = InternShaderPropertyName("_OnlyGlobal");
    Velquin::g_GlobalProperties->SetVectorXYZW(onlyGlobal, 0.1f, 0.2f, 0.3f, 0.4f);
    // The global sheet also gets a _Color, with values found nowhere else. If a lookup preferred
    // it to the material's sheet, the 9s would show up in the first two cases.
    Velquin::g_GlobalProperties->SetVectorXYZW(color, 9, 9, 9, 9);

    // Where the device finds a vector for the material's sheet: source 0 the sheet, 1 the global sheet.
    struct Case
    {
        const char* what;
        Material* material;
        int32_t name;
        float expected[4];
        int source;
    };
    // The second case expects source 0 as well: the shader's default white has been copied into
    // the material's sheet, so it is found there and hides the global value.
    const Case cases[] = {
        {"saved colour", saved, color, {0.25f, 0.5f, 0.75f, 1}, 0},
        {"shader default", defaults, color, {1, 1, 1, 1}, 0},
        {"global only", saved, onlyGlobal, {0.1f, 0.2f, 0.3f, 0.4f}, 1},
    };
    for (const Case& c : cases)
    {
        // Starts at a value that is neither source, so a lookup that leaves it unset fails the
        // comparison.
        int source = -1;
        const float* v = FindPropertyVector(c.material->GetPropertySheet(), c.name, &source);
        ASSERT_NE(v, nullptr) << c.what;
        EXPECT_EQ(source, c.source) << c.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(v[i], c.expected[i]) << c.what << " component " << i;
    }
    EXPECT_EQ(saved->GetColor(color), ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_FALSE(saved->HasProperty(InternShaderPropertyName("_Unused")))
        << "a saved value the shader does not declare never enters the sheet";
    // The file stores 3 for this name, but the getter answers from the sheet, where an undeclared
    // name is absent and reads as 0.
    EXPECT_FLOAT_EQ(saved->GetFloat(InternShaderPropertyName("_Unused")), 0.0f);
    EXPECT_TRUE(defaults->HasProperty(InternShaderPropertyName("_MainTex")));

    Material* queued = Load<Material>("materials.assets", 4);
    ASSERT_NE(queued, nullptr);
    // A queue stored in the material goes before the shader's; the other two materials store none
    // and take over 2000 and 3000 from their shaders.
    EXPECT_EQ(queued->GetRenderQueue(), 3100);
    EXPECT_EQ(saved->GetRenderQueue(), 2000) << "the shader's Geometry queue";
    EXPECT_EQ(defaults->GetRenderQueue(), 3000) << "the transparent shader's queue";
    EXPECT_EQ(saved->GetTag("RenderType", false, "none"), "Opaque");
    EXPECT_EQ(saved->GetTag("NoSuchTag", false, "none"), "none");
}

TEST_F(MaterialTest, TheProjectsShadersRunOnTheDeviceWithTheirNamesAndPasses)
{
    BuildData("");
    struct Case
    {
        int32_t localID;
        const char* name;
        int passes;
    };
    // Local ID, parsed name and pass count of each built-in shader. The parsed name comes from the
    // shader text and differs from the object name in the declaration, as with "Unlit/Color" and
    // Unlit-Color.
    const Case cases[] = {{17, "Hidden/Internal-ErrorShader", 1}, {68, "Hidden/Internal-Clear", 8},
                          {30001, "Unlit/Color", 1},           {30002, "Unlit/Texture", 1},
                          {30003, "Unlit/Transparent Colored", 1}, {30004, "VertexLit", 1}};
    for (const Case& c : cases)
    {
        Shader* shader = BuiltinShader(c.localID);
        ASSERT_NE(shader, nullptr) << c.name;
        EXPECT_TRUE(shader->IsSupported()) << c.name;
        EXPECT_EQ(shader->GetParsedName(), c.name);
        Material* material = Material::CreateMaterial(shader, 0);
        EXPECT_EQ(material->GetPassCount(), c.passes) << c.name;
    }
    // Compares pointers: the clear shader is the very object loaded as number 68, not a second
    // copy.
    EXPECT_EQ(Shader::GetClearShader(), BuiltinShader(68));
}

// The ES 3.0 device takes only "!!GLES3" programs: the project's shaders carry them beside the ES 2.0 ones.
TEST_F(MaterialTest, TheProjectsShadersRunOnTheES30DeviceToo)
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kGfxRendererOpenGLES30;
    ProgramFreeingDevice device(settings);
    // The device is exchanged before BuildData, because the shaders must be created for the device
    // that is current when they load.
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    BuildData("");
    for (int32_t localID : {17, 68, 30001, 30002, 30003, 30004})
    {
        Shader* shader = BuiltinShader(localID);
        ASSERT_NE(shader, nullptr) << localID;
        EXPECT_TRUE(shader->IsSupported()) << shader->GetParsedName();
    }
    // The local device is destroyed when this function returns, before TearDown runs. The shaders
    // made on it are therefore released here, and the fixture's device is put back so that
    // TearDown does not meet a dangling pointer.
    Shader::ResetProcessState();
    DestroyAllObjects();
    SetGfxDevice(&m_Device);
    SetRealGfxDevice(&m_Device);
}

TEST_F(MaterialTest, AMissingShaderFallsBackToTheErrorShader)
{
    BuildData(kMaterials);
    Material* lost = Load<Material>("materials.assets", 3);
    ASSERT_NE(lost, nullptr);
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    // The material's own reference stays 0 while GetShader answers with the error shader, so the
    // fallback is not stored in the material.
    EXPECT_EQ(lost->GetShaderInstanceID(), 0);
    EXPECT_EQ(lost->GetShader(), error);
    EXPECT_EQ(lost->GetPassCount(), 1) << "the error shader's one pass";
    EXPECT_EQ(lost->GetRenderQueue(), 2000);
    EXPECT_NE(lost->SetPass(0), nullptr) << "the error shader's pass draws";
    // The error shader has one pass, so 0 is the last valid index. An index past the end gives
    // null, and so does a subshader number that does not exist.
    EXPECT_EQ(lost->SetPass(1), nullptr) << "no second pass";
    EXPECT_EQ(lost->SetPass(0, 5), nullptr) << "no such subshader";

    // A shader that cannot run here (fixed function only) stands on the error shader, with its console
    // message, and its material draws with that.
    LogCapture log;
    auto* broken = static_cast<Shader*>(
        CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    // The pass holds nothing but a fixed function colour, which SetUp has switched off, so setting
    // the script reports failure.
    EXPECT_FALSE(broken->SetScript("Shader \"Test/Broken\" { SubShader { Pass { Color (1, 0, 0, 1) } } }"));
    EXPECT_TRUE(log.Contains("Unsupported: 'Test/Broken' - Setting to default shader."))
        << log.Text();
    Material* material = Material::CreateMaterial(broken, 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(std::string(material->GetName()), "Test/Broken");
    // Unlike the material without a shader, this one still names the broken shader as its own;
    // what it borrows from the error shader is the single pass it draws with.
    EXPECT_EQ(material->GetShader(), broken);
    EXPECT_EQ(material->GetPassCount(), 1);
    EXPECT_NE(material->SetPass(0), nullptr);
}

TEST_F(MaterialTest, ColoursAreKeptInGammaAndSheetsHoldLinearInALinearProject)
{
    BuildData(kMaterials);
    // The scope begins before the material is first loaded, so its saved colour is already
    // converted when the sheet is built.
    ColorSpaceScope linear(1);
    Material* saved = Load<Material>("materials.assets", 1);
    ASSERT_NE(saved, nullptr);
    const int32_t color = InternShaderPropertyName("_Color");
    saved->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const Velquin::Vector4& inSheet = saved->GetPropertySheet()->GetVector(color);
    // For 0.5 the curve gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. The second check uses
    // that number directly, so a mistake in the helper would not go unnoticed.
    EXPECT_NEAR(inSheet[0], SrgbToLinear(0.5), 1e-5);
    EXPECT_NEAR(inSheet[0], 0.214, 1e-3);
    EXPECT_FLOAT_EQ(inSheet[3], 0.5f) << "alpha is not converted";
    const ColorRGBAf back = saved->GetColor(color);
    // The tolerance is wider than on the way in, because the encoding is not an exact inverse of
    // the decoding.
    EXPECT_NEAR(back.r, 0.5, 2e-4);
    EXPECT_FLOAT_EQ(back.a, 0.5f);

    // Above 1 the way back is the power alone.
    saved->SetColor(color, ColorRGBAf(2.0f, 0.0f, 0.01f, 1.0f));
    // Above 1 the decoding is the plain power too: 2 ^ 2.4 is about 5.278, whereas the curve with
    // its offset would give about 4.95. Blue, at 0.01, lies below the 0.04045 limit and is divided
    // by 12.92.
    EXPECT_NEAR(saved->GetPropertySheet()->GetVector(color)[0], std::pow(2.0, 2.4), 1e-3);
    EXPECT_NEAR(saved->GetColor(color).r, std::pow(std::pow(2.0, 2.4), 0.41666), 1e-3);
    EXPECT_NEAR(saved->GetPropertySheet()->GetVector(color)[2], 0.01 / 12.92, 1e-7) << "the linear segment";

    // The indexed setter converts even alpha; saved properties keep the gamma values.
    saved->SetColorIndexed(color, 3, 0.5f);
    // Component 3 is alpha. SetColor would have put 0.5 in the sheet unchanged; the indexed setter
    // puts about 0.214 there, while the saved colour keeps 0.5.
    EXPECT_NEAR(saved->GetPropertySheet()->GetVector(color)[3], SrgbToLinear(0.5), 1e-5);
    EXPECT_FLOAT_EQ(saved->GetSavedProperties().m_Colors.at(FastPropertyName{color}).a, 0.5f);

    // Loaded again in the linear project, the saved gamma colour is converted into the sheet.
    saved->BuildPropertySheet();
    // The saved red is still the gamma value 2, so rebuilding gives about 5.278 again. Had the
    // linear value been saved, it would be converted twice.
    EXPECT_NEAR(saved->GetPropertySheet()->GetVector(color)[0], std::pow(2.0, 2.4), 1e-3);
}

// A material keeps values in two places: the sheet used for drawing and the saved properties.
// Changing the shader builds a new sheet from the new shader's declarations and the saved
// properties, so a value present in the old sheet alone is lost.
TEST_F(MaterialTest, SettersChangeTheSheetAndOnlySavedNamesSurviveARebuild)
{
    BuildData(kMaterials);
    Material* material = Load<Material>("materials.assets", 2);
    ASSERT_NE(material, nullptr);
    const int32_t color = InternShaderPropertyName("_Color");
    const int32_t extra = InternShaderPropertyName("_Extra");
    const int32_t mainTex = InternShaderPropertyName("_MainTex");
    material->SetColor(color, ColorRGBAf(1, 0, 0, 1));
    material->SetFloat(extra, 7);
    EXPECT_FLOAT_EQ(material->GetFloat(extra), 7) << "the sheet takes a name the shader lacks";
    material->SetTextureOffset(mainTex, 0.5f, 0.25f);
    float offset[2];
    material->GetTextureOffset(mainTex, offset);
    EXPECT_FLOAT_EQ(offset[0], 0.5f);
    EXPECT_FLOAT_EQ(offset[1], 0.25f);
    // Setting an offset creates or changes the texture entry but gives it no texture.
    EXPECT_EQ(material->GetTexture(mainTex), nullptr);

    material->SetShader(BuiltinShader(30001));
    EXPECT_EQ(material->GetColor(color), ColorRGBAf(1, 0, 0, 1)) << "the saved colour survives the new shader";
    EXPECT_FLOAT_EQ(material->GetFloat(extra), 0) << "a value set only in the sheet is gone";
    EXPECT_FALSE(material->HasProperty(mainTex)) << "the new shader declares no texture";
    // The new sheet has no such name, so the getter falls back on the saved entry.
    material->GetTextureOffset(mainTex, offset);
    EXPECT_FLOAT_EQ(offset[0], 0.5f) << "the saved entry still holds the offset";

    material->SetShader(nullptr);
    EXPECT_EQ(material->GetShaderInstanceID(), 0);
    EXPECT_NE(material->GetPropertySheet(), nullptr) << "clearing the shader leaves the sheet";
}

TEST_F(MaterialTest, TheStoredFormListsPropertiesByNameAndKeepsTheFirstOfTwoEqualNames)
{
    BuildData(kMaterials);
    Material* material = Load<Material>("materials.assets", 2);
    ASSERT_NE(material, nullptr);
    // The keywords are given out of alphabetical order, so a writer that sorted them the way it
    // sorts property names would be caught.
    material->SetShaderKeywords({"B_KEY", "A_KEY"});
    // "_Zed" is interned before "_Alpha", so it comes first in memory; the written form is by name.
    FastPropertyName zed, alpha;
    zed.Init("_Zed");
    alpha.Init("_Alpha");
    // The values go straight into the saved map and bypass the setters, because _Zed and _Alpha
    // are not declared by the shader and a setter would change the sheet alone.
    material->GetWritableSavedProperties().m_Floats[zed] = 1;
    material->GetWritableSavedProperties().m_Floats[alpha] = 2;
    const std::vector<uint8_t> bytes = WriteObjectBytes(*material);

    // m_Floats: after the name, the shader reference, the keywords, the queue and m_TexEnvs.
    const std::string text(bytes.begin(), bytes.end());
    // Names are stored as plain characters, so their positions in the raw bytes show the order in
    // which they were written.
    const size_t a = text.find("_Alpha"), z = text.find("_Zed");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(z, std::string::npos);
    EXPECT_LT(a, z);
    EXPECT_LT(text.find("B_KEY"), text.find("A_KEY")) << "keywords keep their order";

    Material* copy = Material::CreateBlank(4, VORNA_MEMLABEL(BaseObject));
    ReadObjectBytes(*copy, bytes);
    EXPECT_EQ(copy->GetShaderKeywords(), (std::vector<std::string>{"B_KEY", "A_KEY"}));
    EXPECT_EQ(copy->GetShaderInstanceID(), material->GetShaderInstanceID());
    EXPECT_FLOAT_EQ(copy->GetSavedProperties().m_Floats.at(alpha), 2);
    EXPECT_EQ(copy->GetSavedProperties().m_Colors.size(), material->GetSavedProperties().m_Colors.size());

    // A hand-made stream whose m_Floats holds "_Alpha" twice keeps the first value.
    std::vector<uint8_t> twice;
    // Appends the lowest byte first, whatever the byte order of the host.
    const auto put32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            twice.push_back(uint8_t(v >> (8 * i)));
    };
    // Length, characters, then zeros to a multiple of four: "_Alpha" takes 4 + 6 = 10 bytes and is
    // padded to 12. Without the padding the following number would be read from the wrong place.
    const auto putName = [&](const char* s)
    {
        put32(uint32_t(std::strlen(s)));
        twice.insert(twice.end(), s, s + std::strlen(s));
        while (twice.size() % 4 != 0)
            twice.push_back(0);
    };
    const auto putFloat = [&](float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        put32(v);
    };
    // The calls from here on must follow the stored order of the fields exactly, since the stream
    // carries no names for them. Both words of the shader reference are 0, meaning no shader, and
    // the queue -1 means that the material sets none of its own.
    putName("Twice");  // m_Name
    put32(0);          // m_Shader
    put32(0);
    put32(0);          // no keywords
    put32(uint32_t(-1)); // queue
    put32(0);          // m_TexEnvs
    // The count includes the repeated name, so the reader has to consume both entries to reach
    // m_Colors, even though one value remains afterwards.
    put32(2);          // m_Floats
    putName("_Alpha");
    putFloat(5);
    putName("_Alpha");
    putFloat(6);
    put32(0); // m_Colors
    Material* read = Material::CreateBlank(4, VORNA_MEMLABEL(BaseObject));
    ReadObjectBytes(*read, twice);
    EXPECT_EQ(std::string(read->GetName()), "Twice");
    ASSERT_EQ(read->GetSavedProperties().m_Floats.size(), 1u);
    EXPECT_FLOAT_EQ(read->GetSavedProperties().m_Floats.at(alpha), 5);
}

TEST_F(MaterialTest, InstantiatedCopiesBelongToTheirRendererAndCopiesDropKeywordsAndQueue)
{
    BuildData(kMaterials);
    Material* queued = Load<Material>("materials.assets", 4);
    ASSERT_NE(queued, nullptr);
    // Two plain Material objects stand in for renderers here; the call uses the owner to tell
    // whose copy it is, and these differ in identity.
    auto* rendererA = CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    auto* rendererB = CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    Material* first = Material::GetInstantiatedMaterial(queued, *rendererA, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, queued);
    EXPECT_EQ(std::string(first->GetName()), "Queued (Instance)");
    // Passing the copy back with the same owner returns it unchanged, so repeated calls do not
    // pile up copies or lengthen the name. Another owner gets a copy of its own.
    EXPECT_EQ(Material::GetInstantiatedMaterial(first, *rendererA, 1), first) << "asked again: the same copy";
    Material* second = Material::GetInstantiatedMaterial(queued, *rendererB, 1);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->GetRenderQueue(), 3100);
    EXPECT_EQ(first->GetShaderKeywordSet(), queued->GetShaderKeywordSet());

    // A plain copy differs from an instantiated one: it starts without keywords and with queue -1,
    // so its effective queue is the shader's 2000, while the instance above kept 3100.
    Material* copy = Material::CreateMaterialCopy(*queued, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetShaderKeywords().empty());
    EXPECT_EQ(copy->GetCustomRenderQueue(), -1);
    EXPECT_EQ(copy->GetRenderQueue(), 2000);
}

// A renderer's own material (a script's renderer.material) draws as the shared one did: same shader, queue
// and keywords, not the error shader.
TEST_F(MaterialTest, ARenderersOwnMaterialKeepsTheSharedMaterialsShaderQueueAndKeywords)
{
    BuildData(kMaterials);
    Material* queued = Load<Material>("materials.assets", 4);
    ASSERT_NE(queued, nullptr);
    auto* renderer = static_cast<MeshRenderer*>(
        CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    ASSERT_NE(renderer, nullptr);
    // An object made directly by class is reset before use, as it has not been filled from a file.
    renderer->Reset();
    renderer->SetSharedMaterial(0, queued);
    Material* own = renderer->GetOwnMaterial(0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, queued);
    EXPECT_EQ(std::string(own->GetName()), "Queued (Instance)");
    EXPECT_EQ(own->GetShader(), BuiltinShader(30001));
    // A copy that had lost its shader would still draw, but with the error shader; this check
    // tells the two apart.
    EXPECT_NE(own->GetShader(), Shader::GetDefault());
    EXPECT_EQ(own->GetRenderQueue(), 3100);
    EXPECT_EQ(own->GetShaderKeywordSet(), queued->GetShaderKeywordSet());
    EXPECT_EQ(renderer->GetOwnMaterial(0), own) << "one copy";
}

TEST_F(MaterialTest, APassSwitchesTheMaterialsKeywordsOnOnlyWhileItIsApplied)
{
    BuildData(kMaterials);
    Material* queued = Load<Material>("materials.assets", 4);
    ASSERT_NE(queued, nullptr);
    const int index = GetShaderKeywordIndex("VORNA_MATERIAL_TEST");
    // The global keyword set is one bit mask, and an index of 64 or more would have no bit in it.
    ASSERT_LT(index, 64);
    EXPECT_TRUE(IsShaderKeywordEnabled(queued->GetShaderKeywordSet(), index));
    // A value other than zero is set beforehand, so the last check can tell restoring the old mask
    // from merely clearing it.
    g_ShaderKeywords = 1;
    EXPECT_NE(queued->SetPass(0), nullptr);
    EXPECT_EQ(g_ShaderKeywords, 1u) << "restored after the pass";
}

TEST_F(MaterialTest, WithoutAnyShaderTheSavedPropertiesHoldWhatCodeSets)
{
    // No built-in resources at all: no error shader, so no sheet.
    Material* material = Material::CreateBlank(4, VORNA_MEMLABEL(BaseObject));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetPropertySheet(), nullptr);
    const int32_t color = InternShaderPropertyName("_Color");
    // With no sheet, the saved properties answer instead: the name is unknown until SetColor
    // stores it, and the getter then returns the colour unconverted.
    EXPECT_FALSE(material->HasProperty(color));
    material->SetColor(color, ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_TRUE(material->HasProperty(color));
    EXPECT_EQ(material->GetColor(color), ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(material->SetPass(0), nullptr) << "nothing to draw with";
}

// ---- custom property blocks

TEST(CustomPropertyBlock, AddingAppendsAndReplacingKeepsTheShape)
{
    // The call to SetVector further down logs this error on purpose, so it is announced at the
    // start of the test.
    ExpectLoggedError("The material property is different from already stored property");
    ColorSpaceScope gamma(0);
    const int32_t f = InternShaderPropertyName("_BlockFloat");
    const int32_t v = InternShaderPropertyName("_BlockVector");
    shaders::CustomPropertyBlock block;
    block.AddFloat(f, 1);
    block.AddFloat(f, 2);
    EXPECT_EQ(block.EntryCount(), 2u) << "adding never replaces";
    ASSERT_NE(block.GetFloat(f), nullptr);
    EXPECT_FLOAT_EQ(*block.GetFloat(f), 1) << "the first entry answers";

    // The name is not in the block yet, so a vector of four components is added with zeros
    // everywhere except component 2.
    block.SetComponent(v, 4, 2, 0.5f);
    const float* added = block.GetVector(v);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::vector<float>(added, added + 4), (std::vector<float>{0, 0, 0.5f, 0}));

    LogCapture log;
    const float four[4] = {1, 2, 3, 4};
    // The stored entry is a single float and a vector would need four values. The call is refused
    // with a message and the block stays as it was; the same call on the vector entry overwrites
    // its values in place.
    block.SetVector(f, four);
    EXPECT_TRUE(log.Contains("The material property is different from already stored property."));
    EXPECT_FLOAT_EQ(*block.GetFloat(f), 1) << "the float stays";
    block.SetVector(v, four);
    EXPECT_FLOAT_EQ(block.GetVector(v)[3], 4);

    // A texture entry holds the whole id; replacing it keeps the neighbours' values.
    const int32_t t = InternShaderPropertyName("_BlockTex");
    // The ID needs more than 32 bits, so storing it as one float or a 32-bit integer would lose
    // part of it. The replacement has different upper and lower halves and is followed by another
    // entry, which shows up a partial or oversized write.
    block.AddTexture(t, 2, TextureID(0x123456789LL));
    block.AddFloat(InternShaderPropertyName("_After"), 8);
    block.SetTexture(t, 4, TextureID(0x987654321LL));
    TextureID id;
    int dimension = 0;
    ASSERT_TRUE(block.GetTexture(t, id, dimension));
    EXPECT_EQ(id.m_ID, 0x987654321LL);
    EXPECT_EQ(dimension, 4);
    EXPECT_FLOAT_EQ(*block.GetFloat(InternShaderPropertyName("_After")), 8);
    // The type check works in this direction too: a texture cannot take over the entry of a float.
    block.SetTexture(f, 2, TextureID(5));
    EXPECT_FLOAT_EQ(*block.GetFloat(f), 1) << "a float is no texture: refused";
}

TEST(CustomPropertyBlock, ColoursConvertInALinearProject)
{
    ColorSpaceScope linear(1);
    const int32_t c = InternShaderPropertyName("_BlockColor");
    const int32_t k = InternShaderPropertyName("_BlockColor2");
    shaders::CustomPropertyBlock block;
    const float color[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    block.AddColor(c, color);
    EXPECT_NEAR(block.GetVector(c)[0], SrgbToLinear(0.5), 1e-5);
    EXPECT_FLOAT_EQ(block.GetVector(c)[3], 0.5f) << "AddColor keeps alpha";
    // The entry is new, so the other components are zero. Index 3 goes through the same curve as
    // the colour channels, giving about 0.214 where AddColor left alpha at 0.5.
    block.SetColorComponent(k, 4, 3, 0.5f);
    EXPECT_NEAR(block.GetVector(k)[3], 0.214, 1e-3) << "a component is converted whatever it is";
    float back[4];
    // Reading converts the linear values back to gamma; a name that is not in the block is
    // reported by the return value.
    ASSERT_TRUE(block.GetColor(c, back));
    EXPECT_NEAR(back[0], 0.5, 2e-4);
    EXPECT_FALSE(block.GetColor(InternShaderPropertyName("_Nowhere"), back));
}

TEST(CustomPropertyBlock, AViewOfRecordedArraysReadsWithinTheirBounds)
{
    const int32_t f = InternShaderPropertyName("_ViewFloat");
    const int32_t g = InternShaderPropertyName("_ViewBroken");
    shaders::CustomPropertyEntry entries[2];
    entries[0].name = f;
    entries[0].rows = entries[0].columns = 1;
    entries[0].count = 1;
    // The offset counts in values, so the first entry reads values[1], which is 4. The second
    // entry starts at offset 2, one past the last valid index.
    entries[0].offset = 1;
    entries[1] = entries[0];
    entries[1].name = g;
    entries[1].offset = 2; // past the two values
    const float values[2] = {3, 4};
    // A view refers to arrays that belong to the caller, so they must live as long as the view,
    // and adding to it leaves the count at 2.
    shaders::CustomPropertyBlock view(entries, 2, values, 2);
    ASSERT_NE(view.GetFloat(f), nullptr);
    EXPECT_FLOAT_EQ(*view.GetFloat(f), 4);
    EXPECT_EQ(view.GetFloat(g), nullptr) << "an entry past the values is not read";
    view.AddFloat(f, 1);
    EXPECT_EQ(view.EntryCount(), 2u) << "a view is not added to";

    MaterialPropertyBlock device;
    view.ToDeviceBlock(device);
    // The conversion carries over both entries, including the one that GetFloat refuses to read,
    // and both values; a 1 x 1 entry gets type 0.
    ASSERT_EQ(device.GetProperties().size(), 2u);
    EXPECT_EQ(device.GetProperties()[0].type, 0);
    EXPECT_EQ(device.GetValues().size(), 2u);
}
} // namespace
