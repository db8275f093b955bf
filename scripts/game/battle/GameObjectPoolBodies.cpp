// GameObjectPool: a fixed pool of inactive copies of one prefab.
#include "Game.gen.h"
#include "scripts/game/services/GameScript.h"

using namespace game::objects;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

ManagedArray* NewPoolEntryArray(int32_t length)
{
    // The element class comes from the generated type index, so the array is typed for PoolEntry.
    // Fill and GetTakenEntries both rely on it for places that are null until written.
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_PoolEntry),
                                                    length);
}

// Gives the address of element 0 for plain indexing, with no bounds check at the use, so callers
// keep their index below entries->length.
Game::PoolEntry** PoolEntries(ManagedArray* entries)
{
    return static_cast<Game::PoolEntry**>(zentu::vm::ZentuArrayGetElementAddress(entries, sizeof(void*), 0));
}

// The entry usable for a take: there (a fill that stopped leaves none past its last copy) and holding a copy
// that still exists.
bool UsableEntry(Game::PoolEntry* entry) { return entry != nullptr && Alive(entry->instance); }

} // namespace

void Game_PoolEntry_ctor(Game::PoolEntry*, const ZentuMethod*) {}

void Game_GameObjectPool_ctor(Game::GameObjectPool*, const ZentuMethod*) {}

// Destroys the taken copies as well as the free ones, so whoever still holds one from Take loses
// it. With no array there is nothing to do, so a second call is harmless.
void Game_GameObjectPool_Clear(Game::GameObjectPool* self, const ZentuMethod*)
{
    if (ManagedArray* entries = self->entries)
        for (uint64_t i = 0; i < entries->length; ++i)
            if (Game::PoolEntry* entry = PoolEntries(entries)[i])
                Call_VornaEngine_Object_Destroy_VornaEngine_Object(entry->instance);
    self->entries = nullptr;
}

// A prefab that stops the fill part-way leaves the copies made before and empty places after them; every
// operation passes the empty places by, so a later take never trips over one.
void Game_GameObjectPool_Fill_VornaEngine_GameObject_Int32(Game::GameObjectPool* self, VornaEngine::GameObject* prefab_,
                                                           int32_t count_, const ZentuMethod*)
{
    // A refill starts by destroying the earlier copies. Replacing the array alone would drop the
    // pool's only record of them.
    self->Clear();
    // A negative count becomes 0, which gives an empty array rather than null; Take answers null
    // for both.
    const int32_t count = count_ < 0 ? 0 : count_;
    self->entries = NewPoolEntryArray(count);
    for (int32_t i = 0; i < count; ++i)
    {
        Game::PoolEntry* entry = New_Game_PoolEntry();
        entry->inUse = false;
        VornaEngine::Object* copy =
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(prefab_));
        VornaEngine::GameObject* instance = zentu::gen::NotNull(IsInst_VornaEngine_GameObject(copy));
        entry->instance = instance;
        instance->SetActive(false);
        // Stored last, once the copy is set and switched off, so a fill that stops earlier in this
        // pass leaves the place null instead of a half-made entry.
        PoolEntries(self->entries)[i] = entry;
    }
}

// Scans from index 0 and hands out the first usable entry: with 0 taken, 1 destroyed and 2 free,
// the copy at 2 is returned. The pool does not grow; null means nothing is left.
VornaEngine::GameObject* Game_GameObjectPool_Take(Game::GameObjectPool* self, const ZentuMethod*)
{
    ManagedArray* entries = self->entries;
    if (entries == nullptr || entries->length < 1)
        return nullptr;
    for (uint64_t i = 0; i < entries->length; ++i)
    {
        Game::PoolEntry* entry = PoolEntries(entries)[i];
        if (!UsableEntry(entry) || entry->inUse)
            continue;
        // Marked before the activation, so a Take made while SetActive runs would pass this entry
        // by.
        entry->inUse = true;
        entry->instance->SetActive(true);
        return entry->instance;
    }
    return nullptr;
}

bool Game_GameObjectPool_TryTake_VornaEngine_GameObjectRef(Game::GameObjectPool* self, VornaEngine::GameObject** taken_,
                                                           const ZentuMethod*)
{
    *taken_ = self->Take();
    return *taken_ != nullptr;
}

// Applies the same test as Take. Of 5 copies with 2 taken and 1 of the others destroyed, 2 are
// free.
int32_t Game_GameObjectPool_get_FreeCount(Game::GameObjectPool* self, const ZentuMethod*)
{
    int32_t free = 0;
    if (ManagedArray* entries = self->entries)
        for (uint64_t i = 0; i < entries->length; ++i)
            if (Game::PoolEntry* entry = PoolEntries(entries)[i]; UsableEntry(entry) && !entry->inUse)
                ++free;
    return free;
}

void Game_GameObjectPool_Return_VornaEngine_GameObject(Game::GameObjectPool* self, VornaEngine::GameObject* instance_,
                                                       const ZentuMethod*)
{
    ManagedArray* entries = self->entries;
    // A copy destroyed while taken is turned away here, so its entry stays in use until ReleaseAll
    // or a new fill.
    if (entries == nullptr || !Alive(instance_))
        return;
    for (uint64_t i = 0; i < entries->length; ++i)
    {
        Game::PoolEntry* entry = PoolEntries(entries)[i];
        // An object that matches no entry runs through the loop and is left untouched.
        if (entry == nullptr ||
            !Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(entry->instance, instance_))
            continue;
        entry->inUse = false;
        entry->instance->SetActive(false);
        return;
    }
}

void Game_GameObjectPool_ReleaseAll(Game::GameObjectPool* self, const ZentuMethod*)
{
    ManagedArray* entries = self->entries;
    if (entries == nullptr)
        return;
    for (uint64_t i = 0; i < entries->length; ++i)
    {
        Game::PoolEntry* entry = PoolEntries(entries)[i];
        if (entry == nullptr || !entry->inUse)
            continue;
        // The mark is cleared even when the copy is gone; UsableEntry still keeps such an entry
        // from being taken.
        entry->inUse = false;
        if (Alive(entry->instance))
            entry->instance->SetActive(false);
    }
}

// Counts first to size the array, then fills it in pool order. The result is a new array, empty
// rather than null when nothing is taken, but it holds the pool's own entries, so a change to one
// shows in the pool.
ManagedArray* Game_GameObjectPool_GetTakenEntries(Game::GameObjectPool* self, const ZentuMethod*)
{
    ManagedArray* entries = self->entries;
    int32_t count = 0;
    if (entries != nullptr)
        for (uint64_t i = 0; i < entries->length; ++i)
            if (Game::PoolEntry* entry = PoolEntries(entries)[i]; entry != nullptr && entry->inUse)
                ++count;
    ManagedArray* result = NewPoolEntryArray(count);
    int32_t next = 0;
    if (entries != nullptr)
        for (uint64_t i = 0; i < entries->length; ++i)
            if (Game::PoolEntry* entry = PoolEntries(entries)[i]; entry != nullptr && entry->inUse)
                PoolEntries(result)[next++] = entry;
    return result;
}
