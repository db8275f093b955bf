// The animator lists, the player loop hooks and the two update passes.
//
// Rules kept: removing an animator from a list checks that the listed entry is that animator; the player's start-up
// installs the four hooks (without the manager they do nothing).
#include "Runtime/Animator/AnimatorManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/Animator/Animator.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
AnimatorManager* gManager = nullptr;

void* EvaluateJob(void* animator)
{
    static_cast<Animator*>(animator)->EvaluateController();
    return nullptr;
}

void* WriteJob(void* animator)
{
    static_cast<Animator*>(animator)->WriteValues();
    return nullptr;
}

void* PrepareIKJob(void* animator)
{
    static_cast<Animator*>(animator)->PrepareIK();
    return nullptr;
}

void* EvaluateIKJob(void* animator)
{
    static_cast<Animator*>(animator)->EvaluateIK();
    return nullptr;
}

// One job per animator, run on the scheduler's workers when it has a free group, else here.
void RunJobs(const std::vector<Animator*>& animators, JobScheduler::JobFunction job)
{
    JobScheduler* scheduler = GetJobScheduler();
    const int group = scheduler != nullptr && animators.size() > 1 ? scheduler->OpenGroup(int(animators.size())) : -1;
    for (Animator* animator : animators)
        if (group < 0 || !scheduler->QueueJob(group, job, animator, nullptr))
            job(animator);
    if (group >= 0)
        scheduler->AwaitGroup(group);
}

// No worker would take a job: a job group of these animators would run every job here, in list order.
bool JobsRunHere(size_t count)
{
    const JobScheduler* scheduler = GetJobScheduler();
    return scheduler == nullptr || scheduler->GetWorkerCount() == 0 || count <= 1;
}

bool HierarchiesApart(const std::vector<Transform*>& list, bool anyParent, std::vector<const Transform*>& own);

// True when no animator's game object is another's or lies below another's, and no animator but the last
// writes a bound field or property after its transforms (such a write may wake a script, which must find
// every animator's transforms written). Everything an animator writes and notifies lies at or below its game
// object's transform, and the notification handlers there (native: the nested animator's copy of its place
// among them) reach no further, so each animator of such a list may then be written and notified on its
// own: the values and what each handler reads are those of the two loops.
// `transforms` gets each animator's own transform, in list order, when the answer is true; `known`, when
// given, holds them already (found since the last code that could have changed them ran) and is left as
// it is instead. `own` is the caller's list to work in.
bool MayWriteAndNotifyEachAtOnce(const std::vector<Animator*>& animators, std::vector<Transform*>& transforms,
                                 const std::vector<Transform*>* known, std::vector<const Transform*>& own)
{
    if (known == nullptr)
    {
        transforms.clear();
        transforms.reserve(animators.size());
    }
    bool anyParent = false;
    for (size_t i = 0; i < animators.size(); ++i)
    {
        Animator* animator = animators[i];
        if (i + 1 < animators.size() && !animator->FinishesWithoutScripts())
            return false;
        Transform* transform;
        if (known != nullptr)
            transform = (*known)[i];
        else
        {
            GameObject* gameObject = animator->GetGameObjectPtr();
            transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
        }
        if (transform == nullptr)
            return false;
        anyParent = anyParent || transform->GetParent() != nullptr;
        if (known == nullptr)
            transforms.push_back(transform);
    }
    return HierarchiesApart(known != nullptr ? *known : transforms, anyParent, own);
}

// True when each animator's whole frame (prepare and evaluate, the root-motion step, write and finish) may
// run before the next animator's: the result is that of the three loops over all (evaluations, root-motion
// steps, writes and notifications). It is when no step of the call may run code that could look at
// another animator (no clip with events bound, a root-motion step that only copies the object's place, no
// bound field written but by the last animator, no human and so no IK pass and its messages), every
// animator is initialized (none builds its bindings in the call) and their hierarchies are apart (MayWrite-
// AndNotifyEachAtOnce; the step that copies an object's place then reads nothing another animator writes).
// The evaluation reads and writes its animator's records alone, in whichever order the animators come.
// `transforms` gets each animator's own transform, in list order, when the answer is true.
bool MayRunEachFrameAtOnce(Animator* const* animators, size_t count, std::vector<Transform*>& transforms,
                           std::vector<const Transform*>& own)
{
    transforms.resize(count);
    bool anyParent = false;
    // From the last: the first animators' lines looked at here are still in the caches when their frames run.
    for (size_t i = count; i-- > 0;)
    {
        Transform* transform = animators[i]->GetOwnTransformIfFrameRunsNoCode(i + 1 == count);
        if (transform == nullptr)
            return false;
        anyParent = anyParent || transform->GetParent() != nullptr;
        transforms[i] = transform;
    }
    return HierarchiesApart(transforms, anyParent, own);
}

