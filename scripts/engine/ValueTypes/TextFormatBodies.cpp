// TextFormat: the one formatting method behind the texts of the script API, and the value types' helpers
// that build its argument arrays.
#include "ValueSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

// Both arguments pass through unchanged, so the placeholder rules, and the failure for a malformed
// format or a missing argument, are those of String.Format.
ManagedString* VornaEngine_TextFormat_Format_String_ObjectArray(ManagedString* format_, ManagedArray* args_,
                                                                const ZentuMethod*)
{
    // The direct call runs String's class constructor first.
    return Call_System_String_Format_String_ObjectArray(format_, args_);
}

namespace engine
{

// Takes arguments that are already objects; the two float helpers below make their own from raw
// floats.
ManagedString* FormatBoxed(const char* format, std::initializer_list<ManagedObject*> arguments)
{
    // The array is exactly as long as the list, so the loop fills every slot and placeholder {n}
    // finds the n-th argument.
    ManagedArray* args = zentu::vm::ZentuArrayNewFromElementClass(ClassOf(zentu::gen::kType_System_Object),
                                                                  static_cast<int32_t>(arguments.size()));
    int32_t i = 0;
    for (ManagedObject* argument : arguments)
        *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(args, sizeof(ManagedObject*), i++)) =
            argument;
    return VornaEngine::TextFormat::Format(zentu::vm::ZentuStringNewFromCString(format), args);
}

// With the format "({0:F1}, {1:F1})" and the values 1 and 2.5, the array holds two boxed Singles
// and the F1 in each placeholder does the rounding.
ManagedString* FormatFloats(const char* format, std::initializer_list<float> values)
{
    ManagedArray* args = zentu::vm::ZentuArrayNewFromElementClass(ClassOf(zentu::gen::kType_System_Object),
                                                                  static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (float value : values)
    {
        // Each box goes into the array before the next one is allocated, so the array keeps the
        // earlier boxes reachable.
        ManagedObject* boxed = BoxFloat(value);
        *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(args, sizeof(ManagedObject*), i++)) =
            boxed;
    }
    return VornaEngine::TextFormat::Format(zentu::vm::ZentuStringNewFromCString(format), args);
}

// The caller's format applies to each number separately, so the outer format needs only bare
// placeholders such as {0}.
ManagedString* FormatFloatsAs(const char* format, ManagedString* elementFormat, std::initializer_list<float> values)
{
    ManagedArray* args = zentu::vm::ZentuArrayNewFromElementClass(ClassOf(zentu::gen::kType_System_Object),
                                                                  static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (float value : values)
    {
        // ToString is an instance method and takes the address of a Single, hence the named local.
        System::Single single{value};
        // A string is already a reference, so it is stored as an object without boxing.
        ManagedString* text = Call_System_Single_ToString_String(&single, elementFormat);
        *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(args, sizeof(ManagedObject*), i++)) =
            reinterpret_cast<ManagedObject*>(text);
    }
    return VornaEngine::TextFormat::Format(zentu::vm::ZentuStringNewFromCString(format), args);
}

} // namespace engine
