// Game.PersistentSingleton<T>, Game.SoundTools, the sound kit's records and its callback type.
//
// Rules kept: the singleton adopts the one live T when the loaded scenes hold exactly one, else makes one on a new
// object; duplicates are destroyed with one error, and a fresh singleton's own wake-up does not count duplicates
// whose destruction is pending. The shuffles are Fisher-Yates from the top on the class's own generator.
#include <string>

#include "libzentu/vm/Generic.h"
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ManagedClass;
using zentu::vm::ZentuMethod;

namespace soundkit_bodies
{

System::Type* TypeObjectOfType(const zentu::vm::ZentuType* type)
{
    return game::Cast<System::Type>(zentu::vm::ZentuReflectionGetTypeObject(type));
}

// A new list holding the array's elements in order (repeats and nulls included); a missing array raises
// NullReferenceException as the caller's fault.
ClipList* ListOfClips(ManagedArray* clips)
{
    // The check comes before the list is made, so a null array never yields an empty list.
    // LengthOrZero alone would treat null as length 0 and hide the caller's mistake.
    zentu::gen::NotNull(clips);
    ClipList* list = New_System_Collections_Generic_List_1_VornaEngine_AudioClip();
    for (int32_t i = 0; i < LengthOrZero(clips); ++i)
        Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(list, SlotAt<Clip*>(clips, i));
    return list;
}

// Swaps two elements of a list's backing array and marks the list changed.
template <typename E, typename L>
void SwapIn(L* list, int32_t a, int32_t b)
{
    // Both elements are read before either slot is written, so a equal to b is harmless: the slot
    // gets its own value back. The indices address the backing array, which can be longer than the
    // list, so callers must keep both below _size.
    E first = SlotAt<E>(list->_items, a);
    E second = SlotAt<E>(list->_items, b);
    SlotAt<E>(list->_items, a) = second;
    SlotAt<E>(list->_items, b) = first;
    // List enumerators compare this counter, so a loop running over the list notices that its
    // order changed. It rises even when a equals b.
    ++list->_version;
}

// The bound is exclusive: Draw(5) gives 0 to 4. All the shuffles draw from the one generator that
// the static constructor stores, so they share a single random sequence.
int32_t Draw(int32_t bound) { return CallVirtual_System_Random_Next_Int32(Statics_Game_SoundTools()->random, bound); }

// Applies the same random swaps to both lists, so elements that shared an index still share one
// afterwards. With [a, b, c] and [1, 2, 3], drawing 0 at n = 2 gives [c, b, a] and [3, 2, 1];
// drawing 1 at n = 1 then changes nothing. E must be the element type of the second list, since it
// sets how its slots are read.
template <typename E, typename L>
void InStep(System_Collections_Generic_List_1_Object_t* first, L* second, const char* secondTypeName)
{
    // Both lists are checked before the first swap, so a null second list raises while the first
    // is still in its old order.
    zentu::gen::NotNull(first);
    zentu::gen::NotNull(second);
    for (int32_t n = first->_size - 1; n > 0; --n)
    {
        // One draw serves both lists; a second draw for the other list would break the pairing.
        // The bound n + 1 lets an element stay where it is, which an even shuffle needs.
        const int32_t k = Draw(n + 1);
        SwapIn<ManagedObject*>(first, k, n);
        // Equal lengths keep k and n valid in the second list as well. When they differ, the first
        // list is still shuffled and only the second is left out.
        if (second->_size == first->_size)
            SwapIn<E>(second, k, n);
        else
            Fail(Concat({Text("SoundTools.ShuffleInStep: the lists differ in length; the list of "),
                         Text(secondTypeName), Text(" is left as it is.")}));
    }
}

// The method body is shared by several type arguments, so the name of U comes from slot 0 of the
// method's own generic context. It is used only in the error text.
const char* SecondTypeName(const ZentuMethod* method)
{
    return zentu::vm::ZentuClassFromType(zentu::vm::ZentuMethodGetRgctxType(method, 0))->name;
}

// The found objects that are not among the doomed ones (both arrays may be null).
ManagedArray* WithoutDoomed(ManagedArray* found, ManagedArray* doomed)
{
    // With nothing to filter, the input goes back as it is, null included. Past this point found
    // is not null, so its class can be asked for the element type below.
    if (LengthOrZero(doomed) == 0 || LengthOrZero(found) == 0)
        return found;
    int32_t kept = 0;
    // Sized for the case where nothing is dropped. For found [A, B, C] and doomed [A, B] it ends
    // as [C, null, null] with kept = 1.
    ManagedArray* left = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuObjectGetClass(zentu::gen::Upcast<ManagedObject>(found))->elementClass,
        uint32_t(LengthOrZero(found)));
    for (int32_t i = 0; i < LengthOrZero(found); ++i)
    {
        ManagedObject* candidate = SlotAt<ManagedObject*>(found, i);
        bool isDoomed = false;
        // Objects are matched by reference, and the scan stops at the first match.
        for (int32_t j = 0; j < LengthOrZero(doomed) && !isDoomed; ++j)
            isDoomed = SlotAt<ManagedObject*>(doomed, j) == candidate;
        if (!isDoomed)
            SlotAt<ManagedObject*>(left, kept++) = candidate;
    }
    if (kept == LengthOrZero(found))
        return found;
    // The result is cut to the exact length because get_Instance decides by length: one survivor
    // in a three-slot array would look like three objects.
    ManagedArray* exact = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuObjectGetClass(zentu::gen::Upcast<ManagedObject>(found))->elementClass, uint32_t(kept));
    for (int32_t i = 0; i < kept; ++i)
        SlotAt<ManagedObject*>(exact, i) = SlotAt<ManagedObject*>(left, i);
    return exact;
}

} // namespace soundkit_bodies

