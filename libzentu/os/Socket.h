// The portable socket object and the table that hands socket handle numbers to managed code.
#pragma once

#include <cstdint>

#include "libzentu/os/ErrorCodes.h"

namespace zentu::os
{

class SocketImpl;

// Called by blocking operations to ask whether the caller was interrupted; no operation calls it yet.
using SocketInterruptCheck = bool (*)();

// Owns one POSIX implementation object; every operation forwards to it unchanged.
class Socket
{
public:
    explicit Socket(SocketInterruptCheck interruptCheck);
    // Closes the descriptor when it is open.
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    ErrorCode Create(int addressFamily, int type, int protocol);
    ErrorCode Adopt(int descriptor);
    ErrorCode Close();
    bool IsClosed() const;
    int GetDescriptor() const;
    ErrorCode GetLastError() const;
    ErrorCode SetBlocking(bool blocking);

private:
    SocketImpl* m_Impl;
};

// The first handle is 1; numbers are never reused. The table owns the socket from here on.
uint32_t ZentuOsSocketHandleRegister(Socket* socket);
// The socket with one more reference, or null (0 and unknown numbers).
Socket* ZentuOsSocketHandleAcquire(uint32_t handle);
// Drops one reference; the last one removes the entry and destroys the socket.
void ZentuOsSocketHandleRelease(uint32_t handle);

} // namespace zentu::os
