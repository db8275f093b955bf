// Class records in ordered maps under label "Permanent", the registered set and the 236 x 236
// derivation matrix, and the per-ClassID callback table.
#include "Runtime/BaseClasses/ClassRegistry.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StlAllocator.h"

namespace
{
// Keeps one heap-allocated record per ClassID, linked to its base record, and answers derivation
// questions from bitsets computed out of those links. RegisterClassCallbacks fills a separate
// callback table; InitializeClasses runs the register functions in it, and only then sets
// gClassCount and computes the bits. Until that point IsDerivedFrom and IsClassRegistered answer
// false, while lookups by ID or name already work from the maps. CleanupClasses frees the callback
// table, DestroyClassRegistry the maps and bitsets. Nothing here takes a lock.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};

using ClassMap =
    std::map<int, ClassRecord*, std::less<int>, StlAllocator<std::pair<const int, ClassRecord*>, kMemPermanentId>>;
using NameMap =
    std::map<const char*, int, CStringLess, StlAllocator<std::pair<const char* const, int>, kMemPermanentId>>;
using BitWords = std::vector<uint64_t, StlAllocator<uint64_t, kMemPermanentId>>;

struct ClassCallbackEntry
{
    ClassCallback registerClass;
    ClassCallback init;
    ClassCallback postInit;
    ClassCallback cleanup;
};
using CallbackTable = std::vector<ClassCallbackEntry, StlAllocator<ClassCallbackEntry, kMemPermanentId>>;

ClassMap* gClasses = nullptr;
// The keys are not copies: they point into the className strings of the records, so a lookup is
// valid only while those records live.
NameMap* gClassNames = nullptr;
BitWords* gRegisteredSet = nullptr;
BitWords* gDerivationMatrix = nullptr;
CallbackTable* gClassCallbacks = nullptr;
// Zero until InitializeClasses has run and again after DestroyClassRegistry, so the range checks
// refuse every ID while the bitsets are not built.
int gClassCount = 0;
uint32_t gClassRegistryGeneration = 0;

const std::string kEmptyName;

template <class T>
T* MakePermanent()
{
    return new (VORNA_MEMLABEL(Permanent), 16, "", __LINE__) T();
}

// Must be given objects from MakePermanent, since the free uses the same label. The pointer is
// taken by reference and nulled, so a second call does nothing and the registry can be created
// again.
template <class T>
void DestroyPermanent(T*& object)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeMemory(object, VORNA_MEMLABEL(Permanent));
    object = nullptr;
}

// A null vector or a bit past its end reads as false. Bit 70, for instance, is bit 6 of word 1.
inline bool TestBit(const BitWords* words, size_t bit)
{
    return words != nullptr && bit / 64 < words->size() && (((*words)[bit / 64] >> (bit % 64)) & 1);
}
// Has no bounds check: the vector must be sized beforehand, as InitializeClasses does.
inline void SetBit(BitWords& words, size_t bit, bool value)
{
    if (value)
        words[bit / 64] |= uint64_t(1) << (bit % 64);
    else
        words[bit / 64] &= ~(uint64_t(1) << (bit % 64));
}
}

void CreateClassRegistry()
{
    if (gClasses == nullptr)
        gClasses = MakePermanent<ClassMap>();
    if (gClassNames == nullptr)
        gClassNames = MakePermanent<NameMap>();
    if (gRegisteredSet == nullptr)
        gRegisteredSet = MakePermanent<BitWords>();
    if (gDerivationMatrix == nullptr)
        gDerivationMatrix = MakePermanent<BitWords>();
}

void DestroyClassRegistry()
{
    if (gClasses != nullptr)
        for (auto& [id, record] : *gClasses)
        {
            record->~ClassRecord();
            FreeMemory(record, VORNA_MEMLABEL(Permanent));
        }
    // The keys dangle by now because the records are gone; this works because destroying a map
    // compares no keys.
    DestroyPermanent(gClassNames);
    DestroyPermanent(gClasses);
    DestroyPermanent(gRegisteredSet);
    DestroyPermanent(gDerivationMatrix);
    gClassCount = 0;
    ++gClassRegistryGeneration;
}

