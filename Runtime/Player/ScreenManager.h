// The engine's one view of the screen: size, orientation, allowed autorotation, sleep timeout and the
// desktop cursor switches. On this system the instance is a ScreenManagerIPhone whose sizes live in a
// process-wide record shared with the shell's forwarders. Main thread only.
#pragma once

#include <vector>

enum ScreenOrientation
{
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Bits of the allowed-autorotation mask.
enum
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8,
};

struct ScreenResolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

class LowerResBlitTexture;

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    virtual void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    // Applies a pending size or full-screen request; true when either did something.
    virtual bool ApplyRequestedResolution();
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    virtual std::vector<ScreenResolution> GetResolutions() const { return {}; }
    virtual ScreenResolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return (int)m_Width; }
    virtual int GetHeight() const { return (int)m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_IsFullscreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // Width and height become the values plus 0.5, truncated.
    virtual void SetWindowSize(float width, float height);
    // Sets or clears one bit of the allowed-autorotation mask, then asks for an orientation re-check.
    virtual void SetAllowedAutorotation(int orientationBit, bool allowed);

    void SetAllowCursorLock(bool allowed);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    int GetAllowedAutorotationMask() const { return m_AllowedAutorotation; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    int GetRequestedWidth() const { return m_ResolutionWidth; }
    int GetRequestedHeight() const { return m_ResolutionHeight; }
    int GetRequestedFullScreen() const { return m_FullScreenRequest; }
    int GetRequestedRefreshRate() const { return m_RefreshRateRequest; }
    // The texture that draws a lower-resolution render target onto the screen, made on first use (reset,
    // awoken as made in code, hide flags 13) and kept until the manager goes.
    LowerResBlitTexture* GetLowerResBlitTexture();

protected:
    // -1: no request.
    int m_ResolutionWidth = -1;
    int m_ResolutionHeight = -1;
    // -1 no request, 0 windowed, 1 full screen.
    int m_FullScreenRequest = -1;
    int m_RefreshRateRequest = -1;
    int m_Reserved0 = 0;
    int m_Reserved1 = 0;
    bool m_Flag0 = true;
    bool m_AllowCursorLock = true;
    bool m_CursorInWindow = false;
    bool m_IsFullscreen = false;
    unsigned m_Width = 0;
    unsigned m_Height = 0;
    int m_AllowedAutorotation = 0;
    int m_ScreenOrientation = kPortrait;
    int m_RequestedOrientation = 0;
    LowerResBlitTexture* m_LowerResBlitTexture = nullptr;
    int m_Reserved2 = 0;
};

// Sizes shared by the engine's screen manager and the shell's forwarders.
struct ScreenManagerIPhoneState
{
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    // 0 or less: none.
    int requestedWidth = -1;
    int requestedHeight = -1;
    // The main view's content orientation, corrected by its aspect.
    int currentOrientation = 0;
    int requestedOrientation = 0;
};
ScreenManagerIPhoneState& GetScreenManagerIPhoneState();

// What the iOS screen manager asks of the shell; the shell installs these at launch. Unset entries
// answer 0 (DPI) or do nothing.
struct ScreenManagerShellCalls
{
    float (*deviceDPI)() = nullptr;
    // Asks the system to re-check the interface orientation.
    void (*attemptRotationToDeviceOrientation)() = nullptr;
};
void SetScreenManagerShellCalls(const ScreenManagerShellCalls& calls);

class ScreenManagerIPhone final : public ScreenManager
{
public:
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate) override;
    bool SetResolutionImmediate(int, int, bool, int) override { return true; }
    ScreenResolution GetCurrentResolution() const override;
    int GetSleepTimeout() const override;
    // The idle timer is disabled exactly when the value is -1.
    void SetSleepTimeout(int value) override;
    int GetWidth() const override { return GetScreenManagerIPhoneState().screenWidth; }
    int GetHeight() const override { return GetScreenManagerIPhoneState().screenHeight; }
    float GetDPI() const override;
    void SetRequestedOrientation(int orientation) override;
    int GetScreenOrientation() const override { return GetScreenManagerIPhoneState().currentOrientation; }
    // Refused on the device: the shell owns the orientation.
    void SetScreenOrientation(int orientation) override;
    void SetAllowedAutorotation(int orientationBit, bool allowed) override;
};

// The screen services the quality settings call (Runtime/Settings/ScreenServices.h): the resolution request made
// again from the pending request, each part without one (-1) taken from the screen as it is; nothing without a
// screen manager. The player installs it with its engine functions.
void InstallScreenServicesProvider();

// Engine start-up makes the global instance; scene clean-up releases it.
void CreateScreenManagerIPhone();
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();

// Shell-side bookkeeping, called through the shell's forwarders.
void VornaUpdateSurfaceSize(int width, int height, int contentOrientation);
// Also gives the render manager the window rectangle (0, 0, width, height).
void ScreenManagerSurfaceRecreated(int width, int height);
void VornaGetRenderingSize(int* width, int* height);
void VornaGetSurfaceSize(int* width, int* height);
int VornaRequestedOrientation();
bool VornaIsAutorotationAllowed(int bit);
