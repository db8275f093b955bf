// The animator's content: generic animation clips of transform curves sampled at a fixed rate, animator
// controllers of one layer (parameters, states playing a clip or a 1D blend tree, transitions with
// conditions and exit times, any-state transitions), generic avatars whose skeleton is a declared transform
// hierarchy, and the animator component. Clips, controllers and avatars are staged key by key and made into
// their blobs once every object has its values (FinishAnimatorContent).
#include "AnimatorContent.h"

#include <cerrno>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Transform/Transform.h"

namespace animator_content
{
namespace memory = kinetra::memory;
using kinetra::OffsetPtr;

// Cuts at any run of whitespace, so an empty or blank text gives no words and a path or name in
// these values is always a single word. The classic locale keeps the cutting independent of the
// global locale.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The words from `from` on, one blank between each: a "<local id> [file]" reference.
std::string JoinWords(const std::vector<std::string>& words, size_t from)
{
    std::string joined;
    for (size_t i = from; i < words.size(); ++i)
        joined += (i == from ? "" : " ") + words[i];
    return joined;
}

// Takes the word only if the whole of it is a finite number: "1.5x", an empty word and "inf" are
// refused and leave value untouched. The bound of 3.0e38 lies just below the largest float, so the
// narrowing cast stays in range.
bool ParseFloatWord(const std::string& word, float& value)
{
    char* end = nullptr;
    // errno is cleared first because a successful conversion does not reset it, and an old error
    // would make a good number look bad.
    errno = 0;
    const double parsed = CLocaleStrtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || errno != 0 || !std::isfinite(parsed) || std::fabs(parsed) > 3.0e38)
        return false;
    value = float(parsed);
    return true;
}

// Succeeds with an empty list when there are no words from that index on, so callers check the
// word count as well. After a failure the list holds the numbers before the bad word.
bool ParseFloatWords(const std::vector<std::string>& words, size_t from, std::vector<float>& values)
{
    values.clear();
    for (size_t i = from; i < words.size(); ++i)
    {
        float v = 0.0f;
        if (!ParseFloatWord(words[i], v))
            return false;
        values.push_back(v);
    }
    return true;
}

// A transform path below the animator: names joined by "/", no empty component.
bool IsTransformPath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    return path.find("//") == std::string::npos;
}

// Feeds the path's names one after another into a running hash and inverts the final state.
// BuildClip uses it for curve bindings and BuildAvatar for skeleton nodes, so a curve and a node
// with the same path get the same id. Changing it for one side alone would break that match.
uint32_t PathHash(const std::string& path)
{
    uint32_t state = kinetra::kEmptyPathState;
    size_t at = 0;
    while (at <= path.size())
    {
        // The last name has no slash after it; min turns npos into the end of the text. For "a/b"
        // the turns take "a" with at going to 2, then "b" with at going to 4, which ends the loop.
        const size_t slash = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, slash - at);
        state = kinetra::AppendPathHash(state, name.c_str());
        at = slash + 1;
    }
    return ~state;
}

// ---- Clips ----

struct StagedCurve
{
    std::string path;
    int attribute = 0;          // 1 position, 2 rotation, 3 scale
    std::vector<float> values;  // per frame: x y z (rotations: Euler degrees)
};

// A curve given by keys: (time, x, y, z) groups, sampled linearly onto the clip's frames once its length
// and rate are known; held before the first key and after the last.
struct StagedKeyedCurve
{
    std::string path;
    int attribute = 0;
    std::vector<float> keys; // time x y z, times ascending
};

// What the scene has declared about one clip so far. The keys may come in any order, so whatever
// depends on both length and rate waits for BuildClip.
struct StagedClip
{
    // Negative means not given yet. SetClipValue stores positive numbers alone, so BuildClip can
    // tell a missing key by the sign.
    float length = -1.0f;
    float sampleRate = -1.0f;
    bool loop = true;
    std::vector<StagedCurve> curves;
    std::vector<StagedKeyedCurve> keyedCurves;
    // Kept in ascending time by SetClipValue, and copied to the clip in this order.
    std::vector<AnimationEvent> events;
};

// ---- Controllers ----

struct StagedCondition
{
    // 1 is "if", 2 "ifnot", 3 "greater", 4 "less". An exit time is not staged here;
    // BuildTransition adds it as a condition of mode 5.
    uint32_t mode = 1;
    std::string parameter;
    // Read from the text for "greater" and "less"; the other two modes leave it at 0.
    float threshold = 0.0f;
};

// Both ends are held as names and looked up when the controller is built, so a transition may be
// declared before the states it joins.
struct StagedTransition
{
    std::string from; // empty for an any-state transition
    std::string to;
    float duration = 0.0f;
    float offset = 0.0f;
    float exitTime = -1.0f; // negative: none
    std::vector<StagedCondition> conditions;
};

// One clip of a state. For a state that plays a single clip the threshold stays 0 and is not read.
struct StagedChild
{
    float threshold = 0.0f;
    int32_t clip = 0; // instance id
};

// An empty blendParameter is what marks a single-clip state, which has exactly one child. A blend
// state begins with no children and gets them from the "blendChild" keys that follow it.
struct StagedState
{
    std::string name;
    float speed = 1.0f;
    std::string blendParameter; // empty: one clip
    // Their order is kept through the build: it gives the leaves their order in the tree and the
    // clips theirs in the controller's clip list.
    std::vector<StagedChild> children;
};

// The default is held as a float for every type and converted when BuildController fills the typed
// arrays.
struct StagedParameter
{
    uint32_t type = kinetra::kBoolType;
    std::string name;
    float value = 0.0f;
};

// The position of a state in this list becomes its index in the state machine, which transitions
// and the default state refer to.
struct StagedController
{
    std::vector<StagedParameter> parameters;
    std::vector<StagedState> states;
    std::vector<StagedTransition> transitions;
    // Empty means the first declared state.
    std::string defaultState;
};

struct StagedAvatar
{
    int32_t root = 0; // instance id of the skeleton's root transform
};

// Everything staged so far, keyed by instance id rather than by pointer, so an object that is gone
// by the time of the build can be noticed and passed over.
struct AnimatorStage
{
    std::map<int32_t, StagedClip> clips;
    std::map<int32_t, StagedController> controllers;
    std::map<int32_t, StagedAvatar> avatars;
};

// One stage for the whole process, made on the first call. The setters fill it,
// FinishAnimatorContent reads it and ForgetAnimatorContent empties it.
AnimatorStage& Stage()
{
    static AnimatorStage stage;
    return stage;
}

