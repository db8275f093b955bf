// Runtime-internal class services shared by the class, array and generic code.
#pragma once

namespace zentu::os
{
class FastMutex;
}

#include <cstdint>
#include <vector>

namespace zentu::vm
{

struct ManagedClass;
struct ZentuMethod;
struct ZentuParameter;
struct ZentuType;

// The class lock: recursive; guards the creation and initialisation of classes.
os::FastMutex& ZentuClassLock();

// Array classes: the interfaces an array class implements, and its vtable and interface offsets.
ManagedClass** ZentuArrayClassSetupInterfaces(ManagedClass* arrayClass);
// Also makes the array's method list: its constructors, Set, Address, Get and the interface methods.
void ZentuArrayClassSetupVTable(ManagedClass* arrayClass);
void ZentuArrayClassSetupCastClass(ManagedClass* arrayClass);
// The element class and its parents, each followed by the interfaces it declares; empty unless one-dimensional.
std::vector<ManagedClass*> ZentuArrayClassCollectElementAncestry(ManagedClass* arrayClass);
ZentuMethod* ZentuArrayMethodNew(ManagedClass* klass, const char* name, const ZentuType* returnType,
                                 uint32_t parameterCount, const ZentuParameter* parameters);

} // namespace zentu::vm
