// The device interface's base behaviour and the process-wide registry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/ShellServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderServices.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingTextureServices.h"

namespace
{
// The first texture ids of the process, taken before any test runs.
TextureID gFirstIds[2];
// Environments are set up before the first test body, so these two ids are drawn before a test can
// create a texture. That keeps the check against 11 and 12 in TextureIdsAreIssuedOnceFromEleven
// independent of the order or filter of the tests. GoogleTest takes ownership of the registered
// object and deletes it itself.
class TextureIdEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RecordingGfxDevice device;
        gFirstIds[0] = device.CreateTextureID();
        gFirstIds[1] = device.CreateTextureID();
    }
};
::testing::Environment* const gTextureIdEnvironment = ::testing::AddGlobalTestEnvironment(new TextureIdEnvironment);

// An index divisible by 5 is a diagonal element: 0, 5, 10 and 15 become 1 and the other twelve
// become 0.
void Identity(float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Registers a device for the scope of a test.
struct DeviceScope
{
    explicit DeviceScope(GfxDevice* device) { SetGfxDevice(device); }
    // The registry is emptied, not put back to an earlier device, so two scopes must not be
    // nested. Declare the scope after a local device: it is then destroyed first and the registry
    // does not keep a pointer to a dead object.
    ~DeviceScope() { SetGfxDevice(nullptr); }
};

// The plugin callback receives only an event id, so its log and the device it inspects have to be
// globals. A test must set gPluginDevice before an event can reach the callback, which
// dereferences it unchecked.
std::vector<std::string> gPluginLog;
RecordingGfxDevice* gPluginDevice = nullptr;
// Each entry holds the number of BeforePluginRender calls at the moment the callback runs. This
// shows where the callback falls between the device calls, which the device's own call list cannot
// show.
void PluginCallback(int32_t eventId)
{
    gPluginLog.push_back("event " + std::to_string(eventId) + " after " +
                         std::to_string(gPluginDevice->CountCalls("BeforePluginRender")) + " before");
}

// A creator is registered as a plain function without arguments, so the renderer it reports has to
// be fixed inside the function. That is why there is one such function for each renderer.
GfxDevice* CreateRecordingAsGLES20()
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kGfxRendererOpenGLES20;
    return CreateRecordingGfxDevice(settings);
}

GfxDevice* CreateRecordingAsGLES30()
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kGfxRendererOpenGLES30;
    return CreateRecordingGfxDevice(settings);
}

// Counts the queries so that a test can tell a call to the shell's function from a value obtained
// elsewhere. It must be reset before use.
int gShellChoiceQueries = 0;
int32_t ShellSelectsGLES30()
{
    ++gShellChoiceQueries;
    return 3;
}
} // namespace

TEST(GfxDevice, ConstructionState)
{
    RecordingGfxDevice device;
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        // The eight light positions start as a vector with x = 1, while the other vectors start
        // with x = 0. The w component is 0 for both, so a light position has no translation part
        // until it is set.
        const bool lightPosition = i >= kShaderVecLight0Position && i < kShaderVecLight0Position + 8;
        EXPECT_EQ(values.vectors[i][0], lightPosition ? 1.0f : 0.0f) << i;
        EXPECT_EQ(values.vectors[i][3], 0.0f);
    }
    EXPECT_FALSE(device.IsInsideFrame());
    EXPECT_FALSE(device.IsRecording());
    EXPECT_FALSE(device.IsThreadable());
    EXPECT_FALSE(device.IsProjectionFlipped());
    EXPECT_FALSE(device.UsesHalfTexelOffset());
    // The addresses are compared, not the contents: all six stages start out pointing at the one
    // default index record of the device.
    for (int stage = 0; stage < 6; ++stage)
        EXPECT_EQ(device.GetBuiltinParamIndices(stage), &device.GetDefaultBuiltinParamIndices());
    EXPECT_EQ(device.GetDefaultRTFormat(), 0);
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), 2);
    EXPECT_EQ(device.ReservedTextureQuery(TextureID(1), 0, 0, 0, 0, 0).first, 1);
    EXPECT_FALSE(device.SetCameraTargetIndex(3));
    EXPECT_EQ(device.GetCurrentTargetWidth(), 0);
}

