// One libFuzzer program per target: FUZZ_ENTRY names the target's body (FuzzTargets.h).
#include "fuzz/targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FUZZ_ENTRY(data, size);
}
