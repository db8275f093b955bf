// Environment, locale, processor and heap services.
#include "libzentu/os/Environment.h"

#include <cstdlib>
#include <sys/utsname.h>
#include <unistd.h>

namespace zentu::os
{

// A POSIX system needs no set-up before the first call (sockets included: ZentuOsSocketsStartup).
void ZentuOsInitialize() {}

const char* ZentuOsCharset() { return "UTF-8"; }

int ZentuOsProcessorCount() { return static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)); }

std::string ZentuOsVersion()
{
    struct utsname name;
    if (::uname(&name) != 0)
        return "0.0.0.0";
    return name.release;
}

std::string ZentuOsGetEnv(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

void ZentuOsSetEnv(const std::string& name, const std::string& value)
{
    if (value.empty())
        ::unsetenv(name.c_str());
    else
        ::setenv(name.c_str(), value.c_str(), 1);
}

std::string ZentuOsHomeDirectory()
{
    static std::string cache;
    if (cache.empty())
        cache = ZentuOsGetEnv("HOME");
    return cache.empty() ? "/" : cache;
}

std::string ZentuOsWindowsFolderPath() { return std::string(); }

std::string ZentuOsLocaleName()
{
    // Read from the environment, never from the C library: the process locale is not set from it (numbers
    // stay in the C form), so LC_MESSAGES stands where the C library's locale would have named the user's.
    // An empty variable counts as unset, as the C library takes it.
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LANG", "LC_MESSAGES"})
    {
        name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0')
            break;
        name = nullptr;
    }
    if (!name)
        return std::string();
    std::string locale = name;
    if (locale == "C" || locale.find(' ') != std::string::npos || locale.find('/') != std::string::npos)
        return std::string();
    return locale;
}

void* ZentuOsMalloc(size_t size) { return std::malloc(size); }
void ZentuOsFree(void* block) { std::free(block); }

} // namespace zentu::os

namespace zentu::vm
{

void* ZentuMarshalAlloc(size_t size) { return std::malloc(size); }
void ZentuMarshalFree(void* block) { std::free(block); }

} // namespace zentu::vm
