// libFuzzer program for the scene and template loader (fuzz/targets/ContentLoaderTarget.cpp).
#include "targets/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::contentLoader(data, size); }
