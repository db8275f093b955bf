// The socket internal calls: a handle number from managed code, one OS socket operation, failures as
// Winsock-style numbers in `error` (set to 0 first). Managed socket addresses arrive as their byte buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls
{

// A socket address as the managed side builds it back: family 2 (port, address in host order) or 1 (path).
struct SocketAddressParts
{
    int32_t managedFamily;
    uint16_t port;
    uint32_t address;
    // Unix only: the path bytes (pathLength 0 for other families).
    char path[255];
    uint32_t pathLength;
};

class SocketCalls
{
public:
    // Family, type and protocol are managed values; 0 with the error on failure.
    static uint32_t Create(int32_t family, int32_t type, int32_t protocol, int32_t* error);
    static uint32_t Accept(uint32_t handle, int32_t* error);
    // A malformed address buffer raises SystemException.
    static void Bind(uint32_t handle, zentu::vm::ManagedArray* address, int32_t* error);
    static void Connect(uint32_t handle, zentu::vm::ManagedArray* address, int32_t* error);
    static void Listen(uint32_t handle, int32_t backlog, int32_t* error);
    static void Blocking(uint32_t handle, bool block, int32_t* error);
    // Handle 0 does nothing; otherwise the descriptor closes and the registration goes.
    static void Close(uint32_t handle, int32_t* error);
    static void Shutdown(uint32_t handle, int32_t how, int32_t* error);
    // False with the error when there is none or its family has no managed form.
    static bool LocalAddress(uint32_t handle, SocketAddressParts* parts, int32_t* error);
    // 0 without error when the range leaves the array.
    static int32_t Receive(uint32_t handle, zentu::vm::ManagedArray* buffer, int32_t offset, int32_t count,
                           int32_t flags, int32_t* error);
    static int32_t Send(uint32_t handle, zentu::vm::ManagedArray* buffer, int32_t offset, int32_t count, int32_t flags,
                        int32_t* error);
    static int32_t SendTo(uint32_t handle, zentu::vm::ManagedArray* buffer, int32_t offset, int32_t count,
                          int32_t flags, zentu::vm::ManagedArray* address, int32_t* error);
    // `hasSender` false when no sender address came back.
    static int32_t ReceiveFrom(uint32_t handle, zentu::vm::ManagedArray* buffer, int32_t offset, int32_t count,
                               int32_t flags, SocketAddressParts* sender, bool* hasSender, int32_t* error);
    // `seconds` receives the linger time of name 128.
    static void GetOption(uint32_t handle, int32_t level, int32_t name, int32_t* value, int32_t* seconds,
                          int32_t* error);
    static void SetOption(uint32_t handle, int32_t level, int32_t name, int32_t value, int32_t* error);
    static void SetOptionLinger(uint32_t handle, int32_t level, int32_t name, bool enabled, int32_t seconds,
                                int32_t* error);
    static void SetOptionBytes(uint32_t handle, int32_t level, int32_t name, zentu::vm::ManagedArray* bytes,
                               int32_t* error);
    // mode 0 read, 1 write, 2 error; above 2 answers false with 10014. Microseconds, negative: no limit.
    static bool Poll(uint32_t handle, int32_t mode, int32_t timeoutMicroseconds, int32_t* error);
    // The host name and its addresses as texts (the caller makes the managed strings; there are no aliases).
    static bool GetHostByName(zentu::vm::ManagedString* name, std::string* hostName,
                              std::vector<std::string>* addresses);
    // The table's text, or "Win32 Error message: %d (message string not found in the message table)".
    static zentu::vm::ManagedString* ErrorText(int32_t code);
};

} // namespace zentu::icalls
