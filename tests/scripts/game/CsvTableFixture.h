// The fixture of the data tables' tests: the game's script fixture, whose every test has the tables'
// ground (the resource manager, the data root, the tables' helpers), and a scope of the thread's culture.
#pragma once

#include <string>

#include "Game.gen.h"
#include "GameScriptFixture.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"

// Makes the named culture the calling thread's current culture for a test's span, then puts back the one
// it had (held by a GC handle meanwhile).
class CurrentCultureScope
{
public:
    explicit CurrentCultureScope(const char* name) : m_Thread(Call_System_Threading_Thread_get_CurrentThread())
    {
        m_Previous = zentu::vm::ZentuGcHandleNew(
            reinterpret_cast<zentu::vm::ManagedObject*>(Call_System_Threading_Thread_get_CurrentCulture(m_Thread)), false);
        Call_System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(
            m_Thread, New_System_Globalization_CultureInfo_String(zentu::vm::ZentuApiStringNew(name)));
    }
    ~CurrentCultureScope()
    {
        Call_System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(
            m_Thread, reinterpret_cast<System_Globalization_CultureInfo_t*>(zentu::vm::ZentuGcHandleGetTarget(m_Previous)));
        zentu::vm::ZentuGcHandleFree(m_Previous);
    }
    CurrentCultureScope(const CurrentCultureScope&) = delete;
    CurrentCultureScope& operator=(const CurrentCultureScope&) = delete;

private:
    System_Threading_Thread_t* m_Thread;
    uint32_t m_Previous = 0;
};

using CsvTableTest = GameScriptTest;
