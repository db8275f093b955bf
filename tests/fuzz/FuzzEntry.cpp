// The libFuzzer entry of one target; VORNA_FUZZ_FUNCTION names the target's function.
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return VORNA_FUZZ_FUNCTION(data, size); }
