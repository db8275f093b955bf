// Assembly names and types, the calling assembly, and the frames of an exception's trace.
//
// Rules kept: `GetFrameInfo` passes over the frames of StackFrame and StackTrace and counts skip from their caller
// (the library calls the native directly, so no runtime frames are subtracted); `CustomAttributes::GetData` passes
// the attribute class's own parameterless constructor (null without one), never a base class's; `FillName` sets
// "hashalg" to SHA-1 (0x8004), as the metadata keeps none.
#include "libzentu/icalls/mscorlib/System.Reflection/Assembly.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Reflection/ManifestResourceFile.h"
#include "libzentu/os/File.h"
#include "libzentu/utils/Path.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/MetadataFormat.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Generic.h"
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

// Reads the native record of a managed assembly object, kept as a pointer right after the object
// header. The object's class is not checked, so callers must pass an assembly object.
const vm::ZentuAssembly* RecordOf(ManagedObject* assembly)
{
    // Raising leaves the method, so callers can use the result without a null test of their own
    // for the object.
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
    // Addresses element 0 and then indexes by pointer. There is no bounds check, so the index must
    // be below the array's length.
    static_cast<ManagedObject**>(vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0))[index] = object;
}

// Sets the field of that name when the object's class has one; value points at the value, or is the
// reference itself for a reference field.
void SetFieldIfPresent(ManagedObject* object, const char* name, void* value)
{
    // A field the class library does not have is passed over silently, so the callers can list
    // fields without testing for each.
    if (const vm::ZentuField* field = vm::ZentuClassGetFieldFromName(object->klass, name))
        vm::ZentuFieldSetValue(object, field, value);
}

void SetIntFieldIfPresent(ManagedObject* object, const char* name, int32_t value)
{
    // An int field is set from the memory holding the value, hence the address; it is valid just
    // for this call.
    SetFieldIfPresent(object, name, &value);
}

// The whole resource file of an image, mapped read-only for the life of the process.
struct MappedResourceFile
{
    const uint8_t* base;
    size_t size;
};

// Guards mapping an image's file and resolving a resource's address, so each happens once.
std::mutex& ResourceMutex()
{
    // Made on first use; C++ guarantees that threads arriving together still get one mutex.
    static std::mutex mutex;
    return mutex;
}

// Under the resource mutex: the cached mapping, or the file opened, mapped and cached now; null when the
// file is missing or cannot be mapped (looked for again next time).
const MappedResourceFile* MapResourceFile(const vm::ZentuImage* image)
{
    if (void* cached = vm::ZentuImageGetCachedResourceData(image))
        return static_cast<const MappedResourceFile*>(cached);
    // For an image named mscorlib.dll this gives Resources/mscorlib.dll-resources.dat under the
    // data directory.
    const std::string path = utils::ZentuPathCombine(utils::ZentuPathCombine(vm::ZentuGetDataDir(), "Resources"),
                                                     std::string(image->name) + "-resources.dat");
    os::ErrorCode error = os::kErrorSuccess;
    os::FileHandle* handle = os::ZentuOsFileOpen(path, os::kOpen, os::kAccessRead, os::kShareRead, 0, &error);
    // Both null and the invalid handle count as a file that did not open. Nothing is cached, so a
    // later call tries again.
    if (!handle || handle == os::kInvalidFileHandle)
        return nullptr;
    error = os::kErrorSuccess;
    const int64_t length = os::ZentuOsFileGetLength(handle, &error);
    // An empty file cannot be mapped; it holds no resources either.
    void* base = error == os::kErrorSuccess && length > 0 ? os::ZentuOsMemoryMap(handle, 0, 0) : nullptr;
    error = os::kErrorSuccess;
    // The handle is closed whether or not the mapping worked, since a mapping outlives the handle
    // it was made from. If the close fails, the mapping is given up as well.
    if (!os::ZentuOsFileClose(handle, &error) || error != os::kErrorSuccess)
    {
        if (base)
            os::ZentuOsMemoryUnmap(base, 0);
        return nullptr;
    }
    // Null here covers an unreadable length, an empty file and a failed mapping alike.
    if (!base)
        return nullptr;
    // Allocated because the image's cache keeps a bare pointer to it; later calls cast that
    // pointer back to this type.
    auto* file = new MappedResourceFile{static_cast<const uint8_t*>(base), static_cast<size_t>(length)};
    vm::ZentuImageSetCachedResourceData(image, file);
    return file;
}

} // namespace