TEST(GfxDevice, ProjectionFlipToggles)
{
    RecordingGfxDevice::Settings settings;
    // GL clip space would leave the projection exactly as passed, and the flip could not be seen
    // in the device matrix. The test therefore needs the other clip space.
    settings.usesGLClipSpace = false;
    RecordingGfxDevice device(settings);
    float proj[16];
    Identity(proj);
    // With four floats per column, element 5 is the y scale and 13 the y offset. Both are made
    // nonzero so that the negated y row shows in each of them: 2 becomes -2 and 0.5 becomes -0.5.
    proj[5] = 2.0f;
    proj[13] = 0.5f;
    device.SetProjectionMatrix(proj);
    float before[16];
    // The getter returns a pointer, so the values are copied out before later calls change the
    // device matrix.
    std::memcpy(before, device.GetDeviceProjectionMatrix(), sizeof(before));
    device.SetProjectionFlipped(false); // the current value: nothing changes
    EXPECT_EQ(std::memcmp(before, device.GetDeviceProjectionMatrix(), sizeof(before)), 0);
    device.SetProjectionFlipped(true);
    EXPECT_TRUE(device.IsProjectionFlipped());
    EXPECT_EQ(device.GetDeviceProjectionMatrix()[5], -before[5]);
    EXPECT_EQ(device.GetDeviceProjectionMatrix()[13], -before[13]);
    // Shaders learn of the flip from the x component of the projection parameters, which must
    // change sign together with the matrix.
    EXPECT_EQ(device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams][0], -1.0f);
    device.SetProjectionFlipped(false);
    // A comparison of bytes is stricter than one of floats: a -0 left behind by the flip in place
    // of a 0 would fail here.
    EXPECT_EQ(std::memcmp(before, device.GetDeviceProjectionMatrix(), sizeof(before)), 0);
    EXPECT_EQ(device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams][0], 1.0f);
}

TEST(GfxDevice, ProjectionFlipIgnoredLikeOpenGLES)
{
    RecordingGfxDevice::Settings settings;
    settings.ignoresProjectionFlip = true;
    RecordingGfxDevice device(settings);
    float proj[16];
    Identity(proj);
    device.SetProjectionMatrix(proj);
    // On such a device the request is dropped, not stored: the getter still answers false and the
    // y scale keeps its sign.
    device.SetProjectionFlipped(true);
    EXPECT_FALSE(device.IsProjectionFlipped());
    EXPECT_EQ(device.GetDeviceProjectionMatrix()[5], 1.0f);
}

TEST(GfxDevice, DeviceProjectionMatrix)
{
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = float(i + 1);
    float gl[16];
    std::memcpy(gl, m, sizeof(m));
    // Both flags are true, which shows that GL clip space takes precedence over the requested
    // flip.
    CalculateDeviceProjectionMatrix(gl, true, true);
    EXPECT_EQ(std::memcmp(gl, m, sizeof(m)), 0); // GL clip space: exactly as passed, no flip

    float d[16];
    std::memcpy(d, m, sizeof(m));
    CalculateDeviceProjectionMatrix(d, false, true);
    // For each column y is negated and z becomes half of z plus half of w, which moves depth from
    // -w..w to 0..w. Column 0 is (1, 2, 3, 4) and becomes (1, -2, 3.5, 4).
    for (int column = 0; column < 4; ++column)
    {
        const float* c = m + column * 4;
        EXPECT_EQ(d[column * 4 + 0], c[0]);
        EXPECT_EQ(d[column * 4 + 1], -c[1]);
        EXPECT_EQ(d[column * 4 + 2], 0.5f * c[2] + 0.5f * c[3]);
        EXPECT_EQ(d[column * 4 + 3], c[3]);
    }
}

