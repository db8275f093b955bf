// Stand-in for the class records of types and classes: class creation from type definitions (with
// names, sizes, parent and counts), a bare record per other type kind, and set-up of methods and
// fields from the metadata, array classes with element sizes, and whether instances hold references.
// No vtables, interfaces, layout or collector descriptors yet (objects with references are scanned
// conservatively).
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFile.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm {
namespace {

// Hands out ManagedClass records and fills them in on demand. ZentuClassFromType sorts a type by
// its kind: definitions go to ZentuClassFromTypeDefinitionIndex, a generic instance starts as a
// copy of its definition's record, and primitives, arrays and pointers are found by a string key.
// ZentuClassInit later initialises the parent, builds the method and field records, and then works
// out whether instances hold references. The maps of records are shared and guarded by one
// recursive lock. Classes are compared by pointer, so a second record for the same type would
// break those comparisons.
constexpr uint16_t kFieldAttributeStatic = 0x0010;
constexpr uint16_t kFieldAttributeLiteral = 0x0040;

// Recursive because locked functions call each other: ZentuClassInit holds it while
// ZentuClassSetupMethods, ZentuClassSetupFields and ZentuClassFromType take it again. A plain
// mutex would deadlock there.
std::recursive_mutex& ClassLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Keyed by type definition index. Read and written under ClassLock.
std::map<int32_t, ManagedClass*>& ClassesByDefinition()
{
    static std::map<int32_t, ManagedClass*> classes;
    return classes;
}

// Two forms of key share this map: plain names such as "Int32" for built-in kinds, and element
// pointer/kind/rank for arrays and pointers. The slashes in the second form keep them apart.
// Callers hold ClassLock.
std::map<std::string, ManagedClass*>& OtherClasses()
{
    static std::map<std::string, ManagedClass*> classes;
    return classes;
}

// The name serves both as the key in OtherClasses and as the name looked up in the System
// namespace, so it must match the metadata spelling. Null tells ZentuClassFromType that the kind
// is not a built-in one.
const char* KindName(uint8_t kind)
{
    switch (kind) {
    case kZentuTypeVoid: return "Void";
    case kZentuTypeBoolean: return "Boolean";
    case kZentuTypeChar: return "Char";
    case kZentuTypeI1: return "SByte";
    case kZentuTypeU1: return "Byte";
    case kZentuTypeI2: return "Int16";
    case kZentuTypeU2: return "UInt16";
    case kZentuTypeI4: return "Int32";
    case kZentuTypeU4: return "UInt32";
    case kZentuTypeI8: return "Int64";
    case kZentuTypeU8: return "UInt64";
    case kZentuTypeR4: return "Single";
    case kZentuTypeR8: return "Double";
    case kZentuTypeString: return "String";
    case kZentuTypeTypedByRef: return "TypedReference";
    case kZentuTypeI: return "IntPtr";
    case kZentuTypeU: return "UIntPtr";
    case kZentuTypeObject: return "Object";
    default: return nullptr;
    }
}

// The value size of a primitive kind; 0 for kinds that are references or have no value.
uint32_t KindValueSize(uint8_t kind)
{
    switch (kind) {
    case kZentuTypeBoolean: case kZentuTypeI1: case kZentuTypeU1: return 1;
    case kZentuTypeChar: case kZentuTypeI2: case kZentuTypeU2: return 2;
    case kZentuTypeI4: case kZentuTypeU4: case kZentuTypeR4: return 4;
    // Native integers count as 8 bytes here, the size they have on a 64-bit target.
    case kZentuTypeI8: case kZentuTypeU8: case kZentuTypeR8: case kZentuTypeI: case kZentuTypeU: return 8;
    case kZentuTypeTypedByRef: return 24;
    default: return 0;
    }
}

bool TypeHoldsReferences(const ZentuType* type);

// Walks every type of every image until the first match, so its cost grows with the metadata.
// ZentuClassFromType stores the result for built-in kinds; the lookup of "Array" is repeated for
// each new array class.
ManagedClass* FindSystemClass(const char* name)
{
    for (const ZentuImage& image : ZentuMetadataGetImages())
        for (uint32_t t = 0; t < image.typeCount; ++t) {
            int32_t index = image.typeStart + static_cast<int32_t>(t);
            const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(index);
            if (std::strcmp(ZentuMetadataGetString(td->namespaceIndex), "System") == 0 &&
                std::strcmp(ZentuMetadataGetString(td->nameIndex), name) == 0)
                return ZentuClassFromTypeDefinitionIndex(index);
        }
    return nullptr;
}

// Returns the record already stored under the key, in which case name and type are ignored;
// otherwise makes one that describes itself as its own element and cast class. It takes no lock,
// so the caller must hold ClassLock.
ManagedClass* BareClass(const std::string& key, const char* name, const ZentuType* type)
{
    auto it = OtherClasses().find(key);
    if (it != OtherClasses().end())
        return it->second;
    auto* klass = static_cast<ManagedClass*>(ZentuMetadataCalloc(1, sizeof(ManagedClass)));
    // The record keeps a raw pointer to the name, and array callers pass the text of a local
    // string, so the name needs a heap copy that outlives the call.
    std::string* stored = new std::string(name);
    klass->name = stored->c_str();
    klass->namespaze = "System";
    klass->byvalType = type;
    klass->thisArgType = type;
    klass->elementClass = klass;
    klass->castClass = klass;
    klass->genericContainerIndex = -1;
    klass->nativeSize = -1;
    klass->threadStaticFieldsOffset = -1;
    klass->instanceSize = sizeof(ManagedObject);
    // Marked initialised from the start: there is no type definition to build members from, so
    // ZentuClassInit returns at once for it.
    klass->bits = kClassInitialized | kClassSizeInited;
    OtherClasses()[key] = klass;
    return klass;
}

} // namespace

ManagedClass* ZentuClassFromTypeDefinitionIndex(int32_t index)
{
    if (index == -1)
        return nullptr;
    const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(index);
    std::lock_guard<std::recursive_mutex> lock(ClassLock());
    auto found = ClassesByDefinition().find(index);
    if (found != ClassesByDefinition().end())
        return found->second;
    auto* klass = static_cast<ManagedClass*>(ZentuMetadataCalloc(1, sizeof(ManagedClass)));
    // The image that owns the index is found by range. With typeStart 100 and typeCount 50 it owns
    // 100 to 149: 149 gives 49 < 50, 150 gives 50 and fails. The first test keeps a negative
    // difference from turning into a huge unsigned number.
    for (const ZentuImage& image : ZentuMetadataGetImages())
        if (index >= image.typeStart && static_cast<uint32_t>(index - image.typeStart) < image.typeCount)
            klass->image = &image;
    klass->name = ZentuMetadataGetString(td->nameIndex);
    klass->namespaze = ZentuMetadataGetString(td->namespaceIndex);
    klass->customAttributeIndex = td->customAttributeIndex;
    klass->byvalType = ZentuMetadataGetTypeFromTypeIndex(td->byvalTypeIndex);
    klass->thisArgType = ZentuMetadataGetTypeFromTypeIndex(td->byrefTypeIndex);
    klass->typeDefinition = td;
    klass->genericContainerIndex = td->genericContainerIndex;
    // The size table runs parallel to the type definitions, so the same index serves both.
    const ZentuTypeDefinitionSizes& sizes = ZentuMetadataGetMetadataRegistration()->typeDefinitionsSizes[index];
    klass->instanceSize = klass->actualSize = sizes.instanceSize;
    klass->nativeSize = sizes.nativeSize;
    klass->staticFieldsSize = sizes.staticFieldsSize;
    klass->threadStaticFieldsSize = sizes.threadStaticFieldsSize;
    klass->threadStaticFieldsOffset = -1;
    klass->flags = td->flags;
    uint16_t bits = 0;
    if (td->bitfield & kTypeDefValueType)
        bits |= kClassValueType;
    if (td->bitfield & kTypeDefEnum)
        bits |= kClassEnum;
    if (td->bitfield & kTypeDefHasFinalizer)
        bits |= kClassHasFinalizer;
    if (td->bitfield & kTypeDefHasCctor)
        bits |= kClassHasStaticConstructor;
    if (td->bitfield & kTypeDefBlittable)
        bits |= kClassBlittable;
    if (td->genericContainerIndex != -1)
        bits |= kClassGenericDefinition;
    klass->bits = bits;
    klass->packingSize = ZentuTypeDefinitionPackingSize(td->bitfield);
    klass->methodCount = td->methodCount;
    klass->propertyCount = td->propertyCount;
    klass->fieldCount = td->fieldCount;
    klass->eventCount = td->eventCount;
    klass->nestedTypeCount = td->nestedTypeCount;
    klass->vtableCount = td->vtableCount;
    klass->interfacesCount = td->interfacesCount;
    klass->interfaceOffsetsCount = td->interfaceOffsetsCount;
    // Stored before the parent, declaring type and element type are resolved. Those lookups can
    // come back to this index, and must then find this record instead of making another. Such a
    // nested lookup sees a record whose links are not all set yet.
    ClassesByDefinition()[index] = klass;
    if (td->parentIndex != -1)
        klass->parent = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(td->parentIndex));
    if (td->declaringTypeIndex != -1)
        klass->declaringType = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(td->declaringTypeIndex));
    klass->elementClass = klass->castClass = klass;
    // For an enum, the element and cast class are those of its underlying type, so an enum over
    // Int32 points at the Int32 class. Other definitions point at themselves.
    if ((bits & kClassEnum) && td->elementTypeIndex != -1)
        klass->elementClass = klass->castClass = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(td->elementTypeIndex));
    return klass;
}

