// The executable's path and image slide, read from /proc and the dynamic loader's image list.
#include "libzentu/os/Image.h"

#include <climits>
#include <cstring>
#include <link.h>
#include <unistd.h>

namespace zentu::os
{

// Finds the load slide in two steps: the executable's path is read first, then VisitImage gathers
// slides into one SlideSearch while the loader's list is walked. The UserAssembly slide wins over
// the executable's.
std::string ZentuOsExecutablePath()
{
    std::string buffer(1024, '\0');
    for (;;)
    {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        // readlink cuts a long path silently and adds no NUL, so a full buffer may hold a cut
        // path: 1024 bytes read into 1024 doubles the buffer and tries again.
        if (static_cast<size_t>(n) < buffer.size())
        {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

namespace
{

struct SlideSearch
{
    std::string executable;
    bool foundAssembly = false;
    bool foundExecutable = false;
    intptr_t assemblySlide = 0;
    intptr_t executableSlide = 0;
    bool first = true;
};

int VisitImage(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<SlideSearch*>(data);
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    // The loader lists the executable first, with an empty name.
    bool isExecutable = search->first || search->executable == name;
    search->first = false;
    if (std::strstr(name, "UserAssembly"))
    {
        search->foundAssembly = true;
        search->assemblySlide = static_cast<intptr_t>(info->dlpi_addr);
    }
    else if (isExecutable)
    {
        search->foundExecutable = true;
        search->executableSlide = static_cast<intptr_t>(info->dlpi_addr);
    }
    // Zero keeps dl_iterate_phdr going, since the assembly may be listed after the executable.
    return 0;
}

} // namespace

intptr_t ZentuOsImageGetSlide()
{
    SlideSearch search;
    search.executable = ZentuOsExecutablePath();
    if (search.executable.empty())
        return 0;
    ::dl_iterate_phdr(&VisitImage, &search);
    if (search.foundAssembly)
        return search.assemblySlide;
    if (search.foundExecutable)
        return search.executableSlide;
    return 0;
}

} // namespace zentu::os
