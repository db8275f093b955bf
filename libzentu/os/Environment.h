// Environment variables, processor count, OS version, home directory, locale name, character set and
// the C heap used for interop memory.
#pragma once

#include <cstddef>
#include <string>

namespace zentu::os
{

// Runtime start-up calls it first; there is nothing to do on this platform.
void ZentuOsInitialize();
const char* ZentuOsCharset();
int ZentuOsProcessorCount();
// The uname release text, or "0.0.0.0".
std::string ZentuOsVersion();
// Empty when unset.
std::string ZentuOsGetEnv(const std::string& name);
// An empty value unsets the variable.
void ZentuOsSetEnv(const std::string& name, const std::string& value);
// "HOME", read once it is non-empty; "/" while it is empty or unset.
std::string ZentuOsHomeDirectory();
std::string ZentuOsWindowsFolderPath();
// LC_ALL, else LANG, else LC_MESSAGES (an empty variable counts as unset), read from the environment and not
// from the C library; empty for "C" and names with a space or '/'.
std::string ZentuOsLocaleName();
void* ZentuOsMalloc(size_t size);
void ZentuOsFree(void* block);

} // namespace zentu::os

namespace zentu::vm
{

// The interop heap of generated code and platform invoke: the C heap.
void* ZentuMarshalAlloc(size_t size);
void ZentuMarshalFree(void* block);

} // namespace zentu::vm
