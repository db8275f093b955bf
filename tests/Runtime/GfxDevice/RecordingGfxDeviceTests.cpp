// The recording device: what it records and the state it keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "tests/support/RecordingTextureServices.h"
#include "Runtime/Math/Matrix4x4.h"
#include "tests/support/LogCapture.h"

// The recording device is driven directly, then checked through its call log, its counts by name
// and the state its getters return. The log holds each call's name and its arguments as text,
// while the counts run separately and go on when the log is switched off. ClearCalls lets a test
// look only at what follows it. Each test makes its own device on the stack, and the last one also
// installs it as the global device and must remove it before returning.
TEST(RecordingGfxDevice, RecordsNamesAndArguments)
{
    RecordingGfxDevice device;
    const float color[4] = {0.25f, 0.5f, 1.0f, 1.0f};
    device.Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
    device.SetViewport(1, 2, 300, 200);
    device.SetScissorRect(5, 6, 7, 8);
    device.DisableScissor();
    // An assertion, because the lines below index into the log.
    ASSERT_EQ(device.GetCalls().size(), 4u);
    EXPECT_EQ(device.GetCalls()[0].name, "Clear");
    // Flags print as their number, arrays in brackets parted by blanks, and whole floats without a
    // fraction, so 1.0f reads "1".
    EXPECT_EQ(device.GetCalls()[0].arguments, "3, [0.25 0.5 1 1], 1, 0");
    EXPECT_EQ(device.GetCalls()[1].arguments, "1, 2, 300, 200");
    EXPECT_EQ(device.CountCalls("DisableScissor"), 1);
    // The scissor rectangle is read after DisableScissor: only the enabled state goes, the numbers
    // stay.
    int32_t viewport[4], scissor[4];
    device.GetViewport(viewport);
    device.GetScissorRect(scissor);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(scissor[3], 8);
    EXPECT_FALSE(device.IsScissorEnabled());

    // With keeping off, the log stays at 4 entries but the count goes on: one SetViewport before
    // and one now make 2.
    device.SetKeepCalls(false);
    device.SetViewport(0, 0, 1, 1);
    EXPECT_EQ(device.GetCalls().size(), 4u);
    EXPECT_EQ(device.CountCalls("SetViewport"), 2);
    device.ClearCalls();
    EXPECT_EQ(device.CountCalls("SetViewport"), 0);
}

// Counts by name over many more names than the device keeps near at hand (so that names share its slots),
// counted in a mixed order, cleared and counted again, against a tally kept here; a name given twice at
// different addresses counts as one.
TEST(RecordingGfxDevice, CountsEveryNameAcrossClears)
{
    // Built once and never changed, so each name's c_str() keeps one address through both rounds.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int i = 0; i < 300; ++i)
            made.push_back("Operation" + std::to_string(i));
        return made;
    }();
    RecordingGfxDevice device;
    device.SetKeepCalls(false);
    // Declared outside the loop so that round 1 can open with round 0's last name.
    size_t lastPick = 0;
    for (int round = 0; round < 2; ++round)
    {
        std::vector<int> tally(names.size(), 0);
        // The round opens with the name the last round closed with (the one surely nearest at hand).
        device.Record(names[lastPick].c_str(), std::string());
        ++tally[lastPick];
        // A fixed seed per round gives a different order in each, yet the same one on every run,
        // so a failure can be repeated.
        uint32_t state = 12345u + uint32_t(round);
        for (int call = 0; call < 5000; ++call)
        {
            // Unsigned arithmetic wraps, as the generator needs. The shift below drops the low
            // bits, which repeat after short periods in a generator of this kind.
            state = state * 1664525u + 1013904223u;
            lastPick = (state >> 8) % names.size();
            device.Record(names[lastPick].c_str(), std::string());
            ++tally[lastPick];
        }
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_EQ(device.CountCalls(names[i]), tally[i]) << names[i] << " in round " << round;
        device.ClearCalls();
        // Steps of 37 sample nine names, 0 to 296. A count left on another name would show in the
        // next round, whose tally starts at zero.
        for (size_t i = 0; i < names.size(); i += 37)
            EXPECT_EQ(device.CountCalls(names[i]), 0) << names[i] << " after ClearCalls";
    }
    // Two separate arrays, since equal string literals may share one address. The assertion
    // confirms that the addresses differ before the counts are compared.
    static const char kOne[] = "SameText";
    static const char kOther[] = {'S', 'a', 'm', 'e', 'T', 'e', 'x', 't', '\0'};
    ASSERT_NE(static_cast<const void*>(kOne), static_cast<const void*>(kOther));
    device.Record(kOne, std::string());
    device.Record(kOther, std::string());
    device.Record(kOne, std::string());
    EXPECT_EQ(device.CountCalls("SameText"), 3);
}