TEST(GfxDevice, WorldMatrixAndTypeSplitsTheType)
{
    RecordingGfxDevice device;
    float m[16];
    Identity(m);
    m[12] = 3.0f;
    struct Case
    {
        // The cases fit a type whose two lowest bits are the scale kind and whose bit 2 means
        // mirrored. 7 splits into 3 and mirrored, 4 into 0 and mirrored. 9 gives 1 and not
        // mirrored, so bit 3 has no influence on either.
        int32_t type;
        int32_t scale;
        bool mirrored;
    } cases[] = {{7, 3, true}, {4, 0, true}, {2, 2, false}, {0, 0, false}, {9, 1, false}};
    for (const Case& c : cases)
    {
        device.SetWorldMatrixAndType(m, c.type);
        EXPECT_EQ(device.GetWorldScaleKind(), c.scale) << c.type;
        EXPECT_EQ(device.GetWorldMirrored(), c.mirrored) << c.type;
        EXPECT_EQ(device.GetWorldMatrix()[12], 3.0f);
    }
    // The last case was type 9, so the final recorded call must already show the split values and
    // not the packed type.
    const RecordedCall* call = device.FindLastCall("SetWorldMatrixType");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->arguments, "1, false");
}

TEST(GfxDevice, TextureIdsAreIssuedOnceFromEleven)
{
    EXPECT_EQ(gFirstIds[0], TextureID(11));
    EXPECT_EQ(gFirstIds[1], TextureID(12));
    RecordingGfxDevice device;
    const TextureID a = device.CreateTextureID();
    device.FreeTextureID(a);
    const TextureID b = device.CreateTextureID();
    // Freeing an id does not make it available again. A stale id can therefore not come to mean a
    // newer texture.
    EXPECT_GT(b.m_ID, a.m_ID);
    const uint32_t c1 = device.CreateComputeBufferID();
    EXPECT_EQ(device.CreateComputeBufferID(), c1 + 1);
}

