// Objects, boxing, arrays and strings on the collected heap. Sizes are computed in 64 bits, so a size
// that does not fit raises instead of allocating a block shorter than what it must hold.
//
// Rules kept: array and string sizes are computed in 64 bits; a negative length or a total past 32 bits raises
// `OverflowException` ("Arithmetic operation resulted in an overflow."), a block past 4 GiB `OutOfMemoryException`;
// a short block is never allocated. A rank-2 or higher array always keeps its bounds records. Allocating runs the
// class constructor first. An initialised class with references and a descriptor, no finalizer and no static
// constructor allocates through one test of the class bits and a tail call (`ZentuGcAllocTypedOrRaise`); the rest
// goes the checked path out of line. Profiler reports cost one relaxed load until a profiler asks for them.
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Profiler.h"

#include <atomic>
#include <cstring>
#include <limits>

#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/GcStress.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Invoke.h"

namespace zentu::vm
{
namespace
{

constexpr const char* kOverflowMessage = "Arithmetic operation resulted in an overflow.";
// The largest block the runtime asks for: the array length word and element addresses are 32-bit.
constexpr uint64_t kMaximumBlockSize = std::numeric_limits<uint32_t>::max();

[[noreturn]] void RaiseOverflow() { ZentuRaiseException(ZentuExceptionNewOverflow(kOverflowMessage)); }

void* ZentuAllocateInstance(uint64_t size, ManagedClass* klass)
{
    if (size > kMaximumBlockSize)
        ZentuRaiseOutOfMemory();
    if (size < sizeof(ManagedObject))
        size = sizeof(ManagedObject);
    ZentuGcStressPoint();
    ManagedObject* object;
    if (klass->bits & kClassHasReferences)
    {
        if (klass->gcDescriptor)
        {
            object = static_cast<ManagedObject*>(ZentuGcAllocTyped(size, klass));
        }
        else
        {
            object = static_cast<ManagedObject*>(ZentuGcAlloc(size));
            if (object)
                object->klass = klass;
        }
    }
    else
    {
        object = static_cast<ManagedObject*>(ZentuGcAllocPointerFree(size));
        if (object)
        {
            object->klass = klass;
            object->monitor = nullptr;
            std::memset(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject), 0, size - sizeof(ManagedObject));
        }
    }
    if (!object)
        ZentuRaiseOutOfMemory();
    if (ZentuProfilerAllocationEventsEnabled())
        ZentuProfilerAllocation(object, klass);
    return object;
}

ManagedClass* StringClass()
{
    static ManagedClass* klass = []
    {
        ManagedClass* found = ZentuClassFromName(nullptr, "System", "String");
        if (!found)
        {
            static ZentuType stringType{{0}, ZentuTypeAttrWord(kZentuTypeString)};
            found = ZentuClassFromType(&stringType);
        }
        ZentuClassInit(found);
        return found;
    }();
    return klass;
}

ManagedString* AllocateString(uint64_t units)
{
    uint64_t size = units * 2 + 2 + 24;
    if (units > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) || size > kMaximumBlockSize)
        ZentuRaiseOutOfMemory();
    ManagedClass* klass = StringClass();
    ZentuGcStart();
    ZentuGcStressPoint();
    auto* string = static_cast<ManagedString*>(ZentuGcAllocPointerFree(size));
    if (!string)
        ZentuRaiseOutOfMemory();
    string->object.klass = klass;
    string->object.monitor = nullptr;
    string->length = static_cast<int32_t>(units);
    string->chars[units] = 0;
    if (ZentuProfilerAllocationEventsEnabled())
        ZentuProfilerAllocation(&string->object, klass);
    return string;
}

} // namespace

ManagedObject* ZentuObjectNew(ManagedClass* klass) { return ZentuObjectAllocate(klass); }

namespace
{
// Everything but the plain typed objects of ZentuObjectAllocate: out of line, so that path needs no frame.
__attribute__((noinline)) ManagedObject* ZentuObjectAllocateChecked(ManagedClass* klass)
{
    // The initialized check inline: every allocation asks it, and only the first one does the work.
    if (!(ZentuClassLoadBits(klass) & kClassInitialized))
        ZentuClassInit(klass);
    auto* object = static_cast<ManagedObject*>(ZentuAllocateInstance(klass->instanceSize, klass));
    if (klass->bits & kClassHasFinalizer)
        ZentuGcRegisterFinalizer(object);
    if ((klass->bits & kClassHasStaticConstructor) && std::atomic_ref<int32_t>(klass->cctorFinished).load() == 0)
        ZentuRunClassConstructor(klass);
    return object;
}
} // namespace