TEST(RecordingGfxDevice, StateObjectsAreCachedByDescription)
{
    RecordingGfxDevice device;
    GfxBlendState alpha;
    alpha.srcBlend = kBlendSrcAlpha;
    alpha.dstBlend = kBlendOneMinusSrcAlpha;
    GfxBlendState same = alpha;
    GfxBlendState other = alpha;
    // One differing field is enough to need a second object.
    other.renderTargetWriteMask = 7;
    const DeviceBlendState* a = device.CreateBlendState(alpha);
    EXPECT_EQ(device.CreateBlendState(same), a);
    EXPECT_NE(device.CreateBlendState(other), a);
    GfxDepthState depth;
    GfxStencilState stencil;
    GfxRasterState raster;
    EXPECT_EQ(device.CreateDepthState(depth), device.CreateDepthState(depth));
    EXPECT_EQ(device.CreateStencilState(stencil), device.CreateStencilState(stencil));
    raster.cullMode = kCullOff;
    EXPECT_EQ(device.CreateRasterState(raster), device.CreateRasterState(raster));
    // Nine create calls leave five objects: two blend states and one each of depth, stencil and
    // raster.
    EXPECT_EQ(device.GetStateObjectCount(), 5);
    device.SetBlendState(a, 0.5f);
    ASSERT_NE(device.GetCurrentBlendState(), nullptr);
    EXPECT_EQ(device.GetCurrentBlendState()->dstBlend, kBlendOneMinusSrcAlpha);
}

TEST(RecordingGfxDevice, MatricesAsARealDeviceKeepsThem)
{
    RecordingGfxDevice device;
    Matrix4x4f world, view, proj;
    world.SetTranslate(Vector3f(1, 2, 3));
    view.SetTranslate(Vector3f(0, 0, -10));
    proj.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
    device.SetWorldMatrix(world.m_Data);
    device.SetViewMatrix(view.m_Data);
    EXPECT_EQ(device.GetWorldMatrix()[12], 0.0f); // SetViewMatrix resets the world matrix
    // Set again after the reset; without it the world-view z below would be -10 rather than -7.
    device.SetWorldMatrix(world.m_Data);
    device.SetProjectionMatrix(proj.m_Data);
    EXPECT_EQ(std::memcmp(device.GetProjectionMatrix(), proj.m_Data, 64), 0);
    EXPECT_EQ(std::memcmp(device.GetDeviceProjectionMatrix(), proj.m_Data, 64), 0); // GL clip space
    float wv[16];
    device.GetWorldViewMatrix(wv);
    // Element 14 is the z translation: 3 from the world and -10 from the view give -7.
    EXPECT_FLOAT_EQ(wv[14], -7.0f);
    const float* vp = device.GetBuiltinParamValues().GetMatrix(kShaderMatViewProj);
    // The projection is multiplied by the view on its right. The product is compared approximately
    // because of rounding, while matrices stored as given are compared byte by byte.
    Matrix4x4f expected = proj;
    expected *= view;
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(vp), expected));
    EXPECT_EQ(std::memcmp(device.GetBuiltinParamValues().GetMatrix(kShaderMatView), view.m_Data, 64), 0);

    // Mirroring and the user's back-face request each flip the winding.
    EXPECT_FALSE(device.IsFrontFaceFlipped());
    device.SetWorldMatrixType(0, true);
    EXPECT_TRUE(device.IsFrontFaceFlipped());
    // The second flip cancels the first, so the winding is back to normal.
    device.SetUserBackfaceMode(true);
    EXPECT_FALSE(device.IsFrontFaceFlipped());
}

