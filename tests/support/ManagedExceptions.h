// What a managed call raised, as the tests of managed code compare it: "Class: message" or the class name
// alone, empty when the call returned; managed texts as UTF-8 ("<null>" for none).
#pragma once

#include <string>

#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

namespace test_support
{

inline std::string ManagedText(zentu::vm::ManagedString* text)
{
    return text != nullptr ? zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length) : std::string("<null>");
}

template <class Call>
std::string RaisedBy(Call call)
{
    try
    {
        call();
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        auto* exception = reinterpret_cast<zentu::vm::ZentuException*>(wrapper.ex);
        return std::string(zentu::vm::ZentuExceptionGetClassName(wrapper.ex)) + ": " + ManagedText(exception->message);
    }
    return "";
}

template <class Call>
std::string RaisedClassBy(Call call)
{
    try
    {
        call();
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        return zentu::vm::ZentuExceptionGetClassName(wrapper.ex);
    }
    return "";
}

} // namespace test_support