TEST(GfxDevice, TextureMapAndNativeNames)
{
    RecordingGfxDevice device;
    const TextureID never = device.CreateTextureID();
    // Creating an id only reserves a number. Until something is uploaded or attached to it, the
    // native name is 0.
    EXPECT_EQ(device.GetNativeTextureID(never), 0u);
    const TextureID id = device.CreateTextureID();
    device.UploadTexture2D(id, 2, nullptr, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    EXPECT_NE(device.GetNativeTextureID(id), 0u);
    // The device's native pointer and the id map must agree, because the map is where the pointer
    // for an id is kept.
    EXPECT_EQ(TextureIdMapQuery(id), device.GetNativeTexturePointer(id));
    device.DeleteTexture(id);
    EXPECT_EQ(device.GetNativeTextureID(id), 0u);

    // An outside texture record: its second word is the API name.
    const int32_t record[2] = {0, 4242};
    const TextureID external = device.CreateTextureID();
    // The map takes the address of the record as the id's native pointer, and the native name is
    // then read from it. The record has to stay alive as long as its entry does.
    device.UpdateExternalTextureFromNative(external, reinterpret_cast<intptr_t>(record));
    EXPECT_EQ(device.GetNativeTextureID(external), 4242u);
    // The record is a local array, so its entry is taken out by hand before the address goes out
    // of use.
    TextureIdMapRemove(external);
    // The native value comes back unchanged as the result.
    EXPECT_EQ(device.CreateExternalTextureFromNative(1234, 0, 1, 1), 1234);
    // The map's reserved keys are never stored.
    TextureIdMapInsert(TextureID(-1), reinterpret_cast<intptr_t>(record));
    EXPECT_EQ(TextureIdMapQuery(TextureID(-1)), 0);
}

TEST(GfxDevice, PluginEvents)
{
    RecordingGfxDevice device;
    gPluginDevice = &device;
    DeviceScope scope(&device);
    // The plugin list is shared by the process, so the test starts by emptying it. Without plugins
    // an event causes neither a state invalidation nor a BeforePluginRender call.
    ClearNativePlugins();
    device.IssuePluginEvent(1);
    EXPECT_EQ(device.CountCalls("InvalidateState"), 0);
    EXPECT_EQ(device.CountCalls("BeforePluginRender"), 0);

    gPluginLog.clear();
    RegisterNativePlugin(nullptr, nullptr, nullptr); // no render-event callback: skipped
    RegisterNativePlugin(nullptr, nullptr, PluginCallback);
    RegisterNativePlugin(nullptr, nullptr, PluginCallback);
    // Forgets the calls of the first event, so that the counts in the log and the list of names
    // below start at zero.
    device.ClearCalls();
    device.IssuePluginEvent(5);
    ASSERT_EQ(gPluginLog.size(), 2u);
    // Each callback is bracketed on its own. The first runs after one BeforePluginRender and the
    // second after two, whereas a single bracket around both would give 1 twice.
    EXPECT_EQ(gPluginLog[0], "event 5 after 1 before");
    EXPECT_EQ(gPluginLog[1], "event 5 after 2 before");
    // After the event itself, each of the two plugins contributes four calls: before, invalidate,
    // after, invalidate. The state is invalidated on both sides of the callback, which itself runs
    // between the first invalidate and AfterPluginRender.
    const std::vector<std::string> expected = {"IssuePluginEvent",  "BeforePluginRender", "InvalidateState",
                                               "AfterPluginRender", "InvalidateState",    "BeforePluginRender",
                                               "InvalidateState",   "AfterPluginRender",  "InvalidateState"};
    EXPECT_EQ(device.GetCallNames(), expected);
    ClearNativePlugins();
    SetGfxDevice(nullptr);
    gPluginLog.clear();
    IssueNativePluginEvent(3); // no device: nothing happens
    EXPECT_TRUE(gPluginLog.empty());
}

TEST(GfxDevice, RecordFormsOnlyLog)
{
    RecordingGfxDevice device;
    PropertySheet sheet;
    LogCapture log;
    device.RecordSetBlendState(nullptr, FloatPropertyRef(), sheet);
    device.RecordSetMaterial(VectorPropertyRef(), VectorPropertyRef(), VectorPropertyRef(), VectorPropertyRef(),
                             FloatPropertyRef(), sheet);
    device.RecordSetColor(VectorPropertyRef(), sheet);
    device.RecordEnableFog(1, FloatPropertyRef(), FloatPropertyRef(), FloatPropertyRef(), VectorPropertyRef(), sheet);
    // There is one error for each of the four record calls.
    EXPECT_EQ(log.Count("GfxDevice does not support recording"), 4);
    EXPECT_EQ(log.Lines()[0].level, kConsoleLevelError);
    // RecordEnableFog was given mode 1, but the fog state still reads 0, so the call did not fall
    // through to the immediate form.
    EXPECT_EQ(device.GetFogParams().fogMode, 0);
}

TEST(GfxDevice, BuiltinScaleAndMaterialProperties)
{
    RecordingGfxDevice device;
    device.SetBuiltinScale(2.5f);
    const float* s = device.GetBuiltinParamValues().scale;
    // The scale lands in the fourth component and leaves the first at 0.
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[3], 2.5f);

    MaterialPropertyBlock block;
    block.AddFloat(ShaderPropertyName::Init("_BlockFloat"), 4.0f);
    const float v[4] = {1, 2, 3, 4};
    block.AddVector(ShaderPropertyName::Init("_BlockVector"), v);
    device.SetMaterialProperties(block);
    block.Clear(); // the device keeps its own copy
    ASSERT_EQ(device.GetMaterialProperties().size(), 2u);
    EXPECT_EQ(device.GetMaterialPropertyValues().size(), 5u);
    // The values are packed one after the other in the order they were added: the float takes slot
    // 0 and the vector slots 1 to 4. Slot 4 is thus the vector's last component, and the vector's
    // offset is 1, counted in floats.
    EXPECT_EQ(device.GetMaterialPropertyValues()[4], 4.0f);
    EXPECT_EQ(device.GetMaterialProperties()[1].offset, 1);
}

