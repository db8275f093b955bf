// PlayerSettings (manager slot 0): the stored form of the player's settings, field by field in transfer
// order. The player shell gives the values their meaning.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/SharedTransfers.h"

// Holds the player's settings as plain public fields with defaults and moves them through one
// Transfer template, whose sequence of calls is the stored order. The small structs are nested
// values that PlayerSettings::Transfer passes on like any other field, each listing its own
// members. Old values are upgraded during the transfer itself, while range limits wait for
// CheckConsistency, so a field just read can still be out of range. A remapping pass takes a short
// path that visits only the cursor reference.
struct PlayerSettingsVector2
{
    float x = 0.0f;
    float y = 0.0f;
    static std::string GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

// Five independent flags, all on by default. The stored names are the ratios themselves, which
// could not be member names, so renaming a member is harmless but changing a string is not.
struct AspectRatios
{
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool others = true;
    static std::string GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(ratio4x3, "4:3");
        transfer.Transfer(ratio5x4, "5:4");
        transfer.Transfer(ratio16x10, "16:10");
        transfer.Transfer(ratio16x9, "16:9");
        transfer.Transfer(others, "Others");
        // The struct closes its own run of flags with padding, so whoever transfers it needs no
        // Align of its own afterwards.
        transfer.Align();
    }
};

class PlayerSettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = 129;

    // Sets nothing itself: the member initializers below supply the values in force until a
    // transfer replaces them.
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Old stored values: targetIOSGraphics 9000 is 4; targetResolution 2 is 0 and 1 is 6.
    void UpgradeTargetIOSGraphics();
    void UpgradeTargetResolution();

    static void RegisterClass();

    // The fields stand in transfer order for easy comparison, but the calls in Transfer decide the
    // stored layout. A new field needs a call there as well, or it is never stored.
    bool androidProfiler = false;
    int32_t defaultScreenOrientation = 4;
    int32_t targetDevice = 2;
    int32_t targetGlesGraphics = 1;
    // The default of -1 is not an old value, so the upgrade leaves it alone.
    int32_t targetIOSGraphics = -1;
    // 1 and 2 are taken as old values on each transfer and replaced, so neither can be given a new
    // meaning here.
    int32_t targetResolution = 0;
    int32_t accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    // The only reference to another object in this class, and so the only field a remapping pass
    // has to visit.
    NamedReference<kPPtrTexture2DType> defaultCursor;
    PlayerSettingsVector2 cursorHotspot;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    // CheckConsistency limits this to 0..2; the mobile path below gets no such limit.
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    // The requested value, 0 or 1 after CheckConsistency. Use GetColorSpaceIfSupported for the one
    // the graphics capabilities allow.
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t displayResolutionDialog = 1;
    // These four flags are read by row index through GetAutorotationAllowed, where landscape right
    // is 2 and landscape left is 3.
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    // Stored under a name with spaces, as is the next field, so the member name cannot be used to
    // find it in the data.
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    // Kept for the stored layout; nothing sets or reads it.
    bool reservedFlag = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    // Stored as a plain number, like the d3d9 mode below; CheckConsistency limits neither.
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    bool d3d11ForceExclusiveMode = false;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int32_t videoMemoryForVertexBuffers = 0;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;
    // Not stored; the download cache appends the first to its cache keys.
    std::string runtimeTexts[4];

    // The flag of rows portrait, upside down, landscape right, landscape left (index 0..3); any other
    // index logs "orientation out of range" and answers false.
    bool GetAutorotationAllowed(int index) const;
    // Returns the stored number as it is, without a clamp or a capability test.
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // m_ActiveColorSpace when the graphics capabilities report sRGB read and write, else 0.
    int GetColorSpaceIfSupported() const;
    // m_RenderingPath clamped to 0..2 and m_ActiveColorSpace to 0..1.
    void CheckConsistency() override;
};

void RegisterClass_PlayerSettings();
// Slot 0 of the manager table, or null before it is loaded.
PlayerSettings* GetPlayerSettings();

// Moves every stored field in a fixed order. Inserting, removing or reordering a call, or an
// Align, changes the layout, and data written earlier in the old order would no longer line up
// with it.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(3);
    // Object references are all that matters in this pass, so the plain values are skipped. A new
    // reference field must be added to this branch as well as to the full list below.
    if (transfer.IsRemapping())
    {
        // Both upgrades run here too, on values already in memory. That is harmless after an
        // earlier transfer, because an upgraded value is never upgraded twice.
        UpgradeTargetIOSGraphics();
        UpgradeTargetResolution();
        transfer.Transfer(defaultCursor, "defaultCursor");
        return;
    }
    transfer.Transfer(androidProfiler, "AndroidProfiler");
    // Pads after the single flag so that the Int32 fields that follow start aligned.
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(targetIOSGraphics, "targetIOSGraphics");
    // No version test guards this: the value 9000 is itself the sign of old data. It comes after
    // the transfer call, so it acts on what was just read; a stored 9000 ends up as 4.
    UpgradeTargetIOSGraphics();
    transfer.Transfer(targetResolution, "targetResolution");
    // Likewise judged by value alone: a stored 2 becomes 0, a stored 1 becomes 6, and 0 or 3 stay
    // as they are.
    UpgradeTargetResolution();
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    // A string can end at any byte, so each string in this list is followed by an Align.
    transfer.Align();
    transfer.Transfer(productName, "productName");
    transfer.Align();
    transfer.Transfer(defaultCursor, "defaultCursor");
    transfer.Transfer(cursorHotspot, "cursorHotspot", 0x200000);
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    // Closes the four flags above before the next Int32. A further flag for this group belongs
    // ahead of this call.
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    // Ends a group of seven flags. Flags follow here too, so this padding sits between two runs of
    // flags and is easily mistaken for a needless call.
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // The spaces and capitals belong to the stored name; tidying them to match the member would
    // make it a different field to a reader that matches by name.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    // Must stay in the sequence although its value is unused: it holds a place, and without it
    // each later flag of this run would move up by one.
    transfer.Transfer(reservedFlag, "reservedFlag");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    // Nineteen flags run together up to this point with no padding between them.
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11ForceExclusiveMode, "d3d11ForceExclusiveMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    // No Align follows, since AspectRatios ends with one.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Align();
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    // Pads the two closing flags, so the stored form ends aligned.
    transfer.Align();
}