// Checks one key's value and adds it to the clip's staged entry; the clip itself is not changed
// until BuildClip. A refused value leaves the values staged earlier as they were, because each
// curve or event is put together in a local and added last.
SceneValueResult SetClipValue(AnimationClip& clip, const std::string& key, const std::string& value)
{
    StagedClip& staged = Stage().clips[clip.GetInstanceID()];
    const std::vector<std::string> words = SplitWords(value);
    if (key == "length" || key == "sampleRate")
    {
        float v = 0.0f;
        // Written as !(v > 0) so that zero is refused along with negative numbers. The upper limit
        // of 3600 holds for the length and for the rate.
        if (words.size() != 1 || !ParseFloatWord(words[0], v) || !(v > 0.0f) || v > 3600.0f)
            return kSceneValueRefused;
        (key == "length" ? staged.length : staged.sampleRate) = v;
        return kSceneValueSet;
    }
    if (key == "loop")
    {
        if (value != "0" && value != "1")
            return kSceneValueRefused;
        staged.loop = value == "1";
        return kSceneValueSet;
    }
    if (key == "event")
    {
        // "event <time> <function> [int <n> | float <v> | string <text>]".
        AnimationEvent event;
        if (words.size() < 2 || !ParseFloatWord(words[0], event.time) || event.time < 0.0f)
            return kSceneValueRefused;
        event.functionName = words[1];
        if (words.size() >= 3)
        {
            const std::string& kind = words[2];
            // Strings are handled before the word count is tested, since a text may have any
            // number of words or none, while a float or int needs exactly one word after its kind.
            if (kind == "string")
            {
                const size_t at = value.find(" string");
                event.data = at + 8 <= value.size() ? value.substr(at + 8) : std::string();
            }
            else if (words.size() != 4)
                return kSceneValueRefused;
            else if (kind == "float")
            {
                if (!ParseFloatWord(words[3], event.floatParameter))
                    return kSceneValueRefused;
            }
            else if (kind == "int")
            {
                float number = 0.0f;
                // The number is parsed as a float, so a fraction such as 2.5 has to be refused
                // here. The limit of 1e9 keeps the cast below within int32_t.
                if (!ParseFloatWord(words[3], number) || number != std::floor(number) || std::fabs(number) > 1e9f)
                    return kSceneValueRefused;
                event.intParameter = int32_t(number);
            }
            else
                return kSceneValueRefused;
        }
        // Ascending time; events of one time keep their declared order.
        auto at = staged.events.begin();
        while (at != staged.events.end() && at->time <= event.time)
            ++at;
        staged.events.insert(at, event);
        return kSceneValueSet;
    }
    if (key == "positionKeys" || key == "rotationKeys" || key == "scaleKeys")
    {
        StagedKeyedCurve curve;
        curve.attribute = key == "positionKeys" ? 1 : key == "rotationKeys" ? 2 : 3;
        // Five words are the least: the path and one group of time, x, y and z. SampleKeys relies
        // on there being at least one complete group.
        if (words.size() < 5 || !IsTransformPath(words[0]) || !ParseFloatWords(words, 1, curve.keys) ||
            curve.keys.size() % 4 != 0)
            return kSceneValueRefused;
        // Times must rise strictly, because SampleKeys divides by the difference of neighbouring
        // times and two equal ones would make it zero.
        for (size_t k = 4; k < curve.keys.size(); k += 4)
            if (!(curve.keys[k] > curve.keys[k - 4]))
                return kSceneValueRefused;
        // Testing the first time is enough, as the later ones are larger.
        if (curve.keys[0] < 0.0f)
            return kSceneValueRefused;
        curve.path = words[0];
        // A path and attribute may have one curve in total, whether given by frames or by keys, so
        // both lists are searched. Each curve becomes a binding of its own, and a second one would
        // bind the same property twice.
        for (const StagedCurve& other : staged.curves)
            if (other.path == curve.path && other.attribute == curve.attribute)
                return kSceneValueRefused;
        for (const StagedKeyedCurve& other : staged.keyedCurves)
            if (other.path == curve.path && other.attribute == curve.attribute)
                return kSceneValueRefused;
        staged.keyedCurves.push_back(std::move(curve));
        return kSceneValueSet;
    }
    if (key != "position" && key != "rotation" && key != "scale")
        return kSceneValueNotHandled;
    // What remains are the keys that give a curve frame by frame. The values must form groups of
    // three, but whether there are enough groups is tested in BuildClip, once length and rate are
    // known.
    StagedCurve curve;
    curve.attribute = key == "position" ? 1 : key == "rotation" ? 2 : 3;
    if (words.size() < 4 || !IsTransformPath(words[0]) || !ParseFloatWords(words, 1, curve.values) ||
        curve.values.size() % 3 != 0)
        return kSceneValueRefused;
    curve.path = words[0];
    for (const StagedCurve& other : staged.curves)
        if (other.path == curve.path && other.attribute == curve.attribute)
            return kSceneValueRefused;
    for (const StagedKeyedCurve& other : staged.keyedCurves)
        if (other.path == curve.path && other.attribute == curve.attribute)
            return kSceneValueRefused;
    staged.curves.push_back(std::move(curve));
    return kSceneValueSet;
}

