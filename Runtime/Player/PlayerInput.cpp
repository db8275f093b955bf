// The player's reach into the input manager; every call is a no-op before the manager is loaded.
#include "Runtime/Player/PlayerInput.h"

#include "Runtime/Input/InputManager.h"

void PlayerInputBeginFrame()
{
    if (InputManager* input = GetInputManagerPtr())
        input->BeginFrame();
}

void PlayerInputEndFrame()
{
    if (InputManager* input = GetInputManagerPtr())
        input->EndFrame();
}

InputFrameState* GetPlayerInputState()
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr ? &input->m_Input : nullptr;
}

bool IsPlayerQuitRequested()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->m_Input.m_QuitRequested;
}

void SetPlayerQuitRequested(bool requested)
{
    if (InputManager* input = GetInputManagerPtr())
        input->m_Input.m_QuitRequested = requested;
}
