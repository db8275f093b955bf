// Natives of Game.ClockService's trusted-clock calls: the shell's trusted clock through its installed table.
// The offset crosses to the scripts as a 32-bit signed integer.
#include <cstdint>

#include "Runtime/Mono/Bridge/TrustedClockServices.h"

namespace zentu::icall
{

void Game_ClockService_TrustedClockLoad() { GetTrustedClockServices().Load(); }
void Game_ClockService_TrustedClockSave() { GetTrustedClockServices().Save(); }
int32_t Game_ClockService_TrustedClockGetOffset()
{
    return static_cast<int32_t>(GetTrustedClockServices().GetOffset());
}
bool Game_ClockService_TrustedClockWasReset() { return GetTrustedClockServices().WasReset() != 0; }

} // namespace zentu::icall
