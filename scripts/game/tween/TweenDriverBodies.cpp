// The tween component: waking and reading its table, the delay and restart waits, the begin, the per-frame
// step and its progress clock, completion with looping and disposal, the callbacks sent by message and the
// conflict check against the other tweens on the object.
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// Runs one tween component from waking to disposal. On waking it finds its table in the shared
// registry and copies the settings into fields; the start coroutine waits out any delay and then
// begins the tween. While running is set, either Update or FixedUpdate drives it, and a tick takes
// a step or finishes. Finishing snaps to the nearer end, then disposes of the component or loops
// through the restart coroutine. The fields running, paused, resumeAfterDelay and isRestart tell
// these paths whose turn it is, so the order in which they are set matters.
const char* const kEaseNames[] = {"QuadIn",     "QuadOut",      "QuadInOut",  "CubicIn", "CubicOut",  "CubicInOut",
                                  "QuartIn",    "QuartOut",     "QuartInOut", "QuintIn", "QuintOut",  "QuintInOut",
                                  "SineIn",     "SineOut",      "SineInOut",  "ExpoIn",  "ExpoOut",   "ExpoInOut",
                                  "CircIn",     "CircOut",      "CircInOut",  "Linear",  "Spring",    "BounceIn",
                                  "BounceOut",  "BounceInOut",  "BackIn",     "BackOut", "BackInOut", "ElasticIn",
                                  "ElasticOut", "ElasticInOut", "Punch"};
// A name's position in these arrays is the value ReadSetting stores, so the order has to match the
// enumeration. LoopTween tests for 1 and 2, which are Repeat and PingPong here.
const char* const kLoopNames[] = {"None", "Repeat", "PingPong"};
const char* const kColorPropertyNames[] = {"_Color", "_SpecColor", "_Emission", "_ReflectColor"};
const char* const kSpaceNames[] = {"World", "Self"};

// An enumerated setting: the enumeration's own value, else a text naming a member without regard to case,
// else the warning and the fallback; an absent key gives the fallback quietly.
template <size_t N>
int32_t ReadSetting(Table* args, ManagedString* key, int32_t enumType, const char* const (&names)[N],
                    ManagedString* warning, int32_t fallback)
{
    if (!Has(args, key))
        return fallback;
    ManagedObject* value = Get(args, key);
    if (IsExactly(value, enumType))
        return *static_cast<int32_t*>(zentu::vm::ZentuUnbox(value));
    if (IsExactly(value, zentu::gen::kType_System_String))
        for (size_t i = 0; i < N; ++i)
            if (SameTextIgnoringCase(reinterpret_cast<ManagedString*>(value), names[i]))
                return static_cast<int32_t>(i);
    // Reached by a text that matches no name as well as by a value of another type.
    LogWarning(warning);
    return fallback;
}

void Tick(Driver* self)
{
    // Clear before the tween begins and during the wait between two loops, so the engine's frame
    // calls do nothing then.
    if (!self->running)
        return;
    // The comparisons are negated so that a progress that is not a number, such as 0 / 0 from a
    // zero duration, counts as the end instead of stepping on for good. An overshoot such as 1.02
    // also leads to FinishTween, so it is not applied by a step.
    const bool atEnd = self->reversed ? !(self->progress > 0.0f) : !(self->progress < 1.0f);
    if (atEnd)
        self->FinishTween();
    else
        self->StepTween();
}

bool ValuesEqual(ManagedObject* a, ManagedObject* b)
{
    // Two nulls are equal and a null differs from anything else; ValueEquals is called just for
    // two real objects.
    if (a == nullptr || b == nullptr)
        return a == b;
    return ValueEquals(a, b);
}

} // namespace

// ---- Engine messages.

void Game_TweenDriver_Awake(Driver* self, const ZentuMethod*)
{
    self->ReadArgs();
    // Gives AdvanceProgress a starting stamp for its first real-time difference.
    self->lastRealTime = VornaEngine::Time::realtimeSinceStartup();
}

