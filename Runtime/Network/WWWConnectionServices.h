// What the engine's download object asks of the shell's HTTP connection bridge: start a GET or a POST for
// an owner, read the bytes received and the URL, ask it to stop, destroy it, and run the transfers. The
// connection is an opaque pointer to the engine. The shell installs the table (InstallWWWConnectionServices,
// Classes/Vorna/WWWConnection.h). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Core/ServiceTable.h"

using WWWHeaderMap = std::map<std::string, std::string>;

struct WWWConnectionServices
{
    static constexpr const char* kServiceName = "WWW connection services";

    void* (*StartGet)(void* owner, const WWWHeaderMap& headers, const char* url);
    void* (*StartPost)(void* owner, const WWWHeaderMap& headers, const char* url, const void* body, uint32_t length);
    void (*Destroy)(void* connection);
    const void* (*GetBytes)(void* connection);
    uint32_t (*GetLength)(void* connection);
    const char* (*GetURL)(void* connection);
    void (*RequestAbort)(void* connection);
    // Around reads of the bytes from other threads: the bridge appends under the same lock.
    void (*LockData)(void* connection);
    void (*UnlockData)(void* connection);
    // Runs the transfers and delivers their calls to the owners, waiting up to `maxWaitSeconds` for network
    // activity: for a wait on the main thread, while no run loop polls the transfers.
    void (*PollTransfers)(double maxWaitSeconds);
};

inline void InstallWWWConnectionServicesTable(const WWWConnectionServices* table)
{
    ServiceTable<WWWConnectionServices>::Install(table);
}
inline const WWWConnectionServices& GetWWWConnectionServices() { return ServiceTable<WWWConnectionServices>::Get(); }
