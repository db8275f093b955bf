// Packed engine version numbers: "4.7.0f1" becomes 0x04708001, so that a plain unsigned
// comparison orders versions.
#pragma once

#include <cstdint>

// Expects a well-formed version text; digits are not validated beyond the packing rules.
uint32_t VersionStringToNumber(const char* text);