using namespace soundkit_bodies;

// ---- PersistentSingleton<T>: shared over reference types; the context gives T's type and class.

using SingletonStatics = Game_PersistentSingleton_1_Object_StaticFields;

void Game_PersistentSingleton_1_Object_ctor(Game_PersistentSingleton_1_Object_t* self, const ZentuMethod*)
{
    // Construction does not register the object as the instance; that happens in get_Instance or
    // through the setter.
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Returns the stored instance while it is alive, and otherwise searches the scenes, adopting a
// single match or making a new object. It can be entered again from the new component's wake-up,
// so the order of the writes to the statics matters.
ManagedObject* Game_PersistentSingleton_1_Object_get_Instance(const ZentuMethod* method)
{
    ManagedClass* klass = method->klass;
    auto* statics = zentu::gen::StaticFieldsOf<SingletonStatics>(klass);
    if (Alive(statics->instance))
        return statics->instance;
    // The compiled body serves every reference type T, so T comes from the class's generic
    // context: slot 0 holds its type, slot 1 its class.
    System::Type* type = TypeObjectOfType(zentu::vm::ZentuClassGetRgctxType(klass, 0));
    ManagedClass* tClass = zentu::vm::ZentuClassGetRgctxClass(klass, 1);
    ManagedString* typeName = Text(tClass->name);
    ManagedArray* found = WithoutDoomed(VornaEngine::Object::FindObjectsOfType(type), statics->doomed);
    if (LengthOrZero(found) == 1)
    {
        statics->instance = zentu::gen::CastTo<ManagedObject>(SlotAt<ManagedObject*>(found, 0), tClass);
        // The adopted object is renamed after T, the same name a newly made one gets.
        GameObjectOf(statics->instance)->set_name(typeName);
        return statics->instance;
    }
    if (LengthOrZero(found) > 1)
    {
        Fail(Concat({Text("PersistentSingleton: more than one "), typeName,
                     Text(" in the loaded scenes; all of them are destroyed and a new one is made.")}));
        // The whole game object of each duplicate goes, with its other components, not just the T
        // on it.
        for (int32_t i = 0; i < LengthOrZero(found); ++i)
            Call_VornaEngine_Object_Destroy_VornaEngine_Object(GameObjectOf(SlotAt<ManagedObject*>(found, i)));
        // Departs from a plain search: without this the fresh object's wake-up, which asks for the
        // instance again, would find the doomed duplicates and make fresh objects without end.
        statics->doomed = found;
    }
    ManagedArray* types =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), 1);
    SlotAt<System::Type*>(types, 0) = type;
    // Creating the object can run the component's wake-up before this call returns. If that asks
    // for the instance with A and B doomed and C new, the search finds all three, the filter
    // leaves [C], and C is adopted; the next line then stores the same component again.
    Thing* made = New_VornaEngine_GameObject_String_System_TypeArray(typeName, types);
    statics->instance = zentu::gen::CastTo<ManagedObject>(made->GetComponent(type), tClass);
    // Cleared only after the instance is stored, since the filter must hold throughout the
    // creation above.
    statics->doomed = nullptr;
    VornaEngine::Object::DontDestroyOnLoad(made);
    return statics->instance;
}

