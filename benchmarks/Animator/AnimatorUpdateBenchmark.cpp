// 100 animated characters updated once per frame: each a chain of 16 bones whose positions and rotations
// one generic clip drives (the Idle state of a two-state controller). "engine" runs both animator passes
// over all of them (state machines, clip sampling, layer blending, the writes into the transforms and
// their change notifications); "reference" is the least that work needs, written by hand: the dense
// curves interpolated at the frame's time, the rotations normalised, the locals written and announced.
// Cost per character: the engine row's time divided by the character count.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"
#include "benchmarks/RatioMain.h"
#include "tests/Runtime/Animator/AnimatorAssetBuilders.h"
#include "tests/support/GameObjectTestSupport.h"

namespace
{
// Moves the same 100 bone chains in two ways and times each: through the engine's animator update,
// and through hand-written interpolation of the same samples. Both benchmarks share one Scene,
// which TheScene builds on first use, so they write to the same transforms. The sample layout ties
// the parts together: each frame holds the positions of all bones, then their rotations, and the
// clip bindings and the reference's offsets both follow that order.
constexpr int kCharacters = 100;
constexpr int kBones = 16;
constexpr int kFrames = 3;
// 3 position and 4 rotation floats per bone give 112 per frame: 48 for positions, then 64 for
// rotations.
constexpr int kCurves = kBones * 7; // position and rotation of every bone
constexpr float kStep = 1.0f / 60.0f;

struct Scene
{
    std::vector<float> samples; // frame after frame, kCurves values each
    std::vector<GameObject*> roots;
    std::vector<std::vector<Transform*>> bones; // per character, bone 0 first
    std::vector<Animator*> animators;
    std::vector<Object*> assets;

    Scene()
    {
        // The classes have to be registered before any object is created, and the destructor tears
        // the registry down last, after the objects are gone.
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterClass_Motion,
                        RegisterClass_AnimationClip, RegisterClass_RuntimeAnimatorController,
                        RegisterClass_AnimatorController, RegisterClass_Animator});
        FinishWithMessageTables(builder);
        // Bone b at frame f: position (b + f, 0.5 f, -b), rotation about y by 0.2 (b + 1) f radians.
        std::vector<GenericBinding> bindings;
        uint32_t state = kinetra::kEmptyPathState;
        for (int b = 0; b < kBones; ++b)
        {
            // The hash state runs on from bone to bone because each bone's path extends its
            // parent's. The inversion applies only to the stored copy, so the running state can
            // still be extended.
            state = kinetra::AppendPathHash(state, ("b" + std::to_string(b)).c_str());
            bindings.push_back({state ^ 0xFFFFFFFFu, 1, 0, 4, 0, 0});
        }
        // Rotation bindings follow all position bindings, reusing their path hashes, to match the
        // order of values in each frame.
        for (int b = 0; b < kBones; ++b)
            bindings.push_back({bindings[size_t(b)].path, 2, 0, 4, 0, 0});
        for (int f = 0; f < kFrames; ++f)
        {
            for (int b = 0; b < kBones; ++b)
                samples.insert(samples.end(), {float(b + f), 0.5f * float(f), -float(b)});
            for (int b = 0; b < kBones; ++b)
            {
                // A quaternion takes half the rotation angle. For bone 3 at frame 2 the angle is
                // 0.2 * 4 * 2 = 1.6, so half is 0.8 and the value is about (0, 0.717, 0, 0.697).
                const float half = 0.1f * float(b + 1) * float(f);
                samples.insert(samples.end(), {0.0f, std::sin(half), 0.0f, std::cos(half)});
            }
        }
        AnimationClip* idle =
            animator_scene::MakeDenseClip(kCurves, samples.data(), samples.size(), {}, bindings, float(kFrames - 1));
        AnimationClip* clips[2] = {idle, idle};
        assets = {idle, animator_scene::MakeLocomotionController(clips, 2)};
        auto* controller = static_cast<AnimatorController*>(assets[1]);
        for (int c = 0; c < kCharacters; ++c)
        {
            GameObject& root = CreateGameObjectWithComponents("Character", {"Transform"});
            roots.push_back(&root);
            bones.emplace_back();
            Transform* parent = &root.GetTransform();
            for (int b = 0; b < kBones; ++b)
            {
                GameObject& bone = CreateGameObjectWithComponents(("b" + std::to_string(b)).c_str(), {"Transform"});
                bone.GetTransform().SetParent(parent);
                // Each bone becomes the parent of the next, which makes a chain 16 deep below the
                // root rather than 16 siblings.
                parent = &bone.GetTransform();
                bones.back().push_back(parent);
            }
            auto* animator = static_cast<Animator*>(
                CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            // Set before AwakeAfterLoad, so the animator already has its controller when it wakes.
            animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
            root.AddComponentInternal(animator);
            animator->AwakeAfterLoad(0);
            animators.push_back(animator);
        }
    }
    ~Scene()
    {
        // Characters go before the assets that their animators refer to. The reverse walk below
        // then deletes the controller before the clip it uses.
        for (GameObject* root : roots)
            DestroyObjectImmediate(root, true);
        for (auto it = assets.rbegin(); it != assets.rend(); ++it)
            DeleteObject(*it);
        ClassRegistryBuilder::Teardown();
    }
};

