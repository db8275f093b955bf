// The number that identifies the platform the player runs on.
#pragma once

#include <cstdint>

// Always 8 in this player: read by the script API's platform query and the hardware statistics report.
int32_t GetRuntimePlatform();
