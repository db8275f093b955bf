// Counting, stopping, pausing and resuming tweens: over the registry of launched tweens or the TweenDriver
// components of an object (optionally its whole hierarchy), selected by kind prefix or by name.
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// The kind prefix: type text then method text (none for a tween without a method), cut to the filter's
// length, equal to the filter after lower-casing both; a shorter text does not match.
bool KindMatches(ManagedString* type, ManagedString* method, ManagedString* kind)
{
    // With type "move" and method "to" the text is "moveto". The filter "Mov" cuts it to "mov" and
    // matches; "movetox" has 7 characters against 6 and does not.
    ManagedString* text = type == nullptr ? NewText("") : type;
    if (method != nullptr)
        text = Join(text, method);
    // Tested before the cut, so Prefix is not asked for more characters than the text has.
    if (text->length < kind->length)
        return false;
    return SameText(Lower(Prefix(text, kind->length)), Lower(kind));
}

// Applies the same rule to a registry entry, where type and method are table values; Selected
// reads them from a component's fields.
bool EntryMatches(Table* entry, ManagedString* kind)
{
    return KindMatches(GetText(entry, TWEEN_TEXT(TweenKey_Type)), GetText(entry, TWEEN_TEXT(TweenKey_Method)), kind);
}

// Says how the text passed alongside is used: ignored, taken as a kind prefix, or taken as a whole
// name.
enum class TweenControlSelect
{
    All,
    Kind,
    Name,
};

// Decides whether one component is affected by a stop or a count. Callers must pass a text for
// Kind and Name; for All it may be null.
bool Selected(Driver* driver, TweenControlSelect select, ManagedString* text)
{
    switch (select)
    {
    case TweenControlSelect::Kind:
        return KindMatches(driver->tweenType, driver->tweenMethod, text);
    case TweenControlSelect::Name:
        // The whole name is compared, without the prefix cut or the lower-casing that kinds get. A
        // tween without a name does not match.
        return driver->tweenName != nullptr && SameText(driver->tweenName, text);
    case TweenControlSelect::All:
        break;
    }
    return true;
}

// Disposes of the matching tweens on one object and, if asked, on everything below it, parent
// before children. The target must be alive, which the callers check.
void StopOn(GameObject* target, TweenControlSelect select, ManagedString* text, bool children)
{
    // The components are gathered into an array first, so its length stays fixed while tweens are
    // disposed of.
    ManagedArray* drivers = DriversOf(target);
    for (int32_t i = 0; i < Length(drivers); ++i)
        if (Selected(DriverAt(drivers, i), select, text))
            DriverAt(drivers, i)->DisposeTween();
    if (!children)
        return;
    Transform* t = TransformOf(target);
    // Passes true so that the walk goes on below the direct children, with the same selection at
    // each level.
    for (int32_t i = 0; i < t->childCount(); ++i)
        StopOn(t->GetChild(i)->gameObject(), select, text, true);
}

// The targets of all registry entries, in registry order, one per entry; collected first so that the walk
// does not depend on the entries that disposals remove.
List* RegistryTargets()
{
    List* targets = New_System_Collections_ArrayList();
    // An object with three registered tweens appears three times in the list.
    for (int32_t i = 0; i < RegistryCount(); ++i)
        targets->Add(Get(RegistryEntry(i), TWEEN_TEXT(TweenKey_Target)));
    return targets;
}

GameObject* TargetAt(List* targets, int32_t index) { return Cast<GameObject>(targets->get_Item(index)); }

// Applies a selection to the objects named in the registry. Children are not walked: a child with
// a registered tween has an entry of its own.
void StopEverywhere(TweenControlSelect select, ManagedString* text)
{
    List* targets = RegistryTargets();
    for (int32_t i = 0; i < targets->Count(); ++i)
    {
        GameObject* target = TargetAt(targets, i);
        // The list was collected beforehand, so a target may be gone by the time its turn comes;
        // such a target is skipped.
        if (Alive(target))
            StopOn(target, select, text, false);
    }
}

void PauseOne(Driver* driver)
{
    // A tween with a start delay may still be waiting, so the delay is cut to what is left. With a
    // delay of 3 started at time 10, a pause at 11 leaves 3 - (11 - 10) = 2.
    if (driver->delay > 0.0f)
    {
        driver->delay -= VornaEngine::Time::time() - driver->delayStartTime;
        // Stopped by name so that the wait does not run on and start the tween during the pause.
        Call_VornaEngine_MonoBehaviour_StopCoroutine_String(driver, NewText("DelayRoutine"));
    }
    driver->paused = true;
    driver->set_enabled(false);
}

// Only enables the component again; the paused flag and the shortened delay are left here as
// PauseOne set them.
void ResumeOne(Driver* driver) { driver->set_enabled(true); }