// The result may be uninitialised; call ZentuClassInit before relying on its methods, fields or
// reference bit. Kinds that match no branch, such as open generic parameters, give null.
ManagedClass* ZentuClassFromType(const ZentuType* type)
{
    uint8_t kind = ZentuTypeGetKind(type);
    switch (kind) {
    case kZentuTypeValueType:
    case kZentuTypeClass: return ZentuClassFromTypeDefinitionIndex(type->data.typeDefinitionIndex);
    case kZentuTypeGenericInst: {
        std::lock_guard<std::recursive_mutex> lock(ClassLock());
        ZentuGenericClass* gc = type->data.genericClass;
        // The cache sits in the generic class itself, so types that share this ZentuGenericClass
        // share one class record.
        if (!gc->cachedClass) {
            ManagedClass* definition = ZentuClassFromTypeDefinitionIndex(gc->typeDefinitionIndex);
            auto* klass = static_cast<ManagedClass*>(ZentuMetadataCalloc(1, sizeof(ManagedClass)));
            *klass = *definition;
            klass->genericClass = gc;
            klass->byvalType = type;
            klass->genericContainerIndex = -1;
            // The copy may come from an initialised definition. Clearing the initialised bit and
            // the two member lists makes ZentuClassInit build them again, with records whose klass
            // or parent is the instance rather than the definition.
            klass->bits &= static_cast<uint16_t>(~(kClassGenericDefinition | kClassInitialized));
            klass->methods = nullptr;
            klass->fields = nullptr;
            klass->elementClass = klass->castClass = klass;
            gc->cachedClass = klass;
        }
        return gc->cachedClass;
    }
    default: break;
    }
    // Built-in kinds are resolved in order: a stored record, then the System class declared in the
    // metadata, and a bare record only when none is declared. Either result is stored under the
    // name, so the metadata scan runs once per kind.
    if (const char* name = KindName(kind)) {
        std::lock_guard<std::recursive_mutex> lock(ClassLock());
        auto known = OtherClasses().find(name);
        if (known != OtherClasses().end())
            return known->second;
        if (ManagedClass* declared = FindSystemClass(name))
            return OtherClasses()[name] = declared;
        ManagedClass* bare = BareClass(name, name, type);
        // Only kinds with a value get the value-type bits and a larger instance: a bare Int32 is
        // the object header plus 4 bytes. Void, String and Object give 0 and keep the header size
        // alone.
        if (uint32_t size = KindValueSize(kind)) {
            bare->bits |= kClassValueType | kClassBlittable;
            bare->instanceSize = bare->actualSize = static_cast<uint32_t>(sizeof(ManagedObject)) + size;
        }
        return bare;
    }
    if (kind == kZentuTypeSzArray || kind == kZentuTypeArray || kind == kZentuTypePtr) {
        std::lock_guard<std::recursive_mutex> lock(ClassLock());
        // Which member of data is valid depends on the kind: a general array reaches its element
        // through arrayShape, while one-dimensional arrays and pointers store it directly.
        const ZentuType* element = kind == kZentuTypeArray ? type->data.arrayShape->elementType : type->data.elementType;
        ManagedClass* elementClass = ZentuClassFromType(element);
        uint32_t rank = kind == kZentuTypeArray ? type->data.arrayShape->rank : 1;
        // A rank of 3 adds two commas, so Int32 becomes "Int32[,,]", and rank 1 gives "Int32[]".
        // An element type without a class is shown as "?" and skips the array set-up below.
        std::string name = std::string(elementClass ? elementClass->name : "?");
        if (kind == kZentuTypePtr)
            name += "*";
        else
            name += "[" + std::string(rank > 1 ? rank - 1 : 0, ',') + "]";
        // Built from the element class rather than the address of the type record, so two separate
        // type records for the same array reach the same class.
        char key[64];
        std::snprintf(key, sizeof key, "%p/%u/%u", static_cast<const void*>(elementClass), kind, rank);
        // Must be asked before BareClass, which adds the key when it is missing; afterwards a new
        // record could not be told from an old one, and the set-up would run again on each call.
        bool known = OtherClasses().count(key) != 0;
        ManagedClass* klass = BareClass(key, name.c_str(), type);
        if (!known && kind != kZentuTypePtr && elementClass) {
            // The element's reference bit is final only after initialisation, and it is copied
            // into the array's own bits below.
            ZentuClassInit(elementClass);
            klass->elementClass = klass->castClass = elementClass;
            klass->rank = static_cast<uint8_t>(rank);
            klass->instanceSize = klass->actualSize = static_cast<uint32_t>(sizeof(ManagedArray));
            klass->parent = FindSystemClass("Array");
            bool valueElement = (elementClass->bits & kClassValueType) != 0;
            // Value elements are stored inline without an object header. For a bare Int32, header
            // plus 4 minus the header leaves 4 bytes per element. Reference elements take one
            // pointer each.
            klass->elementSize = valueElement ? elementClass->instanceSize - static_cast<uint32_t>(sizeof(ManagedObject))
                                              : static_cast<uint32_t>(sizeof(void*));
            // An array holds references when its elements are references themselves or are values
            // that contain some: String[] gets the bit, an array of bare Int32 does not.
            if (!valueElement || (elementClass->bits & kClassHasReferences))
                klass->bits |= kClassHasReferences;
        }
        return klass;
    }
    return nullptr;
}