void Game_TweenDriver_ReadArgs(Driver* self, const ZentuMethod*)
{
    GameObject* own = GameObjectOf(self);
    // Cleared first so that a failed search leaves null, which the start coroutine and LateUpdate
    // both test.
    self->args = nullptr;
    for (int32_t i = 0; i < RegistryCount(); ++i)
    {
        Table* entry = RegistryEntry(i);
        // Entries are matched by the identity of the target object, and the first match wins. An
        // object with several entries therefore depends on the order of the registry.
        if (Obj(Get(entry, TWEEN_TEXT(TweenKey_Target))) == Obj(own))
        {
            self->args = entry;
            break;
        }
    }
    Table* args = self->args;
    if (args == nullptr)
        return; // not launched: the component never starts stepping
    auto* defaults = Statics_Game_TweenDefaults();
    self->tweenId = GetText(args, TWEEN_TEXT(TweenKey_Id));
    self->tweenType = GetText(args, TWEEN_TEXT(TweenKey_Type));
    self->tweenName = GetText(args, TWEEN_TEXT(TweenKey_Name));
    self->tweenMethod = GetText(args, TWEEN_TEXT(TweenKey_Method));
    self->duration = FloatOr(args, TWEEN_TEXT(TweenKey_Time), defaults->duration);
    // Decided here rather than per frame: a Rigidbody added later does not move the tween from
    // Update to FixedUpdate until the table is read again.
    self->usePhysics = Alive(own->rigidbody());
    self->delay = FloatOr(args, TWEEN_TEXT(TweenKey_Delay), defaults->delay);
    self->colorProperty = ReadSetting(args, TWEEN_TEXT(TweenKey_ColorProperty), zentu::gen::kType_Game_NamedColorKind,
                                      kColorPropertyNames, TWEEN_TEXT(TweenMessage_BadColorProperty), 0);
    self->loopKind = ReadSetting(args, TWEEN_TEXT(TweenKey_Loop), zentu::gen::kType_Game_LoopKind, kLoopNames,
                                 TWEEN_TEXT(TweenMessage_BadLoop), 0);
    self->easeKind = ReadSetting(args, TWEEN_TEXT(TweenKey_Ease), zentu::gen::kType_Game_EaseKind, kEaseNames,
                                 TWEEN_TEXT(TweenMessage_BadEase), defaults->easeKind);
    self->space = ReadSetting(args, TWEEN_TEXT(TweenKey_Space), zentu::gen::kType_VornaEngine_TransformSpace,
                              kSpaceNames, TWEEN_TEXT(TweenMessage_BadSpace), defaults->space);
    self->useLocal = BoolOr(args, TWEEN_TEXT(TweenKey_Local), defaults->useLocal);
    self->useRealTime = BoolOr(args, TWEEN_TEXT(TweenKey_UseRealTime), defaults->useRealTime);
    // Depends on easeKind, so it has to follow the reading of that setting.
    self->SelectEaseFunction();
}

void Game_TweenDriver_SelectEaseFunction(Driver* self, const ZentuMethod*)
{
    // Kinds 0 to 31 name a curve; Punch (32) and anything else leave the tween without one.
    if (self->easeKind >= 0 && self->easeKind <= 31)
        self->hasEaseFunction = true;
}

bool Game_TweenDriver_U3CStartU3Ec_Iterator_MoveNext(Game_TweenDriver_U3CStartU3Ec_Iterator_t* self, const ZentuMethod*)
{
    // MoveNext is entered afresh on each resume, so the driver is fetched before the macro that
    // continues from the saved point.
    Driver* driver = self->m_This;
    ZENTU_ITERATOR(self);
    if (driver->args == nullptr)
        ZENTU_YIELD_BREAK();
    // A delay of zero or less begins the tween at once, without waiting for a later frame.
    if (!(driver->delay > 0.0f))
    {
        driver->BeginTween();
        ZENTU_YIELD_BREAK();
    }
    ZENTU_YIELD(Obj(Call_VornaEngine_MonoBehaviour_StartCoroutine_String(driver, NewText("DelayRoutine"))));
    // A pause during the delay stops the wait; the wait restarted on resume begins the tween itself.
    if (!driver->paused && !driver->resumeAfterDelay && !driver->running)
        driver->BeginTween();
    ZENTU_ITERATOR_END();
}

bool Game_TweenDriver_U3CDelayRoutineU3Ec_Iterator_MoveNext(Game_TweenDriver_U3CDelayRoutineU3Ec_Iterator_t* self,
                                                            const ZentuMethod*)
{
    Driver* driver = self->m_This;
    ZENTU_ITERATOR(self);
    driver->delayStartTime = VornaEngine::Time::time();
    ZENTU_YIELD(Obj(New_VornaEngine_WaitForSeconds_Single(driver->delay)));
    // Decides who begins the tween. After an ordinary wait the flag is clear and the start
    // coroutine, which was waiting on this one, does it. After a resume the flag is set, and this
    // routine clears it and begins the tween itself.
    if (driver->resumeAfterDelay)
    {
        driver->resumeAfterDelay = false;
        driver->BeginTween();
    }
    ZENTU_ITERATOR_END();
}

bool Game_TweenDriver_U3CRestartRoutineU3Ec_Iterator_MoveNext(Game_TweenDriver_U3CRestartRoutineU3Ec_Iterator_t* self,
                                                              const ZentuMethod*)
{
    Driver* driver = self->m_This;
    ZENTU_ITERATOR(self);
    // The delay is waited out again before each repeated pass, not just before the first.
    if (driver->delay > 0.0f)
    {
        driver->delayStartTime = VornaEngine::Time::time();
        ZENTU_YIELD(Obj(New_VornaEngine_WaitForSeconds_Single(driver->delay)));
    }
    // Must be set before BeginTween, which then skips the conflict check and keeps the values
    // built for the first pass.
    driver->isRestart = true;
    driver->BeginTween();
    ZENTU_ITERATOR_END();
}

