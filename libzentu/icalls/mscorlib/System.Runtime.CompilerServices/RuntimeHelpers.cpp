// The compiler-services helpers.
//
// Rules kept: `InitializeArray` refuses every value type holding references (generic instances too) and a field
// whose data ends before the array's bytes ("The field's data is shorter than the array."); null arguments raise
// ArgumentNullException.
#include "libzentu/icalls/mscorlib/System.Runtime.CompilerServices/RuntimeHelpers.h"

#include <cstddef>
#include <cstring>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Generic.h"

namespace zentu::icalls::mscorlib::CompilerServices
{

int32_t RuntimeHelpers::OffsetToStringData() { return static_cast<int32_t>(offsetof(vm::ManagedString, chars)); }

void RuntimeHelpers::InitializeArray(vm::ManagedArray* array, const vm::ZentuField* field)
{
    if (!array)
        RaiseArgumentNull("array");
    if (!field)
        RaiseArgumentNull("field_handle");
    vm::ManagedClass* element = array->object.klass->elementClass;
    if (element && vm::ZentuClassIsEnum(element) && element->elementClass)
        element = element->elementClass;
    // Any value type that holds references is refused, a generic instance too: its references would be
    // written from raw bytes.
    bool references = !element || vm::ZentuTypeIsReference(element->byvalType);
    if (!references)
    {
        vm::ZentuClassInit(element);
        references = (element->bits & vm::kClassHasReferences) != 0;
    }
    if (references)
        RaiseArgument("array", "Cannot initialize array containing references");
    size_t available = 0;
    const uint8_t* data = vm::ZentuFieldGetRvaData(field, &available);
    if (!data)
        RaiseArgument("field_handle", "Field doesn't have an RVA");
    const uint64_t bytes =
        static_cast<uint64_t>(vm::ZentuClassGetArrayElementSize(array->object.klass)) * vm::ZentuArrayGetLength(array);
    // The data table ends where the metadata ends: never read past it.
    if (bytes > available)
        RaiseArgument("field_handle", "The field's data is shorter than the array.");
    if (bytes)
        std::memcpy(vm::ZentuArrayGetElementAddress(array, 1, 0), data, static_cast<size_t>(bytes));
}

} // namespace zentu::icalls::mscorlib::CompilerServices
