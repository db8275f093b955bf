// Native library loading. Loaded libraries are kept for the process and never unloaded.
#include "libzentu/os/Library.h"

#include <dlfcn.h>
#include <mutex>
#include <set>

#include "libzentu/utils/Strings.h"

namespace zentu::os
{
namespace
{

struct Candidate
{
    const char* prefix;
    const char* suffix;
};

const Candidate kCandidates[8] = {
    {"", ".so"},    {"", ".dll"},    {"", ".dylib"},    {"", ".bundle"},
    {"lib", ".so"}, {"lib", ".dll"}, {"lib", ".dylib"}, {"lib", ".bundle"},
};

// Resolution runs on any thread at once, so the record of loaded libraries has its own lock.
std::mutex gLoadedLock;

std::set<void*>& Loaded()
{
    static std::set<void*> loaded;
    return loaded;
}

void* TryCandidates(const std::string& name)
{
    for (const Candidate& c : kCandidates)
        if (void* handle = ::dlopen((c.prefix + name + c.suffix).c_str(), RTLD_LAZY))
            return handle;
    return nullptr;
}

} // namespace

void* ZentuOsLibraryLoad(const std::string& name)
{
    void* handle = ::dlopen(name.c_str(), RTLD_LAZY);
    if (!handle)
        handle = TryCandidates(name);
    if (!handle && name.size() >= 4 && utils::ZentuStringEndsWith(name, ".dll"))
        handle = TryCandidates(name.substr(0, name.size() - 4));
    if (handle)
    {
        std::lock_guard<std::mutex> guard(gLoadedLock);
        Loaded().insert(handle);
    }
    return handle;
}

void* ZentuOsLibrarySymbol(void* library, const std::string& symbol) { return ::dlsym(library, symbol.c_str()); }

} // namespace zentu::os
