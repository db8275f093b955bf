// Game.AudioSourcePro and Game.AudioSubscription: the wrapper's clip sources and play operations (through
// the manager for a manager's clip), its sixteen standard events with their filters, and subscriptions to
// callback fields of other components, attached by reflection; and the sound tools' field lookup.
//
// Rules kept: the wrapper mirrors its source's `rolloffMode` and `velocityUpdateMode` and hands the analysis reads
// to it; the attach by reflection guards delegate creation (a callback field whose type has an `Invoke` but is no
// delegate logs the failed attach and stays unbound; one with no `Invoke` is refused before).
// `SoundTools.GetCallbackMembers` keeps its hidden-field filter in a static predicate made on first use.
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

using Pro = Game::AudioSourcePro;
using Subscription = Game::AudioSubscription;
using SubList = System_Collections_Generic_List_1_Game_AudioSubscription_t;
using FieldInfo = System::Reflection::FieldInfo;
using MethodInfo = System::Reflection::MethodInfo;
using SystemType = System::Type;
using DelegateObject = System::Delegate;

namespace audiosourcepro_bodies
{

// Values of `clipSource`. The first plays what the engine source holds; the other two ask the
// sound manager, by `clipName` or by `groupName`.
constexpr int32_t kOwnClip = 0, kClipByName = 1, kRandomClipOfGroup = 2;
// Values of a subscription's `action`. RaiseEvent, GetActionMethod and OnCallback each switch on
// them, so a new action needs a case in all three.
constexpr int32_t kAudioSourceProNone = 0, kPlay = 1, kPlayLooping = 2, kPlayCapped = 3, kStop = 4;
// Sizes both the name table and the flag table in EventEnabled, and bounds the index checks of
// SetEventEnabled and IsEventEnabled.
constexpr int32_t kEventCount = 16;
// BindingFlags: DeclaredOnly 2, Instance 4, Static 8, Public 16, NonPublic 32.
constexpr int32_t kDeclaredInstance = 2 | 4 | 16 | 32;
// Without the DeclaredOnly bit, so inherited methods are listed too. Used to find the play
// operations and the handler methods.
constexpr int32_t kInstance = 4 | 16 | 32;
// Adds static members to the instance ones. IsValid searches with it, which makes that check wider
// than the instance fields Bind can attach to.
constexpr int32_t kAnyMember = 4 | 8 | 16 | 32;

// The position in this table is the event's number: the engine callbacks below pass it as a
// literal (3 for CollisionEnter, 15 for ParticleCollision) and `standardEvent` holds it.
// Reordering the names would break that match.
constexpr const char* kEventNames[kEventCount] = {
    "Start",           "BecameVisible",  "BecameInvisible", "CollisionEnter",   "CollisionExit", "TriggerEnter",
    "TriggerExit",     "MouseEnter",     "MouseExit",       "Enable",           "Disable",       "CollisionEnter2D",
    "CollisionExit2D", "TriggerEnter2D", "TriggerExit2D",   "ParticleCollision"};
constexpr const char* kDefaultFirstTag = "Untagged";
constexpr const char* kSwitchToOwnClip =
    "AudioSourcePro: a clip was set while the clip came from the sound manager; the component now plays its own clip.";
constexpr const char* kUnregisteredGroup = "AudioSourcePro: the sound manager has no group named ";
constexpr const char* kUnregisteredClip = "AudioSourcePro: the sound manager has no clip named ";
constexpr const char* kNoClip = "AudioSourcePro: the audio source has no clip.";
constexpr const char* kCheckFailed = "AudioSourcePro: the clip source is not valid on ";
constexpr const char* kNoScheduledPlay = "AudioSourcePro: a clip of the sound manager cannot be played on a schedule.";
constexpr const char* kNoScheduledStart =
    "AudioSourcePro: a clip of the sound manager cannot be given a scheduled start.";
constexpr const char* kNoScheduledEnd = "AudioSourcePro: a clip of the sound manager cannot be given a scheduled end.";
// Bind puts the component's own text between this lead and the tail that follows.
constexpr const char* kNotValidLead = "AudioSubscription: the subscription on ";
constexpr const char* kNotValidTail = " names no member of its component.";
// Completed with the component's type name, the separator and the member name, as in "no callback
// field on Door.opened" for a type Door and a member opened.
constexpr const char* kNoSuchMember = "AudioSubscription: no callback field on ";
constexpr const char* kMemberSeparator = ".";
constexpr const char* kAttachFailed = "AudioSubscription: the handler could not be attached: ";
constexpr const char* kNotACallback = "the field holds no callback";
// This name and the four after it are looked up by reflection, so they must equal the managed
// method names exactly; a mismatch shows up only at run time, as a method not found.
constexpr const char* kInvokeName = "Invoke";
constexpr const char* kPlayName = "Play";
constexpr const char* kPlayLoopingName = "PlayLooping";
constexpr const char* kPlayCappedName = "PlayCapped";
constexpr const char* kStopSoundName = "StopSound";

// Decides between the manager and the engine source for the play and stop operations. A value
// outside the three known ones counts as an own clip here, while ValidateClipSource refuses it.
bool FromManager(const Pro* self) { return self->clipSource == kClipByName || self->clipSource == kRandomClipOfGroup; }
// The access path for operations that cannot work without a source: a null one raises
// NullReferenceException here instead of reaching the engine call.
Source* Src(Pro* self) { return zentu::gen::NotNull(self->source); }

// Returns a reference to the flag field, so one function serves reading and writing. The index is
// not checked: callers must pass 0 to 15, or have tested it as SetEventEnabled does.
bool& EventEnabled(Pro* self, int32_t index)
{
    bool* flags[kEventCount] = {
        &self->eventEnabled0,  &self->eventEnabled1,  &self->eventEnabled2,  &self->eventEnabled3,
        &self->eventEnabled4,  &self->eventEnabled5,  &self->eventEnabled6,  &self->eventEnabled7,
        &self->eventEnabled8,  &self->eventEnabled9,  &self->eventEnabled10, &self->eventEnabled11,
        &self->eventEnabled12, &self->eventEnabled13, &self->eventEnabled14, &self->eventEnabled15};
    return *flags[index];
}

// A null list counts as empty, so the loops over subscriptions need no null test of their own.
int32_t AudioSourceProCount(SubList* list)
{
    return list == nullptr ? 0 : Call_System_Collections_Generic_List_1_Game_AudioSubscription_get_Count(list);
}
Subscription* AudioSourceProItem(SubList* list, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_AudioSubscription_get_Item_Int32(list, i);
}

// Hands the clip to the manager while keeping the volume and pitch of the wrapper's own source. No
// finished callback is passed, and the callers here do not use the returned source.
Source* PlayThroughManager(Pro* self, Clip* clip, bool loop, float delay)
{
    Source* source = Src(self);
    return Game::SoundManager::PlayClipOnSource(source, clip, loop, delay, VolumeOf(source), source->pitch(), nullptr,
                                                0, 0.0f, 1.0f);
}

bool Hooking(Pro* self)
{
    // The tests run from cheap to costly and stop at the first failure. Once the events are
    // hooked, neither validation runs again, so a later Start does not report the same clip
    // problem anew.
    return VornaEngine::Application::isPlaying() && !self->eventsHooked && self->SubscriptionsAreValid() &&
           self->ValidateClipSource();
}

// Ordinal, case-sensitive search. A null list holds nothing, so a filter switched on with no list
// lets no object through.
bool Holds(TextList* list, ManagedString* text)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_String_get_Count(list); ++i)
        if (SameText(Call_System_Collections_Generic_List_1_String_get_Item_Int32(list, i), text))
            return true;
    return false;
}