// Both benchmarks call this ahead of their timing loop, so building the scene is not measured.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_AnimatorUpdate_engine(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        AnimatorManager::UpdateAnimators(scene.animators.data(), scene.animators.size(), true, true, kStep, 0.0f);
        benchmark::DoNotOptimize(scene.bones[0][kBones - 1]->GetLocalPosition());
    }
    // The rate counts 100 characters per iteration and is then inverted into time per character:
    // an iteration of 500 microseconds reports 5 microseconds, shown as 5e-6 seconds.
    state.counters["seconds_per_character"] = benchmark::Counter(
        double(kCharacters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnimatorUpdate_reference(benchmark::State& state)
{
    Scene& scene = TheScene();
    // Each character keeps its own playback time, carried over from one iteration to the next.
    std::vector<float> times(kCharacters, 0.0f);
    for (auto _ : state)
    {
        for (int c = 0; c < kCharacters; ++c)
        {
            float& t = times[size_t(c)];
            // Time is measured in sample frames and wraps into [0, 2). At t = 1.5 the frame is 1
            // and u is 0.5, so a starts at float 112 and b at 224. Capping the frame at kFrames -
            // 2 keeps b inside the samples.
            t = std::fmod(t + kStep, float(kFrames - 1));
            const int frame = std::min(int(t), kFrames - 2);
            const float u = t - float(frame);
            const float* a = scene.samples.data() + frame * kCurves;
            const float* b = a + kCurves;
            std::vector<Transform*>& bones = scene.bones[size_t(c)];
            for (int k = 0; k < kBones; ++k)
            {
                const float* pa = a + 3 * k;
                const float* pb = b + 3 * k;
                bones[size_t(k)]->SetLocalPositionWithoutNotification(
                    Vector3f(pa[0] + (pb[0] - pa[0]) * u, pa[1] + (pb[1] - pa[1]) * u, pa[2] + (pb[2] - pa[2]) * u));
                // Rotations start after the 48 position floats, so bone 2 begins at 48 + 8 = 56.
                const float* qa = a + 3 * kBones + 4 * k;
                const float* qb = b + 3 * kBones + 4 * k;
                float q[4];
                float length = 0.0f;
                for (int i = 0; i < 4; ++i)
                {
                    q[i] = qa[i] + (qb[i] - qa[i]) * u;
                    length += q[i] * q[i];
                }
                // Blending two unit quaternions component by component gives a shorter one, so it
                // is scaled back to length 1. The worst case is bone 15, whose half angle moves
                // 1.6 radians per frame: halfway between frames the length is cos(0.8), about
                // 0.70, well clear of zero.
                const float r = 1.0f / std::sqrt(length);
                bones[size_t(k)]->SetLocalRotationWithoutNotification(Quaternionf(q[0] * r, q[1] * r, q[2] * r, q[3] * r));
                // The setters above announce nothing, so the change is marked here by hand. The
                // flush from the root after the loop then announces the whole chain once instead
                // of bone by bone.
                bones[size_t(k)]->AddPendingChange(1 | 2);
            }
            scene.roots[size_t(c)]->GetTransform().FlushPendingChanges();
        }
        benchmark::DoNotOptimize(scene.bones[0][kBones - 1]->GetLocalPosition());
    }
}
} // namespace

BENCHMARK(BM_AnimatorUpdate_engine)->Name("AnimatorUpdate100:engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorUpdate_reference)->Name("AnimatorUpdate100:reference")->Unit(benchmark::kMicrosecond);

VORNA_BENCHMARK_RATIO_MAIN();
