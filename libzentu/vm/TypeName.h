// Writing type names in the runtime's four formats, and the full names of methods.
#pragma once

#include <string>

namespace zentu::vm
{

struct ZentuType;
struct ZentuMethod;

enum TypeNameFormat : int
{
    kTypeNameFormatIL = 0,
    kTypeNameFormatReflection = 1,
    kTypeNameFormatFullName = 2,
    kTypeNameFormatAssemblyQualified = 3,
};

// Appends the type's name; with the nested-prefix flag, a class's name stops before its generic part.
void ZentuTypeNameAppend(std::string& out, const ZentuType* type, TypeNameFormat format, bool nestedPrefix);
std::string ZentuTypeGetName(const ZentuType* type, TypeNameFormat format);
// The declaring type's full name, "::" and the method name; the bare name without a declaring class.
std::string ZentuMethodGetFullName(const ZentuMethod* method);

} // namespace zentu::vm