// Takes an untyped pointer because both the 3D and the 2D collider callbacks use it. A null
// collider gives a null object and not an exception.
Thing* OtherOfCollider(void* collider) { return collider == nullptr ? nullptr : GameObjectOf(collider); }

ManagedArray* NoArguments()
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), 0);
}

// The pointer must be a reflection member. Fields, methods and System.Type itself all derive from
// MemberInfo, which is why Bind can pass a type here.
ManagedString* MemberName(void* member) { return static_cast<System::Reflection::MemberInfo*>(member)->Name(); }

// Asks for the attribute on the field itself; the `false` leaves inheritance out of the search.
bool Hidden(FieldInfo* field)
{
    return field->IsDefined(TypeObjectOf(zentu::gen::kType_VornaEngine_HideInInspector), false);
}

// The first instance operation of the class with that name and number of parameters.
MethodInfo* MethodNamed(int32_t typeIndex, const char* name, int32_t parameters, int32_t flags)
{
    // Overloads share a name, so the parameter count settles which one is meant: "Play" with 0
    // parameters finds Play() and not Play(UInt64).
    ManagedArray* methods = Call_System_Type_GetMethods_System_Reflection_BindingFlags(TypeObjectOf(typeIndex), flags);
    ManagedString* wanted = Text(name);
    for (int32_t i = 0; i < LengthOrZero(methods); ++i)
    {
        MethodInfo* method = SlotAt<MethodInfo*>(methods, i);
        if (SameText(MemberName(method), wanted) && LengthOrZero(method->GetParameters()) == parameters)
            return method;
    }
    // Null when nothing matches; a subscription bound with a null action method does nothing when
    // its callback fires.
    return nullptr;
}

SystemType* ParameterType(ManagedArray* parameters, int32_t i)
{
    return SlotAt<System::Reflection::ParameterInfo*>(parameters, i)->ClassImpl;
}

} // namespace audiosourcepro_bodies

using namespace audiosourcepro_bodies;

// ---- The wrapper: life cycle, clip and play operations.