// Does nothing when the list exists or the class has no type definition, as with bare records. For
// a generic instance, return and parameter types are taken from the definition as they stand,
// without substituting type arguments.
void ZentuClassSetupMethods(ManagedClass* klass)
{
    std::lock_guard<std::recursive_mutex> lock(ClassLock());
    if (klass->methods || !klass->typeDefinition)
        return;
    const ZentuTypeDefinition* td = klass->typeDefinition;
    // At least one slot is requested even for a class without methods, since a null list means
    // that set-up has not run yet.
    auto** methods = static_cast<const ZentuMethod**>(ZentuMetadataCalloc(td->methodCount ? td->methodCount : 1, sizeof(ZentuMethod*)));
    for (uint32_t i = 0; i < td->methodCount; ++i) {
        // A class's methods are consecutive in the metadata: methodStart 40 with a count of 3
        // reads definitions 40, 41 and 42. Parameters and fields are addressed the same way.
        const ZentuMethodDefinition* md = ZentuMetadataGetMethodDefinition(td->methodStart + static_cast<int32_t>(i));
        auto* m = static_cast<ZentuMethod*>(ZentuMetadataCalloc(1, sizeof(ZentuMethod)));
        m->methodPointer = ZentuGetMethodPointer(md->methodIndex);
        m->invoker = ZentuGetInvoker(md->invokerIndex);
        m->name = ZentuMetadataGetString(md->nameIndex);
        m->klass = klass;
        m->returnType = ZentuMetadataGetTypeFromTypeIndex(md->returnType);
        auto* params = static_cast<ZentuParameter*>(ZentuMetadataCalloc(md->parameterCount ? md->parameterCount : 1, sizeof(ZentuParameter)));
        for (uint32_t p = 0; p < md->parameterCount; ++p) {
            const ZentuParameterDefinition* pd = ZentuMetadataGetParameterDefinition(md->parameterStart + static_cast<int32_t>(p));
            params[p] = {ZentuMetadataGetString(pd->nameIndex), static_cast<int32_t>(p), pd->token, pd->customAttributeIndex,
                         ZentuMetadataGetTypeFromTypeIndex(pd->typeIndex)};
        }
        m->parameters = params;
        m->methodDefinition = md;
        // The union member is set together with bit 0 of bits, which marks a generic method
        // definition and tells readers that genericContainer is the member in use.
        if (md->genericContainerIndex != -1) {
            m->genericContainer = ZentuMetadataGetGenericContainer(md->genericContainerIndex);
            m->bits = 1;
        }
        m->customAttributeIndex = md->customAttributeIndex;
        m->kept = md->token;
        m->flags = md->flags;
        m->iflags = md->iflags;
        m->slot = md->slot;
        m->parametersCount = static_cast<uint8_t>(md->parameterCount);
        methods[i] = m;
    }
    // Assigned only after every entry is filled, because a non-null list is what makes later calls
    // return early.
    klass->methods = methods;
}

