// Runtime start-up: the start-up sequence and the engine's entry into it.
#pragma once

namespace zentu::vm
{

// Sets every locale category from the environment, then runs the start-up sequence with the domain
// name and the runtime version "v2.0.50727". A second call is refused (it prints and returns).
void ZentuStartRuntime(const char* domainName);
void ZentuRuntimeStartupSequence(const char* domainName, const char* runtimeVersion);
bool ZentuRuntimeIsStarted();
// The part of a domain name behind its last "/" (all of it without one), copied into runtime memory.
const char* ZentuDomainFriendlyNameFrom(const char* domainName);

} // namespace zentu::vm
