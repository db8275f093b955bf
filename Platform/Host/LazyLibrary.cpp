#include "Platform/Host/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>

void HostLazyLibrary::Open()
{
    // Local binding: the library's symbols stay out of the process's global scope, as a linked library's
    // never interposed on anything loaded after it either.
    m_Handle = ::dlopen(m_Soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_Handle)
    {
        const char* why = ::dlerror();
        std::snprintf(m_Error, sizeof m_Error, "%s could not be loaded: %s", m_Soname, why ? why : "no reason given");
    }
}

void* HostLazyLibrary::Symbol(const char* name)
{
    std::call_once(m_Once, [this] { Open(); });
    if (!m_Handle)
        return nullptr;
    return ::dlsym(m_Handle, name);
}

const char* HostLazyLibrary::OpenError()
{
    std::call_once(m_Once, [this] { Open(); });
    return m_Error;
}