TEST(RecordingGfxDevice, TexturesFogAndAmbient)
{
    RecordingGfxDevice device;
    const TextureID id = device.CreateTextureID();
    // No pixels are given, yet the texture still counts as uploaded.
    device.UploadTexture2D(id, 2, nullptr, 64, 4, 4, 4, 1, 0, 0, 0, 0);
    device.SetTexture(2, 3, 3, id, 2, 0.0f);
    EXPECT_EQ(device.GetBoundTexture(3), id);
    EXPECT_EQ(device.GetTextureCount(), 1);
    // Deleting must also clear the unit the texture was bound to, or the unit would go on naming a
    // dead texture.
    device.DeleteTexture(id);
    EXPECT_FALSE(device.GetBoundTexture(3).IsValid());
    EXPECT_EQ(device.GetTextureCount(), 0);

    GfxFogParams fog;
    fog.fogMode = 1;
    fog.start = 5;
    device.EnableFog(fog);
    EXPECT_EQ(device.GetFogParams().fogMode, 1);
    EXPECT_EQ(device.GetFogParams().start, 5.0f);
    // Disabling sets only the mode to 0; the other fog values stay readable.
    device.DisableFog();
    EXPECT_EQ(device.GetFogParams().fogMode, 0);
    EXPECT_EQ(device.GetFogParams().start, 5.0f);

    const float ambient[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    device.SetAmbient(ambient);
    EXPECT_EQ(device.GetBuiltinParamValues().vectors[kShaderVecLightModelAmbient][2], 0.3f);

    TextureCombinersHandle ok = device.CreateTextureCombiners(2, nullptr, nullptr, false, false);
    EXPECT_TRUE(ok.IsValid());
    // The delete call resets the caller's handle as well.
    device.DeleteTextureCombiners(ok);
    EXPECT_FALSE(ok.IsValid());
    // A count of 99 is refused with an invalid handle.
    EXPECT_FALSE(device.CreateTextureCombiners(99, nullptr, nullptr, false, false).IsValid());
}

TEST(RecordingGfxDevice, FrameLoopAndLostDevice)
{
    RecordingGfxDevice device;
    EXPECT_TRUE(device.PresentsImmediately());
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());

    device.SetValidState(false);
    // While recovery is barred the device stays lost. Once it is allowed, HandleInvalidState both
    // answers true and makes the state valid again.
    device.SetCanRecover(false);
    EXPECT_FALSE(device.IsValidState());
    EXPECT_FALSE(device.HandleInvalidState());
    device.SetCanRecover(true);
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_TRUE(device.IsValidState());

    VBO* vbo = device.CreateVBO();
    // Drops the record of the buffer's creation, so that the log below holds just the reload.
    device.ClearCalls();
    RecordingTextureServices textures;
    device.ReloadDeviceResources();
    EXPECT_EQ(device.CountCalls("VBO::RecreateBuffers"), 1);
    EXPECT_EQ(textures.Get().reloads, 1);
    EXPECT_EQ(textures.Get().renderTextureRecreates, 1);
    // State is invalidated last, after the buffers and textures have been remade.
    EXPECT_EQ(device.GetCallNames().back(), "InvalidateState");
    device.DeleteVBO(vbo);

    // This device has default settings, under which no skinning record is made.
    EXPECT_EQ(device.CreateGPUSkinningInfo(), nullptr);
    uint8_t pixels[16];
    EXPECT_FALSE(device.CaptureScreenshot(0, 0, 2, 2, pixels));
}

TEST(RecordingGfxDevice, ThreadableDeviceTakesResolvedBindings)
{
    RecordingGfxDevice::Settings settings;
    settings.threadable = true;
    RecordingGfxDevice device(settings);
    SetGfxDevice(&device);
    EXPECT_TRUE(device.IsThreadable());
    {
        // The inner block ends the log capture before the binding checks begin.
        LogCapture log;
        Velquin::SubProgram* programs[6] = {};
        device.SetShadersMainThread(programs, nullptr);
        EXPECT_TRUE(log.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
    }
    TextureCombinersHandle combiners = device.CreateTextureCombiners(2, nullptr, nullptr, false, false);
    TextureBinding bindings[2];
    bindings[0].texture = TextureID(500);
    // The low bits hold the texture dimension, 2 here, and the texture-generation mode sits above
    // them, shifted into place.
    bindings[0].bits = 2 | (1 << kTexBindingTexGenShift);
    bindings[1].texture = TextureID(501);
    bindings[1].bits = 3 | kTexBindingIdentityMatrix;
    bindings[1].mipBias = -0.5f;
    const float texel[8] = {};
    device.ClearCalls();
    device.SetTexturesThreadable(combiners, bindings, texel);
    EXPECT_EQ(device.GetBoundTexture(0), TextureID(500));
    EXPECT_EQ(device.GetBoundTexture(1), TextureID(501));
    EXPECT_EQ(device.CountCalls("SetTexture"), 2);
    ASSERT_EQ(device.CountCalls("SetTextureTransform"), 2);
    const RecordedCall* transform = device.FindLastCall("SetTextureTransform");
    // Unit 1, dimension 3, no texture generation, identity matrix. The 13 characters stop just
    // before the matrix values.
    EXPECT_EQ(transform->arguments.substr(0, 13), "1, 3, 0, true");
    const RecordedCall* texture = device.FindLastCall("SetTexture");
    EXPECT_EQ(texture->arguments, "2, 1, 1, tex:501, 3, -0.5");
    device.DeleteTextureCombiners(combiners);
    EXPECT_TRUE(device.IsCombineModeSupported(7));
    // The device lives on this stack frame, so the global pointer must not outlast it.
    SetGfxDevice(nullptr);
}