void Assembly::FillName(ManagedObject* assembly, ManagedObject* assemblyName)
{
    const vm::ZentuAssembly* record = RecordOf(assembly);
    if (!assemblyName)
        vm::ZentuExceptionRaiseNullReference();
    const std::string name = vm::ZentuAssemblyGetName(record);
    SetFieldIfPresent(assemblyName, "name", NewString(name));
    // The name with .dll and no directory: mscorlib gives mscorlib.dll.
    SetFieldIfPresent(assemblyName, "codebase", NewString(name + ".dll"));
    SetIntFieldIfPresent(assemblyName, "major", record->major);
    SetIntFieldIfPresent(assemblyName, "minor", record->minor);
    SetIntFieldIfPresent(assemblyName, "build", record->build);
    SetIntFieldIfPresent(assemblyName, "revision", record->revision);
    if (const vm::ZentuField* field = vm::ZentuClassGetFieldFromName(assemblyName->klass, "cultureinfo"))
    {
        // The culture class is found through the type of the field, and its invariant culture
        // through a static field, which is why the value is read below with a null object.
        ManagedClass* cultureClass = vm::ZentuClassFromType(vm::ZentuFieldGetType(field));
        const vm::ZentuField* invariant =
            cultureClass ? vm::ZentuClassGetFieldFromName(cultureClass, "invariant_culture_info") : nullptr;
        vm::ZentuFieldSetValue(assemblyName, field,
                               invariant ? vm::ZentuFieldGetValueObject(invariant, nullptr) : nullptr);
    }
    SetIntFieldIfPresent(assemblyName, "flags", static_cast<int32_t>(record->flags));
    // The metadata keeps no hash algorithm; an assembly's manifest is hashed with SHA-1.
    SetIntFieldIfPresent(assemblyName, "hashalg", 0x8004);
    SetFieldIfPresent(assemblyName, "keypair", nullptr);
    // Looked up once for the process and used for both byte arrays below.
    static ManagedClass* const byteClass = vm::ZentuClassFromName(nullptr, "System", "Byte");
    // The public key is an empty array rather than null.
    SetFieldIfPresent(assemblyName, "publicKey", vm::ZentuArrayNewFromElementClass(byteClass, 0));
    bool hasToken = false;
    // One byte other than zero is enough to count as a token. Without one the keyToken field gets
    // null, not an array of eight zeros.
    for (uint8_t b : record->publicKeyToken)
        hasToken = hasToken || b != 0;
    ManagedArray* token = nullptr;
    if (hasToken)
    {
        token = vm::ZentuArrayNewFromElementClass(byteClass, 8);
        std::memcpy(vm::ZentuArrayGetElementAddress(token, 1, 0), record->publicKeyToken, 8);
    }
    SetFieldIfPresent(assemblyName, "keyToken", token);
    SetIntFieldIfPresent(assemblyName, "versioncompat", 2);
    if (const vm::ZentuField* field = vm::ZentuClassGetFieldFromName(assemblyName->klass, "version"))
    {
        ManagedClass* versionClass = vm::ZentuClassFromType(vm::ZentuFieldGetType(field));
        // The parts are written straight into the fields of the new object, with no constructor
        // called here. It goes into the name only after they are set, and a class that cannot be
        // resolved leaves the version null.
        ManagedObject* version = versionClass ? vm::ZentuObjectNew(versionClass) : nullptr;
        if (version)
        {
            SetIntFieldIfPresent(version, "_Major", record->major);
            SetIntFieldIfPresent(version, "_Minor", record->minor);
            SetIntFieldIfPresent(version, "_Build", record->build);
            SetIntFieldIfPresent(version, "_Revision", record->revision);
        }
        vm::ZentuFieldSetValue(assemblyName, field, version);
    }
    SetIntFieldIfPresent(assemblyName, "processor_architecture", 1);
}

const void* Assembly::GetManifestResource(ManagedObject* assembly, vm::ManagedString* name, int32_t* size,
                                          ManagedObject** module)
{
    // A null assembly raises here, even when the name is null too. The other failures return null
    // and leave `size` and `module` unwritten.
    const vm::ZentuImage* image = vm::ZentuAssemblyGetImage(RecordOf(assembly));
    if (!image || !name)
        return nullptr;
    const MappedResourceFile* file;
    {
        // Held for the mapping alone. The block ends before the lock is taken again below, as a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(ResourceMutex());
        file = MapResourceFile(image);
    }
    if (!file)
        return nullptr;
    // The directory is read from the read-only mapping without the lock.
    std::vector<ManifestResourceRecord> records;
    // The directory is parsed on each call; what gets cached is the mapping and the resource's
    // address.
    ReadManifestResourceDirectory(file->base, file->size, &records);
    const std::string wanted = utils::ZentuUtf16ToUtf8(name->chars, name->length);
    const ManifestResourceRecord* record = FindManifestResource(records, wanted);
    if (!record)
        return nullptr;
    *module = vm::ZentuReflectionGetModuleObject(image);
    *size = record->size;
    // Two threads may have found the same resource by now. The first to get the lock adds the
    // address and the second takes it from the cache.
    std::lock_guard<std::mutex> lock(ResourceMutex());
    if (void* cached = vm::ZentuImageGetCachedManifestResource(image, wanted.c_str()))
        return cached;
    // The offset counts from the start of the file. The const is dropped for the cache's sake
    // alone; the pages are mapped read-only and must not be written.
    void* address = const_cast<uint8_t*>(file->base) + record->offset;
    vm::ZentuImageAddCachedManifestResource(image, wanted.c_str(), record->size, address);
    return address;
}