void Game_AudioSourcePro_ctor(Pro* self, const ZentuMethod*)
{
    // The names start as empty texts and the subscriptions as an empty list, so a new component
    // has no null among them. `clipSource` stays 0, the own clip.
    self->clipName = Text("");
    self->groupName = Text("");
    self->subscriptions = New_System_Collections_Generic_List_1_Game_AudioSubscription();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_AudioSourcePro_Awake(Pro* self, const ZentuMethod*)
{
    // Makes sure there is a source before anything else uses it: an assigned living one is kept,
    // otherwise one is added to the same object. This happens outside play mode too.
    if (!Alive(self->source))
        self->source = Cast_VornaEngine_AudioSource(Call_VornaEngine_GameObject_AddComponent_System_Type(
            GameObjectOf(self), TypeObjectOf(zentu::gen::kType_VornaEngine_AudioSource)));
    if (!VornaEngine::Application::isPlaying())
        return;
    // Validation comes first, so a wrong name is reported even when nothing is to start. A
    // play-on-awake source with its own clip is not started from here; only a manager's clip is.
    if (self->ValidateClipSource() && FromManager(self) && self->source->playOnAwake())
        Call_Game_AudioSourcePro_Play_UInt64(self, 0);
    self->visibleGuard = false;
}

void Game_AudioSourcePro_OnDestroy(Pro* self, const ZentuMethod*)
{
    // Takes the handlers out of the other components' callback fields, which would otherwise go on
    // holding delegates to this component's subscriptions.
    if (VornaEngine::Application::isPlaying())
        self->UnhookEvents();
    // The source may have been destroyed before this component, hence the test before its clip
    // reference is dropped.
    if (Alive(self->source))
        self->source->set_clip(nullptr);
}

// Each failing case reports its particular reason and breaks out to the general message with the
// object's name, so one failure gives two reports. An unknown `clipSource` gives only the general
// one.
bool Game_AudioSourcePro_ValidateClipSource(Pro* self, const ZentuMethod*)
{
    switch (self->clipSource)
    {
    case kRandomClipOfGroup:
        if (Game::SoundManager::GroupNameIsValid(self->groupName))
            return true;
        Fail(Concat({Text(kUnregisteredGroup), self->groupName}));
        break;
    case kClipByName:
        if (Game::SoundManager::ClipNameIsValid(self->clipName))
            return true;
        Fail(Concat({Text(kUnregisteredClip), self->clipName}));
        break;
    case kOwnClip:
        // Both the source and its clip must be living; testing the source first keeps the clip
        // read off a missing source.
        if (Alive(self->source) && Alive(self->source->clip()))
            return true;
        Fail(Text(kNoClip));
        break;
    default:
        break;
    }
    Fail(Concat({Text(kCheckFailed), NameOf(GameObjectOf(self))}));
    return false;
}

Clip* Game_AudioSourcePro_get_clip(Pro* self, const ZentuMethod*)
{
    // Each read asks the manager for a random clip again, so two reads may differ. Callers that
    // need one particular clip must read once and keep it.
    if (self->clipSource == kRandomClipOfGroup)
        return Game::SoundManager::GetRandomClipOfGroup(self->groupName);
    if (self->clipSource == kClipByName)
        return Game::SoundManager::GetClip(self->clipName);
    return Src(self)->clip();
}

void Game_AudioSourcePro_set_clip_VornaEngine_AudioClip(Pro* self, Clip* value_, const ZentuMethod*)
{
    // An assigned clip can only be played as an own clip. The mode is switched before the clip is
    // stored, so that later plays use the source and not the manager's name.
    if (FromManager(self))
    {
        Warn(Text(kSwitchToOwnClip));
        self->clipSource = kOwnClip;
    }
    Src(self)->set_clip(value_);
}

void Game_AudioSourcePro_Play(Pro* self, const ZentuMethod*) { Call_Game_AudioSourcePro_Play_UInt64(self, 0); }

void Game_AudioSourcePro_Play_UInt64(Pro* self, uint64_t delay_, const ZentuMethod*)
{
    if (!FromManager(self))
    {
        Call_VornaEngine_AudioSource_Play_UInt64(Src(self), delay_);
        return;
    }
    // The manager path takes the loop setting from the source, as the engine's own Play would, and
    // reads the clip once for this play.
    PlayThroughManager(self, self->clip(), Src(self)->loop(), float(delay_));
}

// Goes through the manager in every mode, an own clip included. Looping is passed as an argument,
// so the source's `loop` property is not written here.
void Game_AudioSourcePro_PlayLooping(Pro* self, const ZentuMethod*)
{
    PlayThroughManager(self, self->clip(), true, 0.0f);
}

// Capping is the manager's work, so an own clip goes through it as well. The group name given here
// is the cap's and is separate from `groupName`, which chooses a random clip.
void Game_AudioSourcePro_PlayCapped_String(Pro* self, ManagedString* capGroupName_, const ZentuMethod*)
{
    Source* source = Src(self);
    Game::SoundManager::PlayCappedClipOnSource(source, self->clip(), capGroupName_, VolumeOf(source), source->pitch());
}

void Game_AudioSourcePro_PlayDelayed_Single(Pro* self, float seconds_, const ZentuMethod*)
{
    if (!FromManager(self))
    {
        Src(self)->PlayDelayed(seconds_);
        return;
    }
    // The name is taken now and travels with the coroutine, so changing `clipName` or `groupName`
    // during the wait does not affect a play already requested.
    ManagedString* name = self->clipSource == kRandomClipOfGroup ? self->groupName : self->clipName;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
        self, self->PlayDelayedRoutine(name, seconds_));
}

bool Game_AudioSourcePro_U3CPlayDelayedRoutineU3Ec_Iterator_MoveNext(
    Game_AudioSourcePro_U3CPlayDelayedRoutineU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    // The coroutine's first step only hands the wait to the engine; the lines after it run when
    // the engine resumes the routine once the seconds have passed.
    ZENTU_YIELD(zentu::gen::Upcast<ManagedObject>(New_VornaEngine_WaitForSeconds_Single(self->seconds)));
    {
        Pro* owner = self->m_This;
        Clip* clip = nullptr;
        // The clip is fetched after the wait, so a random one is drawn at play time. If the
        // component was switched to its own clip meanwhile, the routine ends without playing.
        if (owner->clipSource == kRandomClipOfGroup)
            clip = Game::SoundManager::GetRandomClipOfGroup(self->name);
        else if (owner->clipSource == kClipByName)
            clip = Game::SoundManager::GetClip(self->name);
        else
            ZENTU_YIELD_BREAK();
        // The delay has been spent in the coroutine already, so the manager gets 0; passing the
        // seconds again would wait twice.
        PlayThroughManager(owner, clip, Src(owner)->loop(), 0.0f);
    }
    ZENTU_ITERATOR_END();
}

void Game_AudioSourcePro_PlayOneShot_VornaEngine_AudioClip_Single(Pro* self, Clip* clip_, float volumeScale_,
                                                                  const ZentuMethod*)
{
    // Goes straight to the engine source in every mode, with the caller's clip; `clipSource` plays
    // no part.
    Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(Src(self), clip_, volumeScale_);
}

void Game_AudioSourcePro_PlayScheduled_Double(Pro* self, double time_, const ZentuMethod*)
{
    // Scheduling works on the engine source's own clip. In the manager modes the call is refused
    // with a report and the source is left untouched.
    if (FromManager(self))
        Fail(Text(kNoScheduledPlay));
    else
        Src(self)->PlayScheduled(time_);
}

void Game_AudioSourcePro_SetScheduledStartTime_Double(Pro* self, double time_, const ZentuMethod*)
{
    if (FromManager(self))
        Fail(Text(kNoScheduledStart));
    else
        Src(self)->SetScheduledStartTime(time_);
}

void Game_AudioSourcePro_SetScheduledEndTime_Double(Pro* self, double time_, const ZentuMethod*)
{
    if (FromManager(self))
        Fail(Text(kNoScheduledEnd));
    else
        Src(self)->SetScheduledEndTime(time_);
}

