// Stand-in for array classes: one class per (element class, rank, bounded) with the element size, the
// references bit and System.Array as parent; the vtable and interface offsets are System.Array's, and
// no generic collection interfaces are implemented yet.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/ClassInternal.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm {
namespace {

std::map<std::tuple<ManagedClass*, uint32_t, bool>, ManagedClass*>& ArrayClasses()
{
    static auto* classes = new std::map<std::tuple<ManagedClass*, uint32_t, bool>, ManagedClass*>();
    return *classes;
}

ManagedClass* ArrayBaseClass()
{
    ManagedClass* array = ZentuGetCoreClasses().arrayClass;
    return array ? array : ZentuClassFromName(nullptr, "System", "Array");
}

} // namespace

ManagedClass* ZentuClassGetBoundedArrayClass(ManagedClass* elementClass, uint32_t rank, bool bounded)
{
    if (!elementClass || rank == 0 || rank > 255)
        return nullptr;
    if (rank > 1)
        bounded = false;
    std::lock_guard<os::FastMutex> lock(ZentuClassLock());
    ManagedClass*& slot = ArrayClasses()[{elementClass, rank, bounded}];
    if (slot)
        return slot;
    std::string name = elementClass->name;
    name += bounded ? "[*]" : "[" + std::string(rank - 1, ',') + "]";
    auto* klass = static_cast<ManagedClass*>(ZentuMetadataCalloc(1, sizeof(ManagedClass)));
    char* ownName = static_cast<char*>(ZentuMetadataCalloc(name.size() + 1, 1));
    std::memcpy(ownName, name.c_str(), name.size());
    klass->name = ownName;
    klass->namespaze = elementClass->namespaze;
    klass->image = elementClass->image;
    auto* types = static_cast<ZentuType*>(ZentuMetadataCalloc(2, sizeof(ZentuType)));
    if (rank == 1 && !bounded) {
        types[0].data.elementType = types[1].data.elementType = elementClass->byvalType;
        types[0].attrs = ZentuTypeAttrWord(kZentuTypeSzArray);
        types[1].attrs = ZentuTypeAttrWord(kZentuTypeSzArray, 0, true);
    } else {
        auto* shape = static_cast<ZentuArrayShape*>(ZentuMetadataCalloc(1, sizeof(ZentuArrayShape)));
        shape->elementType = elementClass->byvalType;
        shape->rank = static_cast<uint8_t>(rank);
        types[0].data.arrayShape = types[1].data.arrayShape = shape;
        types[0].attrs = ZentuTypeAttrWord(kZentuTypeArray);
        types[1].attrs = ZentuTypeAttrWord(kZentuTypeArray, 0, true);
    }
    klass->byvalType = &types[0];
    klass->thisArgType = &types[1];
    klass->parent = ArrayBaseClass();
    klass->elementClass = elementClass;
    klass->castClass = elementClass->castClass ? elementClass->castClass : elementClass;
    klass->rank = static_cast<uint8_t>(rank);
    klass->genericContainerIndex = -1;
    klass->nativeSize = -1;
    klass->threadStaticFieldsOffset = -1;
    klass->flags = (elementClass->flags & 7u) | 0x100u; // visibility of the element, sealed
    klass->instanceSize = klass->actualSize = static_cast<uint32_t>(sizeof(ManagedArray));
    klass->minimumAlignment = 8;
    ZentuClassSetupFields(elementClass);
    bool valueElement = (elementClass->bits & kClassValueType) != 0;
    klass->elementSize = valueElement ? static_cast<uint32_t>(ZentuClassGetValueSize(elementClass))
                                      : static_cast<uint32_t>(sizeof(void*));
    uint16_t bits = kClassSizeInited;
    if (!valueElement || (elementClass->bits & kClassHasReferences))
        bits |= kClassHasReferences;
    klass->bits = bits;
    klass->fields = static_cast<ZentuField*>(ZentuMetadataCalloc(1, sizeof(ZentuField)));
    slot = klass;
    return klass;
}

ManagedClass** ZentuArrayClassGetInterfaces(ManagedClass* arrayClass)
{
    arrayClass->interfacesCount = 0;
    return static_cast<ManagedClass**>(ZentuMetadataCalloc(1, sizeof(ManagedClass*)));
}

void ZentuArrayClassSetupVTable(ManagedClass* arrayClass)
{
    ManagedClass* parent = arrayClass->parent;
    if (!parent) {
        arrayClass->vtable = static_cast<const ZentuMethod**>(ZentuMetadataCalloc(1, sizeof(ZentuMethod*)));
        arrayClass->interfaceOffsets = static_cast<ZentuInterfaceOffset*>(ZentuMetadataCalloc(1, sizeof(ZentuInterfaceOffset)));
        return;
    }
    ZentuClassInit(parent);
    arrayClass->vtableCount = parent->vtableCount;
    arrayClass->interfaceOffsetsCount = parent->interfaceOffsetsCount;
    arrayClass->vtable = parent->vtable;
    arrayClass->interfaceOffsets = parent->interfaceOffsets;
}

} // namespace zentu::vm