// Stages one key of a controller. References to clips are resolved at once through find, so the
// clip must already be known to it, while names of states and parameters are checked in
// BuildController and may be declared later.
SceneValueResult SetControllerValue(AnimatorController& controller, const std::string& key,
                                    const std::string& value, const FindDeclaredObject& find)
{
    StagedController& staged = Stage().controllers[controller.GetInstanceID()];
    const std::vector<std::string> words = SplitWords(value);
    if (key == "parameter")
    {
        // "<bool|trigger|float|int> <name> [default]"
        if (words.size() < 2 || words.size() > 3)
            return kSceneValueRefused;
        StagedParameter p;
        if (words[0] == "bool")
            p.type = kinetra::kBoolType;
        else if (words[0] == "trigger")
            p.type = kinetra::kTriggerType;
        else if (words[0] == "float")
            p.type = kinetra::kFloatType;
        else if (words[0] == "int")
            p.type = kinetra::kIntType;
        else
            return kSceneValueRefused;
        p.name = words[1];
        if (words.size() == 3 && !ParseFloatWord(words[2], p.value))
            return kSceneValueRefused;
        // Names have to be unique because conditions and blend states find a parameter by its
        // name.
        for (const StagedParameter& other : staged.parameters)
            if (other.name == p.name)
                return kSceneValueRefused;
        staged.parameters.push_back(p);
        return kSceneValueSet;
    }
    if (key == "state" || key == "blendState")
    {
        // "state <name> <speed> <clip local id> [file]" or "blendState <name> <speed> <float parameter>"
        if (words.size() < 3)
            return kSceneValueRefused;
        StagedState state;
        state.name = words[0];
        // Any finite speed is accepted, zero and negative ones too.
        if (!ParseFloatWord(words[1], state.speed))
            return kSceneValueRefused;
        for (const StagedState& other : staged.states)
            if (other.name == state.name)
                return kSceneValueRefused;
        if (key == "blendState")
        {
            if (words.size() != 3)
                return kSceneValueRefused;
            // That this names a declared float parameter is tested in BuildController.
            state.blendParameter = words[2];
        }
        else
        {
            // A reference has one or two words, so with the name and speed there are at most four;
            // with more, find is not called. "Run 1 7400" asks for "7400".
            Object* clip = words.size() > 4 ? nullptr : find(JoinWords(words, 2));
            if (clip == nullptr || !clip->IsDerivedFrom(AnimationClip::kClassID))
                return kSceneValueRefused;
            state.children.push_back({0.0f, clip->GetInstanceID()});
        }
        staged.states.push_back(std::move(state));
        return kSceneValueSet;
    }
    if (key == "blendChild")
    {
        // "<threshold> <clip local id> [file]", a child of the last blend state, thresholds ascending.
        if (words.size() < 2 || staged.states.empty() || staged.states.back().blendParameter.empty())
            return kSceneValueRefused;
        StagedChild child;
        StagedState& state = staged.states.back();
        // The first child may have any threshold; each later one must be strictly above the one
        // before it.
        if (!ParseFloatWord(words[0], child.threshold) ||
            (!state.children.empty() && !(child.threshold > state.children.back().threshold)))
            return kSceneValueRefused;
        Object* clip = words.size() > 3 ? nullptr : find(JoinWords(words, 1));
        if (clip == nullptr || !clip->IsDerivedFrom(AnimationClip::kClassID))
            return kSceneValueRefused;
        child.clip = clip->GetInstanceID();
        state.children.push_back(child);
        return kSceneValueSet;
    }
    if (key == "transition")
    {
        // "<from|any> <to> <duration> <offset> <exit time, -1 none> [if p | ifnot p | greater p v | less p v]..."
        if (words.size() < 5)
            return kSceneValueRefused;
        StagedTransition t;
        // The empty name stands for any state, which reserves the word "any": a state called that
        // cannot be named as the source of a transition.
        t.from = words[0] == "any" ? std::string() : words[0];
        t.to = words[1];
        // A negative duration is refused, but the offset may be any finite number. A negative exit
        // time, not just -1, means there is none.
        if (!ParseFloatWord(words[2], t.duration) || t.duration < 0.0f || !ParseFloatWord(words[3], t.offset) ||
            !ParseFloatWord(words[4], t.exitTime))
            return kSceneValueRefused;
        // The step is taken inside the loop, as a condition uses two or three words. In "any Jump
        // 0.1 0 -1 if grounded greater speed 2" i goes from 5 to 7 to 10, giving a mode 1 test of
        // grounded and a mode 3 test of speed against 2.
        for (size_t i = 5; i < words.size();)
        {
            StagedCondition c;
            const std::string& mode = words[i];
            if ((mode == "if" || mode == "ifnot") && i + 1 < words.size())
            {
                c.mode = mode == "if" ? 1 : 2;
                c.parameter = words[i + 1];
                i += 2;
            }
            else if ((mode == "greater" || mode == "less") && i + 2 < words.size() &&
                     ParseFloatWord(words[i + 2], c.threshold))
            {
                c.mode = mode == "greater" ? 3 : 4;
                c.parameter = words[i + 1];
                i += 3;
            }
            else
                return kSceneValueRefused;
            t.conditions.push_back(c);
        }
        if (t.exitTime < 0.0f && t.conditions.empty())
            return kSceneValueRefused; // a transition that nothing ends would fire every frame
        staged.transitions.push_back(std::move(t));
        return kSceneValueSet;
    }
    if (key == "defaultState")
    {
        if (words.size() != 1)
            return kSceneValueRefused;
        // A later key replaces an earlier one; whether the state exists is tested at the build.
        staged.defaultState = words[0];
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// Stages no more than the root's id. The hierarchy is walked in BuildAvatar, so transforms below
// the root can still be declared or named after this key. The entry is made after the checks, so a
// refused root stages nothing.
SceneValueResult SetAvatarValue(Avatar& avatar, const std::string& key, const std::string& value,
                                const FindDeclaredObject& find)
{
    if (key != "root")
        return kSceneValueNotHandled;
    Object* root = find(value);
    if (root == nullptr || !root->IsDerivedFrom(Transform::kClassID))
        return kSceneValueRefused;
    Stage().avatars[avatar.GetInstanceID()].root = root->GetInstanceID();
    return kSceneValueSet;
}

// Unlike the other three setters it stages nothing and writes straight into the component, so
// FinishAnimatorContent has no work to do for animators.
SceneValueResult SetAnimatorValue(Animator& animator, const std::string& key, const std::string& value,
                                  const FindDeclaredObject& find)
{
    if (key == "gameObject")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
            return kSceneValueRefused;
        // Adds the animator to the components of the object that the value refers to.
        static_cast<GameObject*>(target)->AddComponentEntry(&animator);
        return kSceneValueSet;
    }
    if (key == "controller" || key == "avatar")
    {
        Object* target = find(value);
        if (key == "controller")
        {
            // Tests for the base class, so an object of any class derived from it is accepted as
            // the controller.
            if (target == nullptr || !target->IsDerivedFrom(RuntimeAnimatorController::kClassID))
                return kSceneValueRefused;
            animator.m_Controller = PPtr<RuntimeAnimatorController>(target->GetInstanceID());
        }
        else
        {
            if (target == nullptr || !target->IsDerivedFrom(Avatar::kClassID))
                return kSceneValueRefused;
            animator.m_Avatar = PPtr<Avatar>(target->GetInstanceID());
        }
        return kSceneValueSet;
    }
    if (key == "cullingMode" || key == "updateMode")
    {
        // Comparing the whole text first guarantees a single digit, so the subtraction below gives
        // 0, 1 or 2.
        if (value != "0" && value != "1" && value != "2")
            return kSceneValueRefused;
        (key == "cullingMode" ? animator.m_CullingMode : animator.m_UpdateMode) = value[0] - '0';
        return kSceneValueSet;
    }
    if (key == "applyRootMotion" || key == "hasTransformHierarchy")
    {
        if (value != "0" && value != "1")
            return kSceneValueRefused;
        (key == "applyRootMotion" ? animator.m_ApplyRootMotion : animator.m_HasTransformHierarchy) = value == "1";
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// ---- Blobs ----

template <class T>
OffsetPtr<T>* PointerArray(memory::Allocator& a, uint32_t n)
{
    // Null stands for an empty array as well as for a failed allocation. Callers whose count can
    // be zero therefore treat null as an error when the count is not zero.
    return n == 0 ? nullptr : memory::NewArray<OffsetPtr<T>>(a, n);
}

// A keyed curve's value at a time: linear between the keys around it, held outside them.
void SampleKeys(const std::vector<float>& keys, float time, float* out)
{
    const size_t count = keys.size() / 4;
    // Finds the first key at or after the time. A time equal to the first key's leaves next at 0
    // and takes that key as it is.
    size_t next = 0;
    while (next < count && keys[next * 4] < time)
        ++next;
    if (next == 0 || next == count)
    {
        const float* key = &keys[(next == 0 ? 0 : count - 1) * 4];
        out[0] = key[1], out[1] = key[2], out[2] = key[3];
        return;
    }
    const float* a = &keys[(next - 1) * 4];
    const float* b = &keys[next * 4];
    // The times rise strictly, so the divisor is positive. With x going from 0 at time 0 to 10 at
    // time 2, time 0.5 gives t = 0.25 and x = 2.5. Rotations are blended here as Euler degrees,
    // before BuildClip makes quaternions of them.
    const float t = (time - a[0]) / (b[0] - a[0]);
    for (int c = 0; c < 3; ++c)
        out[c] = a[c + 1] + (b[c + 1] - a[c + 1]) * t;
}

// Turns a staged clip into the clip's dense sample array, its bindings and its events. Length,
// frame count and event times are checked before the clip is touched. On failure it returns false
// and leaves the reason in error, which FinishAnimatorContent puts behind the clip's name.
bool BuildClip(AnimationClip& clip, const StagedClip& stagedAsDeclared, std::string& error)
{
    // The comma expression used throughout the builders stores the message and then returns the
    // value after the comma.
    if (stagedAsDeclared.length < 0.0f || stagedAsDeclared.sampleRate < 0.0f)
        return (error = "it has no length or no sampleRate"), false;
    // A length of 1.5 at a rate of 30 spans 45 intervals and so has 46 frames, since both ends are
    // sampled. The tolerance of 1e-3 lets through products that miss a whole number by float
    // rounding, such as 0.1 times 30.
    const double frameSpan = double(stagedAsDeclared.length) * stagedAsDeclared.sampleRate;
    if (frameSpan > 100000.0 || std::fabs(frameSpan - std::round(frameSpan)) > 1e-3)
        return (error = "its length times its sampleRate is not a whole number of frames (at most 100000)"), false;
    const uint32_t frames = uint32_t(std::lround(frameSpan)) + 1;
    // Keyed curves become per-frame curves at the frames' times.
    StagedClip staged = stagedAsDeclared;
    // The sampled curves are added to the copy, behind those given by frames, and the stage stays
    // as declared. From here on both kinds are treated alike.
    for (const StagedKeyedCurve& keyed : stagedAsDeclared.keyedCurves)
    {
        StagedCurve curve;
        curve.path = keyed.path;
        curve.attribute = keyed.attribute;
        curve.values.resize(size_t(frames) * 3);
        // Frame f lies at f divided by the rate, so at a rate of 30 frame 15 samples the keys at
        // 0.5.
        for (uint32_t f = 0; f < frames; ++f)
            SampleKeys(keyed.keys, float(f) / staged.sampleRate, &curve.values[size_t(f) * 3]);
        staged.curves.push_back(std::move(curve));
    }
    // An event exactly at the end is allowed.
    for (const AnimationEvent& event : staged.events)
        if (event.time > staged.length)
            return (error = "its event " + event.functionName + " lies after its end"), false;
    clip.m_Events.clear();
    for (const AnimationEvent& event : staged.events)
        clip.m_Events.push_back(event);
    uint32_t curveCount = 0;
    for (const StagedCurve& curve : staged.curves)
    {
        // Mainly concerns curves given by frames, as sampled ones were sized to fit. A clip of
        // length 1 at a rate of 30 needs 31 frames, so 93 numbers for each curve.
        if (curve.values.size() != size_t(frames) * 3)
            return (error = "the curve of " + curve.path + " needs " + std::to_string(frames) + " frames of 3 numbers"),
                   false;
        // Counts floats per frame, not staged curves: a rotation is declared as three angles but
        // stored as the four components of a quaternion.
        curveCount += curve.attribute == 2 ? 4 : 3;
    }
    if (curveCount == 0)
        return (error = "it has no curves"), false;
    clip.m_AnimationType = AnimationClip::kGeneric;
    clip.m_SampleRate = staged.sampleRate;
    kinetra::animation::ClipMuscleConstant* muscle = clip.GetOrCreateMuscleClip();
    memory::Allocator& a = clip.GetClipAllocator();
    auto* data = memory::New<kinetra::animation::Clip>(a);
    // The memory comes from the clip's own allocator, as do the records that point to it.
    float* dense = memory::NewArray<float>(a, size_t(curveCount) * frames);
    if (muscle == nullptr || data == nullptr || dense == nullptr)
        return (error = "it cannot be allocated"), false;
    // Frame after frame, the curves in binding order; rotations become quaternions.
    for (uint32_t f = 0; f < frames; ++f)
    {
        // Each frame is one run of curveCount floats. With a position and then a rotation
        // curveCount is 7, so frame 2 starts at 14, with its position in 14 to 16 and its
        // quaternion in 17 to 20.
        float* out = dense + size_t(f) * curveCount;
        for (const StagedCurve& curve : staged.curves)
        {
            const float* v = &curve.values[size_t(f) * 3];
            if (curve.attribute == 2)
            {
                // The declared angles are degrees, while the conversion is given radians.
                const Quaternionf q = EulerToQuaternion(Vector3f(v[0], v[1], v[2]) * float(M_PI / 180.0));
                *out++ = q.x;
                *out++ = q.y;
                *out++ = q.z;
                *out++ = q.w;
            }
            else
            {
                *out++ = v[0];
                *out++ = v[1];
                *out++ = v[2];
            }
        }
    }
    data->m_DenseClip.m_CurveCount = curveCount;
    data->m_DenseClip.m_FrameCount = int32_t(frames);
    data->m_DenseClip.m_SampleRate = staged.sampleRate;
    data->m_DenseClip.m_BeginTime = 0.0f;
    data->m_DenseClip.m_SampleArraySize = curveCount * frames;
    data->m_DenseClip.m_SampleArray.Set(dense);
    muscle->m_Clip.Set(data);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = staged.length;
    muscle->m_LoopTime = staged.loop;
    // The reader reserves this many bytes as one block: the samples and the records around them.
    clip.m_MuscleClipSize = uint32_t(sizeof(float)) * curveCount * frames + 4096;
    // One binding for each curve, not for each float, in the same order as the samples above. That
    // order ties a run of floats to its property, so the two loops must go through the same list.
    clip.m_ClipBindingConstant.genericBindings.clear();
    for (const StagedCurve& curve : staged.curves)
        clip.m_ClipBindingConstant.genericBindings.push_back(
            {PathHash(curve.path), uint32_t(curve.attribute), 0, uint16_t(Transform::kClassID), 0, 0});
    return true;
}

// Returns a pointer into the staged controller, valid while its parameter list is unchanged, or
// null for an unknown name. The index is written only on a match.
const StagedParameter* FindParameter(const StagedController& c, const std::string& name, uint32_t* index)
{
    for (uint32_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == name)
        {
            if (index != nullptr)
                *index = i;
            return &c.parameters[i];
        }
    return nullptr;
}

// The index found here is also the index in the built machine, since BuildController writes the
// states in staged order. Returns -1 for an unknown name.
int32_t FindState(const StagedController& c, const std::string& name)
{
    for (size_t i = 0; i < c.states.size(); ++i)
        if (c.states[i].name == name)
            return int32_t(i);
    return -1;
}

// Makes one transition with its conditions; the source state is not recorded in it, as
// BuildController puts it in the list of its state or in the any-state list. Returns null with the
// reason in error if a name is unknown, a test does not suit its parameter's type or memory runs
// out.
kinetra::TransitionConstant* BuildTransition(memory::Allocator& a, const StagedController& c,
                                             const StagedTransition& t, std::string& error)
{
    const int32_t destination = FindState(c, t.to);
    if (destination < 0)
        return (error = "a transition goes to the unknown state " + t.to), nullptr;
    auto* transition = memory::New<kinetra::TransitionConstant>(a);
    // An exit time takes one more condition. Two tests and an exit time of 0.8 give a count of 3,
    // with the exit time last. Zero counts as an exit time, as only negative values mean none.
    const uint32_t count = uint32_t(t.conditions.size()) + (t.exitTime >= 0.0f ? 1 : 0);
    auto* conditions = PointerArray<kinetra::ConditionConstant>(a, count);
    if (transition == nullptr || (count != 0 && conditions == nullptr))
        return (error = "it cannot be allocated"), nullptr;
    uint32_t at = 0;
    for (const StagedCondition& staged : t.conditions)
    {
        const StagedParameter* p = FindParameter(c, staged.parameter, nullptr);
        if (p == nullptr)
            return (error = "a transition tests the unknown parameter " + staged.parameter), nullptr;
        const bool boolean = p->type == kinetra::kBoolType || p->type == kinetra::kTriggerType;
        // Bools and triggers take modes 1 and 2, floats and ints modes 3 and 4. "greater" on a
        // bool gives true on the left and false on the right, so it is refused.
        if (boolean != (staged.mode == 1 || staged.mode == 2))
            return (error = "a transition tests " + staged.parameter + " in a way its type does not allow"), nullptr;
        auto* condition = memory::New<kinetra::ConditionConstant>(a);
        if (condition == nullptr)
            return (error = "it cannot be allocated"), nullptr;
        *condition = {staged.mode, kinetra::HashName(staged.parameter.c_str()), staged.threshold, 0.0f};
        conditions[at++].Set(condition);
    }
    // The exit time's condition has mode 5, names no parameter and carries the time in its last
    // field.
    if (t.exitTime >= 0.0f)
    {
        auto* condition = memory::New<kinetra::ConditionConstant>(a);
        if (condition == nullptr)
            return (error = "it cannot be allocated"), nullptr;
        *condition = {5, 0, 0.0f, t.exitTime};
        conditions[at++].Set(condition);
    }
    transition->m_ConditionConstantCount = count;
    transition->m_ConditionConstantArray.Set(conditions);
    transition->m_DestinationState = uint32_t(destination);
    transition->m_TransitionDuration = t.duration;
    transition->m_TransitionOffset = t.offset;
    transition->m_Atomic = true;
    return transition;
}

// A state's one motion: a clip leaf, or a 1D node over its children. Leaves are numbered from
// `firstClip` in the controller's clip list, which is also their clip id.
kinetra::BlendTreeConstant* BuildTree(memory::Allocator& a, const StagedState& state, uint32_t firstClip,
                                      std::string& error)
{
    // BuildController has already refused states without children, so there is at least one leaf
    // here. A state that is not a blend has exactly one, which fits the single node reserved for
    // it.
    const bool blend = !state.blendParameter.empty();
    const uint32_t leaves = uint32_t(state.children.size());
    const uint32_t nodeCount = blend ? leaves + 1 : 1;
    auto* tree = memory::New<kinetra::BlendTreeConstant>(a);
    auto* nodes = PointerArray<kinetra::BlendTreeNodeConstant>(a, nodeCount);
    if (tree == nullptr || nodes == nullptr)
        return (error = "it cannot be allocated"), nullptr;
    uint32_t next = 0;
    if (blend)
    {
        auto* root = memory::New<kinetra::BlendTreeNodeConstant>(a);
        auto* children = memory::NewArray<uint32_t>(a, leaves);
        auto* data = memory::New<kinetra::Blend1dDataConstant>(a);
        auto* thresholds = memory::NewArray<float>(a, leaves);
        if (root == nullptr || children == nullptr || data == nullptr || thresholds == nullptr)
            return (error = "it cannot be allocated"), nullptr;
        for (uint32_t i = 0; i < leaves; ++i)
        {
            // Node 0 is the root, so child i is node i + 1.
            children[i] = i + 1;
            thresholds[i] = state.children[i].threshold;
        }
        data->m_ChildCount = leaves;
        data->m_ChildThresholdArray.Set(thresholds);
        root->m_BlendType = 0;
        // The same hash of the name serves as the parameter's id in BuildController, which is how
        // the node refers to its parameter.
        root->m_BlendEventID = kinetra::HashName(state.blendParameter.c_str());
        root->m_ChildCount = leaves;
        root->m_ChildIndices.Set(children);
        root->m_Blend1dData.Set(data);
        nodes[next++].Set(root);
    }
    for (uint32_t i = 0; i < leaves; ++i)
    {
        auto* leaf = memory::New<kinetra::BlendTreeNodeConstant>(a);
        if (leaf == nullptr)
            return (error = "it cannot be allocated"), nullptr;
        // The id counts through the whole controller, the index within this tree alone. Three
        // children with firstClip 4 become nodes 1 to 3 with clip ids 4, 5 and 6 and clip indices
        // 0, 1 and 2.
        leaf->m_ClipID = firstClip + i;
        leaf->m_ClipIndex = i;
        leaf->m_Duration = 1.0f;
        nodes[next++].Set(leaf);
    }
    tree->m_NodeCount = nodeCount;
    tree->m_NodeArray.Set(nodes);
    return tree;
}

// Checks the references by name that concern states, then builds one layer with one state machine,
// and last the parameters with their defaults. The targets and conditions of transitions are
// checked later, in BuildTransition, so a failure can still come after part of the controller has
// been allocated.
bool BuildController(AnimatorController& controller, const StagedController& staged, std::string& error)
{
    if (staged.states.empty())
        return (error = "it has no states"), false;
    for (const StagedState& state : staged.states)
    {
        // Catches a blend state that was given no "blendChild".
        if (state.children.empty())
            return (error = "the state " + state.name + " has no motion"), false;
        if (!state.blendParameter.empty())
        {
            const StagedParameter* p = FindParameter(staged, state.blendParameter, nullptr);
            if (p == nullptr || p->type != kinetra::kFloatType)
                return (error = "the blend state " + state.name + " needs a float parameter"), false;
        }
    }
    // An empty source is the any state and needs no lookup.
    for (const StagedTransition& t : staged.transitions)
        if (!t.from.empty() && FindState(staged, t.from) < 0)
            return (error = "a transition leaves the unknown state " + t.from), false;
    const int32_t defaultState = staged.defaultState.empty() ? 0 : FindState(staged, staged.defaultState);
    if (defaultState < 0)
        return (error = "the default state " + staged.defaultState + " is not declared"), false;

    kinetra::ControllerConstant* c = controller.GetOrCreateController();
    memory::Allocator& a = controller.GetBlobAllocator();
    auto* layer = memory::New<kinetra::LayerConstant>(a);
    auto* layers = PointerArray<kinetra::LayerConstant>(a, 1);
    auto* machine = memory::New<kinetra::StateMachineConstant>(a);
    auto* machines = PointerArray<kinetra::StateMachineConstant>(a, 1);
    const uint32_t stateCount = uint32_t(staged.states.size());
    auto* states = PointerArray<kinetra::StateConstant>(a, stateCount);
    if (c == nullptr || layer == nullptr || layers == nullptr || machine == nullptr || machines == nullptr ||
        states == nullptr)
        return (error = "it cannot be allocated"), false;
    layer->m_StateMachineIndex = 0;
    layer->m_DefaultWeight = 1.0f;
    layers[0].Set(layer);
    c->m_LayerCount = 1;
    c->m_LayerArray.Set(layers);

    std::vector<PPtr<AnimationClip>>& clips = controller.GetClipList();
    // Leaf ids are positions in this list, so it has to start empty for the numbering to begin at
    // 0.
    clips.clear();
    for (uint32_t s = 0; s < stateCount; ++s)
    {
        const StagedState& source = staged.states[s];
        auto* state = memory::New<kinetra::StateConstant>(a);
        auto* treeIndex = memory::NewArray<int32_t>(a, 1);
        auto* info = memory::NewArray<kinetra::LeafInfoConstant>(a, 1);
        const uint32_t leaves = uint32_t(source.children.size());
        auto* ids = memory::NewArray<uint32_t>(a, leaves);
        auto* trees = PointerArray<kinetra::BlendTreeConstant>(a, 1);
        if (state == nullptr || treeIndex == nullptr || info == nullptr || ids == nullptr || trees == nullptr)
            return (error = "it cannot be allocated"), false;
        // Taken before this state's clips are added. If the first state plays one clip and the
        // second blends three, they start at 0 and 1 and the list ends with four entries. A clip
        // used by two states is listed twice.
        const uint32_t firstClip = uint32_t(clips.size());
        kinetra::BlendTreeConstant* tree = BuildTree(a, source, firstClip, error);
        if (tree == nullptr)
            return false;
        for (uint32_t i = 0; i < leaves; ++i)
        {
            // The ids, the leaves made by BuildTree and the clip list must all follow the order of
            // the children, or a leaf would play another child's clip.
            ids[i] = firstClip + i;
            clips.push_back(PPtr<AnimationClip>(source.children[i].clip));
        }
        info[0].m_Count = leaves;
        info[0].m_IDArray.Set(ids);
        info[0].m_IndexOffset = firstClip;
        treeIndex[0] = 0;
        trees[0].Set(tree);
        state->m_NameID = kinetra::HashName(source.name.c_str());
        // The path id hashes the state's name behind the layer's name, so "Run" is entered as
        // "Base Layer.Run".
        state->m_PathID = kinetra::HashName(("Base Layer." + source.name).c_str());
        state->m_Speed = source.speed;
        state->m_Loop = true;
        state->m_BlendTreeCount = 1;
        state->m_BlendTreeConstantIndexArray.Set(treeIndex);
        state->m_LeafInfoArray.Set(info);
        state->m_BlendTreeConstantCount = 1;
        state->m_BlendTreeConstantArray.Set(trees);

        // The array has a fixed size, so the transitions are counted first. The loop that fills it
        // uses the same test and thus ends exactly at this count.
        uint32_t outgoing = 0;
        for (const StagedTransition& t : staged.transitions)
            outgoing += t.from == source.name ? 1 : 0;
        auto* transitions = PointerArray<kinetra::TransitionConstant>(a, outgoing);
        if (outgoing != 0 && transitions == nullptr)
            return (error = "it cannot be allocated"), false;
        uint32_t at = 0;
        // Keeps the declared order of the transitions that leave this state.
        for (const StagedTransition& t : staged.transitions)
            if (t.from == source.name)
            {
                kinetra::TransitionConstant* transition = BuildTransition(a, staged, t, error);
                if (transition == nullptr)
                    return false;
                transitions[at++].Set(transition);
            }
        state->m_TransitionConstantCount = outgoing;
        state->m_TransitionConstantArray.Set(transitions);
        states[s].Set(state);
        // Records the text behind both hashes, so that a name can be found again from its id.
        controller.GetTOS()[state->m_NameID] = source.name;
        controller.GetTOS()[state->m_PathID] = "Base Layer." + source.name;
    }
    // Transitions with an empty source were passed over by every state above, as a state's name is
    // never empty. They are counted and built here for the machine itself.
    uint32_t any = 0;
    for (const StagedTransition& t : staged.transitions)
        any += t.from.empty() ? 1 : 0;
    auto* anyTransitions = PointerArray<kinetra::TransitionConstant>(a, any);
    if (any != 0 && anyTransitions == nullptr)
        return (error = "it cannot be allocated"), false;
    uint32_t at = 0;
    for (const StagedTransition& t : staged.transitions)
        if (t.from.empty())
        {
            kinetra::TransitionConstant* transition = BuildTransition(a, staged, t, error);
            if (transition == nullptr)
                return false;
            anyTransitions[at++].Set(transition);
        }
    machine->m_StateConstantCount = stateCount;
    machine->m_StateConstantArray.Set(states);
    machine->m_AnyStateTransitionConstantCount = any;
    machine->m_AnyStateTransitionConstantArray.Set(anyTransitions);
    // The cast is sound because a negative index was refused at the start.
    machine->m_DefaultState = uint32_t(defaultState);
    machine->m_MotionSetCount = 1;
    machines[0].Set(machine);
    c->m_StateMachineCount = 1;
    c->m_StateMachineArray.Set(machines);

    // The parameters: bools and triggers share one slot numbering, ints and floats have their own.
    const uint32_t count = uint32_t(staged.parameters.size());
    auto* values = memory::New<kinetra::ValueArrayConstant>(a);
    auto* entries = count == 0 ? nullptr : memory::NewArray<kinetra::ValueConstant>(a, count);
    auto* defaults = memory::New<kinetra::ValueArray>(a);
    if (values == nullptr || defaults == nullptr || (count != 0 && entries == nullptr))
        return (error = "it cannot be allocated"), false;
    // These count the slots handed out for each kind and afterwards give the sizes of the value
    // arrays.
    uint32_t bools = 0, ints = 0, floats = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const StagedParameter& p = staged.parameters[i];
        // A reference, so that slot++ below advances the matching counter. A bool, a float, a
        // trigger and an int, in this order, get the slots 0, 0, 1 and 0.
        uint32_t& slot = p.type == kinetra::kFloatType ? floats : p.type == kinetra::kIntType ? ints : bools;
        entries[i] = {kinetra::HashName(p.name.c_str()), 0, p.type, slot++};
        controller.GetTOS()[entries[i].m_ID] = p.name;
    }
    // The sizes are known only now, which is why the defaults need a second pass over the
    // parameters. A kind without parameters keeps a null array and a count of zero.
    bool* boolValues = bools == 0 ? nullptr : memory::NewArray<bool>(a, bools);
    int32_t* intValues = ints == 0 ? nullptr : memory::NewArray<int32_t>(a, ints);
    float* floatValues = floats == 0 ? nullptr : memory::NewArray<float>(a, floats);
    if ((bools != 0 && boolValues == nullptr) || (ints != 0 && intValues == nullptr) ||
        (floats != 0 && floatValues == nullptr))
        return (error = "it cannot be allocated"), false;
    // Each default goes to the slot assigned above. A trigger starts out false, even if a default
    // was declared for it.
    for (uint32_t i = 0; i < count; ++i)
    {
        const StagedParameter& p = staged.parameters[i];
        if (p.type == kinetra::kFloatType)
            floatValues[entries[i].m_Index] = p.value;
        else if (p.type == kinetra::kIntType)
            intValues[entries[i].m_Index] = int32_t(p.value);
        else
            boolValues[entries[i].m_Index] = p.type == kinetra::kBoolType && p.value != 0.0f;
    }
    values->m_Count = count;
    values->m_ValueArray.Set(entries);
    defaults->m_BoolCount = bools;
    defaults->m_BoolValues.Set(boolValues);
    defaults->m_IntCount = ints;
    defaults->m_IntValues.Set(intValues);
    defaults->m_FloatCount = floats;
    defaults->m_FloatValues.Set(floatValues);
    c->m_Values.Set(values);
    c->m_DefaultValues.Set(defaults);
    controller.SetControllerSize(64 * 1024);
    return true;
}

// The generic avatar: the declared hierarchy below the root in depth-first order, node 0 the root (path id
// 0), each node's id the hash of its path below the root, its pose the transform's local one.
bool BuildAvatar(Avatar& avatar, const StagedAvatar& staged, std::string& error)
{
    // The cast gives null for a missing object as well as for one of another class, so both end in
    // the error below.
    Transform* root = dynamic_cast<Transform*>(FindObjectByInstanceID(staged.root));
    if (root == nullptr)
        return (error = "its root is not a transform"), false;
    // One transform in the list, with the index of its parent and its path below the root.
    struct Entry
    {
        Transform* transform;
        int32_t parent;
        std::string path;
    };
    // The root has no parent, marked by -1, and an empty path.
    std::vector<Entry> entries{{root, -1, std::string()}};
    // The list is its own queue: children are appended while it is being walked, so the root comes
    // first and a parent always stands before its children. Entries are reached by index because
    // appending may move them. The walk stops growing the list soon after it passes 4096.
    for (size_t i = 0; i < entries.size() && entries.size() <= 4096; ++i)
        for (int c = 0; c < entries[i].transform->GetChildrenCount(); ++c)
        {
            Transform* child = entries[i].transform->GetChild(c);
            GameObject* go = child->GetGameObjectPtr();
            const std::string name = go != nullptr ? go->GetName() : std::string();
            // The root's path is left out, so below it the paths run "Hips", then "Hips/Spine".
            // Clips name their transforms in the same form.
            entries.push_back({child, int32_t(i), entries[i].path.empty() ? name : entries[i].path + "/" + name});
        }
    // Tells a walk that was cut off from a complete one; a hierarchy of exactly 4096 transforms
    // still passes.
    if (entries.size() > 4096)
        return (error = "its hierarchy has more than 4096 transforms"), false;
    const uint32_t count = uint32_t(entries.size());
    kinetra::AvatarConstant* c = avatar.GetOrCreateAsset();
    memory::Allocator& a = avatar.GetBlobAllocator();
    auto* skeleton = memory::New<kinetra::skeleton::Skeleton>(a);
    auto* nodes = memory::NewArray<kinetra::skeleton::Node>(a, count);
    auto* ids = memory::NewArray<uint32_t>(a, count);
    auto* nameIds = memory::NewArray<uint32_t>(a, count);
    auto* pose = memory::New<kinetra::skeleton::SkeletonPose>(a);
    auto* x = memory::NewArray<kinetra::math::xform>(a, count);
    // No node is a human bone.
    auto* reverse = memory::NewArray<int32_t>(a, count);
    if (c == nullptr || skeleton == nullptr || nodes == nullptr || ids == nullptr || nameIds == nullptr ||
        pose == nullptr || x == nullptr || reverse == nullptr)
        return (error = "it cannot be allocated"), false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Entry& e = entries[i];
        nodes[i].m_ParentId = e.parent;
        reverse[i] = -1;
        // The root gets 0 directly instead of a hash; all others get the hash that BuildClip
        // writes into its bindings.
        ids[i] = e.path.empty() ? 0 : PathHash(e.path);
        // Takes the last name of the path: in "Hips/Spine" the slash is at 4, so the name starts
        // at 5. Without a slash the whole path is the name.
        const std::string name = e.path.substr(e.path.rfind('/') == std::string::npos ? 0 : e.path.rfind('/') + 1);
        nameIds[i] = kinetra::HashName(name.c_str());
        // The pose is read from the transforms at this moment, so their local values must be final
        // before the avatar is built.
        const Vector3f& t = e.transform->GetLocalPosition();
        const Quaternionf& q = e.transform->GetLocalRotation();
        const Vector3f& s = e.transform->GetLocalScale();
        x[i] = kinetra::math::xform(kinetra::math::float4(t.x, t.y, t.z, 0.0f), kinetra::math::float4(q.x, q.y, q.z, q.w),
                                    kinetra::math::float4(s.x, s.y, s.z, 1.0f));
        // The root is not entered under its id 0, as it has no path.
        if (!e.path.empty())
            avatar.GetTOS()[ids[i]] = e.path;
        avatar.GetTOS()[nameIds[i]] = name;
    }
    skeleton->m_Count = count;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    pose->m_Count = count;
    pose->m_X.Set(x);
    c->m_AvatarSkeleton.Set(skeleton);
    // The skeleton's pose and the default pose are the same record, so a change to one would
    // change the other.
    c->m_AvatarSkeletonPose.Set(pose);
    c->m_DefaultPose.Set(pose);
    c->m_SkeletonNameIDCount = count;
    c->m_SkeletonNameIDArray.Set(nameIds);
    c->m_HumanSkeletonReverseIndexCount = count;
    c->m_HumanSkeletonReverseIndexArray.Set(reverse);
    c->m_RootMotionBoneIndex = -1;
    // The size grows with the node count: for each node the pose entry, one 4-byte value in each
    // of the three arrays ids, nameIds and reverse, and 16 bytes more, with 4096 added once.
    avatar.SetAvatarSize(uint32_t(count * (sizeof(kinetra::math::xform) + 3 * sizeof(uint32_t) + 16) + 4096));
    return true;
}
} // namespace animator_content