void Game_PersistentSingleton_1_Object_set_Instance_T(ManagedObject* value_, const ZentuMethod* method)
{
    // The value goes through IsInstance with T's class, where the getter uses CastTo for what it
    // stores.
    ManagedClass* klass = method->klass;
    zentu::gen::StaticFieldsOf<SingletonStatics>(klass)->instance =
        zentu::gen::IsInstance<ManagedObject>(value_, zentu::vm::ZentuClassGetRgctxClass(klass, 1));
}

// ---- SoundTools

void Game_SoundTools_cctor(const ZentuMethod*) { Statics_Game_SoundTools()->random = New_System_Random(); }

void Game_SoundTools_Shuffle_System_Collections_Generic_List_1_TRef_Object(
    System_Collections_Generic_List_1_Object_t** list_, const ZentuMethod*)
{
    // The parameter points to the caller's variable, but the variable keeps its list: the elements
    // are reordered in place. A list of zero or one element makes no draw.
    System_Collections_Generic_List_1_Object_t* list = zentu::gen::NotNull(*list_);
    for (int32_t n = list->_size - 1; n > 0; --n)
        SwapIn<ManagedObject*>(list, Draw(n + 1), n);
}

void Game_SoundTools_ShuffleInStep_System_Collections_Generic_List_1_TRef_System_Collections_Generic_List_1_URef_Object_Single(
    System_Collections_Generic_List_1_Object_t** first_, System_Collections_Generic_List_1_Single_t** second_,
    const ZentuMethod* method)
{
    InStep<float>(*first_, *second_, SecondTypeName(method));
}

void Game_SoundTools_ShuffleInStep_System_Collections_Generic_List_1_TRef_System_Collections_Generic_List_1_URef_Object_Object(
    System_Collections_Generic_List_1_Object_t** first_, System_Collections_Generic_List_1_Object_t** second_,
    const ZentuMethod* method)
{
    InStep<ManagedObject*>(*first_, *second_, SecondTypeName(method));
}

void Game_SoundTools_ShuffleTogether_System_Collections_Generic_List_1_VornaEngine_AudioClipRef_System_Collections_Generic_List_1_SingleRef(
    ClipList** songs_, FloatList** volumes_, const ZentuMethod*)
{
    // The clip list can be handled as a list of objects because both hold references and the
    // shuffle only moves them. This method has no type parameters, so the name for the error text
    // is given as a literal.
    InStep<float>(reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(zentu::gen::NotNull(*songs_)),
                  zentu::gen::NotNull(*volumes_), "Single");
}

// ---- The callback: the class library's constructor and chain call (the oldest part first).

ZENTU_DELEGATE_CTOR(Game_SoundFinishedCallback)
void Game_SoundFinishedCallback_Invoke(Game::SoundFinishedCallback* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}

// ---- Records

void Game_SfxGroup_ctor_String_Int32_VornaEngine_AudioClipArray(Game::SfxGroup* self, ManagedString* name_,
                                                                int32_t cap_, ManagedArray* clips_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->reservedValue0 = 1.0f;
    self->reservedValue1 = 1.0f;
    // The clips are copied into a new list, so later changes to the caller's array do not reach
    // the group.
    self->clips = ListOfClips(clips_);
    self->name = name_;
    self->cap = cap_;
}

void Game_SfxGroup_ctor_String_VornaEngine_AudioClipArray(Game::SfxGroup* self, ManagedString* name_,
                                                          ManagedArray* clips_, const ZentuMethod*)
{
    Game_SfxGroup_ctor_String_Int32_VornaEngine_AudioClipArray(self, name_, 0, clips_, nullptr);
}

