// The fixture every class library test runs on: the fixture assembly's runtime, started once, and the
// headers the tests share.
#pragma once

#include <cstdlib>

#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/fixtures/ManagedItems.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace zentu::test
{

class CorlibFixture : public testing::Test
{
protected:
    // Numbers and dates without a culture given follow the locale: the tests pin it to en-US.
    static void SetUpTestSuite()
    {
        setenv("LC_ALL", "en_US.UTF-8", 1);
        StartFixtureRuntime();
    }
};

// A new string of the text; null for null.
inline ManagedString* S(const char* text) { return text ? ZentuStringNewFromCString(text) : nullptr; }
// The string's text; "<null>" for null.
inline std::string Text(ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// The class and message of what the call raised, "InvalidOperationException: ..."; empty when it returned.
template <typename F>
std::string Raised(F f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        return std::string(ZentuExceptionGetClassName(wrapper.ex)) + ": " +
               Text(reinterpret_cast<ZentuException*>(wrapper.ex)->message);
    }
    return "";
}

} // namespace zentu::test
