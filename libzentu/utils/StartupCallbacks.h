// Start-up callbacks: static initialisers of generated code register them before main; runtime
// start-up runs each once.
#pragma once

#include <cstddef>

namespace zentu::utils
{

using ZentuStartupCallback = void (*)(void* thread);

// Inserts into the ordered set (created on first use); a second registration of one function is ignored.
void ZentuRegisterStartupCallback(ZentuStartupCallback callback);
// Calls every callback once, in ascending address order, with the calling thread's OS thread object.
void ZentuRunStartupCallbacks(void* thread);
size_t ZentuStartupCallbackCount();

} // namespace zentu::utils
