// The animator lists, the player loop hooks and the two update passes.
//
// Rules kept: removing an animator from a list checks that the listed entry is that animator; the player's start-up
// installs the four hooks (without the manager they do nothing).
#include "Runtime/Animator/AnimatorManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/Animator.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Time/TimeManager.h"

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
    if (firstPass)
    {
        std::vector<Animator*> collected;
        collected.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (animators[i]->IsInitialized())
                collected.push_back(animators[i]);
        for (Animator* animator : collected)
            animator->PrepareFrame(stepOf(*animator));
        RunJobs(collected, &EvaluateJob);
        for (Animator* animator : collected)
            animator->FireAnimationEvents();
        for (Animator* animator : collected)
            animator->ApplyRootMotion();
    }
    if (secondPass)
    {
        std::vector<Animator*> all;
        all.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (animators[i]->IsInitialized() && animators[i]->IsVisible())
                all.push_back(animators[i]);
        std::vector<Animator*> humans;
        uint32_t layers = 0;
        for (Animator* animator : all)
        {
            animator->SetWritePass(true);
            if (animator->IsHuman() && animator->HasControllerMemory())
            {
                animator->SetIKPass(true);
                humans.push_back(animator);
                layers = std::max(layers, animator->GetControllerLayerCount());
            }
        }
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
        RunJobs(all, &WriteJob);
        for (Animator* animator : all)
        {
            const GameObject* gameObject = animator->GetGameObjectPtr();
            if (gameObject != nullptr && gameObject->IsActive())
                animator->FinishFrame(stepOf(*animator), deltaTime);
        }
    }
}
