// What the test process has loaded: the executable's own needed libraries (its dynamic section, as the
// link left it) and the shared objects mapped now.
#pragma once

#include <elf.h>
#include <link.h>

#include <string>
#include <vector>

// The DT_NEEDED names of the executable itself, in link order.
inline std::vector<std::string> ExecutableNeededLibraries()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* user) -> int
        {
            // The executable comes first and has no name.
            auto* out = static_cast<std::vector<std::string>*>(user);
            const ElfW(Dyn)* dynamic = nullptr;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
                    dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            if (!dynamic)
                return 1;
            const char* strings = nullptr;
            for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d)
                if (d->d_tag == DT_STRTAB)
                    strings = reinterpret_cast<const char*>(d->d_un.d_ptr); // relocated by the loader
            for (const ElfW(Dyn)* d = dynamic; strings && d->d_tag != DT_NULL; ++d)
                if (d->d_tag == DT_NEEDED)
                    out->push_back(strings + d->d_un.d_val);
            return 1;
        },
        &names);
    return names;
}

// The paths of every shared object mapped in the process now.
inline std::vector<std::string> MappedSharedObjects()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* user) -> int
        {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(user)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

// Whether some name in `names` contains `fragment`.
inline bool AnyContains(const std::vector<std::string>& names, const std::string& fragment)
{
    for (const std::string& name : names)
        if (name.find(fragment) != std::string::npos)
            return true;
    return false;
}