void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory, bool isAbstract)
{
    CreateClassRegistry();
    if (gClasses->count(classID) != 0)
        return;
    // The base is looked up at this moment and never again, so a base class has to be registered
    // before the classes derived from it to be linked.
    ClassRecord* record = new (VORNA_MEMLABEL(Permanent), 16, "", __LINE__)
        ClassRecord{GetClassRecord(baseClassID), factory, classID, name ? name : "", size, isAbstract};
    // The record does not move after this, so its className text can serve as the name key. When
    // two IDs share a name, the later one answers the name lookup, while both keep their records.
    gClasses->emplace(classID, record);
    (*gClassNames)[record->className.c_str()] = classID;
}

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init, ClassCallback postInit,
                            ClassCallback cleanup)
{
    if (classID < 0)
        return;
    if (gClassCallbacks == nullptr)
        gClassCallbacks = MakePermanent<CallbackTable>();
    // The ID is the index. Registering ID 5 in a table of 3 grows it to 6 entries, and the empty
    // ones between are skipped when the callbacks are called.
    if (gClassCallbacks->size() < static_cast<size_t>(classID) + 1)
        gClassCallbacks->resize(static_cast<size_t>(classID) + 1, ClassCallbackEntry{});
    ClassCallbackEntry& entry = (*gClassCallbacks)[classID];
    // The same class's own callbacks registered again (a class list run once more) change nothing; only
    // another class under the same ID is a fault.
    if (entry.registerClass == registerClass && entry.init == init && entry.postInit == postInit &&
        entry.cleanup == cleanup)
        return;
    if (entry.registerClass || entry.init || entry.postInit || entry.cleanup)
    {
        char text[128];
        snprintf(text, sizeof(text), "ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogMessage(text, 0, "", 0, 0x8011, 0);
    }
    entry = ClassCallbackEntry{registerClass, init, postInit, cleanup};
}

const ClassRecord* GetClassRecord(int classID)
{
    if (gClasses == nullptr)
        return nullptr;
    auto found = gClasses->find(classID);
    return found == gClasses->end() ? nullptr : found->second;
}

// The reference points into the record and stays valid until DestroyClassRegistry; callers that
// keep a name longer need a copy.
const std::string& GetClassName(int classID)
{
    const ClassRecord* record = GetClassRecord(classID);
    return record ? record->className : kEmptyName;
}

int GetClassIDFromName(const char* name)
{
    if (gClassNames == nullptr || name == nullptr)
        return -1;
    auto found = gClassNames->find(name);
    return found == gClassNames->end() ? -1 : found->second;
}

int GetClassIDFromName(const std::string& name) { return GetClassIDFromName(name.c_str()); }

// A class whose base has ClassID 0 gives 0 as well, so the result alone does not tell that case
// from a missing base.
int GetBaseClassID(int classID)
{
    const ClassRecord* record = GetClassRecord(classID);
    return record && record->base ? record->base->classID : 0;
}

bool IsDerivedFrom(int classID, int baseClassID)
{
    if (classID < 0 || baseClassID < 0 || classID >= gClassCount || baseClassID >= gClassCount)
        return false;
    // Rows are derived classes, columns are bases. Class 2 against base 1 reads bit 2 * 236 + 1 =
    // 473, which is bit 25 of word 7.
    return TestBit(gDerivationMatrix, static_cast<size_t>(classID) * kClassIDCount + baseClassID);
}

bool IsClassRegistered(int classID)
{
    return classID >= 0 && classID < gClassCount && TestBit(gRegisteredSet, static_cast<size_t>(classID));
}

namespace
{
// The matrix inside the id range; a class registered with a ClassID at or above it is found through its
// records' base chain, so tables sized from the derived classes hold every registered id.
bool RegisteredClassDerivesFrom(int classID, const ClassRecord* record, int baseClassID)
{
    if (classID < gClassCount && baseClassID < gClassCount)
        return IsDerivedFrom(classID, baseClassID);
    // Before InitializeClasses nothing derives from anything, for IDs outside the matrix just as
    // for those inside it.
    if (gClassCount == 0 || classID < 0 || baseClassID < 0)
        return false;
    // The walk starts at the class itself, so a class above the range counts as derived from
    // itself, as it does in the matrix.
    for (const ClassRecord* walk = record; walk != nullptr; walk = walk->base)
        if (walk->classID == baseClassID)
            return true;
    return false;
}
}

void FindAllDerivedClasses(int classID, std::vector<int32_t>& out, bool onlyConcrete)
{
    if (gClasses == nullptr)
        return;
    for (auto& [id, record] : *gClasses)
    {
        if (!RegisteredClassDerivesFrom(id, record, classID))
            continue;
        if (onlyConcrete && record->isAbstract)
            continue;
        out.push_back(id);
    }
}

void InitializeClasses()
{
    CreateClassRegistry();
    // Size and entry are read afresh on each pass, because a register function may add callbacks
    // and make the table grow or move. An entry added at a higher ID is still reached in this
    // loop.
    if (gClassCallbacks != nullptr)
        for (size_t id = 0; id < gClassCallbacks->size(); ++id)
            if (ClassCallback fn = (*gClassCallbacks)[id].registerClass)
                fn();

    gClassCount = kClassIDCount;
    ++gClassRegistryGeneration;
    // Rounds up to whole words: 236 * 236 = 55,696 bits need 871 words.
    const size_t matrixWords = (size_t(kClassIDCount) * kClassIDCount + 63) / 64;
    gDerivationMatrix->resize(matrixWords, 0);
    gRegisteredSet->resize((kClassIDCount + 63) / 64, 0);
    // Writes the zeros too. The resize above leaves existing words as they are, so a repeated run
    // depends on this to clear outdated bits.
    for (int c = 0; c < kClassIDCount; ++c)
        SetBit(*gRegisteredSet, c, gClasses->count(c) != 0);
    for (int c = 0; c < kClassIDCount; ++c)
    {
        const ClassRecord* derived = GetClassRecord(c);
        for (int b = 0; b < kClassIDCount; ++b)
        {
            bool isDerived = false;
            if (derived != nullptr)
            {
                const ClassRecord* base = GetClassRecord(b);
                // Compares record addresses, which works because an ID has a single record. A
                // column whose ID has no record stays false.
                for (const ClassRecord* walk = derived; walk != nullptr && base != nullptr; walk = walk->base)
                    if (walk == base)
                    {
                        isDerived = true;
                        break;
                    }
            }
            SetBit(*gDerivationMatrix, static_cast<size_t>(c) * kClassIDCount + b, isDerived);
        }
    }
}

namespace
{
// The member pointer selects which of the four functions to call, so the init, post-init and
// cleanup passes share one loop in ClassID order.
void CallEach(ClassCallback ClassCallbackEntry::*member)
{
    if (gClassCallbacks == nullptr)
        return;
    for (size_t id = 0; id < gClassCallbacks->size(); ++id)
        if (ClassCallback fn = (*gClassCallbacks)[id].*member)
            fn();
}
}

void CallClassInitCallbacks() { CallEach(&ClassCallbackEntry::init); }
void CallClassPostInitCallbacks() { CallEach(&ClassCallbackEntry::postInit); }

uint32_t GetClassRegistryGeneration() { return gClassRegistryGeneration; }

// The records and bitsets survive this call. With the table gone, callbacks must be registered
// again before another InitializeClasses can run them.
void CleanupClasses()
{
    CallEach(&ClassCallbackEntry::cleanup);
    DestroyPermanent(gClassCallbacks);
}
