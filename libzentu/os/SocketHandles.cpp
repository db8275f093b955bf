// The socket handle table: numbers handed out by an atomic counter, references counted under one mutex.
#include <atomic>
#include <map>
#include <mutex>

#include "libzentu/os/Socket.h"

namespace zentu::os
{
namespace
{

// Lets callers use a Socket by number while other threads may release it. Register stores the
// socket with one reference, a successful Acquire adds one that a Release must pay back, and the
// Release that drops the last one deletes the socket.
struct SocketHandleEntry
{
    Socket* socket;
    int32_t references;
};

struct SocketHandleTable
{
    std::map<uint32_t, SocketHandleEntry> entries;
    std::recursive_mutex mutex;
    std::atomic<uint32_t> counter{0};
};

SocketHandleTable& Table()
{
    static SocketHandleTable table;
    return table;
}

} // namespace

uint32_t ZentuOsSocketHandleRegister(Socket* socket)
{
    SocketHandleTable& table = Table();
    // fetch_add answers the old count, so the first handle is 0 + 1 = 1 and 0 can mean no socket.
    uint32_t handle = table.counter.fetch_add(1) + 1;
    std::lock_guard<std::recursive_mutex> lock(table.mutex);
    table.entries[handle] = {socket, 1};
    return handle;
}

Socket* ZentuOsSocketHandleAcquire(uint32_t handle)
{
    if (handle == 0)
        return nullptr;
    SocketHandleTable& table = Table();
    std::lock_guard<std::recursive_mutex> lock(table.mutex);
    auto it = table.entries.find(handle);
    if (it == table.entries.end())
        return nullptr;
    ++it->second.references;
    return it->second.socket;
}

void ZentuOsSocketHandleRelease(uint32_t handle)
{
    if (handle == 0)
        return;
    SocketHandleTable& table = Table();
    Socket* dead = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(table.mutex);
        auto it = table.entries.find(handle);
        if (it == table.entries.end())
            return;
        if (it->second.references-- == 1)
        {
            dead = it->second.socket;
            table.entries.erase(it);
        }
    }
    // Deleted after the lock is gone, as ~Socket may make a close call that would hold up other
    // threads.
    delete dead;
}

} // namespace zentu::os