TEST(GfxDevice, RenderTargetConfigAndBackBuffer)
{
    RecordingGfxDevice device;
    const int32_t max = gGraphicsCaps.maxRenderTextureSize;
    // The limit is inclusive and applies to width and height separately: the maximum itself
    // passes, one more in either direction fails.
    EXPECT_TRUE(device.IsRenderTargetConfigValid(max, max, 0, 0));
    EXPECT_FALSE(device.IsRenderTargetConfigValid(max + 1, 16, 0, 0));
    EXPECT_FALSE(device.IsRenderTargetConfigValid(16, max + 1, 0, 0));
    const RenderSurfaceHandle color = device.GetBackBufferColorSurface();
    ASSERT_TRUE(color.IsValid());
    EXPECT_TRUE(color.object->backBuffer);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), color);
    RenderSurfaceHandle rt = device.CreateRenderColorSurface(device.CreateTextureID(), 64, 32, 1, 0, 2, 0, 0);
    device.SetRenderTargetsWithFlags(1, &rt, device.GetBackBufferDepthSurface(), 0, 0, 0xFF);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), rt);
    // The variant with flags is recorded as one SetRenderTargets call, so tests can count target
    // changes under a single name.
    EXPECT_EQ(device.CountCalls("SetRenderTargets"), 1);
    // Destroying the surface resets the caller's handle and also clears the active slot that held
    // it. The slot becomes invalid and does not return to the back buffer.
    device.DestroyRenderSurface(rt);
    EXPECT_FALSE(rt.IsValid());
    EXPECT_FALSE(device.GetActiveRenderColorSurface(0).IsValid());
}

// Counts the material-shader reloads for one scope (the table before it comes back at the end).
class CountingShaderServices
{
public:
    CountingShaderServices() : m_Previous(ServiceTable<ShaderServices>::Find())
    {
        // The count is static and outlives the object, so each scope has to start it again from
        // zero.
        Reloads() = 0;
        // The table is installed by pointer, so it is static and stays valid for as long as it is
        // installed. Entries other than the reload function are zero-initialised.
        static const ShaderServices table = []
        {
            ShaderServices made{};
            made.ReloadAllMaterialShaders = [] { ++Reloads(); };
            return made;
        }();
        InstallShaderServices(&table);
    }
    ~CountingShaderServices() { InstallShaderServices(m_Previous); }
    // A copy would put the earlier table back a second time when it is destroyed, perhaps over one
    // installed since.
    CountingShaderServices(const CountingShaderServices&) = delete;
    CountingShaderServices& operator=(const CountingShaderServices&) = delete;
    // The table entry is a lambda without captures and has no object to reach, so the count has to
    // be static.
    static int& Reloads()
    {
        static int count = 0;
        return count;
    }

private:
    const ShaderServices* m_Previous;
};

TEST(GfxDevice, ReloadResourceKinds)
{
    RecordingGfxDevice device;
    RecordingTextureServices textures;
    CountingShaderServices shaders;
    // The kinds are bits and can be combined. Textures and render textures are each handled once,
    // and the shader reload stays at 0 because its bit is not set.
    device.ReloadResourcesOfKinds(kReloadTextures | kReloadRenderTextures);
    EXPECT_EQ(textures.Get().reloads, 1);
    EXPECT_EQ(CountingShaderServices::Reloads(), 0);
    EXPECT_EQ(textures.Get().renderTextureRecreates, 1);
    device.ReloadResourcesOfKinds(kReloadShaders);
    EXPECT_EQ(CountingShaderServices::Reloads(), 1) << "the shader kind reloads the materials' shaders";
}

