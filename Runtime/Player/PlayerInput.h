// The player's reach into the input manager: frame start and end, the mouse position, and the quit
// request. Main thread only.
#pragma once

class InputFrameState;

// The input manager's frame start (joystick rows combined, axes advanced) and frame end.
void PlayerInputBeginFrame();
void PlayerInputEndFrame();
// The raw input the shell writes (keys, mouse, joysticks); null before the input manager exists.
InputFrameState* GetPlayerInputState();
bool IsPlayerQuitRequested();
void SetPlayerQuitRequested(bool requested);
