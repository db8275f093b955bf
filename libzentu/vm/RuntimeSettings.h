// The runtime's process-wide settings, written before start-up: command line, configuration and data
// folders, the framework version and the engine's start-up integer.
#pragma once

#include <string>

namespace zentu::vm
{

void ZentuApiSetStartupSetting(int value);
int ZentuGetStartupSetting();
// The array itself is kept, not a copy.
void ZentuApiSetCommandLine(int argc, const char* const* argv);
void ZentuGetCommandLine(int* argc, const char* const** argv);
void ZentuApiSetConfigDir(const char* path);
void ZentuApiSetDataDir(const char* path);
// The configuration directory when set, else the data directory joined with "etc".
std::string ZentuGetConfigDir();
// The data directory when set; else the executable's folder joined with "Data"; else the folder of the
// first command-line argument (computed once).
std::string ZentuGetDataDir();
// "2.0" once start-up has recorded it; empty before.
const char* ZentuGetFrameworkVersion();

} // namespace zentu::vm
