// Natives of the compiler-services helpers: the offset of a string's characters and array
// initialisation from a field's static data.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ZentuField;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::CompilerServices
{

struct RuntimeHelpers
{
    // 20: the byte offset of the first UTF-16 character in a string object.
    static int32_t OffsetToStringData();
    // Copies element size x length bytes of the field's static data into the array. ArgumentException
    // ("array") for elements that are or hold references, ("field_handle") for a field without static
    // data or with less of it than the array holds; ArgumentNullException for a null argument.
    static void InitializeArray(vm::ManagedArray* array, const vm::ZentuField* field);
};

} // namespace zentu::icalls::mscorlib::CompilerServices
