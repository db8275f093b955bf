// A new empty folder under the system's temporary folder ($TMPDIR or /tmp) for one test; empty on failure.
#pragma once

#include <cstdlib>
#include <string>

inline std::string CreateTemporaryTestFolder(const char* prefix)
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}