// No transform of the list is another's or lies below another's (each list's answer kept for the next call).
bool HierarchiesApart(const std::vector<Transform*>& list, bool anyParent, std::vector<const Transform*>& own)
{
    // The sorted list and whether it repeats a transform depend on the list alone: the last call's serve
    // while the list is the same (most frames pass the same animators).
    struct SortedList
    {
        std::vector<const Transform*> given, sorted;
        bool repeats = false;
    };
    thread_local SortedList last;
    if (!std::equal(list.begin(), list.end(), last.given.begin(), last.given.end()))
    {
        last.given.assign(list.begin(), list.end());
        own.assign(list.begin(), list.end());
        std::sort(own.begin(), own.end());
        last.repeats = std::adjacent_find(own.begin(), own.end()) != own.end();
        last.sorted.swap(own);
    }
    if (last.repeats)
        return false;
    if (!anyParent)
        return true;
    const std::vector<const Transform*>& sorted = last.sorted;
    for (const Transform* transform : sorted)
    {
        // At most as many steps up as there are transforms above in a sane hierarchy; a loop ends the search.
        size_t steps = 0;
        for (const Transform* up = transform->GetParent(); up != nullptr; up = up->GetParent())
            if (std::binary_search(sorted.begin(), sorted.end(), up) || ++steps > (size_t(1) << 20))
                return false;
    }
    return true;
}

// An update's lists. The outermost update on a thread keeps them from call to call (their blocks reused); an
// update started from within one (a script's, from an event or a message) has lists of its own.
struct UpdateLists
{
    std::vector<Animator*> collected, all, humans;
    std::vector<Transform*> found, own;
    std::vector<const Transform*> sortable;
    bool busy = false;
    void Clear()
    {
        collected.clear();
        all.clear();
        humans.clear();
        found.clear();
        own.clear();
        sortable.clear();
    }
};

bool ShouldUpdate(const TimeManager& time)
{
    return time.GetDeltaTime() > 0.0f || (std::fabs(time.GetTimeScale()) < 9.99999997e-07f && time.GetUnscaledDeltaTime() > 0.0);
}

} // namespace

AnimatorManager* GetAnimatorManager() { return gManager; }

void CreateAnimatorManager()
{
    if (gManager == nullptr)
        gManager = new AnimatorManager();
}

void DestroyAnimatorManager()
{
    delete gManager;
    gManager = nullptr;
}

AnimatorManager::AnimatorManager() = default;

void AnimatorHookFixedFirstPass()
{
    if (gManager != nullptr)
        gManager->FixedUpdateFirstPass();
}
void AnimatorHookFixedSecondPass()
{
    if (gManager != nullptr)
        gManager->FixedUpdateSecondPass();
}
void AnimatorHookUpdateFirstPass()
{
    if (gManager != nullptr)
        gManager->UpdateFirstPass();
}
void AnimatorHookUpdateSecondPass()
{
    if (gManager != nullptr)
        gManager->UpdateSecondPass();
}

AnimatorManager::~AnimatorManager()
{
    for (Animator* animator : m_Normal)
        animator->m_NormalListIndex = -1;
    for (Animator* animator : m_Physics)
        animator->m_PhysicsListIndex = -1;
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    const GameObject* gameObject = animator.GetGameObjectPtr();
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActive() || animator.m_Controller.GetInstanceID() == 0)
        return;
    if (animator.m_NormalListIndex != -1 || animator.m_PhysicsListIndex != -1)
        return; // listed already
    if (animator.m_UpdateMode == 1)
    {
        animator.m_PhysicsListIndex = int32_t(m_Physics.size());
        m_Physics.push_back(&animator);
    }
    else
    {
        animator.m_NormalListIndex = int32_t(m_Normal.size());
        m_Normal.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    auto remove = [](std::vector<Animator*>& list, int32_t Animator::*index, Animator& a)
    {
        const int32_t at = a.*index;
        if (at < 0 || size_t(at) >= list.size() || list[size_t(at)] != &a)
        {
            a.*index = -1;
            return;
        }
        Animator* last = list.back();
        list[size_t(at)] = last;
        last->*index = at;
        list.pop_back();
        a.*index = -1;
    };
    remove(m_Normal, &Animator::m_NormalListIndex, animator);
    remove(m_Physics, &Animator::m_PhysicsListIndex, animator);
}