void Game_TweenDriver_Update(Driver* self, const ZentuMethod*)
{
    // This test and its opposite in FixedUpdate make sure that one of the two drives the tween and
    // the other stays idle; with both ticking, time would be counted twice.
    if (!self->usePhysics)
        Tick(self);
}

void Game_TweenDriver_FixedUpdate(Driver* self, const ZentuMethod*)
{
    if (self->usePhysics)
        Tick(self);
}

void Game_TweenDriver_LateUpdate(Driver* self, const ZentuMethod*)
{
    if (self->args == nullptr || !self->running || !Has(self->args, TWEEN_TEXT(TweenKey_LookAt)))
        return;
    // Limited to the types Move, Shake and Punch. DampLook takes one damped turn per call, so the
    // object turns gradually while the tween runs.
    if (SameText(self->tweenType, TWEEN_TEXT(TweenType_Move)) ||
        SameText(self->tweenType, TWEEN_TEXT(TweenType_Shake)) ||
        SameText(self->tweenType, TWEEN_TEXT(TweenType_Punch)))
        Call_Game_TweenDriver_DampLook_VornaEngine_GameObject_System_Collections_Hashtable(GameObjectOf(self),
                                                                                           self->args);
}

void Game_TweenDriver_OnEnable(Driver* self, const ZentuMethod*)
{
    // Enabling also happens without a pause, on first activation for instance, and must not start
    // a second wait.
    if (!self->paused)
        return;
    self->paused = false;
    if (self->delay > 0.0f)
    {
        // Set before the wait is started, since both DelayRoutine and the start coroutine read the
        // flag to decide which of them may begin the tween.
        self->resumeAfterDelay = true;
        self->RestartDelay();
    }
}

// Disabling changes nothing; a paused driver resumes in OnEnable.
void Game_TweenDriver_OnDisable(Driver*, const ZentuMethod*) {}

void Game_TweenDriver_RestartDelay(Driver* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, NewText("DelayRoutine"));
}

void Game_TweenDriver_BeginTween(Driver* self, const ZentuMethod*)
{
    // Sent on each pass, so a looping tween reports its start again after every restart.
    self->InvokeCallback(TWEEN_TEXT(TweenKey_StartCallback));
    if (!self->isRestart)
    {
        // Runs while running is still false. The component finds itself among the drivers on the
        // object, and that flag is what makes the check pass over it.
        self->ResolveConflicts();
        self->BuildTweenValues();
    }
    if (self->tweenType != nullptr && SameText(self->tweenType, TWEEN_TEXT(TweenType_OneShot)))
    {
        VornaEngine::AudioSource* source = zentu::gen::NotNull(self->audioSource);
        Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip(source, source->clip());
    }
    // Set last, so that no tick sees the tween before its values have been built.
    self->running = true;
}

// ---- Step and completion.

void Game_TweenDriver_StepTween(Driver* self, const ZentuMethod*)
{
    // Values are applied before time advances, so the first step shows the starting value and the
    // update callback sees what was just applied. The new progress is used on the next tick.
    self->ApplyValues();
    self->InvokeCallback(TWEEN_TEXT(TweenKey_UpdateCallback));
    self->AdvanceProgress();
}

void Game_TweenDriver_AdvanceProgress(Driver* self, const ZentuMethod*)
{
    // The real-time variant measures the difference from the last stamp, so it does not follow the
    // game's time scale.
    const float step = self->useRealTime ? VornaEngine::Time::realtimeSinceStartup() - self->lastRealTime
                                         : VornaEngine::Time::deltaTime();
    self->elapsed += step;
    // With a duration of 2 and 0.5 elapsed, progress is 0.25 going forward and 0.75 in reverse.
    // Elapsed counts upwards in both directions.
    self->progress = self->reversed ? 1.0f - self->elapsed / self->duration : self->elapsed / self->duration;
    self->lastRealTime = VornaEngine::Time::realtimeSinceStartup();
}

void Game_TweenDriver_FinishTween(Driver* self, const ZentuMethod*)
{
    // Cleared before looping, because the restart sets it again through BeginTween.
    self->running = false;
    // Snaps an overshoot to the exact end: 1.02 becomes 1 going forward and -0.02 becomes 0 in
    // reverse. The values are then applied once more so the object rests on that end.
    self->progress = self->progress > 0.5f ? 1.0f : 0.0f;
    self->ApplyValues();
    // This type reports through its update callback, so the final value is sent once more after
    // the snap.
    if (SameText(self->tweenType, TWEEN_TEXT(TweenType_Value)))
        self->InvokeCallback(TWEEN_TEXT(TweenKey_UpdateCallback));
    if (self->loopKind == 0)
        self->DisposeTween();
    else
        self->LoopTween();
    // Destruction is deferred to the end of the frame, so the completion is still sent after disposal.
    self->InvokeCallback(TWEEN_TEXT(TweenKey_CompleteCallback));
}

