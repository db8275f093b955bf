// Argument tables: building from alternating keys and values, normalising (numbers to single-precision
// floats, keys to lower case), the registry of launched tweens, tween ids and the launch itself; the
// engine-wide defaults.
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

// As the static constructor it sets the shared fallback values that tweens read when their
// argument table lacks a key.
void Game_TweenDefaults_cctor(const ZentuMethod*)
{
    auto* defaults = Statics_Game_TweenDefaults();
    defaults->duration = 1.0f;
    defaults->delay = 0.0f;
    defaults->colorProperty = 0;
    defaults->easeKind = 16; // ExpoOut
    defaults->useLocal = false;
    defaults->space = 1; // the object's own space
    defaults->pathColor = Colour{1.0f, 1.0f, 1.0f, 1.0f};
    // DampAudio multiplies a given time by this factor, so a time of 2 becomes a smoothing time of
    // 0.1. Without a time it takes updateTime as it stands, unscaled.
    defaults->updateTimeFactor = 0.05f;
    defaults->updateTime = 0.05f;
    defaults->screenFadeDepth = 999999;
    defaults->lookAhead = 0.05f;
    defaults->useRealTime = false;
    defaults->up = Vec(0.0f, 1.0f, 0.0f);
}

void Game_TweenDriver_cctor(const ZentuMethod*)
{
    // The registry has to exist before the first launch, because LaunchTween inserts into it.
    Statics_Game_TweenDriver()->registry = New_System_Collections_ArrayList();
    Statics_Game_TweenDriver()->screenFadeObject = nullptr;
}

void Game_TweenDriver_ctor(Game::TweenDriver* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// The list alternates key and value: volume, 0.5, time, 2 gives a table of two entries. An odd
// length is logged and gives null, which LaunchTween and the audio launchers ignore, so such a
// call starts nothing.
Table* Game_TweenDriver_MakeTweenArgs_ObjectArray(ManagedArray* list_, const ZentuMethod*)
{
    const int32_t length = Length(list_);
    Table* args = New_System_Collections_Hashtable_Int32(length / 2);
    if (length % 2 != 0)
    {
        LogError(TWEEN_TEXT(TweenMessage_OddArgumentCount));
        return nullptr;
    }
    // For six items i takes 0, 2 and 4, and i + 1 stays within the list. Add raises on a repeated
    // or null key, so a later pair does not silently replace an earlier one.
    for (int32_t i = 0; i < length - 1; i += 2)
        args->Add(At<ManagedObject*>(list_, i), At<ManagedObject*>(list_, i + 1));
    return args;
}

namespace
{

// A new table of the given one's size, filled by Add from its entries; with lowerKeys each key becomes its
// text in lower case (two keys equal after lower-casing raise the duplicate-key error).
Table* CopyTable(Table* source, bool lowerKeys)
{
    Table* copy = New_System_Collections_Hashtable_Int32(source->Count());
    ManagedObject* entries = Obj(source->GetEnumerator());
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        ManagedObject* key = CallInterface_System_Collections_IDictionaryEnumerator_get_Key(entries);
        ManagedObject* value = CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries);
        // Only the key is converted; the value object is shared between both tables.
        if (lowerKeys)
            key = Obj(Lower(TextOf(key)));
        copy->Add(key, value);
    }
    return copy;
}

} // namespace

// Numbers are converted in the caller's own table, which therefore changes too, while the
// lower-case keys exist only in the new table that is returned. The audio launchers write their
// type and method entries to that returned table.
Table* Game_TweenDriver_NormalizeArgs_System_Collections_Hashtable(Table* args_, const ZentuMethod*)
{
    // The loop walks a copy because setting an item in a Hashtable invalidates its running
    // enumerators, and the next MoveNext would raise.
    Table* copy = CopyTable(zentu::gen::NotNull(args_), false);
    ManagedObject* entries = Obj(copy->GetEnumerator());
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        ManagedObject* key = CallInterface_System_Collections_IDictionaryEnumerator_get_Key(entries);
        ManagedObject* value = CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries);
        // The type must match exactly, so a boxed float or an enum such as an ease kind is left as
        // it is. An int 2 becomes 2.0f, and a double loses precision beyond a float's.
        if (IsExactly(value, zentu::gen::kType_System_Int32))
            args_->set_Item(key, BoxFloat(static_cast<float>(Unbox<int32_t>(value, zentu::gen::kType_System_Int32))));
        else if (IsExactly(value, zentu::gen::kType_System_Double))
            args_->set_Item(key, BoxFloat(static_cast<float>(Unbox<double>(value, zentu::gen::kType_System_Double))));
    }
    return CopyTable(args_, true);
}

// A null table or a destroyed target is ignored without a log. Otherwise the id and target are
// added to the passed table itself, and an id or target the caller supplied is kept.
void Game_TweenDriver_LaunchTween_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                      const ZentuMethod*)
{
    if (!Alive(target_) || args_ == nullptr)
        return;
    if (!Has(args_, TWEEN_TEXT(TweenKey_Id)))
        Put(args_, TWEEN_TEXT(TweenKey_Id), Obj(Game::TweenDriver::MakeTweenId()));
    if (!Has(args_, TWEEN_TEXT(TweenKey_Target)))
        Put(args_, TWEEN_TEXT(TweenKey_Target), Obj(target_));
    // The newest tween goes to index 0 and the earlier ones move up by one. The table is
    // registered before the driver component is added to the target.
    Registry()->Insert(0, Obj(args_));
    Call_VornaEngine_GameObject_AddComponent_System_Type(target_, TypeObject(zentu::gen::kType_Game_TweenDriver));
}

ManagedString* Game_TweenDriver_MakeTweenId(const ZentuMethod*)
{
    // 61 characters; the last one is never drawn.
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    // The size includes the terminating zero, hence the minus one.
    static_assert(sizeof kAlphabet - 1 == 61, "the id alphabet has 61 characters");
    char id[16];
    // The integer Range excludes its upper bound, so the index runs from 0 to 59. Fifteen draws
    // fill id[0] to id[14] and leave the sixteenth byte for the terminator.
    for (int i = 0; i < 15; ++i)
        id[i] = kAlphabet[Call_VornaEngine_Random_Range_Int32_Int32(0, 60)];
    id[15] = '\0';
    return NewText(id);
}