// Shared walk behind the pause and resume functions; the last flag picks which of the two is
// applied to each matching component.
void PauseOrResume(GameObject* target, ManagedString* kind, bool children, bool pause)
{
    // A null target raises an error here, whereas the stop and count functions quietly do nothing
    // for one.
    ManagedArray* drivers = DriversOf(zentu::gen::NotNull(target));
    for (int32_t i = 0; i < Length(drivers); ++i)
    {
        Driver* driver = DriverAt(drivers, i);
        // A null kind means no filter, so callers that were given a kind must rule out null before
        // calling.
        if (kind != nullptr && !KindMatches(driver->tweenType, driver->tweenMethod, kind))
            continue;
        if (pause)
            PauseOne(driver);
        else
            ResumeOne(driver);
    }
    if (!children)
        return;
    Transform* t = TransformOf(target);
    for (int32_t i = 0; i < t->childCount(); ++i)
        PauseOrResume(t->GetChild(i)->gameObject(), kind, true, pause);
}

// The filtered flag is separate from the kind so that a null kind from a caller is an error and
// does not turn into "all tweens".
void PauseOrResumeAll(ManagedString* kind, bool filtered, bool pause)
{
    if (!filtered)
    {
        // Walks the registry itself and reads each target as it is reached; the filtered path
        // below works from a list collected first.
        for (int32_t i = 0; i < RegistryCount(); ++i)
            PauseOrResume(Cast<GameObject>(Get(RegistryEntry(i), TWEEN_TEXT(TweenKey_Target))), nullptr, false, pause);
        return;
    }
    // Raises before any tween has been touched.
    zentu::gen::NotNull(kind);
    List* targets = RegistryTargets();
    for (int32_t i = 0; i < targets->Count(); ++i)
        PauseOrResume(TargetAt(targets, i), kind, false, pause);
}

} // namespace

// ---- Counting.

int32_t Game_TweenDriver_CountTweens(const ZentuMethod*) { return RegistryCount(); }

int32_t Game_TweenDriver_CountTweens_String(ManagedString* kind_, const ZentuMethod*)
{
    // A null kind counts nothing; it does not mean every kind.
    if (kind_ == nullptr)
        return 0;
    int32_t count = 0;
    // Counts registry entries, so two matching tweens on one object count as two.
    for (int32_t i = 0; i < RegistryCount(); ++i)
        if (EntryMatches(RegistryEntry(i), kind_))
            ++count;
    return count;
}

int32_t Game_TweenDriver_CountTweens_VornaEngine_GameObject(GameObject* target_, const ZentuMethod*)
{
    if (!Alive(target_))
        return 0;
    // Counts the components on the object itself, without consulting the registry or the children.
    return Length(DriversOf(target_));
}

int32_t Game_TweenDriver_CountTweens_VornaEngine_GameObject_String(GameObject* target_, ManagedString* kind_,
                                                                   const ZentuMethod*)
{
    if (!Alive(target_) || kind_ == nullptr)
        return 0;
    ManagedArray* drivers = DriversOf(target_);
    int32_t count = 0;
    // Uses the same test as stopping by kind, so the count equals the number of components that
    // such a stop would select on this object.
    for (int32_t i = 0; i < Length(drivers); ++i)
        if (Selected(DriverAt(drivers, i), TweenControlSelect::Kind, kind_))
            ++count;
    return count;
}

// ---- Stopping.

void Game_TweenDriver_StopAllTweens(const ZentuMethod*)
{
    // Must come before the clearing, because the objects to stop are found through the registry.
    StopEverywhere(TweenControlSelect::All, nullptr);
    // Drops whatever entries are left, such as those whose target is no longer alive and was
    // skipped.
    Registry()->Clear();
}

void Game_TweenDriver_StopTweens_VornaEngine_GameObject(GameObject* target_, const ZentuMethod*)
{
    // A null or destroyed target is ignored without an error.
    if (Alive(target_))
        StopOn(target_, TweenControlSelect::All, nullptr, false);
}

void Game_TweenDriver_StopTweens_VornaEngine_GameObject_Boolean(GameObject* target_, bool includeChildren_,
                                                                const ZentuMethod*)
{
    if (Alive(target_))
        StopOn(target_, TweenControlSelect::All, nullptr, includeChildren_);
}

void Game_TweenDriver_StopTweens_String(ManagedString* kind_, const ZentuMethod*)
{
    // A null kind stops nothing, so a missing filter cannot stop every tween by accident.
    if (kind_ != nullptr)
        StopEverywhere(TweenControlSelect::Kind, kind_);
}