void ZentuClassSetupFields(ManagedClass* klass)
{
    std::lock_guard<std::recursive_mutex> lock(ClassLock());
    if (klass->fields || !klass->typeDefinition)
        return;
    const ZentuTypeDefinition* td = klass->typeDefinition;
    auto* fields = static_cast<ZentuField*>(ZentuMetadataCalloc(td->fieldCount ? td->fieldCount : 1, sizeof(ZentuField)));
    for (uint32_t i = 0; i < td->fieldCount; ++i) {
        // The index counts across all classes' fields, not within this one; both the definition
        // and the offset lookup need it in that form.
        int32_t index = td->fieldStart + static_cast<int32_t>(i);
        const ZentuFieldDefinition* fd = ZentuMetadataGetFieldDefinition(index);
        fields[i] = {ZentuMetadataGetString(fd->nameIndex), ZentuMetadataGetTypeFromTypeIndex(fd->typeIndex), klass,
                     ZentuGetFieldOffset(index), fd->customAttributeIndex};
    }
    klass->fields = fields;
    // Static storage is allocated along with the field records, so initialising a class also
    // provides its static data. A size of 0 allocates nothing.
    if (klass->staticFieldsSize && !klass->staticFields)
        klass->staticFields = ZentuGcAllocFixed(klass->staticFieldsSize, nullptr);
}

