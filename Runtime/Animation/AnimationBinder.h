// Legacy curve binding: every curve of the states' clips resolved to what it animates (a transform's local
// pose, a float or bool field of a component, a game object's active flag, a renderer's material property),
// one BoundCurve per distinct target, and the value written into a bound target. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class Animation;
class Component;
class Object;
class TypeTree;

// What a bound curve writes: the low 4 bits of BoundCurve::bindType; the bits above carry the kind's data.
enum AnimationBindKind
{
    kUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActive = 8,
    kBindMaterialPPtr = 9,
    kBindSpritePPtr = 10,
    kBindMaterialFloat = 11,
    kBindMaterialColor = 12,
    kBindMaterialScaleOffset = 13,
};

// One distinct bound target of an Animation component.
struct BoundCurve
{
    int32_t targetInstanceID = 0; // for the liveness check before a sample
    // Where the value goes; for the material kinds the material index.
    void* targetPtr = nullptr;
    int32_t bindType = kUnbound;
    int32_t stateMask = 0; // bit k: blend-set entry k has a curve for this target
    Object* targetObject = nullptr; // the transform, component, game object or renderer
    int Kind() const { return bindType & 0xF; }
};

// What the curve binding asks of script components (class id 114), answered by the scripting bridge:
// the script a component runs, and the address and size of its managed instance (null when none).
// The animator's bindings also ask for the script's class (their field tables are per class), the managed
// field of a top-level object reference, and reads and writes of such a field.
struct AnimationScriptAccess
{
    int32_t (*scriptInstanceID)(Component& script);
    const void* (*instance)(Component& script, int32_t& instanceSize);
    // The managed class of the script's instance, null when none.
    const void* (*scriptClass)(Component& script);
    // The byte offset within the managed instance of the field of that name and the engine class id its
    // type maps to; false when the script has no such field or its type is no engine object class.
    bool (*referenceField)(Component& script, const char* name, int32_t& offset, int32_t& classID);
    // The instance id of the engine object whose wrapper the field holds, 0 for none.
    int32_t (*referencedInstanceID)(const void* field);
    // Stores the wrapper of the object (null for 0 or a missing object); true when the field changed.
    bool (*storeReference)(void* field, int32_t instanceID);
};
void SetAnimationScriptAccess(const AnimationScriptAccess* access);
// Null until the scripting bridge installs it.
const AnimationScriptAccess* GetAnimationScriptAccess();

// The ELF hash of the path, xor 4, xor the ELF hash of the attribute; results below 2 become 2.
uint32_t ComputeCurveIDHash(const char* path, const char* attribute);

struct BindResult
{
    bool bound = false;
    void* address = nullptr;
    int32_t bindType = kUnbound;
};
// Resolves an attribute on a target object of the class.
BindResult BindCurveTarget(int classID, Object& target, const char* attribute);
// Writes one value into a bound target; false when nothing was written.
bool ApplyFloat(const BoundCurve& bound, float value);

// Rebuilds the component's bound curves, touched transforms and channels, and every state's curve array.
void RebindCurves(Animation& animation);

// The process-wide cache of generated type trees by class id (script components are never cached).
void CleanupAnimationBindingTypeTreeCache();
