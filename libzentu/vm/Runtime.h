// Runtime start-up and shut-down: the start-up sequence and the engine's entry into it, and the stop of
// the runtime's threads at exit.
#pragma once

#include <cstdint>

namespace zentu::vm
{

// Sets every locale category from the environment, then runs the start-up sequence with the domain
// name and the runtime version "v2.0.50727". A second call is refused (it prints and returns).
void ZentuStartRuntime(const char* domainName);
void ZentuRuntimeStartupSequence(const char* domainName, const char* runtimeVersion);
bool ZentuRuntimeIsStarted();

// A stop of threads outside the runtime core that run managed code (the class library's timer
// scheduler): it waits at most `timeoutMs` and answers whether its threads ended in time.
using ZentuShutdownStep = bool (*)(int32_t timeoutMs);
// Registered steps run first at shut-down, the last registered first. Any thread.
void ZentuRuntimeAddShutdownStep(ZentuShutdownStep step);
// Stops the runtime's threads in order before the process exits: the registered steps, the socket polling
// thread, both thread pools (queued work is dropped, later work refused, running calls end first), then the
// finalizer thread. Each stop waits at most `timeoutMs`; true when every thread ended in time. Does nothing
// before the runtime started or after an earlier call. Main thread; no managed code runs afterwards.
bool ZentuRuntimeShutdown(int32_t timeoutMs);
// The part of a domain name behind its last "/" (all of it without one), copied into runtime memory.
const char* ZentuDomainFriendlyNameFrom(const char* domainName);

} // namespace zentu::vm
