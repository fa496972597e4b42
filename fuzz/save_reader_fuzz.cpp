// libFuzzer program for the save reader (fuzz/targets/SaveReaderTarget.cpp).
#include "targets/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::saveReader(data, size); }
