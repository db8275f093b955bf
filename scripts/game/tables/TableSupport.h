// What the data tables share: the find-or-create of a table component under the data-root object, the
// class-wide dictionary from key to boxed record, and the column readers of a CSV row (a missing column
// raises IndexOutOfRangeException, a bad number FormatException, one out of range OverflowException).
#pragma once

#include <cstdint>
#include <cstring>

#include "Game.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/EventChains.h"
#include "scripts/game/services/GameScript.h"
#include "scripts/game/tween/TweenSupport.h"

namespace game::tables
{

using IntDictionary = System_Collections_Generic_Dictionary_2_Int32_Object_t;

// The object every table object hangs under (found by name; the scene flow makes it).
inline constexpr const char* kDataRootObjectName = game::roles::kPersistentManagerObject;

// The class library's text of a UTF-8 string (the one the game's other scripts use).
using game::AsObject;
using game::Text;

// The System.Type object of a class of the program, by its type index.
using tween::TypeObject;

// The cached component, or, when there is none or it was destroyed, a new game object named objectName,
// parented to the data-root object, with a new component of the table's class (cached; null if the added
// component is not of that class). A missing data-root object raises NullReferenceException after the new
// object was made. `missingLog` (when given) is logged if the instance is still none.
template <class T>
T* TableInstance(T*& cached, int32_t typeIndex, const char* objectName, const char* missingLog)
{
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(cached))
    {
        VornaEngine::GameObject* holder = New_VornaEngine_GameObject_String(Text(objectName));
        VornaEngine::GameObject* root = VornaEngine::GameObject::Find(Text(kDataRootObjectName));
        holder->transform()->set_parent(root->transform());
        VornaEngine::Component* added =
            Call_VornaEngine_GameObject_AddComponent_System_Type(holder, TypeObject(typeIndex));
        cached = zentu::gen::IsInstance<T>(added, zentu::vm::ZentuTypeFromIndex(typeIndex));
        if (missingLog != nullptr && !Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(cached))
            VornaEngine::Debug::Log(AsObject(Text(missingLog)));
    }
    return cached;
}

// A copy of the record under the key, or the all-zero record. A table not loaded yet raises
// NullReferenceException.
template <class R>
R RecordOf(IntDictionary* records, int32_t key)
{
    R record{};
    zentu::vm::ManagedObject* boxed = nullptr;
    if (Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(
            zentu::gen::NotNull(records), key, &boxed) &&
        boxed != nullptr)
        std::memcpy(static_cast<void*>(&record), zentu::vm::ZentuUnbox(boxed), sizeof record);
    return record;
}

// Adds a boxed copy of the record; a key already present raises ArgumentException and keeps the first.
template <class R>
void AddRecord(IntDictionary* records, int32_t key, R record, int32_t recordTypeIndex)
{
    zentu::gen::NotNull(records);
    zentu::vm::ManagedObject* boxed = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(recordTypeIndex), &record);
    Call_System_Collections_Generic_Dictionary_2_Int32_Object_Add_TKey_TValue(records, key, boxed);
}

// A new zero-filled int[] of that length, and its elements.
inline zentu::vm::ManagedArray* NewIntArray(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32),
                                                    length);
}
inline int32_t* IntElements(zentu::vm::ManagedArray* array)
{
    return static_cast<int32_t*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(int32_t), 0));
}

inline IntDictionary* NewIntDictionary() { return New_System_Collections_Generic_Dictionary_2_Int32_Object(); }

// The column text; a column past the row's end raises IndexOutOfRangeException.
zentu::vm::ManagedString* Column(zentu::vm::ManagedArray* columns, int32_t index);
// A decimal 32-bit or 64-bit integer (white space around it and a sign allowed).
int32_t IntColumn(zentu::vm::ManagedArray* columns, int32_t index);
int64_t LongColumn(zentu::vm::ManagedArray* columns, int32_t index);
// A number in the invariant culture's format, narrowed to a float (beyond the float range: OverflowException).
float FloatColumn(zentu::vm::ManagedArray* columns, int32_t index);

} // namespace game::tables

// The members every id-keyed table has alike: the constructor, the find-or-create accessor, Load (a new
// dictionary, then the text asset at `path`) and Add; GAME_ID_TABLE_LOOKUP adds GetRecord (a copy, or
// the all-zero record). `missingLog` is a text or nullptr for the tables that log nothing.
#define GAME_ID_TABLE_MEMBERS(Table, Record, objectName, path, missingLog)                                             \
    void Game_##Table##_ctor(Game_##Table##_t* self, const zentu::vm::ZentuMethod*) { Call_Game_CsvTable_ctor(self); } \
    Game_##Table##_t* Game_##Table##_get_Instance(const zentu::vm::ZentuMethod*)                                       \
    {                                                                                                                  \
        return game::tables::TableInstance(Statics_Game_##Table()->s_Instance, zentu::gen::kType_Game_##Table,         \
                                           objectName, missingLog);                                                    \
    }                                                                                                                  \
    void Game_##Table##_Load(Game_##Table##_t* self, const zentu::vm::ZentuMethod*)                                    \
    {                                                                                                                  \
        Statics_Game_##Table()->s_Records = game::tables::NewIntDictionary();                                          \
        self->LoadCsvTable(game::tables::Text(path));                                                                  \
    }                                                                                                                  \
    void Game_##Table##_Add_Int32_Game_##Record(int32_t id_, Game_##Record##_t record_, const zentu::vm::ZentuMethod*) \
    {                                                                                                                  \
        game::tables::AddRecord(Statics_Game_##Table()->s_Records, id_, record_, zentu::gen::kType_Game_##Record);     \
    }

#define GAME_ID_TABLE_LOOKUP(Table, Record)                                                                            \
    Game_##Record##_t Game_##Table##_GetRecord_Int32(Game_##Table##_t*, int32_t id_, const zentu::vm::ZentuMethod*)    \
    {                                                                                                                  \
        return game::tables::RecordOf<Game_##Record##_t>(Statics_Game_##Table()->s_Records, id_);                      \
    }
