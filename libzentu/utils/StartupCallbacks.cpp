// The start-up callback set. Filled before main and read once at start-up, so it takes no lock.
#include "libzentu/utils/StartupCallbacks.h"

#include <cstdint>
#include <set>

namespace zentu::utils
{
namespace
{

// Ordered by address.
struct ByAddress
{
    bool operator()(ZentuStartupCallback a, ZentuStartupCallback b) const
    {
        return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    }
};
using CallbackSet = std::set<ZentuStartupCallback, ByAddress>;

// Created on first registration, whatever the order of static initialisers.
CallbackSet*& Callbacks()
{
    static CallbackSet* set = nullptr;
    return set;
}

} // namespace

void ZentuRegisterStartupCallback(ZentuStartupCallback callback)
{
    if (!Callbacks())
        Callbacks() = new CallbackSet();
    Callbacks()->insert(callback);
}

void ZentuRunStartupCallbacks(void* thread)
{
    if (!Callbacks())
        return;
    for (ZentuStartupCallback callback : *Callbacks())
        callback(thread);
}

size_t ZentuStartupCallbackCount() { return Callbacks() ? Callbacks()->size() : 0; }

} // namespace zentu::utils
