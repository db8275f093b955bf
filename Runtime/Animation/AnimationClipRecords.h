// The records an animation clip holds: its keyed curves with their paths and targets, object-reference
// curves, the generic bindings of its muscle clip, and its timed events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Memory/StlAllocator.h"

class AnimationState;

// The clip's record lists allocate under the "Animation" label.
template <class T>
using AnimationVector = std::vector<T, StlAllocator<T, kMemAnimationId>>;

struct QuaternionCurve
{
    std::string path; // the transform's path below the animated object
    AnimationCurveQuat curve;
};

// Position and scale curves.
struct Vector3Curve
{
    std::string path;
    AnimationCurveVec3 curve;
};

struct FloatCurve
{
    std::string path;
    std::string attribute; // the animated property
    int32_t classID = 0;   // class of the component that has the property
    int32_t script = 0;    // instance id of the script (PPtr<MonoScript>) when the component is a script
    AnimationCurve curve;
};

struct PPtrKeyframe
{
    float time = 0.0f;
    int32_t value = 0; // instance id (PPtr<Object>)
};

struct PPtrCurve
{
    std::string path;
    std::string attribute;
    int32_t classID = 0;
    int32_t script = 0;
    std::vector<PPtrKeyframe> curve; // keys in time order
};

// What the animator binds one curve of the muscle clip to.
struct GenericBinding
{
    uint32_t path = 0;      // identifies the transform path
    uint32_t attribute = 0; // identifies the property
    int32_t script = 0;     // instance id (PPtr<Object>)
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
};

struct AnimationClipBindingConstant
{
    std::vector<GenericBinding> genericBindings;
    std::vector<int32_t> pptrCurveMapping; // instance ids (PPtr<Object>)
};

// A timed call of a script function on the animated object.
struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data;                     // the string parameter
    int32_t objectReferenceParameter = 0; // instance id
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    AnimationState* stateSender = nullptr; // the firing state while an event runs; never stored
};