ManagedObject* ZentuObjectAllocate(ManagedClass* klass)
{
    // Most objects are of an initialised class with references and a descriptor, no finalizer and no
    // static constructor: one test of the class bits takes them straight to typed allocation, which is
    // what the full path does for them.
    constexpr uint16_t kTested = kClassInitialized | kClassHasReferences | kClassHasFinalizer | kClassHasStaticConstructor;
    const uint16_t bits = ZentuClassLoadBits(klass);
    if ((bits & kTested) == (kClassInitialized | kClassHasReferences) && klass->gcDescriptor != 0 &&
        klass->instanceSize >= sizeof(ManagedObject) && !kZentuGcStress && !ZentuProfilerAllocationEventsEnabled())
        return static_cast<ManagedObject*>(ZentuGcAllocTypedOrRaise(klass->instanceSize, klass));
    return ZentuObjectAllocateChecked(klass);
}

ManagedObject* ZentuBox(ManagedClass* klass, void* value)
{
    ZentuClassInit(klass);
    if (!(klass->bits & kClassValueType))
        return *static_cast<ManagedObject**>(value);
    if (ZentuClassIsNullable(klass))
    {
        klass = ZentuClassGetNullableArgument(klass);
        ZentuClassInit(klass);
        if (static_cast<uint8_t*>(value)[klass->instanceSize - sizeof(ManagedObject)] == 0)
            return nullptr;
    }
    ManagedObject* object = ZentuObjectAllocate(klass);
    std::memcpy(ZentuUnbox(object), value, klass->instanceSize - sizeof(ManagedObject));
    return object;
}

void ZentuUnboxNullable(ManagedObject* object, ManagedClass* nullableClass, void* destination)
{
    ManagedClass* underlying = ZentuClassGetNullableArgument(nullableClass);
    ZentuClassInit(underlying);
    size_t n = underlying->instanceSize - sizeof(ManagedObject);
    if (object)
    {
        std::memcpy(destination, ZentuUnbox(object), n);
        static_cast<uint8_t*>(destination)[n] = 1;
    }
    else
    {
        static_cast<uint8_t*>(destination)[n] = 0;
    }
}

ManagedObject* ZentuObjectClone(ManagedObject* object)
{
    ManagedClass* klass = object->klass;
    size_t size = klass->instanceSize < sizeof(ManagedObject) ? sizeof(ManagedObject) : klass->instanceSize;
    ZentuGcStart();
    ZentuGcStressPoint();
    auto* clone = static_cast<ManagedObject*>(ZentuGcAlloc(size));
    if (!clone)
        ZentuRaiseOutOfMemory();
    clone->klass = klass;
    std::memcpy(ZentuUnbox(clone), ZentuUnbox(object), size - sizeof(ManagedObject));
    if (klass->bits & kClassHasFinalizer)
        ZentuGcRegisterFinalizer(clone);
    if (ZentuProfilerAllocationEventsEnabled())
        ZentuProfilerAllocation(clone, klass);
    return clone;
}

uint32_t ZentuObjectGetHash(ManagedObject* object)
{
    uint32_t bits = static_cast<uint32_t>((reinterpret_cast<uintptr_t>(object) >> 3) & 0x1FFFFFFFu);
    return bits * 2654435761u;
}

ManagedObject* ZentuObjectIsInstanceOf(ManagedObject* object, ManagedClass* klass)
{
    if (!object)
        return nullptr;
    return ZentuClassIsAssignableFrom(klass, object->klass) ? object : nullptr;
}

ManagedArray* ZentuArrayNew(ManagedClass* arrayClass, int32_t length)
{
    ZentuClassInit(arrayClass);
    if (length < 0)
        RaiseOverflow();
    uint64_t size = static_cast<uint64_t>(length) * arrayClass->elementSize + sizeof(ManagedArray);
    auto* array = static_cast<ManagedArray*>(ZentuAllocateInstance(size, arrayClass));
    if (!(arrayClass->bits & kClassHasReferences))
        array->bounds = nullptr;
    array->length = static_cast<uint32_t>(length);
    return array;
}

