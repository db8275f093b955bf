// The player's platform number.
#include "Runtime/Core/RuntimePlatform.h"

int32_t GetRuntimePlatform() { return 8; }
