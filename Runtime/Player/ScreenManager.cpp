// The screen manager: resolution requests, orientation bookkeeping shared with the shell, cursor switches.
#include "Runtime/Player/ScreenManager.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "Platform/Host/Application.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Textures/LowerResBlitTexture.h"

namespace
{
// Sole owner of the manager: null before CreateScreenManagerIPhone and again after
// ReleaseScreenManager. Other code only borrows the pointer.
std::unique_ptr<ScreenManager> gScreenManager;
ScreenManagerShellCalls gShellCalls;

bool IsPortrait(int orientation) { return orientation == kPortrait || orientation == kPortraitUpsideDown; }

bool IsLandscape(int orientation) { return orientation == kLandscapeLeft || orientation == kLandscapeRight; }

// Whether a size contradicts an orientation (a portrait orientation with a wide size, or the reverse).
bool Contradicts(int orientation, int width, int height)
{
    // Both comparisons are strict, so a square size fits every orientation. 1136 x 640 contradicts
    // portrait, 640 x 1136 contradicts landscape.
    return (IsPortrait(orientation) && height < width) || (IsLandscape(orientation) && width < height);
}

void SwapRequestedSizeIfContradicting(int orientation)
{
    ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    // Both sides must be positive, since a side of 0 or less stands for no request and must not be
    // swapped into the other's place.
    if (state.requestedWidth > 0 && state.requestedHeight > 0 &&
        Contradicts(orientation, state.requestedWidth, state.requestedHeight))
        std::swap(state.requestedWidth, state.requestedHeight);
}
}

// Only records the request, and a later call overwrites an earlier one. Nothing changes until
// ApplyRequestedResolution picks it up.
void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_ResolutionWidth = width;
    m_ResolutionHeight = height;
    m_FullScreenRequest = fullScreen ? 1 : 0;
    m_RefreshRateRequest = refreshRate;
}

bool ScreenManager::ApplyRequestedResolution()
{
    // -1 marks an empty slot. A size request takes the full-screen wish along with it, so the
    // branch below only sees requests that lack a width or height.
    if (m_ResolutionWidth != -1 && m_ResolutionHeight != -1)
    {
        SetResolutionImmediate(m_ResolutionWidth, m_ResolutionHeight, m_FullScreenRequest == 1, m_RefreshRateRequest);
        m_ResolutionWidth = m_ResolutionHeight = m_FullScreenRequest = m_RefreshRateRequest = -1;
        return true;
    }
    if (m_FullScreenRequest != -1)
    {
        const bool request = m_FullScreenRequest == 1;
        // A bare full-screen change keeps the present size. When the mode already matches, nothing
        // is set, yet the request still counts as handled and true is returned.
        if (IsFullScreen() != request)
            SetResolutionImmediate(GetWidth(), GetHeight(), request, 0);
        m_FullScreenRequest = -1;
        return true;
    }
    return false;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int) { return false; }

ScreenResolution ScreenManager::GetCurrentResolution() const { return ScreenResolution{GetWidth(), GetHeight(), 0}; }

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInWindow = inside;
    // Sets the visibility to its present value again, so that the setter runs with the new inside
    // flag already stored.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetWindowSize(float width, float height)
{
    // Adding a half before truncation rounds to the nearest integer: 319.6 gives 320, 319.4 gives
    // 319. Sizes must not be negative, as the result is unsigned.
    m_Width = (unsigned)(width + 0.5f);
    m_Height = (unsigned)(height + 0.5f);
}

void ScreenManager::SetAllowedAutorotation(int orientationBit, bool allowed)
{
    if (allowed)
        m_AllowedAutorotation |= orientationBit;
    else
        m_AllowedAutorotation &= ~orientationBit;
    // Asked only after the mask has changed, so a shell that calls VornaIsAutorotationAllowed from
    // here reads the new permission.
    if (gShellCalls.attemptRotationToDeviceOrientation != nullptr)
        gShellCalls.attemptRotationToDeviceOrientation();
}

void ScreenManager::SetAllowCursorLock(bool allowed)
{
    m_AllowCursorLock = allowed;
    // Withdrawing the permission also ends a lock in force; granting it does not lock the cursor.
    if (!allowed)
        SetLockCursor(false);
}

// Kept apart from the manager object, so surface sizes can be recorded before a manager exists and
// outlast its release.
ScreenManagerIPhoneState& GetScreenManagerIPhoneState()
{
    static ScreenManagerIPhoneState state;
    return state;
}

void SetScreenManagerShellCalls(const ScreenManagerShellCalls& calls) { gShellCalls = calls; }

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    // The base keeps the size in the caller's order, while the shared state below gets the turned
    // one. With portrait in force, 1136 x 640 is stored here as given and in the shared state as
    // 640 x 1136.
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    if (width >= 1 && height >= 1)
    {
        const int orientation =
            m_RequestedOrientation == kAutoRotation ? state.currentOrientation : m_RequestedOrientation;
        if (Contradicts(orientation, width, height))
            std::swap(width, height);
    }
    // Sizes below 1 are stored too: they cancel the override, and VornaUpdateSurfaceSize then
    // falls back to the surface size.
    state.requestedWidth = width;
    state.requestedHeight = height;
}