using namespace animator_content;

// Chooses the setter by the object's exact class id, which is what makes the static casts valid.
// Objects of other classes are reported as not handled, so the caller can tell that apart from a
// refused value.
SceneValueResult SetAnimatorSceneValue(Object& object, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find)
{
    switch (object.GetClassID())
    {
    case AnimationClip::kClassID:
        return SetClipValue(static_cast<AnimationClip&>(object), key, value);
    case AnimatorController::kClassID:
        return SetControllerValue(static_cast<AnimatorController&>(object), key, value, find);
    case Avatar::kClassID:
        return SetAvatarValue(static_cast<Avatar&>(object), key, value, find);
    case Animator::kClassID:
        return SetAnimatorValue(static_cast<Animator&>(object), key, value, find);
    default:
        return kSceneValueNotHandled;
    }
}

// Builds everything that was staged, and must run after the last key has been set. It stops at the
// first failure and names the object in error; whatever was built before stays built. The stage is
// left as it is, and emptying it is up to ForgetAnimatorContent.
bool FinishAnimatorContent(std::string& error)
{
    AnimatorStage& stage = Stage();
    for (const auto& [id, staged] : stage.clips)
    {
        // The cast relies on SetClipValue being the one place that adds to this map, so the id was
        // that of a clip. An object that no longer exists is skipped without an error.
        auto* clip = static_cast<AnimationClip*>(FindObjectByInstanceID(id));
        std::string reason;
        if (clip != nullptr && !BuildClip(*clip, staged, reason))
            return (error = "the animation clip '" + std::string(clip->GetName()) + "': " + reason), false;
    }
    for (const auto& [id, staged] : stage.avatars)
    {
        auto* avatar = static_cast<Avatar*>(FindObjectByInstanceID(id));
        std::string reason;
        if (avatar != nullptr && !BuildAvatar(*avatar, staged, reason))
            return (error = "the avatar '" + std::string(avatar->GetName()) + "': " + reason), false;
    }
    // Controllers hold their clips by instance id and do not look into them, so this pass does not
    // depend on the results of the two before it.
    for (const auto& [id, staged] : stage.controllers)
    {
        auto* controller = static_cast<AnimatorController*>(FindObjectByInstanceID(id));
        std::string reason;
        if (controller != nullptr && !BuildController(*controller, staged, reason))
            return (error = "the animator controller '" + std::string(controller->GetName()) + "': " + reason), false;
    }
    return true;
}

// Drops the staged values of every object; what has been built stays with the objects. Without
// this call a later FinishAnimatorContent would build the earlier entries again.
void ForgetAnimatorContent()
{
    Stage() = AnimatorStage();
}