void Game_ClipPool_ctor_Int32_Int32_System_Collections_Generic_List_1_Single_System_Collections_Generic_List_1_VornaEngine_GameObject_Single_Single_Single(
    Game::ClipPool* self, int32_t cursor_, int32_t prepoolCount_, FloatList* idleUntil_, ThingList* objects_,
    float baseVolume_, float volumeVariation_, float pitchVariation_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->cursor = cursor_;
    self->prepoolCount = prepoolCount_;
    // The two lists are kept by reference, not copied, so the pool and its creator work on the
    // same lists.
    self->idleUntil = idleUntil_;
    self->objects = objects_;
    self->baseVolume = baseVolume_;
    self->volumeVariation = volumeVariation_;
    self->pitchVariation = pitchVariation_;
}

// Songs without repeats, each with the volume factor 1.
void Game_MusicEntry_AddSongs_VornaEngine_AudioClipArray(Game::MusicEntry* self, ManagedArray* songs_,
                                                         const ZentuMethod*)
{
    zentu::gen::NotNull(songs_);
    for (int32_t i = 0; i < LengthOrZero(songs_); ++i)
    {
        Clip* song = SlotAt<Clip*>(songs_, i);
        // The check covers songs from earlier calls as well as repeats within this array: adding
        // [A, B, A] to an empty entry stores [A, B] and volumes [1, 1].
        if (Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Contains_T(self->songs, song))
            continue;
        Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(self->songs, song);
        // Each song added gets its volume at the same index. Adding to one list without the other
        // would shift every later pair.
        Call_System_Collections_Generic_List_1_Single_Add_T(self->songVolumes, 1.0f);
    }
}

namespace soundkit_bodies
{
// Shared start of the constructors. It must run before AddSongs, which appends to the two lists
// made here. The delay fields are not touched, so a constructor that takes delays sets them
// itself.
void StartEntry(Game::MusicEntry* self, ManagedString* name, int32_t mode)
{
    Call_System_Object_ctor(self);
    self->songs = New_System_Collections_Generic_List_1_VornaEngine_AudioClip();
    self->songVolumes = New_System_Collections_Generic_List_1_Single();
    self->name = name;
    self->playMode = mode;
}
} // namespace soundkit_bodies

void Game_MusicEntry_ctor_String_VornaEngine_AudioClipArray(Game::MusicEntry* self, ManagedString* name_,
                                                            ManagedArray* songs_, const ZentuMethod*)
{
    StartEntry(self, name_, 0);
    self->AddSongs(songs_);
}

void Game_MusicEntry_ctor_String_Game_MusicPlayMode_VornaEngine_AudioClipArray(Game::MusicEntry* self,
                                                                               ManagedString* name_, int32_t mode_,
                                                                               ManagedArray* songs_, const ZentuMethod*)
{
    StartEntry(self, name_, mode_);
    // Modes 0, 3 and 6 pass silently; for any other mode the warning is given and construction
    // goes on.
    if (mode_ != 0 && mode_ != 3 && mode_ != 6)
        Warn(
            Text("MusicEntry: this play mode pauses between songs, but no pause values were given; the pauses are 0."));
    self->AddSongs(songs_);
}

void Game_MusicEntry_ctor_String_Game_MusicPlayMode_Single_VornaEngine_AudioClipArray(
    Game::MusicEntry* self, ManagedString* name_, int32_t mode_, float delay_, ManagedArray* songs_, const ZentuMethod*)
{
    StartEntry(self, name_, mode_);
    self->minDelay = 0.0f;
    self->maxDelay = delay_;
    // A single value becomes both the upper bound and the current delay: 4 gives the range 0 to 4
    // and a delay of 4, not the midpoint used when two bounds are given.
    self->delay = delay_;
    self->AddSongs(songs_);
}

void Game_MusicEntry_ctor_String_Game_MusicPlayMode_Single_Single_VornaEngine_AudioClipArray(
    Game::MusicEntry* self, ManagedString* name_, int32_t mode_, float minDelay_, float maxDelay_, ManagedArray* songs_,
    const ZentuMethod*)
{
    StartEntry(self, name_, mode_);
    self->minDelay = minDelay_;
    self->maxDelay = maxDelay_;
    // The current delay starts at the midpoint of the bounds: 2 and 6 give 4.
    self->delay = (minDelay_ + maxDelay_) * 0.5f;
    self->AddSongs(songs_);
}

// The flag can only be switched on here, and calling this again changes nothing.
void Game_MusicEntry_MarkNotAScene(Game::MusicEntry* self, const ZentuMethod*) { self->notAScene = true; }