ManagedObject* Assembly::GetType(ManagedObject* assembly, vm::ManagedString* name, bool throwOnError, bool ignoreCase)
{
    // A null name is parsed as an empty text and does not raise by itself.
    const std::string text = name ? utils::ZentuUtf16ToUtf8(name->chars, name->length) : std::string();
    vm::ZentuTypeNameParseInfo info;
    vm::ZentuTypeNameParser parser;
    vm::ZentuTypeNameParserInit(&parser, &info, text, false);
    const vm::ZentuType* type = nullptr;
    // The assembly is tested before RecordOf would raise on null, so a null assembly ends as a
    // type not found.
    if (vm::ZentuTypeNameParse(&parser, true) && assembly)
        type = vm::ZentuTypeFromTypeNameInImage(vm::ZentuAssemblyGetImage(RecordOf(assembly)), info, throwOnError,
                                                ignoreCase);
    if (!type)
    {
        // A failed parse and a failed lookup both arrive here, and `throwOnError` chooses between
        // an exception and null.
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

// The argument is not read, so a null assembly does not raise here.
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
    // An assembly without an image gives an empty array, not null.
    const int32_t count = image ? vm::ZentuImageGetTypeCount(image) : 0;
    int32_t listed = 0;
    // The array's size is fixed when it is made, so the types are counted first. <Module> is the
    // class that holds a module's global members and is left out: four classes with it among them
    // give an array of 3.
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(vm::ZentuImageGetClass(image, i)->name, "<Module>") != 0)
            ++listed;
    ManagedArray* result = vm::ZentuArrayNewFromElementClass(typeClass, listed);
    uint32_t next = 0;
    // The test on `next` keeps the index inside the array, which Put does not check.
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
    // Without a calling image the answer is null, not an exception.
    const vm::ZentuImage* image = vm::ZentuGetCallingImage();
    return image ? vm::ZentuReflectionGetAssemblyObject(vm::ZentuMetadataGetAssemblyDefinition(image->assemblyIndex))
                 : nullptr;
}

ManagedArray* StackTraceFrames::FromException(ManagedObject* exception, int32_t skip)
{
    static ManagedClass* const frameClass = vm::ZentuClassFromName(nullptr, "System.Diagnostics", "StackFrame");
    // The object is read as an exception without a check of its class. A null exception, or one
    // with no trace yet, gives an empty array.
    ManagedArray* trace = exception ? reinterpret_cast<vm::ZentuException*>(exception)->trace : nullptr;
    // A negative skip counts as 0.
    const int32_t from = skip > 0 ? skip : 0;
    // Signed 64-bit, so a skip beyond the end goes below zero instead of wrapping: 5 frames with
    // skip 2 leave 3, while 3 frames with skip 5 give -2, and so an empty array.
    const int64_t length = trace ? static_cast<int64_t>(vm::ZentuArrayGetLength(trace)) - from : 0;
    ManagedArray* frames = vm::ZentuArrayNewFromElementClass(frameClass, length > 0 ? static_cast<int32_t>(length) : 0);
    const vm::ZentuField* methodField = vm::ZentuClassGetFieldFromName(frameClass, "methodBase");
    for (int64_t k = 0; k < length; ++k)
    {
        ManagedObject* frame = vm::ZentuObjectNew(frameClass);
        // Stored before the method object is made, so the array already refers to the frame during
        // that allocation.
        Put(frames, static_cast<uint32_t>(k), frame);
        const vm::ZentuMethod* method;
        // The elements of the trace are native method pointers, not objects. With skip 2, frame 0
        // takes element 2.
        std::memcpy(&method, vm::ZentuArrayGetElementAddress(trace, sizeof(void*), static_cast<int32_t>(from + k)),
                    sizeof method);
        // An entry without a method still gets its frame, with the method field not set, so the
        // positions match the trace.
        if (method && methodField)
        {
            ManagedObject* methodObject = vm::ZentuReflectionGetMethodObject(method, nullptr);
            // The reference is written directly at the field's offset, counted from the start of
            // the frame object.
            std::memcpy(reinterpret_cast<uint8_t*>(frame) + vm::ZentuFieldGetOffset(methodField), &methodObject,
                        sizeof methodObject);
        }
    }
    return frames;
}