void Game_TweenDriver_LoopTween(Driver* self, const ZentuMethod*)
{
    if (self->loopKind == 2)
    {
        // Progress is left at the end just reached. After a forward pass it is 1, and the reversed
        // clock also starts from 1 - 0, so the way back begins without a jump.
        self->reversed = !self->reversed;
        self->elapsed = 0.0f;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, NewText("RestartRoutine"));
    }
    else if (self->loopKind == 1)
    {
        // The object is put back at its start before the restart routine runs, so it waits there
        // during a delay.
        self->elapsed = 0.0f;
        self->progress = 0.0f;
        self->ApplyValues();
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, NewText("RestartRoutine"));
    }
}

void Game_TweenDriver_InvokeCallback_String(Driver* self, ManagedString* key_, const ZentuMethod*)
{
    Table* args = self->args;
    if (!Has(args, key_) || Has(args, TWEEN_TEXT(TweenKey_ChildMarker)))
        return;
    // The related entries are found by joining texts: the callback's key plus the target key names
    // the receiver, and the key plus the params suffix names the argument. Without a receiver
    // entry, the message goes to the tween's own object.
    ManagedString* receiverKey = Join(key_, TWEEN_TEXT(TweenKey_Target));
    GameObject* receiver = Has(args, receiverKey) ? Cast<GameObject>(Get(args, receiverKey)) : GameObjectOf(self);
    ManagedObject* method = zentu::gen::NotNull(Get(args, key_));
    if (IsExactly(method, zentu::gen::kType_System_String))
    {
        ManagedObject* argument = Get(args, Join(key_, TWEEN_TEXT(TweenKey_ParamsSuffix)));
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(
            zentu::gen::NotNull(receiver), reinterpret_cast<ManagedString*>(method), argument, 1);
        return;
    }
    LogError(TWEEN_TEXT(TweenMessage_CallbackNotText));
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
}

// Compares this tween with running ones of the same type. If the tables differ, the older tween is
// disposed of and the new one takes over; if they match in all but the id, the new one goes. With
// a move to x = 5 already running, a second to x = 5 is dropped, while one to x = 7 replaces it.
void Game_TweenDriver_ResolveConflicts(Driver* self, const ZentuMethod*)
{
    ManagedArray* drivers =
        Call_VornaEngine_Component_GetComponents_System_Type(self, TypeObject(zentu::gen::kType_Game_TweenDriver));
    for (int32_t i = 0; i < Length(drivers); ++i)
    {
        Driver* other = DriverAt(drivers, i);
        if (SameText(other->tweenType, TWEEN_TEXT(TweenType_Value)))
            return;
        if (!other->running || !SameText(other->tweenType, self->tweenType))
            continue;
        if (!SameText(other->tweenMethod, self->tweenMethod))
            return;
        // Equal counts are needed for the walk below, which looks up this tween's keys in the
        // other table and would miss an extra key there.
        if (other->args->Count() != self->args->Count())
        {
            other->DisposeTween();
            return;
        }
        ManagedObject* entries = Obj(self->args->GetEnumerator());
        while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
        {
            ManagedObject* key = CallInterface_System_Collections_IDictionaryEnumerator_get_Key(entries);
            ManagedObject* value = CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries);
            if (!other->args->Contains(key))
            {
                other->DisposeTween();
                return;
            }
            // The id is exempt from the comparison, so two tweens that differ in nothing else
            // still count as the same.
            if (!ValuesEqual(other->args->get_Item(key), value) && !ValueEquals(key, Obj(TWEEN_TEXT(TweenKey_Id))))
            {
                other->DisposeTween();
                return;
            }
        }
        // The same tween already runs: this one goes.
        self->DisposeTween();
    }
}

void Game_TweenDriver_DisposeTween(Driver* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < RegistryCount(); ++i)
    {
        // The entry is found by id, unlike in ReadArgs, which searches by target, so other tweens
        // on the same object keep their entries.
        ManagedObject* id = Get(RegistryEntry(i), TWEEN_TEXT(TweenKey_Id));
        if (IsExactly(id, zentu::gen::kType_System_String) &&
            SameText(reinterpret_cast<ManagedString*>(id), self->tweenId))
        {
            // The loop stops straight after the removal, since the later entries have moved down
            // and the index no longer fits them. Without a match the component is still destroyed.
            Registry()->RemoveAt(i);
            break;
        }
    }
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
}
