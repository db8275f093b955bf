// The class-id registry: one record per ClassID, class names, the derivation matrix and the
// per-class start-up callbacks. Written during single-threaded start-up, read freely afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Memory/MemoryLabel.h"

class Object;

enum ObjectCreationMode
{
    kCreateObjectDefault = 0,           // inserted into the id map under the object-creation lock
    kCreateObjectFromNonMainThread = 1, // left out of the map; the caller registers it later
    kCreateObjectDefaultNoLock = 2,     // inserted without the lock; the caller holds it or runs alone
};

using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);
using ClassCallback = void (*)();

// ClassIDs run from 0 to 235.
constexpr int kClassIDCount = 236;

struct ClassRecord
{
    const ClassRecord* base; // null for Object
    ObjectFactory factory;   // null for classes that cannot be created
    int32_t classID;
    std::string className;
    int32_t size;
    bool isAbstract;
};

// Ignored when the ClassID is registered already. A missing base gives a null base record.
void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory, bool isAbstract);
// Logs "ClassID: %d is already registered. ClassID's have to be unique" when the entry holds any
// function; the new functions replace the old in every case.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init, ClassCallback postInit,
                            ClassCallback cleanup);

const ClassRecord* GetClassRecord(int classID);
// The registered name, or the empty string.
const std::string& GetClassName(int classID);
int GetClassIDFromName(const char* name);
int GetClassIDFromName(const std::string& name);
// 0 when there is no base or the ClassID is unknown.
int GetBaseClassID(int classID);
// One bit of the precomputed matrix: c is b or derives from it. False outside the id range.
bool IsDerivedFrom(int classID, int baseClassID);
bool IsClassRegistered(int classID);
// Appends in ClassID order every registered class derived from (or equal to) the given one.
void FindAllDerivedClasses(int classID, std::vector<int32_t>& out, bool onlyConcrete);

// Every register function in ClassID order, then the bitsets are built.
void InitializeClasses();
void CallClassInitCallbacks();
void CallClassPostInitCallbacks();
// Every cleanup function in ClassID order, then the callback table is freed.
void CleanupClasses();
// Changes each time the classes are initialized or the registry is destroyed: a table translated from
// class names (the component requirements) is rebuilt when it was made under another generation.
uint32_t GetClassRegistryGeneration();

// Class maps and bitsets (created by InitializeObjectRegistries, destroyed by CleanupObjectRegistries).
void CreateClassRegistry();
void DestroyClassRegistry();