void Game_AudioSourcePro_Stop(Pro* self, const ZentuMethod*)
{
    // Mirrors the split in Play: what the manager started is stopped through the manager, an own
    // clip directly on the source.
    if (FromManager(self))
        Game::SoundManager::StopSource(Src(self));
    else
        Src(self)->Stop();
}

// A separate name for Stop that GetActionMethod looks up for the stop action; renaming it would
// leave that action without a method.
void Game_AudioSourcePro_StopSound(Pro* self, const ZentuMethod*) { self->Stop(); }
void Game_AudioSourcePro_Pause(Pro* self, const ZentuMethod*) { Src(self)->Pause(); }

void Game_AudioSourcePro_GetOutputData_SingleArray_Int32(Pro* self, ManagedArray* samples_, int32_t channel_,
                                                         const ZentuMethod*)
{
    Src(self)->GetOutputData(samples_, channel_);
}
void Game_AudioSourcePro_GetSpectrumData_SingleArray_Int32_VornaEngine_FFTWindow(Pro* self, ManagedArray* samples_,
                                                                                 int32_t channel_, int32_t window_,
                                                                                 const ZentuMethod*)
{
    Src(self)->GetSpectrumData(samples_, channel_, window_);
}

void Game_AudioSourcePro_PlayClipAtPoint_VornaEngine_AudioClip_VornaEngine_Vector3_Single(Clip* clip_,
                                                                                          Vector3 position_,
                                                                                          float volume_,
                                                                                          const ZentuMethod*)
{
    // A static operation that needs no wrapper: the manager plays the clip at the position with
    // the caller's volume and its current effects pitch, and no finished callback is registered.
    Call_Game_SoundManager_PlaySoundEffect_VornaEngine_AudioClip_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        clip_, false, 0.0f, volume_, Game::SoundManager::GetSfxPitch(), position_, nullptr, 0, 0.0f, 1.0f);
}

// ---- The mirrored properties of the engine source.

#define SOUND_PRO_PROPERTY(Type, name, Suffix)                                                                         \
    Type Game_AudioSourcePro_get_##name(Pro* self, const ZentuMethod*)                                                 \
    {                                                                                                                  \
        return Call_VornaEngine_AudioSource_get_##name(Src(self));                                                     \
    }                                                                                                                  \
    void Game_AudioSourcePro_set_##name##_##Suffix(Pro* self, Type value_, const ZentuMethod*)                         \
    {                                                                                                                  \
        Call_VornaEngine_AudioSource_set_##name##_##Suffix(Src(self), value_);                                         \
    }

// Each line makes a getter and a setter that go straight to the engine source. Nothing is cached
// in the wrapper, so a change made on the source itself shows at once, and a null source raises
// NullReferenceException. The third argument must match the setter's generated name.
SOUND_PRO_PROPERTY(bool, loop, Boolean)
SOUND_PRO_PROPERTY(bool, mute, Boolean)
SOUND_PRO_PROPERTY(float, pitch, Single)
SOUND_PRO_PROPERTY(float, volume, Single)
SOUND_PRO_PROPERTY(int32_t, timeSamples, Int32)
SOUND_PRO_PROPERTY(float, time, Single)
SOUND_PRO_PROPERTY(float, panLevel, Single)
SOUND_PRO_PROPERTY(float, pan, Single)
SOUND_PRO_PROPERTY(bool, playOnAwake, Boolean)
SOUND_PRO_PROPERTY(int32_t, priority, Int32)
SOUND_PRO_PROPERTY(bool, ignoreListenerVolume, Boolean)
SOUND_PRO_PROPERTY(bool, ignoreListenerPause, Boolean)
SOUND_PRO_PROPERTY(bool, bypassEffects, Boolean)
SOUND_PRO_PROPERTY(float, dopplerLevel, Single)
SOUND_PRO_PROPERTY(float, minDistance, Single)
SOUND_PRO_PROPERTY(float, maxDistance, Single)
SOUND_PRO_PROPERTY(float, spread, Single)
SOUND_PRO_PROPERTY(int32_t, rolloffMode, VornaEngine_AudioRolloffMode)
SOUND_PRO_PROPERTY(int32_t, velocityUpdateMode, VornaEngine_AudioVelocityUpdateMode)

#undef SOUND_PRO_PROPERTY

bool Game_AudioSourcePro_get_isPlaying(Pro* self, const ZentuMethod*) { return Playing(Src(self)); }

// ---- Standard events.

void Game_AudioSourcePro_Start(Pro* self, const ZentuMethod*)
{
    // Outside play mode no event is hooked or raised.
    if (!VornaEngine::Application::isPlaying())
        return;
    // A second chance to hook: when OnEnable has already done it, Hooking returns false. Hooking
    // has to come before the test below, because HookEvents is what sets the flags of subscribed
    // events.
    if (Hooking(self))
        self->HookEvents();
    if (self->eventEnabled0)
        self->RaiseEvent(0);
}

void Game_AudioSourcePro_OnEnable(Pro* self, const ZentuMethod*)
{
    if (!VornaEngine::Application::isPlaying())
        return;
    // Hooks before testing flag 9. On a first enable the flag is normally still clear until
    // HookEvents has gone through the subscriptions, so the Enable event would be missed in the
    // other order.
    if (Hooking(self))
        self->HookEvents();
    if (self->eventEnabled9)
        self->RaiseEvent(9);
}

void Game_AudioSourcePro_OnDisable(Pro* self, const ZentuMethod*)
{
    if (!VornaEngine::Application::isPlaying())
        return;
    // Must run before UnhookEvents, which clears the flags of the subscribed events, this one
    // included.
    if (self->eventEnabled10)
        self->RaiseEvent(10);
    self->UnhookEvents();
}

void Game_AudioSourcePro_OnBecameVisible(Pro* self, const ZentuMethod*)
{
    // The guard lets a run of visible callbacks raise the event once; it stays set until something
    // clears it.
    if (self->eventEnabled1 && !self->visibleGuard)
    {
        self->visibleGuard = true;
        self->RaiseEvent(1);
    }
}

