// The POSIX socket implementation behind zentu::os::Socket, so far: create, adopt, close, the descriptor,
// the last error and the blocking mode. The remaining socket operations (bind, connect, send, options,
// poll, name look-up) are added here with the sockets work.
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "libzentu/os/Socket.h"

namespace zentu::os
{

class SocketImpl
{
public:
    explicit SocketImpl(SocketInterruptCheck check) : m_InterruptCheck(check) {}
    int m_Descriptor = -1;
    ErrorCode m_LastError = kErrorSuccess;
    SocketInterruptCheck m_InterruptCheck;

    ErrorCode Fail()
    {
        m_LastError = ZentuOsSocketErrorFromErrno(errno);
        ZentuOsSetLastError(m_LastError);
        return m_LastError;
    }
};

Socket::Socket(SocketInterruptCheck interruptCheck) : m_Impl(new SocketImpl(interruptCheck)) {}

Socket::~Socket()
{
    if (m_Impl->m_Descriptor != -1)
        Close();
    delete m_Impl;
}

ErrorCode Socket::Create(int addressFamily, int type, int protocol)
{
    int fd = ::socket(addressFamily, type | SOCK_CLOEXEC, protocol);
    if (fd < 0)
        return m_Impl->Fail();
    m_Impl->m_Descriptor = fd;
    return kErrorSuccess;
}

ErrorCode Socket::Adopt(int descriptor)
{
    m_Impl->m_Descriptor = descriptor;
    return kErrorSuccess;
}

ErrorCode Socket::Close()
{
    int fd = m_Impl->m_Descriptor;
    m_Impl->m_Descriptor = -1;
    if (fd != -1 && ::close(fd) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

bool Socket::IsClosed() const { return m_Impl->m_Descriptor == -1; }
int Socket::GetDescriptor() const { return m_Impl->m_Descriptor; }
ErrorCode Socket::GetLastError() const { return m_Impl->m_LastError; }

ErrorCode Socket::SetBlocking(bool blocking)
{
    int flags = ::fcntl(m_Impl->m_Descriptor, F_GETFL);
    if (flags < 0)
        return m_Impl->Fail();
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (::fcntl(m_Impl->m_Descriptor, F_SETFL, flags) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

} // namespace zentu::os
