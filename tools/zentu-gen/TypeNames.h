// The primitive types of the declaration language and the spelling of managed names as C++ names.
#pragma once

#include <cstdint>
#include <string>

namespace zentu::gen
{

struct Primitive
{
    const char* keyword;
    const char* fullName;
    uint8_t kind;
    const char* cpp;
    const char* shortName;
};

const Primitive* PrimitiveByKeyword(const std::string& word);
const Primitive* PrimitiveByFullName(const std::string& name);
const Primitive* PrimitiveByKind(uint8_t kind);
// A managed name as a C++ identifier: '<' '>' '$' as U3C U3E U24, other non-identifier characters as '_',
// C++ keywords with a trailing '_'.
// Runs of underscores become one, since an identifier holding "__" is reserved in C++.
std::string Sanitize(const std::string& name);
std::string CollapseUnderscores(const std::string& name);
// The C++ name of a field: Sanitize's, with the iterator classes' fields named m_State, m_Current and
// m_This, and "m" before a reserved leading underscore and capital (_Major is m_Major).
std::string FieldCppName(const std::string& name);

} // namespace zentu::gen
