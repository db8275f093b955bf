// What the natives' tests share: the fixture runtime started once, core classes by name, arrays made
// from values and read back, and what a call raised.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "tests/libzentu/fixtures/ManagedArrays.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

namespace zentu::test::icalls
{

using namespace zentu::vm;
using namespace zentu::gen;

class IcallTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { StartFixtureRuntime(); }
};

inline ManagedClass* Core(const char* namespaze, const char* name)
{
    ManagedClass* klass = ZentuClassFromName(nullptr, namespaze, name);
    ZentuClassInit(klass);
    return klass;
}
inline ManagedClass* Sys(const char* name) { return Core("System", name); }
inline ManagedClass* Fix(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }
inline ManagedObject* TypeObject(ManagedClass* klass) { return ZentuReflectionGetTypeObject(klass->byvalType); }

inline ManagedString* S(const char* text) { return ZentuStringNewFromCString(text); }
inline std::string Text(ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}
inline std::string Text(ManagedObject* s) { return Text(reinterpret_cast<ManagedString*>(s)); }

template <typename T>
ManagedObject* BoxOf(const char* name, T value)
{
    return ZentuBox(Sys(name), &value);
}

template <typename T>
ManagedArray* MakeArray(ManagedClass* element, const std::vector<T>& values)
{
    return NewArrayOf(element, values);
}
inline ManagedArray* Ints(const std::vector<int32_t>& values) { return MakeArray(Sys("Int32"), values); }

template <typename T>
std::vector<T> Values(ManagedArray* array)
{
    return ArrayValues<T>(array);
}

inline std::vector<std::string> Strings(ManagedArray* array)
{
    std::vector<std::string> out;
    for (ManagedObject* o : Values<ManagedObject*>(array))
        out.push_back(Text(o));
    return out;
}

// Each string goes into the array as it is made, where the collector sees it.
inline ManagedArray* StringArray(ManagedClass* element, const std::vector<const char*>& texts)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(element, static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
    {
        ManagedObject* text = texts[i] ? reinterpret_cast<ManagedObject*>(S(texts[i])) : nullptr;
        static_cast<ManagedObject**>(ZentuArrayGetElementAddress(array, sizeof(void*), 0))[i] = text;
    }
    return array;
}

// What a call raised: class, parameter name (argument exceptions, empty when null) and message
// ("<null>" when none); an empty class when it returned.
struct Caught
{
    std::string klass;
    std::string param;
    std::string message;
};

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
        if (ZentuClassIsAssignableFrom(Sys("ArgumentException"), wrapper.ex->klass))
            if (ManagedString* param = ZentuExceptionGetParamName(wrapper.ex))
                c.param = Text(param);
        c.message = Text(reinterpret_cast<ZentuException*>(wrapper.ex)->message);
        return c;
    }
    return {};
}

} // namespace zentu::test::icalls
