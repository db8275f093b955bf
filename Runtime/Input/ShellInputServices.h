// What the engine's script API asks of the shell's touch input: the touches of the current input frame
// (the published copy), the active count and the multi-touch switch. The shell installs the table at start-up
// (InstallShellInputServices). Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/ServiceTable.h"

// The script-side Touch value, 40 bytes.
struct Touch
{
    int32_t fingerId;
    // Screen pixels, origin bottom left.
    float position[2];
    // The location in the touched view in points, origin top left, as the platform reports it.
    float rawPosition[2];
    // Movement in screen pixels within the input frame.
    float deltaPosition[2];
    // Seconds between the platform's timestamps within the input frame; never negative.
    float deltaTime;
    int32_t tapCount;
    // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
    int32_t phase;
};
static_assert(sizeof(Touch) == 40, "the script API copies 40 bytes");

struct ShellInputServices
{
    static constexpr const char* kServiceName = "shell input services";

    int (*GetTouchCount)();
    // False for an index outside 0..count-1.
    bool (*GetTouch)(int index, Touch* touch);
    int (*GetActiveTouchCount)();
    void (*SetMultiTouchEnabled)(bool enabled);
};

inline void InstallShellInputServicesTable(const ShellInputServices* table)
{
    ServiceTable<ShellInputServices>::Install(table);
}
inline const ShellInputServices& GetShellInputServices() { return ServiceTable<ShellInputServices>::Get(); }
