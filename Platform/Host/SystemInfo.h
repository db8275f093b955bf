// Device facts and clocks of the host, as the engine asks for them.
#pragma once

// Number of processors of the device (at least 1).
int GetProcessorCount();

// Seconds since the first call, from the monotonic machine clock.
double GetMonotonicSeconds();
