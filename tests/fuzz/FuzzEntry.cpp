// The libFuzzer entry of one target; VORNA_FUZZ_FUNCTION names the target's function. The stand-ins the
// executable links (vorna_link_stand_ins) are installed before the first input.
#include "tests/fuzz/FuzzTargets.h"

void InstallLinkedStandIns();

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InstallLinkedStandIns();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)VORNA_FUZZ_FUNCTION(data, size);
    return 0;
}
