// What the tests of Object, Array and Math share: arrays made from values, boxes, caught exceptions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Reflection.h"
#include "tests/libzentu/fixtures/ManagedArrays.h"
#include "tests/scripts/corlib/CorlibFixture.h"

namespace zentu::test::arrays
{

using CorlibArrayMathTest = zentu::test::CorlibFixture;
using zentu::test::S;
using zentu::test::Text;

// NaN compares unequal to itself, so a vector holding it can't be checked whole with EXPECT_EQ;
// test such a slot with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

inline ManagedObject* Obj(void* p) { return static_cast<ManagedObject*>(p); }

inline ManagedClass* Sys(const char* name)
{
    ManagedClass* klass = ZentuClassFromName(nullptr, "System", name);
    ZentuClassInit(klass);
    return klass;
}
inline ManagedClass* Fix(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }

// What a call raised: class, parameter name (argument exceptions only, empty when null) and message;
// empty class when nothing was raised.
struct Caught
{
    std::string klass;
    std::string param;
    std::string message;
    ManagedObject* inner = nullptr;
};

// Runs the call and turns a managed exception into plain values that a test can compare. Other C++
// exception types pass through.
template <typename F>
Caught Catch(F f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        Caught c;
        c.klass = ZentuExceptionGetClassName(wrapper.ex);
        // The class test also lets derived classes such as ArgumentNullException through. For the
        // rest, param stays empty, which is what a table row with "" expects.
        if (ZentuClassIsAssignableFrom(Sys("ArgumentException"), wrapper.ex->klass))
            if (ManagedString* param = ZentuExceptionGetParamName(wrapper.ex))
                c.param = Text(param);
        auto* e = reinterpret_cast<ZentuException*>(wrapper.ex);
        c.message = Text(e->message);
        c.inner = reinterpret_cast<ManagedObject*>(e->innerException);
        return c;
    }
    // An empty klass makes a test that expected an exception fail on its class comparison.
    return {};
}

template <typename T>
ManagedArray* MakeArray(ManagedClass* element, const std::vector<T>& values)
{
    ManagedArray* array = NewArrayOf(element, values);
    // Nothing ties T to the element class at compile time, so a wrong pairing, such as int32_t
    // values for Int16, has to be caught here by size.
    EXPECT_EQ(array->object.klass->elementSize, sizeof(T)) << element->name;
    return array;
}
inline ManagedArray* Ints(const std::vector<int32_t>& values) { return MakeArray(Sys("Int32"), values); }

// The result is a snapshot: later changes to the array don't show in it.
template <typename T>
std::vector<T> Values(ManagedArray* array)
{
    return ArrayValues<T>(array);
}

// Null elements come out as "<null>", which keeps them apart from empty strings.
inline std::vector<std::string> Strings(ManagedArray* array)
{
    std::vector<std::string> out;
    for (ManagedObject* o : Values<ManagedObject*>(array))
        out.push_back(Text(reinterpret_cast<ManagedString*>(o)));
    return out;
}

inline ManagedArray* StringArray(ManagedClass* element, const std::vector<const char*>& texts)
{
    // Each string goes into the array as it is made, where the collector sees it.
    ManagedArray* array = ZentuArrayNewFromElementClass(element, static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // A null entry gives a null element. The string is made before the slot's address is
        // taken, so no raw element address is held across that allocation.
        ManagedObject* text = texts[i] ? Obj(S(texts[i])) : nullptr;
        static_cast<ManagedObject**>(
            ZentuArrayGetElementAddress(array, sizeof(ManagedObject*), static_cast<int32_t>(i)))[0] = text;
    }
    return array;
}

inline System_Array_t* A(ManagedArray* array) { return reinterpret_cast<System_Array_t*>(array); }

// A one-dimensional array of Int32 with a lower bound (the bounded rank-1 class, "Int32[*]").
inline ManagedArray* BoundedInts(int32_t lowerBound, const std::vector<int32_t>& values)
{
    ManagedClass* klass = ZentuClassGetBoundedArrayClass(Sys("Int32"), 1, true);
    const int32_t length = static_cast<int32_t>(values.size());
    ManagedArray* array = ZentuArrayNewFull(klass, &length, &lowerBound);
    // The 0 is a storage position and not a managed index: with lower bound 5, the first value
    // still goes to position 0 and is read as index 5.
    std::memcpy(ZentuArrayGetElementAddress(array, 4, 0), values.data(), values.size() * 4);
    return array;
}

// The elements start as zeros; tests fill them through the address of position 0, in row order.
inline ManagedArray* Ints2D(int32_t rows, int32_t columns)
{
    return ZentuArrayNewRank2(ZentuClassGetArrayClass(Sys("Int32"), 2), rows, columns);
}

inline ManagedObject* BoxInt(int32_t value) { return ZentuBox(Sys("Int32"), &value); }

// ---------------------------------------------------------------- Object

} // namespace zentu::test::arrays