void Game_AudioSourcePro_OnBecameInvisible(Pro* self, const ZentuMethod*)
{
    if (self->eventEnabled2)
    {
        self->visibleGuard = false;
        self->RaiseEvent(2);
    }
}

void Game_AudioSourcePro_OnMouseEnter(Pro* self, const ZentuMethod*)
{
    if (self->eventEnabled7)
        self->RaiseEvent(7);
}

void Game_AudioSourcePro_OnMouseExit(Pro* self, const ZentuMethod*)
{
    if (self->eventEnabled8)
        self->RaiseEvent(8);
}

void Game_AudioSourcePro_OnCollisionEnter_VornaEngine_Collision(Pro* self, VornaEngine::Collision* collision_,
                                                                const ZentuMethod*)
{
    // Collision callbacks carry the other object themselves, trigger callbacks only its collider,
    // so the trigger ones below go through OtherOfCollider. The filtering is shared by both.
    self->RaiseFiltered(3, collision_->gameObject());
}
void Game_AudioSourcePro_OnCollisionExit_VornaEngine_Collision(Pro* self, VornaEngine::Collision* collision_,
                                                               const ZentuMethod*)
{
    self->RaiseFiltered(4, collision_->gameObject());
}
void Game_AudioSourcePro_OnTriggerEnter_VornaEngine_Collider(Pro* self, VornaEngine::Collider* other_,
                                                             const ZentuMethod*)
{
    self->RaiseFiltered(5, OtherOfCollider(other_));
}
void Game_AudioSourcePro_OnTriggerExit_VornaEngine_Collider(Pro* self, VornaEngine::Collider* other_,
                                                            const ZentuMethod*)
{
    self->RaiseFiltered(6, OtherOfCollider(other_));
}
void Game_AudioSourcePro_OnCollisionEnter2D_VornaEngine_Collision2D(Pro* self, VornaEngine::Collision2D* collision_,
                                                                    const ZentuMethod*)
{
    self->RaiseFiltered(11, collision_->gameObject());
}
void Game_AudioSourcePro_OnCollisionExit2D_VornaEngine_Collision2D(Pro* self, VornaEngine::Collision2D* collision_,
                                                                   const ZentuMethod*)
{
    self->RaiseFiltered(12, collision_->gameObject());
}
void Game_AudioSourcePro_OnTriggerEnter2D_VornaEngine_Collider2D(Pro* self, VornaEngine::Collider2D* other_,
                                                                 const ZentuMethod*)
{
    self->RaiseFiltered(13, OtherOfCollider(other_));
}
void Game_AudioSourcePro_OnTriggerExit2D_VornaEngine_Collider2D(Pro* self, VornaEngine::Collider2D* other_,
                                                                const ZentuMethod*)
{
    self->RaiseFiltered(14, OtherOfCollider(other_));
}
void Game_AudioSourcePro_OnParticleCollision_VornaEngine_GameObject(Pro* self, Thing* other_, const ZentuMethod*)
{
    self->RaiseFiltered(15, other_);
}

// The filters of the event's first standard subscription decide on the other object.
void Game_AudioSourcePro_RaiseFiltered_Int32_VornaEngine_GameObject(Pro* self, int32_t index_, Thing* other_,
                                                                    const ZentuMethod*)
{
    // Cheapest test first: an event nobody subscribed to ends here, before the list is searched.
    // The index is not range-checked; the callers above pass constants from 3 to 15.
    if (!EventEnabled(self, index_))
        return;
    // The flag may have been set through SetEventEnabled without a subscription behind it; with no
    // filters and no action to run, nothing happens.
    Subscription* subscription = self->FindSubscription(index_);
    if (subscription == nullptr)
        return;
    if (subscription->filterLayers && ((subscription->layerMask >> (other_->layer() & 31)) & 1))
        return;
    // The object's tag must be in the list. A new subscription's list holds "Untagged", so
    // switching this filter on at first lets only objects with that tag through.
    if (subscription->filterTags && !Holds(subscription->tags, other_->tag()))
        return;
    // Compares the whole object name, case included, so a name with anything appended to it does
    // not match. An empty list lets nothing through.
    if (subscription->filterNames && !Holds(subscription->names, NameOf(zentu::gen::NotNull(other_))))
        return;
    // RaiseEvent searches again by the same index and so finds the same first subscription whose
    // filters have just been applied.
    self->RaiseEvent(index_);
}

void Game_AudioSourcePro_HookEvents(Pro* self, const ZentuMethod*)
{
    // Keeps a repeated call from going through the list twice; UnhookEvents is what opens the way
    // for hooking again.
    if (self->eventsHooked)
        return;
    for (int32_t i = 0; i < AudioSourceProCount(self->subscriptions); ++i)
    {
        Subscription* subscription = AudioSourceProItem(self->subscriptions, i);
        if (subscription == nullptr)
            continue;
        // Standard events only need their flag raised, since the engine callbacks above do the
        // rest. Other subscriptions attach a handler to a field of another component.
        if (subscription->isStandardEvent)
            self->SetEventEnabled(subscription->standardEvent, true);
        else
            subscription->Bind(self);
    }
    // Set even if some Bind gave up: such a subscription stays unbound while the others work, and
    // it is tried again only after an unhook.
    self->eventsHooked = true;
}

void Game_AudioSourcePro_UnhookEvents(Pro* self, const ZentuMethod*)
{
    if (!self->eventsHooked)
        return;
    // Cleared first, so the events count as unhooked even if a subscription raises an exception
    // during the loop.
    self->eventsHooked = false;
    for (int32_t i = 0; i < AudioSourceProCount(self->subscriptions); ++i)
    {
        Subscription* subscription = AudioSourceProItem(self->subscriptions, i);
        if (subscription == nullptr)
            continue;
        // Undoes what HookEvents did for each kind. Unbind returns at once for a subscription that
        // never attached, so failed ones need no special case.
        if (subscription->isStandardEvent)
            self->SetEventEnabled(subscription->standardEvent, false);
        else
            subscription->Unbind();
    }
}