void AnimatorManager::FixedUpdateFirstPass()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (!m_Physics.empty() && time != nullptr && time->GetFixedDeltaTime() != 0.0f)
        UpdateAnimators(m_Physics.data(), m_Physics.size(), true, false, time->GetFixedDeltaTime(), 0.0f);
}

void AnimatorManager::FixedUpdateSecondPass()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (!m_Physics.empty() && time != nullptr && time->GetFixedDeltaTime() != 0.0f)
        UpdateAnimators(m_Physics.data(), m_Physics.size(), false, true, time->GetFixedDeltaTime(), 0.0f);
}

void AnimatorManager::UpdateFirstPass()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (!m_Normal.empty() && time != nullptr && ShouldUpdate(*time))
        UpdateAnimators(m_Normal.data(), m_Normal.size(), true, false, time->GetDeltaTime(),
                        float(time->GetUnscaledDeltaTime()));
}

void AnimatorManager::UpdateSecondPass()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (!m_Normal.empty() && time != nullptr && ShouldUpdate(*time))
        UpdateAnimators(m_Normal.data(), m_Normal.size(), false, true, time->GetDeltaTime(),
                        float(time->GetUnscaledDeltaTime()));
}

void AnimatorManager::UpdateAnimators(Animator* const* animators, size_t count, bool firstPass, bool secondPass,
                                      float deltaTime, float unscaledDeltaTime)
{
    auto stepOf = [=](const Animator& a) { return a.m_UpdateMode == 2 ? unscaledDeltaTime : deltaTime; };
    thread_local UpdateLists kept;
    UpdateLists nested;
    UpdateLists& lists = kept.busy ? nested : kept;
    struct Release
    {
        UpdateLists& lists;
        ~Release() { lists.busy = false; }
    } release{lists};
    lists.busy = true;
    lists.Clear();
    std::vector<Transform*>& found = lists.found;
    std::vector<Animator*>& collected = lists.collected;
    // Without workers, each animator's whole frame at once where that is unobservable, its records read
    // while they are in the caches (the three loops would find them out of the first level again).
    if (firstPass && secondPass && JobsRunHere(count) &&
        MayRunEachFrameAtOnce(animators, count, lists.own, lists.sortable))
    {
        for (size_t i = 0; i < count; ++i)
        {
            Animator* animator = animators[i];
            // No event may fire and no step runs code (the conditions above hold through the loop).
            bool mayFire = false;
            if (!animator->PrepareAndEvaluate(deltaTime, unscaledDeltaTime, mayFire))
                continue;
            Transform* own = lists.own[i];
            animator->CopyOwnPlaceIntoAvatar(*own);
            if (animator->IsVisible())
                animator->WriteAndFinish(own, stepOf(*animator), deltaTime, false);
        }
        return;
    }
    bool foundValid = false, allInitialized = false;
    if (firstPass)
    {
        collected.reserve(count);
        // The evaluation job reads and writes only its animator's records, as does the preparation: without
        // workers each animator is prepared and evaluated as soon as it is found initialized, while its
        // records are at hand (a job group of one runs here as well).
        // Whether some animator's event pass may fire events, looked at as each is evaluated.
        bool eventsPending = false;
        if (JobsRunHere(count))
        {
            for (size_t i = 0; i < count; ++i)
            {
                bool mayFire = false;
                if (animators[i]->PrepareAndEvaluate(deltaTime, unscaledDeltaTime, mayFire))
                {
                    collected.push_back(animators[i]);
                    eventsPending = eventsPending || mayFire;
                }
            }
        }
        else
        {
            for (size_t i = 0; i < count; ++i)
                if (animators[i]->IsInitialized())
                    collected.push_back(animators[i]);
            for (Animator* animator : collected)
                animator->PrepareFrame(stepOf(*animator));
            RunJobs(collected, &EvaluateJob);
            eventsPending = true;
        }
        // Without one the pass is left out: the look reads only what code or the animator's own evaluation
        // changes, and no code ran since, so each animator's pass would look again, find none and run none.
        bool eventsRan = false;
        if (eventsPending)
            for (Animator* animator : collected)
                eventsRan = animator->FireAnimationEvents() || eventsRan;
        // Each animator's own transform as the root-motion step found it, for the second pass of this call
        // while no message or notification of that step ran other code.
        bool ranCode = false;
        if (secondPass)
            found.reserve(collected.size());
        for (Animator* animator : collected)
        {
            bool ran = false;
            Transform* own = animator->ApplyRootMotion(ran);
            ranCode = ranCode || ran;
            if (secondPass)
                found.push_back(own);
        }
        foundValid = secondPass && !ranCode;
        // Every animator was found initialized and no event, message or notification ran code since: they
        // all still are.
        allInitialized = foundValid && !eventsRan && collected.size() == count;
    }
    if (secondPass)
    {
        std::vector<Animator*>& all = lists.all;
        all.reserve(count);
        std::vector<Animator*>& humans = lists.humans;
        uint32_t layers = 0;
        // An animator found initialized has its controller memory.
        for (size_t i = 0; i < count; ++i)
        {
            Animator* animator = animators[i];
            if ((!allInitialized && !animator->IsInitialized()) || !animator->IsVisible())
                continue;
            all.push_back(animator);
            if (animator->IsHuman())
            {
                animator->SetIKPass(true);
                humans.push_back(animator);
                layers = std::max(layers, animator->GetControllerLayerCount());
            }
        }
        // Every listed animator is marked for the write pass before the IK steps (which mark the humans per
        // layer); without humans the marks are set only where the write job reads them, and the loop that
        // writes each at once writes them unmarked (no mark is set between update calls).
        const bool marked = !humans.empty();
        if (marked)
            for (Animator* animator : all)
                animator->SetWritePass(true);
        if (!humans.empty())
        {
            RunJobs(humans, &PrepareIKJob);
            RunJobs(humans, &EvaluateIKJob);
            RunJobs(humans, &WriteJob);
            // Each layer that takes part in the IK pass lets its scripts set goals, then solves and writes again.
            for (uint32_t layer = 0; layer < layers; ++layer)
            {
                for (Animator* animator : humans)
                {
                    const bool marked = animator->LayerTakesIKPass(layer);
                    if (marked)
                        animator->SendAnimatorIK(int(layer));
                    animator->SetIKPass(marked);
                    animator->SetWritePass(marked);
                }
                RunJobs(humans, &EvaluateIKJob);
                RunJobs(humans, &WriteJob);
            }
        }
        const auto finish = [&](Animator* animator)
        {
            const GameObject* gameObject = animator->GetGameObjectPtr();
            if (gameObject != nullptr && gameObject->IsActive())
                animator->FinishFrame(stepOf(*animator), deltaTime);
        };
        // Without workers the write job would run here in list order before any notification; when the
        // animators' hierarchies are apart and only the last may wake a script, each is written and at once
        // notified, its transforms and records still in the caches.
        // Each animator's own transform, found once here: the writes and notifications before its own reach
        // only native handlers below the other animators, which leave its components as they are.
        // The first pass's transforms serve when the list is the same and no IK message ran since.
        const bool known = foundValid && humans.empty() && all == collected;
        std::vector<Transform*>& own = known ? found : lists.own;
        if (JobsRunHere(all.size()) &&
            MayWriteAndNotifyEachAtOnce(all, lists.own, known ? &found : nullptr, lists.sortable))
            for (size_t i = 0; i < all.size(); ++i)
                all[i]->WriteAndFinish(own[i], stepOf(*all[i]), deltaTime, marked);
        else
        {
            if (!marked)
                for (Animator* animator : all)
                    animator->SetWritePass(true);
            RunJobs(all, &WriteJob);
            for (Animator* animator : all)
                finish(animator);
        }
    }
}
