// The liveness calculation. Visited objects are marked in the lowest bit of their class pointer, so the
// visited test is one bit; every mark is cleared before the world runs again. While the world is stopped
// this thread allocates nothing and takes no lock: the lists grow with the world running.
//
// Rules kept: the world is stopped from Begin to End, so the walk takes no lock and allocates nothing; the list of
// classes with static data is append-only and read without the class lock; field classes are looked up with
// `ZentuClassFromTypeIfMade` (makes nothing); a struct's fields are walked once its layout is computed, not only
// after its whole set-up; static strings are not walked.
#include "libzentu/vm/Liveness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm
{

namespace
{

constexpr uint16_t kLivenessFieldStatic = 0x10;
constexpr uint16_t kLivenessFieldLiteral = 0x40;
constexpr int32_t kReportBatch = 64;
constexpr uintptr_t kMark = 1;

struct ObjectList
{
    ManagedObject** items = nullptr;
    size_t length = 0;
    size_t capacity = 0;
};

} // namespace

struct ZentuLivenessState
{
    size_t firstNewIndex = 0;
    ObjectList found;
    ManagedClass* filter = nullptr;
    ObjectList work;
    ZentuLivenessReportCallback report = nullptr;
    void* userData = nullptr;
    ZentuLivenessWorldCallback onWorldStarted = nullptr;
    ZentuLivenessWorldCallback onWorldStopping = nullptr;
    const ZentuImage* corlib = nullptr;
};

namespace
{

void Reserve(ObjectList& list, size_t capacity)
{
    void* items = std::realloc(list.items, capacity * sizeof(ManagedObject*));
    if (!items)
    {
        std::fprintf(stderr, "zentu: the liveness calculation is out of memory\n");
        std::abort();
    }
    list.items = static_cast<ManagedObject**>(items);
    list.capacity = capacity;
}

bool IsMarked(const ManagedObject* object) { return (reinterpret_cast<uintptr_t>(object->klass) & kMark) != 0; }

ManagedClass* ClassOf(const ManagedObject* object)
{
    return reinterpret_cast<ManagedClass*>(reinterpret_cast<uintptr_t>(object->klass) & ~kMark);
}

void SetMarks(ObjectList& found, bool marked)
{
    for (size_t i = 0; i < found.length; ++i)
    {
        ManagedObject* object = found.items[i];
        auto bits = reinterpret_cast<uintptr_t>(ClassOf(object));
        object->klass = reinterpret_cast<ManagedClass*>(marked ? bits | kMark : bits);
    }
}

void StopWorld(ZentuLivenessState& state)
{
    if (state.onWorldStopping)
        state.onWorldStopping();
    ZentuGcStopWorld();
}

void StartWorld(ZentuLivenessState& state)
{
    ZentuGcStartWorld();
    if (state.onWorldStarted)
        state.onWorldStarted();
}

// Doubles a full list with the world running: a stopped thread may hold the allocator's lock.
void Grow(ZentuLivenessState& state, ObjectList& list)
{
    SetMarks(state.found, false);
    StartWorld(state);
    Reserve(list, list.capacity * 2);
    StopWorld(state);
    SetMarks(state.found, true);
}

void Push(ZentuLivenessState& state, ObjectList& list, ManagedObject* object)
{
    if (list.length == list.capacity)
        Grow(state, list);
    list.items[list.length++] = object;
}

bool PassesFilter(const ZentuLivenessState& state, const ManagedClass* klass)
{
    const ManagedClass* filter = state.filter;
    if (!filter)
        return true;
    uint8_t depth = filter->typeHierarchyDepth;
    return depth != 0 && klass->typeHierarchyDepth >= depth && klass->typeHierarchy &&
           klass->typeHierarchy[depth - 1] == filter;
}

bool HasReferences(const ManagedClass* klass) { return (ZentuClassLoadBits(klass) & kClassHasReferences) != 0; }

void AddObject(ZentuLivenessState& state, ManagedObject* object)
{
    if (!object || IsMarked(object))
        return;
    ManagedClass* klass = ClassOf(object);
    bool references = HasReferences(klass);
    if (references || PassesFilter(state, klass))
    {
        Push(state, state.found, object);
        object->klass = reinterpret_cast<ManagedClass*>(reinterpret_cast<uintptr_t>(klass) | kMark);
    }
    if (references)
        Push(state, state.work, object);
}

bool IsReferenceKind(uint8_t kind)
{
    switch (kind)
    {
    case kZentuTypeClass:
    case kZentuTypeObject:
    case kZentuTypeSzArray:
    case kZentuTypeArray:
    case kZentuTypeVar:
    case kZentuTypeMVar:
        return true;
    default:
        return false;
    }
}

// The class of an embedded value (a value type other than an enum), or null.
ManagedClass* EmbeddedValueClass(const ZentuType* type)
{
    uint8_t kind = ZentuTypeGetKind(type);
    if (kind != kZentuTypeValueType && kind != kZentuTypeGenericInst)
        return nullptr;
    ManagedClass* klass = ZentuClassFromTypeIfMade(type);
    if (!klass || !ZentuClassIsValueType(klass) || ZentuClassIsEnum(klass))
        return nullptr;
    return klass;
}

// A field whose slot holds an object reference (strings excluded: they reference nothing).
bool IsReferenceField(const ZentuType* type)
{
    if (ZentuTypeIsByRef(type))
        return false;
    uint8_t kind = ZentuTypeGetKind(type);
    if (IsReferenceKind(kind))
        return true;
    if (kind == kZentuTypeGenericInst)
    {
        ManagedClass* klass = ZentuClassFromTypeIfMade(type);
        return klass && !ZentuClassIsValueType(klass);
    }
    return false;
}

// Value form: the address is that of unboxed data, and field offsets count the object header.
// A struct's fields are published with its layout, before (and without) the class's whole set-up: an
// embedded struct whose class was only laid out is walked too, so what it references is not missed.
bool FieldsLaidOut(const ManagedClass* klass) { return (ZentuClassLoadBits(klass) & kClassSizeInited) != 0; }

void TraverseFields(ZentuLivenessState& state, uint8_t* address, bool valueForm, ManagedClass* klass)
{
    if (!FieldsLaidOut(klass))
        return;
    uint8_t* base = valueForm ? address - sizeof(ManagedObject) : address;
    for (ManagedClass* c = klass; c; c = c->parent)
    {
        const ZentuField* fields = c->fields;
        if (!fields)
            continue;
        for (uint16_t i = 0; i < c->fieldCount; ++i)
        {
            const ZentuField& field = fields[i];
            uint16_t attrs = ZentuTypeGetAttrs(field.type);
            if (attrs & kLivenessFieldStatic)
                continue;
            if (ManagedClass* valueClass = EmbeddedValueClass(field.type))
            {
                if (valueClass != c)
                    TraverseFields(state, base + field.offset, true, valueClass);
            }
            else if (!(attrs & kLivenessFieldLiteral) && IsReferenceField(field.type) && field.offset != -1)
            {
                AddObject(state, *reinterpret_cast<ManagedObject**>(base + field.offset));
            }
        }
    }
}

// Whether a value-type element can hold a reference.
bool ValueClassCanHoldReferences(ManagedClass* klass)
{
    if (!FieldsLaidOut(klass) || !klass->fields)
        return false;
    for (uint16_t i = 0; i < klass->fieldCount; ++i)
    {
        const ZentuField& field = klass->fields[i];
        uint16_t attrs = ZentuTypeGetAttrs(field.type);
        if (attrs & kLivenessFieldStatic)
            continue;
        if (EmbeddedValueClass(field.type))
            return true;
        if (!(attrs & kLivenessFieldLiteral) && IsReferenceField(field.type))
            return true;
    }
    return false;
}

void Drain(ZentuLivenessState& state);

void TraverseArray(ZentuLivenessState& state, ManagedArray* array, ManagedClass* arrayClass)
{
    ManagedClass* element = arrayClass->elementClass;
    if (!element)
        return;
    bool valueElements = ZentuClassIsValueType(element);
    if (valueElements && !ValueClassCanHoldReferences(element))
        return;
    uint32_t length = ZentuArrayGetLength(array);
    uint32_t elementSize = arrayClass->elementSize;
    for (uint32_t i = 0; i < length; ++i)
    {
        auto* address = static_cast<uint8_t*>(ZentuArrayGetElementAddress(array, elementSize, static_cast<int32_t>(i)));
        if (valueElements)
            TraverseFields(state, address, true, element);
        else
            AddObject(state, *reinterpret_cast<ManagedObject**>(address));
        if ((i & 63) == 63)
            Drain(state);
    }
}

void TraverseObject(ZentuLivenessState& state, ManagedObject* object)
{
    ManagedClass* klass = ClassOf(object);
    uintptr_t descriptor = klass->gcDescriptor;
    if (descriptor & 1)
    {
        auto** words = reinterpret_cast<ManagedObject**>(object);
        for (int i = 0; i < 62; ++i)
            if (descriptor & (uintptr_t{1} << (63 - i)))
                AddObject(state, words[i]);
    }
    else if (klass->rank != 0)
    {
        TraverseArray(state, reinterpret_cast<ManagedArray*>(object), klass);
    }
    else
    {
        TraverseFields(state, reinterpret_cast<uint8_t*>(object), false, klass);
    }
}

void Drain(ZentuLivenessState& state)
{
    while (state.work.length)
        TraverseObject(state, state.work.items[--state.work.length]);
}

void Report(ZentuLivenessState& state)
{
    void* batch[kReportBatch];
    int32_t count = 0;
    for (size_t i = state.firstNewIndex; i < state.found.length; ++i)
    {
        ManagedObject* object = state.found.items[i];
        if (!PassesFilter(state, ClassOf(object)))
            continue;
        batch[count++] = object;
        if (count == kReportBatch)
        {
            state.report(batch, count, state.userData);
            count = 0;
        }
    }
    if (count)
        state.report(batch, count, state.userData);
}

void StartTraversal(ZentuLivenessState& state)
{
    state.firstNewIndex = state.found.length;
    state.work.length = 0;
}

} // namespace

ZentuLivenessState* ZentuLivenessBegin(ManagedClass* filter, int32_t expectedCount, ZentuLivenessReportCallback report,
                                       void* userData, ZentuLivenessWorldCallback onWorldStarted,
                                       ZentuLivenessWorldCallback onWorldStopping)
{
    auto* state = new ZentuLivenessState();
    size_t n = expectedCount > 1000 ? static_cast<size_t>(expectedCount) : 1000;
    Reserve(state->found, 4 * n);
    Reserve(state->work, n);
    state->filter = filter;
    state->report = report;
    state->userData = userData;
    state->onWorldStarted = onWorldStarted;
    state->onWorldStopping = onWorldStopping;
    state->corlib = ZentuGetCorlibImage();
    if (filter)
        ZentuClassSetupTypeHierarchy(filter);
    StopWorld(*state);
    return state;
}

void ZentuLivenessFromRoot(ManagedObject* root, ZentuLivenessState* state)
{
    StartTraversal(*state);
    if (root)
        Push(*state, state->work, root);
    Drain(*state);
    Report(*state);
}

void ZentuLivenessFromStatics(ZentuLivenessState* state)
{
    StartTraversal(*state);
    ZentuClassGetClassesWithStaticData(
        [](ManagedClass* klass, void* user)
        {
            auto& s = *static_cast<ZentuLivenessState*>(user);
            if (!klass || klass->image == s.corlib || !FieldsLaidOut(klass))
                return;
            auto* data = static_cast<uint8_t*>(klass->staticFields);
            if (!data || !klass->fields)
                return;
            for (uint16_t i = 0; i < klass->fieldCount; ++i)
            {
                const ZentuField& field = klass->fields[i];
                uint16_t attrs = ZentuTypeGetAttrs(field.type);
                if (!(attrs & kLivenessFieldStatic) || (attrs & kLivenessFieldLiteral) || field.offset == -1)
                    continue;
                if (ManagedClass* valueClass = EmbeddedValueClass(field.type))
                    TraverseFields(s, data + field.offset, true, valueClass);
                else if (IsReferenceField(field.type))
                    AddObject(s, *reinterpret_cast<ManagedObject**>(data + field.offset));
            }
        },
        state);
    Drain(*state);
    Report(*state);
}

void ZentuLivenessEnd(ZentuLivenessState* state)
{
    SetMarks(state->found, false);
    StartWorld(*state);
    std::free(state->found.items);
    std::free(state->work.items);
    delete state;
}

} // namespace zentu::vm
