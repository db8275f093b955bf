// What the class library's table tests share: the fixture runtime, strings and caught exceptions.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Generic.h"
#include "tests/scripts/corlib/CorlibFixture.h"

namespace zentu::test::corlib
{

using CorlibTest = zentu::test::CorlibFixture;
using zentu::test::S;
using zentu::test::Text;

// Views the same object under its generated type. Nothing is copied or checked, and null stays
// null.
inline System_String_t* This(ManagedString* s) { return reinterpret_cast<System_String_t*>(s); }

// Returns only the class name of the managed exception, without its message, and an empty string
// when nothing was raised, so an expected name cannot match a call that returned. C++ exceptions
// of other types pass through.
template <typename F>
std::string CaughtClass(F f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        return ZentuExceptionGetClassName(wrapper.ex);
    }
    return "";
}

// ZentuBox gets only an address and a class, so the parameter's C++ type must have the size of the
// managed type. The same holds for the boxing helpers below.
inline ManagedObject* BoxInt(int32_t v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Int32), &v); }
inline ManagedObject* BoxLong(int64_t v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Int64), &v); }
inline ManagedObject* BoxDouble(double v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Double), &v); }
inline ManagedObject* BoxFloat(float v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Single), &v); }
inline ManagedObject* BoxBool(bool v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Boolean), &v); }
inline ManagedObject* BoxChar(char16_t v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Char), &v); }
// A string is already an object, so this only changes the pointer's type and makes no box.
inline ManagedObject* Obj(ManagedString* s) { return reinterpret_cast<ManagedObject*>(s); }

using IntList = System_Collections_Generic_List_1_Int32_t;

inline IntList* NewIntList(std::initializer_list<int32_t> values)
{
    auto* list =
        reinterpret_cast<IntList*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Int32)));
    // Allocation and construction are separate steps here, so the constructor has to run before
    // the first Add.
    System_Collections_Generic_List_1_Int32_ctor(list, nullptr);
    for (int32_t v : values)
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    return list;
}
} // namespace zentu::test::corlib
