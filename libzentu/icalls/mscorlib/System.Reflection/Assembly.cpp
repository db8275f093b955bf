// Assembly names and types, the calling assembly, and the frames of an exception's trace.
#include "libzentu/icalls/mscorlib/System.Reflection/Assembly.h"

#include <cstring>
#include <string>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/StackTrace.h"
#include "libzentu/vm/TypeNameParser.h"
#include "libzentu/utils/Unicode.h"

namespace zentu::icalls::mscorlib::Reflection
{

using vm::ManagedArray;
using vm::ManagedClass;
using vm::ManagedObject;

namespace
{

const vm::ZentuAssembly* RecordOf(ManagedObject* assembly)
{
    if (!assembly)
        vm::ZentuExceptionRaiseNullReference();
    const vm::ZentuAssembly* record;
    std::memcpy(&record, reinterpret_cast<const uint8_t*>(assembly) + sizeof(ManagedObject), sizeof record);
    return record;
}

vm::ManagedString* NewString(const std::string& text)
{
    return vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

void Put(ManagedArray* array, uint32_t index, ManagedObject* object)
{
    static_cast<ManagedObject**>(vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0))[index] = object;
}

} // namespace

ManagedObject* Assembly::GetType(ManagedObject* assembly, vm::ManagedString* name, bool throwOnError, bool ignoreCase)
{
    const std::string text = name ? utils::ZentuUtf16ToUtf8(name->chars, name->length) : std::string();
    vm::ZentuTypeNameParseInfo info;
    vm::ZentuTypeNameParser parser;
    vm::ZentuTypeNameParserInit(&parser, &info, text, false);
    const vm::ZentuType* type = nullptr;
    if (vm::ZentuTypeNameParse(&parser, true) && assembly)
        type = vm::ZentuTypeFromTypeNameInImage(vm::ZentuAssemblyGetImage(RecordOf(assembly)), info, throwOnError,
                                                ignoreCase);
    if (!type)
    {
        if (throwOnError)
            Raise(vm::ZentuExceptionNewTypeLoad());
        return nullptr;
    }
    return vm::ZentuReflectionGetTypeObject(type);
}

vm::ManagedString* Assembly::GetFullName(ManagedObject* assembly)
{
    return NewString(vm::ZentuAssemblyGetDisplayName(RecordOf(assembly)));
}

vm::ManagedString* Assembly::GetLocation(ManagedObject*) { return vm::ZentuStringNewFromCString(""); }

vm::ManagedString* Assembly::GetSimpleName(ManagedObject* assembly)
{
    return vm::ZentuStringNewFromCString(vm::ZentuAssemblyGetName(RecordOf(assembly)));
}

bool Assembly::IsGlobalAssemblyCache(ManagedObject*) { return false; }

ManagedArray* Assembly::GetTypes(ManagedObject* assembly)
{
    static ManagedClass* const typeClass = vm::ZentuClassFromName(nullptr, "System", "Type");
    const vm::ZentuImage* image = vm::ZentuAssemblyGetImage(RecordOf(assembly));
    const int32_t count = image ? vm::ZentuImageGetTypeCount(image) : 0;
    int32_t listed = 0;
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(vm::ZentuImageGetClass(image, i)->name, "<Module>") != 0)
            ++listed;
    ManagedArray* result = vm::ZentuArrayNewFromElementClass(typeClass, listed);
    uint32_t next = 0;
    for (int32_t i = 0; i < count && next < static_cast<uint32_t>(listed); ++i)
    {
        ManagedClass* klass = vm::ZentuImageGetClass(image, i);
        if (std::strcmp(klass->name, "<Module>") != 0)
            Put(result, next++, vm::ZentuReflectionGetTypeObject(klass->byvalType));
    }
    return result;
}

ManagedObject* Assembly::GetCallingAssembly()
{
    const vm::ZentuImage* image = vm::ZentuGetCallingImage();
    return image ? vm::ZentuReflectionGetAssemblyObject(vm::ZentuMetadataGetAssemblyDefinition(image->assemblyIndex))
                 : nullptr;
}

ManagedArray* StackTraceFrames::FromException(ManagedObject* exception, int32_t skip)
{
    static ManagedClass* const frameClass = vm::ZentuClassFromName(nullptr, "System.Diagnostics", "StackFrame");
    ManagedArray* trace = exception ? reinterpret_cast<vm::ZentuException*>(exception)->trace : nullptr;
    const int32_t from = skip > 0 ? skip : 0;
    const int64_t length = trace ? static_cast<int64_t>(vm::ZentuArrayGetLength(trace)) - from : 0;
    ManagedArray* frames = vm::ZentuArrayNewFromElementClass(frameClass, length > 0 ? static_cast<int32_t>(length) : 0);
    const vm::ZentuField* methodField = vm::ZentuClassGetFieldFromName(frameClass, "methodBase");
    for (int64_t k = 0; k < length; ++k)
    {
        ManagedObject* frame = vm::ZentuObjectNew(frameClass);
        Put(frames, static_cast<uint32_t>(k), frame);
        const vm::ZentuMethod* method;
        std::memcpy(&method, vm::ZentuArrayGetElementAddress(trace, sizeof(void*), static_cast<int32_t>(from + k)),
                    sizeof method);
        if (method && methodField)
        {
            ManagedObject* methodObject = vm::ZentuReflectionGetMethodObject(method, nullptr);
            std::memcpy(reinterpret_cast<uint8_t*>(frame) + vm::ZentuFieldGetOffset(methodField), &methodObject,
                        sizeof methodObject);
        }
    }
    return frames;
}

} // namespace zentu::icalls::mscorlib::Reflection