void Game_AudioSourcePro_SetEventEnabled_Int32_Boolean(Pro* self, int32_t index_, bool value_, const ZentuMethod*)
{
    // An index outside 0 to 15 is ignored silently. The test is needed because EventEnabled would
    // read past its table.
    if (index_ >= 0 && index_ < kEventCount)
        EventEnabled(self, index_) = value_;
}

bool Game_AudioSourcePro_IsEventEnabled_Int32(Pro* self, int32_t index_, const ZentuMethod*)
{
    // The range tests come first and stop the evaluation, so an index such as 16 gives false and
    // never reaches the flag table.
    return index_ >= 0 && index_ < kEventCount && EventEnabled(self, index_);
}

// The first match in list order wins. With two subscriptions to the same event, only the earlier
// one's filters and action count.
Subscription* Game_AudioSourcePro_FindSubscription_Int32(Pro* self, int32_t index_, const ZentuMethod*)
{
    for (int32_t i = 0; i < AudioSourceProCount(self->subscriptions); ++i)
    {
        Subscription* subscription = AudioSourceProItem(self->subscriptions, i);
        if (subscription != nullptr && subscription->isStandardEvent && subscription->standardEvent == index_)
            return subscription;
    }
    return nullptr;
}

// Runs the action without looking at the event's flag; the callers test it beforehand. No
// subscription, or an action without a case, means nothing happens.
void Game_AudioSourcePro_RaiseEvent_Int32(Pro* self, int32_t index_, const ZentuMethod*)
{
    Subscription* subscription = self->FindSubscription(index_);
    if (subscription == nullptr)
        return;
    switch (subscription->action)
    {
    case kPlay:
        Call_Game_AudioSourcePro_Play_UInt64(self, 0);
        break;
    case kPlayLooping:
        self->PlayLooping();
        break;
    case kPlayCapped:
        // The capped play is the one action with an argument: the subscription's text becomes the
        // cap group's name.
        self->PlayCapped(subscription->actionArgument);
        break;
    case kStop:
        self->Stop();
        break;
    default:
        break;
    }
}

// Standard and null entries are skipped, since they need no member lookup. A single invalid entry
// of the other kind makes the result false, and Hooking then holds back the whole component's
// events.
bool Game_AudioSourcePro_SubscriptionsAreValid(Pro* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < AudioSourceProCount(self->subscriptions); ++i)
    {
        Subscription* subscription = AudioSourceProItem(self->subscriptions, i);
        if (subscription != nullptr && !subscription->isStandardEvent && !subscription->IsValid())
            return false;
    }
    return true;
}

// ---- Subscriptions to callback fields of other components.

void Game_EventHandlerMarker_ctor(Game::EventHandlerMarker* self, const ZentuMethod*)
{
    // The attribute carries no data. Its presence on a method of the subscription class is what
    // makes CreateHandler consider that method.
    Call_System_Attribute_ctor(self);
}

void Game_AudioSubscription_ctor(Subscription* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // A new subscription is a standard one. Its event and action numbers keep the zero of fresh
    // managed memory, which means the Start event and no action.
    self->isStandardEvent = true;
    self->memberName = Text("");
    self->reservedText = Text("");
    self->reservedTexts = New_System_Collections_Generic_List_1_String();
    self->tags = New_System_Collections_Generic_List_1_String();
    // Gives the tag filter an entry to start with; the name list below starts empty.
    Call_System_Collections_Generic_List_1_String_Add_T(self->tags, Text(kDefaultFirstTag));
    self->names = New_System_Collections_Generic_List_1_String();
}

// Needs both the standard flag and a name from the table, compared exactly. The empty name of a
// new subscription is not in the table and gives false.
bool Game_AudioSubscription_IsStandardEventName(Subscription* self, const ZentuMethod*)
{
    if (!self->isStandardEvent || self->memberName == nullptr)
        return false;
    for (const char* name : kEventNames)
        if (SameText(self->memberName, Text(name)))
            return true;
    return false;
}

bool Game_AudioSubscription_IsValid(Subscription* self, const ZentuMethod*)
{
    if (self->IsStandardEventName())
        return true;
    // From here on the subscription needs a living component and a member name, since the
    // reflection below has nothing to search without them.
    if (!Alive(self->sourceComponent) || IsNullOrEmpty(self->memberName))
        return false;
    SystemType* type = Call_System_Object_GetType(self->sourceComponent);
    // One search serves the three kinds of member, as fields, methods and properties all have a
    // MemberInfo name.
    auto named = [&](ManagedArray* members)
    {
        for (int32_t i = 0; i < LengthOrZero(members); ++i)
            if (SameText(MemberName(SlotAt<ManagedObject*>(members, i)), self->memberName))
                return true;
        return false;
    };
    // Stops at the first kind that has the name. Finding a method or property is enough here, but
    // Bind attaches only to a field that FindCallbackMember returns.
    return named(Call_System_Type_GetFields_System_Reflection_BindingFlags(type, kAnyMember)) ||
           named(Call_System_Type_GetMethods_System_Reflection_BindingFlags(type, kAnyMember)) ||
           named(Call_System_Type_GetProperties_System_Reflection_BindingFlags(type, kAnyMember));
}

