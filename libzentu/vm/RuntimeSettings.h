// The runtime's process-wide settings that the metadata loader reads: the data directory.
#pragma once

#include <string>

namespace zentu::vm {

void ZentuApiSetDataDir(const char* path);
// The data directory when set, else the executable's folder joined with "Data".
std::string ZentuGetDataDir();

} // namespace zentu::vm
