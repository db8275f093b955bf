// Runtime-internal class services shared by the class, array and generic code.
#pragma once

namespace zentu::os {
class FastMutex;
}

namespace zentu::vm {

struct ManagedClass;

// The class lock: recursive; guards the creation and initialisation of classes.
os::FastMutex& ZentuClassLock();

// Array classes: the interfaces an array class implements, and its vtable and interface offsets.
ManagedClass** ZentuArrayClassGetInterfaces(ManagedClass* arrayClass);
void ZentuArrayClassSetupVTable(ManagedClass* arrayClass);

} // namespace zentu::vm
