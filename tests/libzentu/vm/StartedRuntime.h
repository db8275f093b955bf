// What tests of a started runtime share: the whole start-up on the fixture assembly, once per process,
// delegate targets whose method record carries the native body, and the calling thread's name.
#pragma once

#include <cstdint>
#include <pthread.h>
#include <string>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "tests/support/TestFolders.h"

namespace zentu::test
{

inline void StartRuntimeOnFixture()
{
    if (zentu::vm::ZentuRuntimeIsStarted())
        return;
    zentu::vm::ZentuApiSetDataDir(ZENTU_FIXTURE_DATA_DIR);
    zentu::vm::ZentuStartRuntime("ZENTU Root Domain");
}

// The method pointer a delegate's constructor takes: a record whose body is `fn`.
template <typename Fn>
intptr_t DelegateTarget(zentu::vm::ZentuMethod& record, Fn fn)
{
    record = zentu::vm::ZentuMethod{};
    record.methodPointer = reinterpret_cast<zentu::vm::ZentuMethodPointer>(fn);
    return reinterpret_cast<intptr_t>(&record);
}

// Linux keeps 15 bytes of a thread's name.
inline std::string CurrentThreadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

} // namespace zentu::test
