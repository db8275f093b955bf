// Loading native libraries by name, with the prefix and suffix candidates, and looking up symbols.
#pragma once

#include <string>

namespace zentu::os
{

// The name as given, then the eight (prefix, suffix) candidates; then the same without ".dll".
void* ZentuOsLibraryLoad(const std::string& name);
void* ZentuOsLibrarySymbol(void* library, const std::string& symbol);

} // namespace zentu::os