void Game_TweenDriver_StopTweens_VornaEngine_GameObject_String(GameObject* target_, ManagedString* kind_,
                                                               const ZentuMethod*)
{
    if (Alive(target_) && kind_ != nullptr)
        StopOn(target_, TweenControlSelect::Kind, kind_, false);
}

void Game_TweenDriver_StopTweens_VornaEngine_GameObject_String_Boolean(GameObject* target_, ManagedString* kind_,
                                                                       bool includeChildren_, const ZentuMethod*)
{
    if (Alive(target_) && kind_ != nullptr)
        StopOn(target_, TweenControlSelect::Kind, kind_, includeChildren_);
}

void Game_TweenDriver_StopTweensByName_String(ManagedString* name_, const ZentuMethod*)
{
    // Names are matched whole: "door" does not stop a tween named "door2".
    if (name_ != nullptr)
        StopEverywhere(TweenControlSelect::Name, name_);
}

void Game_TweenDriver_StopTweensByName_VornaEngine_GameObject_String(GameObject* target_, ManagedString* name_,
                                                                     const ZentuMethod*)
{
    if (Alive(target_) && name_ != nullptr)
        StopOn(target_, TweenControlSelect::Name, name_, false);
}

void Game_TweenDriver_StopTweensByName_VornaEngine_GameObject_String_Boolean(GameObject* target_, ManagedString* name_,
                                                                             bool includeChildren_, const ZentuMethod*)
{
    // The flag extends the name search to the whole hierarchy below the target, not just to its
    // direct children.
    if (Alive(target_) && name_ != nullptr)
        StopOn(target_, TweenControlSelect::Name, name_, includeChildren_);
}

// ---- Pause and resume.

void Game_TweenDriver_PauseTweens_VornaEngine_GameObject(GameObject* target_, const ZentuMethod*)
{
    // The null means no kind filter; the two flags are children and pause, in that order.
    PauseOrResume(target_, nullptr, false, true);
}
void Game_TweenDriver_PauseTweens_VornaEngine_GameObject_Boolean(GameObject* target_, bool includeChildren_,
                                                                 const ZentuMethod*)
{
    PauseOrResume(target_, nullptr, includeChildren_, true);
}
void Game_TweenDriver_PauseTweens_VornaEngine_GameObject_String(GameObject* target_, ManagedString* kind_,
                                                                const ZentuMethod*)
{
    // The null check matters because PauseOrResume takes a null kind as "no filter" and would
    // pause every tween on the object.
    PauseOrResume(target_, zentu::gen::NotNull(kind_), false, true);
}
void Game_TweenDriver_PauseTweens_VornaEngine_GameObject_String_Boolean(GameObject* target_, ManagedString* kind_,
                                                                        bool includeChildren_, const ZentuMethod*)
{
    PauseOrResume(target_, zentu::gen::NotNull(kind_), includeChildren_, true);
}
void Game_TweenDriver_ResumeTweens_VornaEngine_GameObject(GameObject* target_, const ZentuMethod*)
{
    // Differs from the matching pause call only in the last flag, where false means resume.
    PauseOrResume(target_, nullptr, false, false);
}
void Game_TweenDriver_ResumeTweens_VornaEngine_GameObject_Boolean(GameObject* target_, bool includeChildren_,
                                                                  const ZentuMethod*)
{
    PauseOrResume(target_, nullptr, includeChildren_, false);
}
void Game_TweenDriver_ResumeTweens_VornaEngine_GameObject_String(GameObject* target_, ManagedString* kind_,
                                                                 const ZentuMethod*)
{
    PauseOrResume(target_, zentu::gen::NotNull(kind_), false, false);
}
void Game_TweenDriver_ResumeTweens_VornaEngine_GameObject_String_Boolean(GameObject* target_, ManagedString* kind_,
                                                                         bool includeChildren_, const ZentuMethod*)
{
    // As with pausing, a null kind is refused here so that it does not resume everything in the
    // hierarchy.
    PauseOrResume(target_, zentu::gen::NotNull(kind_), includeChildren_, false);
}
// Reaches only objects in the registry and passes false for the filter, so the null kind is
// accepted.
void Game_TweenDriver_PauseAllTweens(const ZentuMethod*) { PauseOrResumeAll(nullptr, false, true); }
void Game_TweenDriver_PauseAllTweens_String(ManagedString* kind_, const ZentuMethod*)
{
    PauseOrResumeAll(kind_, true, true);
}
void Game_TweenDriver_ResumeAllTweens(const ZentuMethod*) { PauseOrResumeAll(nullptr, false, false); }
void Game_TweenDriver_ResumeAllTweens_String(ManagedString* kind_, const ZentuMethod*)
{
    // Passes true for the filter, so a null kind raises an error.
    PauseOrResumeAll(kind_, true, false);
}