TEST(GfxDeviceRegistry, RealDeviceFallsBackToMain)
{
    RecordingGfxDevice device;
    DeviceScope scope(&device);
    EXPECT_TRUE(IsGfxDevice());
    // With no separate real device registered, the real one is the main one.
    EXPECT_EQ(&GetRealGfxDevice(), &GetGfxDevice());
    EXPECT_EQ(&GetUncheckedGfxDevice(), &device);
    SetGfxThreadingMode(kGfxThreadingClientNoWorker);
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingClientNoWorker);
    // The threading mode belongs to the process, so it is put back for the tests that follow.
    SetGfxThreadingMode(kGfxThreadingNone);
    SetRenderThreadToCurrent();
    EXPECT_TRUE(IsRealGfxDeviceThreadOwner());

    RecordingGfxDevice* real = CreateRecordingGfxDevice(RecordingGfxDevice::Settings());
    // A registered real device takes precedence over the main one. It is created on the heap
    // because the registry destroys it below.
    SetRealGfxDevice(real);
    EXPECT_EQ(&GetRealGfxDevice(), real);
    DestroyRealGfxDevice();
    EXPECT_EQ(&GetRealGfxDevice(), &device);
    // The main device is a local object here, so a second call must leave it alone even though it
    // is what GetRealGfxDevice now returns.
    DestroyRealGfxDevice(); // nothing left: no effect
}

TEST(GfxDeviceRegistry, InitializeCreatesTheChosenRenderer)
{
    SetRendererChoice(0);
    EXPECT_FALSE(InitializeGfxDevice()); // renderer 4: no device
    EXPECT_FALSE(IsGfxDevice());

    SetRendererChoice(2);
    EXPECT_FALSE(InitializeGfxDevice()); // no back end registered
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, CreateRecordingAsGLES20);
    // A creator serves exactly the renderer it was registered for. Neither the null renderer nor
    // the alternative GLES 2.0 one falls back to it.
    EXPECT_EQ(CreateRealGfxDevice(kGfxRendererNull), nullptr);
    EXPECT_EQ(CreateRealGfxDevice(kGfxRendererOpenGLES20Alt), nullptr);
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_TRUE(IsGfxDevice());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES20);
    EXPECT_EQ(&GetRealGfxDevice(), &GetGfxDevice());
    EXPECT_FALSE(gGraphicsCaps.hasPrePassRenderLoop); // no back end filled the record
    CleanupGfxDevice();
    EXPECT_FALSE(IsGfxDevice());
    // Creators and the renderer choice outlast the test. A null creator removes the registration,
    // and choice 0 is set again as well.
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, nullptr);
    SetRendererChoice(0);
}

TEST(GfxDeviceRegistry, InstalledShellChoiceOverridesTheDefaultUntilRemoved)
{
    SetRendererChoice(2);
    GfxShellServices services;
    services.rendererChoice = &ShellSelectsGLES30;
    SetGfxShellServices(services);
    gShellChoiceQueries = 0;
    // The shell's answer of 3 wins over the 2 set before, and a single read asks the shell exactly
    // once.
    EXPECT_EQ(GetRendererChoice(), 3);
    EXPECT_EQ(gShellChoiceQueries, 1);

    // The device is created for the shell's choice, not for the value set without a shell.
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, CreateRecordingAsGLES20);
    // Both creators are registered so that either choice could succeed. The renderer of the
    // resulting device then tells which choice was used.
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES30, CreateRecordingAsGLES30);
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    CleanupGfxDevice();

    // An empty record brings the default back.
    SetGfxShellServices(GfxShellServices());
    // The value 2 was kept while the shell was overriding it, so it is back without being set
    // again.
    EXPECT_EQ(GetRendererChoice(), 2);
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES20);
    CleanupGfxDevice();
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, nullptr);
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES30, nullptr);
    SetRendererChoice(0);
}