// Safe to call repeatedly only in the sense that a finished class returns at once; otherwise the
// parent is completed first, because its reference bit is inherited here.
void ZentuClassInit(ManagedClass* klass)
{
    if (klass->bits & kClassInitialized)
        return;
    std::lock_guard<std::recursive_mutex> lock(ClassLock());
    // Checked again because another thread may have finished the class while this one waited for
    // the lock.
    if (klass->bits & kClassInitialized)
        return;
    // Marks the class as in progress for TypeHoldsReferences, which would otherwise start
    // initialising it again when a field's type leads back to it.
    klass->bits |= kClassInitPending;
    if (klass->parent)
        ZentuClassInit(klass->parent);
    ZentuClassSetupMethods(klass);
    ZentuClassSetupFields(klass);
    bool references = klass->parent && (klass->parent->bits & kClassHasReferences);
    for (uint16_t i = 0; i < klass->fieldCount && klass->fields && !references; ++i) {
        const ZentuType* type = klass->fields[i].type;
        // Static and literal fields take no room in an instance, so they don't affect whether
        // instances hold references. The loop stops at the first field that does.
        if (!(ZentuTypeGetAttrs(type) & (kFieldAttributeStatic | kFieldAttributeLiteral)) && TypeHoldsReferences(type))
            references = true;
    }
    if (references)
        klass->bits |= kClassHasReferences;
    // Drops the pending bit and sets the initialised bit in one assignment, after the members and
    // the reference bit are in place.
    klass->bits = static_cast<uint16_t>((klass->bits & ~kClassInitPending) | kClassInitialized | kClassSizeInited);
}

namespace {

// Whether a field of the type makes its holder's memory hold references; open generic kinds count.
bool TypeHoldsReferences(const ZentuType* type)
{
    // Tested before the kind, since a by-reference type still carries the kind of what it refers
    // to: a by-reference String would otherwise answer true.
    if (ZentuTypeIsByRef(type))
        return false;
    switch (ZentuTypeGetKind(type)) {
    // Open generic parameters answer true because an instance's field records keep the
    // definition's types, so a field of type T still reads as a parameter here, whatever the
    // argument is.
    case kZentuTypeString: case kZentuTypeClass: case kZentuTypeObject: case kZentuTypeSzArray:
    case kZentuTypeArray: case kZentuTypeVar: case kZentuTypeMVar: case kZentuTypeTypedByRef:
        return true;
    case kZentuTypeValueType:
    case kZentuTypeGenericInst: {
        ManagedClass* klass = ZentuClassFromType(type);
        // A class still being initialised has no final reference bit, and initialising it from
        // here would recurse. Answering true errs towards having the memory scanned.
        if (!klass || klass->bits & kClassInitPending)
            return true;
        // A generic instance can be a class or a value type. A class is held by pointer, so the
        // field is a reference whatever the class contains; only a value type needs its own fields
        // examined.
        if (!(klass->bits & kClassValueType))
            return true;
        ZentuClassInit(klass);
        return (klass->bits & kClassHasReferences) != 0;
    }
    default:
        return false;
    }
}

} // namespace