namespace
{

ManagedClass* ClassOfType(ManagedObject* type)
{
    const vm::ZentuType* record = TypeOfObject(type);
    return record ? vm::ZentuClassFromType(record) : nullptr;
}

ManagedClass* GenericDefinitionOf(ManagedClass* klass)
{
    // Brings the instantiations of a generic class to one definition, so List<int> and
    // List<string> compare equal; a class that is not generic stands for itself.
    return klass->genericClass ? vm::ZentuGenericClassGetDefinition(klass->genericClass) : klass;
}

} // namespace

ManagedObject* MemberHandles::FieldFromHandle(const vm::ZentuField* field, ManagedObject* type)
{
    if (!field)
        return nullptr;
    ManagedClass* declaring = vm::ZentuFieldGetParent(field);
    if (type)
    {
        ManagedClass* klass = ClassOfType(type);
        // The given type must be the declaring class or derive from it. For a field of A, a type B
        // derived from A is found after one step; an unrelated type runs out of parents and gives
        // null.
        while (klass && klass != declaring)
            klass = klass->parent;
        if (!klass)
            return nullptr;
    }
    // The field object is made for the declaring class even when a derived type was given.
    return vm::ZentuReflectionGetFieldObject(declaring, field);
}

ManagedObject* MemberHandles::MethodFromHandle(const vm::ZentuMethod* method, ManagedObject* type)
{
    if (!method)
        return nullptr;
    ManagedClass* declaring = vm::ZentuMethodGetDeclaringClass(method);
    if (!type)
        return vm::ZentuReflectionGetMethodObject(method, declaring);
    ManagedClass* klass = ClassOfType(type);
    // Unlike the field look-up, this does not walk the parents: a derived class is refused. Only
    // the generic definitions must match, so a method of List<T> can be asked for with List<int>.
    if (!klass || !declaring || GenericDefinitionOf(klass) != GenericDefinitionOf(declaring))
        return nullptr;
    // Made for the given class, so the result belongs to the instantiation asked for.
    return vm::ZentuReflectionGetMethodObject(method, klass);
}

namespace
{

bool IsStackClass(const vm::ZentuMethod* method)
{
    // A null method is not a stack class, so PickFrame counts it like other frames.
    const ManagedClass* klass = method ? vm::ZentuMethodGetDeclaringClass(method) : nullptr;
    return klass && std::strcmp(klass->namespaze, "System.Diagnostics") == 0 &&
           (std::strcmp(klass->name, "StackFrame") == 0 || std::strcmp(klass->name, "StackTrace") == 0);
}

} // namespace

// The bodies call this native directly, so the trace holds no call frames of the runtime's own to step
// over: only the frames of the two stack classes (when not inlined) are left out before skip counts.
const vm::ZentuMethod* StackTraceFrames::PickFrame(const vm::ZentuMethod* const* trace, int32_t count, int32_t skip)
{
    // A negative skip would never count down to 0, so it is refused before the walk.
    if (skip < 0)
        return nullptr;
    int32_t left = skip;
    // The newest call is at the end of the trace, so the walk runs backwards.
    for (int32_t i = count - 1; i >= 0; --i)
    {
        if (IsStackClass(trace[i]))
            continue;
        // Compares, then counts down. For Main, Work, StackTrace the last is passed over; skip 0
        // gives Work, skip 1 gives Main, and skip 2 runs off the start and gives null.
        if (left-- == 0)
            return trace[i];
    }
    return nullptr;
}

bool StackTraceFrames::GetFrameInfo(int32_t skip, ManagedObject** method)
{
    // Taken by reference, so the frames are not copied; the picked method is a pointer of its own
    // and does not depend on the vector afterwards.
    const std::vector<const vm::ZentuMethod*>& trace = vm::ZentuStackTraceCapture();
    const vm::ZentuMethod* picked = PickFrame(trace.data(), static_cast<int32_t>(trace.size()), skip);
    // With too large a skip the answer is false and `method` is left as it was.
    if (!picked)
        return false;
    *method = vm::ZentuReflectionGetMethodObject(picked, vm::ZentuMethodGetDeclaringClass(picked));
    return true;
}

} // namespace zentu::icalls::mscorlib::Reflection