void Game_AudioSubscription_Bind_Game_AudioSourcePro(Subscription* self, Pro* owner_, const ZentuMethod*)
{
    // A second Bind would combine the handler into the field twice, so a bound subscription is
    // left alone. Standard events have no field to attach to.
    if (self->isBound || self->isStandardEvent || !Alive(self->sourceComponent))
        return;
    self->owner = owner_;
    if (!self->IsValid())
    {
        Fail(Concat({Text(kNotValidLead), self->sourceComponent->ToString(), Text(kNotValidTail)}));
        return;
    }
    // Null for an action without a method. The handler can still be attached then; OnCallback
    // finds no action method and returns.
    MethodInfo* action = Game::AudioSubscription::GetActionMethod(self->action);
    self->boundOwner = owner_;
    self->boundMember = Game::AudioSubscription::FindCallbackMember(self->sourceComponent, self->memberName);
    if (self->boundMember == nullptr)
    {
        SystemType* type = Call_System_Object_GetType(self->sourceComponent);
        Fail(Concat({Text(kNoSuchMember), MemberName(type), Text(kMemberSeparator), self->memberName}));
        return;
    }
    // A field whose type has no invoke operation holds no callback: refused, the others still attach.
    SystemType* callbackType = self->boundMember->FieldType();
    // A delegate type has an Invoke method whose parameters are those of the callback, and they
    // decide below which handler fits.
    MethodInfo* invoke = Call_System_Type_GetMethod_String(callbackType, Text(kInvokeName));
    if (invoke == nullptr)
    {
        Fail(Concat({Text(kAttachFailed), Text(kNotACallback)}));
        return;
    }
    // Building and combining the handler: the runtime's argument error (a callback that cannot be made
    // for that type, or combined with the member's contents) is reported and leaves this one unbound.
    try
    {
        self->boundHandler = self->CreateHandler(callbackType, invoke->GetParameters(), action);
        auto* current = game::Cast<DelegateObject>(self->boundMember->GetValue(self->sourceComponent));
        // Adds to the field's handlers instead of replacing them. The new one comes first and so
        // runs before those already there; a field still holding null is fine, as Combine then
        // returns the other operand.
        DelegateObject* combined = System::Delegate::Combine(self->boundHandler, current);
        self->boundMember->SetValue(self->sourceComponent, combined);
    }
    catch (const zentu::vm::ZentuExceptionWrapper& raised)
    {
        // Only an ArgumentException, or a class derived from it, counts as a handler that does not
        // fit. Anything else is rethrown unchanged.
        if (!zentu::gen::IsInstance<ManagedObject>(
                raised.ex, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_ArgumentException)))
            throw;
        // `isBound` is still false on this path, so a later Unbind leaves the component's field
        // alone and a later Bind may try again.
        self->boundHandler = nullptr;
        Fail(Concat({Text(kAttachFailed), game::Cast<System::Exception>(raised.ex)->message}));
        return;
    }
    // Set last, after the field has been written: Unbind takes it to mean that the handler is in
    // the field.
    self->isBound = true;
}

void Game_AudioSubscription_Unbind(Subscription* self, const ZentuMethod*)
{
    if (!self->isBound)
        return;
    self->isBound = false;
    // The component may have been destroyed while the subscription was bound; its field is then
    // left alone, and only the references below are dropped.
    if (self->boundMember != nullptr && Alive(self->sourceComponent))
    {
        auto* current = game::Cast<DelegateObject>(self->boundMember->GetValue(self->sourceComponent));
        // Takes out this subscription's handler and keeps the others. When no handler is left,
        // Remove returns null and the field is empty again.
        DelegateObject* left = System::Delegate::Remove(current, self->boundHandler);
        self->boundMember->SetValue(self->sourceComponent, left);
    }
    self->boundHandler = nullptr;
    self->actionMethod = nullptr;
    self->boundOwner = nullptr;
    self->boundMember = nullptr;
}

void Game_AudioSubscription_OnCallback(Subscription* self, const ZentuMethod*)
{
    // The form without arguments passes an empty array to the general one, so the action is run in
    // one place.
    Call_Game_AudioSubscription_OnCallback_ObjectArray(self, NoArguments());
}

// The callback's arguments are ignored, hence the unnamed parameter: what the action receives
// comes from the subscription.
void Game_AudioSubscription_OnCallback_ObjectArray(Subscription* self, ManagedArray*, const ZentuMethod*)
{
    if (self->actionMethod == nullptr)
        return;
    // The array's length must equal the parameter count that GetActionMethod asked for, 0 or 1, or
    // the reflected call would fail.
    ManagedArray* arguments = nullptr;
    switch (self->action)
    {
    case kPlay:
    case kPlayLooping:
    case kStop:
        arguments = NoArguments();
        break;
    case kPlayCapped:
        arguments =
            zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), 1);
        SlotAt<ManagedObject*>(arguments, 0) = zentu::gen::Upcast<ManagedObject>(self->actionArgument);
        break;
    default:
        return;
    }
    ManagedObject* result = self->actionMethod->Invoke(self->boundOwner, arguments);
    // A method that returns nothing gives null here. One that returns an enumerator has only
    // created it, so the owner must start it as a coroutine for its body to run.
    if (result != nullptr && Alive(self->boundOwner) &&
        zentu::gen::IsInstance<ManagedObject>(
            result, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Collections_IEnumerator)))
        Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self->boundOwner, result);
}

FieldInfo* Game_AudioSubscription_FindCallbackMember_VornaEngine_Component_String(VornaEngine::Component* component_,
                                                                                  ManagedString* name_,
                                                                                  const ZentuMethod*)
{
    ManagedArray* fields =
        Game::SoundTools::GetCallbackMembers(Call_System_Object_GetType(zentu::gen::NotNull(component_)));
    // GetCallbackMembers lists a type's own fields before those of its bases, so when both have
    // the name, the most derived field is taken.
    for (int32_t i = 0; i < LengthOrZero(fields); ++i)
        if (SameText(MemberName(SlotAt<FieldInfo*>(fields, i)), name_))
            return SlotAt<FieldInfo*>(fields, i);
    return nullptr;
}

