// Touch input: the platform's touches kept in a fixed table of 128 slots between frames, a stable copy
// published once per frame for the script API, and the mouse emulated from it (buttons, position,
// movement, GUI mouse events). Also the view sets for plug-in views and the two text conversions of the
// platform services. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Input/ShellInputServices.h"
#include "Platform/Host/HostTypes.h"

class HostView;

struct TouchSlot
{
    Touch touch;
    // The platform touch's identity: its identifier + 1; 0 means the slot is free. Never dereferenced.
    int64_t platformTouch;
    // The input frame in which the slot was last updated.
    uint32_t frame;
    // Platform timestamp of the last update (negative stored as 0).
    float lastTimestamp;
    // 0, or a finished phase that arrived while the slot still had to show began.
    int32_t pendingEnd;
};

enum
{
    kMaxTouchSlots = 128,
};

// One touch callback: the callback's touches, every touch of the event, and the view that received it.
void ProcessTouches(const std::vector<HostTouch>& touches, const std::vector<HostTouch>& eventTouches, HostView* view);
// Once per frame: pending ends, stationary touches, the published copy, the next input frame, then the
// mouse emulation.
void PublishTouches();
void InitShellInput();
void ShutdownShellInput();
void ResetTouchSlots();

// The touches of the current input frame.
int GetTouchCount();
bool GetTouch(int index, Touch* touch);
// Published slots in use whose phase is not finished.
int GetActiveTouchCount();
void SetMultiTouchEnabled(bool enabled);
// Mode 1: the view's touches are located in the main view's coordinates; mode 0: ignored; other modes:
// located in their own view.
void SetViewTouchMode(HostView* view, int mode);
void ForgetViewTouchMode(HostView* view);
// After each publish.
void EmulateMouseFromTouches();
// The input frame (1 after InitShellInput).
uint32_t CurrentInputFrame();

// Installs the table of Runtime/Input/ShellInputServices.h over the functions above.
void InstallShellInputServices();

// Do nothing on this platform.
void ResetPlatformInput();
void OnPlayerUnpaused();

// Platform text to UTF-8 bytes and back; invalid UTF-8 gives an empty text.
std::string StringFromNSString(const std::string* text);
std::string NSStringFromCString(const char* text);
