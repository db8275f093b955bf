// The AnimatorManager: the lists of animators updated once per frame (normal list) or once per fixed step
// (physics list), and the two passes that advance them. The first pass evaluates every listed animator
// (one job per animator) and then, on the main thread, fires animation events and applies root motion;
// the second pass writes the evaluated values into the bound transforms (one job per animator) and then
// sends the transform changes and writes the bound properties. Without workers the jobs run here, one
// animator's steps after the other where the result is the same (see UpdateAnimators). Main thread only.
#pragma once

#include <vector>

class Animator;

class AnimatorManager
{
public:
    AnimatorManager();
    ~AnimatorManager();
    AnimatorManager(const AnimatorManager&) = delete;
    AnimatorManager& operator=(const AnimatorManager&) = delete;

    void FixedUpdateFirstPass();
    void FixedUpdateSecondPass();
    void UpdateFirstPass();
    void UpdateSecondPass();

    // Only an enabled animator on an active game object with a controller is listed.
    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);

    const std::vector<Animator*>& GetNormalList() const { return m_Normal; }
    const std::vector<Animator*>& GetPhysicsList() const { return m_Physics; }

    // The time steps: each animator's own is the unscaled one in update mode 2.
    static void UpdateAnimators(Animator* const* animators, size_t count, bool firstPass, bool secondPass,
                                float deltaTime, float unscaledDeltaTime);

private:
    std::vector<Animator*> m_Normal;
    std::vector<Animator*> m_Physics;
};

AnimatorManager* GetAnimatorManager();
void CreateAnimatorManager();
void DestroyAnimatorManager();

// The player loop's four animator hooks (each does nothing while no manager exists): the physics list's
// passes around the fixed step's legacy animation and physics, the normal list's around the frame's.
void AnimatorHookFixedFirstPass();
void AnimatorHookFixedSecondPass();
void AnimatorHookUpdateFirstPass();
void AnimatorHookUpdateSecondPass();
