// A system library opened at its first use rather than linked. A process that never calls into it neither
// loads it nor the libraries it needs in turn: SDL brings the X11, Wayland, PulseAudio and D-Bus clients,
// libcurl the TLS, Kerberos and LDAP ones, and loading and relocating them took about 20 ms of every start
// of the player and of each test process, most of which never open a window or a connection.
//
// The library's calls are forwarded by functions of the library's own names (SdlLibrary.cpp, and the HTTP
// layer's CurlLibrary.cpp), so the code that calls it reads as it would against the linked library. A
// library that cannot be opened makes its entry points fail as the library reports failure (SDL_Init... -1,
// curl_easy_init null), with the loader's reason in its error text; nothing is loaded before the first call.
#pragma once

#include <mutex>

class HostLazyLibrary
{
public:
    // `soname`: the file name the dynamic loader looks up (libSDL2-2.0.so.0), outliving this object.
    explicit HostLazyLibrary(const char* soname) : m_Soname(soname) {}
    HostLazyLibrary(const HostLazyLibrary&) = delete;
    HostLazyLibrary& operator=(const HostLazyLibrary&) = delete;

    // The symbol's address, opening the library at the first call; null when the library cannot be opened
    // or does not define the symbol. Any thread may call it.
    void* Symbol(const char* name);
    // Why the library could not be opened, "" when it opened (it is opened first if it has not been yet).
    const char* OpenError();

private:
    void Open();

    const char* m_Soname;
    std::once_flag m_Once;
    void* m_Handle = nullptr;
    char m_Error[512] = {};
};

// Forwards a call to the library's function of the same name, found once; `fallback` is what the call answers
// when the library or the function is missing (empty for void functions). Used inside the forwarding
// function's body: `{ VORNA_LAZY_CALL(library, SDL_Delay, , ms) }`.
#define VORNA_LAZY_CALL(library, name, fallback, ...)                                                          \
    static const auto vornaLazyTarget = reinterpret_cast<decltype(&name)>((library).Symbol(#name));         \
    if (!vornaLazyTarget)                                                                                    \
        return fallback;                                                                                     \
    return vornaLazyTarget(__VA_ARGS__);