ManagedArray* ZentuArrayNewFromElementClass(ManagedClass* elementClass, int32_t length)
{
    return ZentuArrayNew(ZentuClassGetArrayClass(elementClass, 1), length);
}

ManagedArray* ZentuArrayNewRank2(ManagedClass* arrayClass, int32_t length1, int32_t length2)
{
    const int32_t lengths[2] = {length1, length2};
    return ZentuArrayNewFull(arrayClass, lengths, nullptr);
}

ManagedArray* ZentuArrayNewFull(ManagedClass* arrayClass, const int32_t* lengths, const int32_t* lowerBounds)
{
    ZentuClassInit(arrayClass);
    uint32_t rank = arrayClass->rank ? arrayClass->rank : 1;
    for (uint32_t i = 0; i < rank; ++i)
        if (lengths[i] < 0)
            RaiseOverflow();
    bool vector = ZentuTypeGetKind(arrayClass->byvalType) == kZentuTypeSzArray ||
                  (lowerBounds && lowerBounds[0] == 0 && rank == 1);
    uint64_t size;
    uint64_t total;
    if (vector)
    {
        total = static_cast<uint64_t>(lengths[0]);
        size = total * arrayClass->elementSize + sizeof(ManagedArray);
    }
    else
    {
        total = 1;
        for (uint32_t i = 0; i < rank; ++i)
        {
            total *= static_cast<uint64_t>(lengths[i]);
            // The length word holds the total in 32 bits.
            if (total > std::numeric_limits<uint32_t>::max())
                RaiseOverflow();
        }
        size = ((arrayClass->elementSize * total + 35) & ~uint64_t{3}) + rank * sizeof(ZentuArrayBounds);
    }
    auto* array = static_cast<ManagedArray*>(ZentuAllocateInstance(size, arrayClass));
    array->bounds = nullptr;
    array->length = static_cast<uint32_t>(total);
    if (!vector)
    {
        auto* bounds = reinterpret_cast<ZentuArrayBounds*>(reinterpret_cast<uint8_t*>(array) + size -
                                                           rank * sizeof(ZentuArrayBounds));
        for (uint32_t i = 0; i < rank; ++i)
            bounds[i] = {lengths[i], lowerBounds ? lowerBounds[i] : 0};
        array->bounds = bounds;
    }
    return array;
}

uint32_t ZentuArrayGetByteLength(ManagedArray* array)
{
    ManagedClass* klass = array->object.klass;
    if (!array->bounds)
        return static_cast<uint32_t>(array->length) * klass->elementSize;
    uint32_t total = 1;
    for (uint32_t i = 0; i < klass->rank; ++i)
        total *= static_cast<uint32_t>(array->bounds[i].length);
    return total * klass->elementSize;
}

ManagedString* ZentuStringNewUtf8(const char* text, int32_t byteLength)
{
    std::u16string units = utils::ZentuUtf8ToUtf16(text, byteLength > 0 ? static_cast<size_t>(byteLength) : 0);
    ManagedString* string = AllocateString(units.size());
    if (!units.empty())
        std::memcpy(string->chars, units.data(), units.size() * sizeof(char16_t));
    return string;
}

ManagedString* ZentuStringNewFromCString(const char* text)
{
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        ZentuRaiseOutOfMemory();
    return ZentuStringNewUtf8(text, static_cast<int32_t>(length));
}

ManagedString* ZentuStringNewUtf16(const char16_t* units, int32_t length)
{
    ManagedString* string = ZentuStringNewSize(length);
    if (length > 0)
        std::memcpy(string->chars, units, static_cast<size_t>(length) * sizeof(char16_t));
    return string;
}

ManagedString* ZentuStringNewSize(int32_t length)
{
    if (length < 0)
        ZentuRaiseOutOfMemory();
    return AllocateString(static_cast<uint64_t>(length));
}

uint32_t ZentuStringHash(ManagedString* string)
{
    uint32_t hash = 0;
    for (int32_t i = 0; i < string->length; ++i)
        hash = hash * 31 + string->chars[i];
    return hash;
}

ManagedObject** ZentuCustomAttributeArrayNew(int32_t count)
{
    return static_cast<ManagedObject**>(
        ZentuGcAllocFixed(sizeof(ManagedObject*) * static_cast<size_t>(count > 0 ? count : 1), nullptr));
}

} // namespace zentu::vm
