// Where the executable and the managed code image lie, for stack traces.
#pragma once

#include <cstdint>
#include <string>

namespace zentu::os
{

std::string ZentuOsExecutablePath();
// The load slide of the managed code image ("UserAssembly" library) or else of the executable; 0 when
// neither is found.
intptr_t ZentuOsImageGetSlide();

} // namespace zentu::os