DelegateObject*
Game_AudioSubscription_CreateHandler_System_Type_System_Reflection_ParameterInfoArray_System_Reflection_MethodInfo(
    Subscription* self, SystemType* callbackType_, ManagedArray* callbackParameters_, MethodInfo* actionMethod_,
    const ZentuMethod*)
{
    ManagedArray* methods = Call_System_Type_GetMethods_System_Reflection_BindingFlags(
        TypeObjectOf(zentu::gen::kType_Game_AudioSubscription), kInstance);
    for (int32_t i = 0; i < LengthOrZero(methods); ++i)
    {
        MethodInfo* method = SlotAt<MethodInfo*>(methods, i);
        // Skips the class's other instance methods, which could match by their parameters without
        // being meant as handlers.
        if (!method->IsDefined(TypeObjectOf(zentu::gen::kType_Game_EventHandlerMarker), false))
            continue;
        if (!Game::AudioSubscription::ParametersMatch(callbackParameters_, method->GetParameters()))
            continue;
        // Recorded together with the handler, since OnCallback reads it when the callback fires.
        // The first marked method that fits is used, in the order reflection lists them.
        self->actionMethod = actionMethod_;
        self->actionParameters = actionMethod_ == nullptr ? nullptr : actionMethod_->GetParameters();
        // The delegate is tied to this subscription as its target, so a firing callback arrives
        // here with its own action and owner.
        return Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(callbackType_, self,
                                                                                                   method);
    }
    return nullptr;
}

bool Game_AudioSubscription_ParametersMatch_System_Reflection_ParameterInfoArray_System_Reflection_ParameterInfoArray(
    ManagedArray* first_, ManagedArray* second_, const ZentuMethod*)
{
    // Null is tested apart from the lengths because LengthOrZero would make a null array equal to
    // an empty one. Two empty arrays do match: a callback without parameters takes a handler
    // without parameters.
    if (first_ == nullptr || second_ == nullptr || LengthOrZero(first_) != LengthOrZero(second_))
        return false;
    for (int32_t i = 0; i < LengthOrZero(first_); ++i)
    {
        SystemType* a = ParameterType(first_, i);
        SystemType* b = ParameterType(second_, i);
        // Accepts a pair related in either direction: a String callback parameter passes for an
        // Object handler parameter because String derives from Object, and the reverse passes as
        // assignable. What delegate creation then refuses with an argument error, Bind reports.
        if (!a->IsAssignableFrom(b) && !a->IsSubclassOf(b))
            return false;
    }
    return true;
}

// Finds the wrapper's method for an action, to be invoked later on the owner. The counts matter: 0
// picks Play() over Play(UInt64), and 1 fits PlayCapped with its group name.
MethodInfo* Game_AudioSubscription_GetActionMethod_Game_AudioSourceAction(int32_t action_, const ZentuMethod*)
{
    switch (action_)
    {
    case kPlay:
        return MethodNamed(zentu::gen::kType_Game_AudioSourcePro, kPlayName, 0, kInstance);
    case kPlayLooping:
        return MethodNamed(zentu::gen::kType_Game_AudioSourcePro, kPlayLoopingName, 0, kInstance);
    case kPlayCapped:
        return MethodNamed(zentu::gen::kType_Game_AudioSourcePro, kPlayCappedName, 1, kInstance);
    case kStop:
        return MethodNamed(zentu::gen::kType_Game_AudioSourcePro, kStopSoundName, 0, kInstance);
    default:
        return nullptr;
    }
}

// ---- The sound tools' lookup of callback fields: the type's own instance fields, then its bases'.

bool Game_SoundTools_IsShownField_System_Reflection_FieldInfo(FieldInfo* field_, const ZentuMethod*)
{
    // The test behind the shared predicate: a field passes unless it bears the HideInInspector
    // attribute.
    return !Hidden(field_);
}

ManagedArray* Game_SoundTools_GetCallbackMembers_System_Type(SystemType* type_, const ZentuMethod*)
{
    zentu::vm::ManagedClass* element = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Reflection_FieldInfo);
    // Ends the recursion: the type at the root has no base, and its null base type gives an empty
    // array.
    if (type_ == nullptr)
        return zentu::vm::ZentuArrayNewFromElementClass(element, 0);
    auto* statics = Statics_Game_SoundTools();
    // The predicate is made once and kept in the static field. Its target is null because the
    // method it calls is static.
    if (statics->shownFieldFilter == nullptr)
        statics->shownFieldFilter = New_System_Predicate_1_System_Reflection_FieldInfo_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                         zentu::gen::kToken_Game_SoundTools_IsShownField_System_Reflection_FieldInfo)));
    auto* filter = statics->shownFieldFilter;
    // Asks for the type's declared fields only and leaves the rest to the recursion. One query
    // without DeclaredOnly would miss the bases' private fields, while listing inherited ones here
    // would enter them twice.
    ManagedArray* own = Call_System_Type_GetFields_System_Reflection_BindingFlags(type_, kDeclaredInstance);
    ManagedArray* inherited = Game::SoundTools::GetCallbackMembers(type_->BaseType());
    int32_t kept = 0;
    for (int32_t i = 0; i < LengthOrZero(own); ++i)
        if (Call_System_Predicate_1_System_Reflection_FieldInfo_Invoke_T(filter, SlotAt<FieldInfo*>(own, i)))
            ++kept;
    // Managed arrays cannot grow, so the kept fields are counted first. With 5 own fields, 2 of
    // them hidden, and 4 inherited ones, the length is 3 + 4 = 7.
    ManagedArray* all = zentu::vm::ZentuArrayNewFromElementClass(element, uint32_t(kept + LengthOrZero(inherited)));
    int32_t next = 0;
    // Applies the same filter again, which must give the same answers as in the count for the
    // array to be filled exactly. In that example the own fields take slots 0 to 2.
    for (int32_t i = 0; i < LengthOrZero(own); ++i)
        if (Call_System_Predicate_1_System_Reflection_FieldInfo_Invoke_T(filter, SlotAt<FieldInfo*>(own, i)))
            SlotAt<FieldInfo*>(all, next++) = SlotAt<FieldInfo*>(own, i);
    // The inherited fields follow, in slots 3 to 6 of the example. They were filtered by the
    // recursive call, so they are copied as they are.
    for (int32_t i = 0; i < LengthOrZero(inherited); ++i)
        SlotAt<FieldInfo*>(all, next++) = SlotAt<FieldInfo*>(inherited, i);
    return all;
}