ScreenResolution ScreenManagerIPhone::GetCurrentResolution() const
{
    const ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    return ScreenResolution{state.screenWidth, state.screenHeight, 60};
}

// The idle-timer switch keeps its value also while there is no application object, as the shell's
// screen-sleep pair does, so a timeout set then is not dropped.
int ScreenManagerIPhone::GetSleepTimeout() const { return HostIsIdleTimerDisabled() ? -1 : 15; }

// Only -1 keeps the screen awake. Other values are not remembered: after setting 30,
// GetSleepTimeout answers 15.
void ScreenManagerIPhone::SetSleepTimeout(int value) { HostSetIdleTimerDisabled(value == -1); }

float ScreenManagerIPhone::GetDPI() const { return gShellCalls.deviceDPI != nullptr ? gShellCalls.deviceDPI() : 0.0f; }

void ScreenManagerIPhone::SetRequestedOrientation(int orientation)
{
    // Held twice: RequestResolution reads the member, VornaRequestedOrientation the shared state.
    // Both must change together.
    m_RequestedOrientation = orientation;
    GetScreenManagerIPhoneState().requestedOrientation = orientation;
    SwapRequestedSizeIfContradicting(orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(int)
{
    printf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void ScreenManagerIPhone::SetAllowedAutorotation(int orientationBit, bool allowed)
{
    ScreenManager::SetAllowedAutorotation(orientationBit, allowed);
}

void CreateScreenManagerIPhone() { gScreenManager = std::make_unique<ScreenManagerIPhone>(); }

void ReleaseScreenManager() { gScreenManager.reset(); }

// Requires an existing manager; callers that may run before creation or after release use
// GetScreenManagerPtr.
ScreenManager& GetScreenManager() { return *gScreenManager; }

ScreenManager* GetScreenManagerPtr() { return gScreenManager.get(); }

void VornaUpdateSurfaceSize(int width, int height, int contentOrientation)
{
    ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    state.surfaceWidth = width;
    state.surfaceHeight = height;
    int orientation = contentOrientation;
    // The surface's shape overrules the reported orientation. A 640 x 1136 surface reported as
    // kLandscapeRight becomes kPortrait; a square surface keeps what was reported.
    if ((unsigned)width < (unsigned)height)
    {
        if (orientation == kLandscapeLeft)
            orientation = kPortraitUpsideDown;
        else if (orientation == kLandscapeRight)
            orientation = kPortrait;
    }
    else if ((unsigned)height < (unsigned)width)
    {
        if (orientation == kPortrait)
            orientation = kLandscapeLeft;
        else if (orientation == kPortraitUpsideDown)
            orientation = kLandscapeRight;
    }
    state.currentOrientation = orientation;
    // Must come before the screen size is derived. With 960 x 640 requested and a 640 x 1136
    // portrait surface, the request turns to 640 x 960 and that becomes the screen size. Each side
    // falls back to the surface on its own.
    SwapRequestedSizeIfContradicting(orientation);
    state.screenWidth = state.requestedWidth > 0 ? state.requestedWidth : state.surfaceWidth;
    state.screenHeight = state.requestedHeight > 0 ? state.requestedHeight : state.surfaceHeight;
}

// Takes the size as given, without consulting the request or touching the recorded surface size,
// and passes it to the render manager so its window rectangle agrees with the screen size.
void ScreenManagerSurfaceRecreated(int width, int height)
{
    ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    state.screenWidth = width;
    state.screenHeight = height;
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

void VornaGetRenderingSize(int* width, int* height)
{
    const ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    *width = state.requestedWidth > 0 ? state.requestedWidth : state.screenWidth;
    *height = state.requestedHeight > 0 ? state.requestedHeight : state.screenHeight;
}

void VornaGetSurfaceSize(int* width, int* height)
{
    const ScreenManagerIPhoneState& state = GetScreenManagerIPhoneState();
    *width = state.surfaceWidth;
    *height = state.surfaceHeight;
}

int VornaRequestedOrientation() { return GetScreenManagerIPhoneState().requestedOrientation; }

bool VornaIsAutorotationAllowed(int bit)
{
    // Without a manager no rotation is allowed. If several bits are passed, one match is enough.
    return gScreenManager != nullptr && (gScreenManager->GetAllowedAutorotationMask() & bit) != 0;
}

ScreenManager::~ScreenManager() { DeleteObject(m_LowerResBlitTexture); }

// Created on the first call and reused afterwards. The manager keeps ownership and deletes the
// texture in its destructor, so callers must not.
LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    if (m_LowerResBlitTexture == nullptr)
    {
        m_LowerResBlitTexture = static_cast<LowerResBlitTexture*>(
            ProduceObject<LowerResBlitTexture>(VORNA_MEMLABEL(Texture), kCreateObjectDefault));
        m_LowerResBlitTexture->AssignNewInstanceID();
        m_LowerResBlitTexture->Reset();
        m_LowerResBlitTexture->AwakeAfterLoad(4);
        // 13 is 8 + 4 + 1 and so includes flag 4, the mark DestroyWorld passes over. Without it a
        // level switch could destroy the texture while the cached pointer still refers to it.
        m_LowerResBlitTexture->SetHideFlags(13);
    }
    return m_LowerResBlitTexture;
}