// Scans the type definitions directly and keeps no cache of names. A null image searches all
// images in order, and the first match wins.
ManagedClass* ZentuClassFromName(const ZentuImage* image, const char* namespaze, const char* name)
{
    for (const ZentuImage& candidate : ZentuMetadataGetImages()) {
        // Images are matched by address, so the argument must be one of the records from
        // ZentuMetadataGetImages; a copy with equal contents matches nothing.
        if (image && &candidate != image)
            continue;
        for (uint32_t t = 0; t < candidate.typeCount; ++t) {
            int32_t index = candidate.typeStart + static_cast<int32_t>(t);
            const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(index);
            // Only top-level types qualify, so a nested type with the same name is not returned.
            if (td->declaringTypeIndex == -1 && std::strcmp(ZentuMetadataGetString(td->namespaceIndex), namespaze) == 0 &&
                std::strcmp(ZentuMetadataGetString(td->nameIndex), name) == 0)
                return ZentuClassFromTypeDefinitionIndex(index);
        }
    }
    return nullptr;
}

// Makes the type record for the array and lets ZentuClassFromType build the class. The element
// class must not be null, as its byvalType is read.
ManagedClass* ZentuClassGetArrayClass(ManagedClass* elementClass, uint32_t rank)
{
    std::lock_guard<std::recursive_mutex> lock(ClassLock());
    static std::map<std::pair<ManagedClass*, uint32_t>, const ZentuType*> types;
    // A reference to the map's own slot, so the assignment below stores the new record for later
    // calls with the same element and rank.
    const ZentuType*& type = types[{elementClass, rank}];
    if (!type) {
        auto* made = static_cast<ZentuType*>(ZentuMetadataCalloc(1, sizeof(ZentuType)));
        if (rank == 1) {
            made->data.elementType = elementClass->byvalType;
            made->attrs = ZentuTypeAttrWord(kZentuTypeSzArray);
        } else {
            auto* shape = static_cast<ZentuArrayShape*>(ZentuMetadataCalloc(1, sizeof(ZentuArrayShape)));
            shape->elementType = elementClass->byvalType;
            shape->rank = static_cast<uint8_t>(rank);
            made->data.arrayShape = shape;
            made->attrs = ZentuTypeAttrWord(kZentuTypeArray);
        }
        type = made;
    }
    return ZentuClassFromType(type);
}

bool ZentuClassIsAssignableFrom(ManagedClass* klass, ManagedClass* other)
{
    if (!klass || !other)
        return false;
    // Starts at the candidate itself, so a class is assignable to itself, and then climbs its
    // parents.
    for (ManagedClass* c = other; c; c = c->parent)
        if (c == klass)
            return true;
    // Reached when the parent chain never met klass. System.Object still accepts such a candidate,
    // for example a pointer class, whose bare record has no parent.
    return !(klass->bits & kClassValueType) && !klass->parent && std::strcmp(klass->name, "Object") == 0 &&
           std::strcmp(klass->namespaze, "System") == 0;
}

// Recognises instances by the name of their definition. The open Nullable`1 definition has no
// genericClass and gives false.
bool ZentuClassIsNullable(ManagedClass* klass)
{
    if (!klass->genericClass || klass->genericClass->typeDefinitionIndex == -1)
        return false;
    ManagedClass* definition = ZentuClassFromTypeDefinitionIndex(klass->genericClass->typeDefinitionIndex);
    return std::strcmp(definition->name, "Nullable`1") == 0 && std::strcmp(definition->namespaze, "System") == 0;
}

// Call it only for a class that ZentuClassIsNullable accepted, as genericClass is read unchecked.
// For Nullable of Int32 it gives the Int32 class; without type arguments it gives null.
ManagedClass* ZentuClassGetNullableArgument(ManagedClass* klass)
{
    const ZentuGenericInst* inst = klass->genericClass->context.classInst;
    return inst && inst->typeArgc ? ZentuClassFromType(inst->typeArgv[0]) : nullptr;
}

} // namespace zentu::vm
