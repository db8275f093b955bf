// The animator's side of the generic binding registry: a clip set's float and object-reference bindings
// resolved, by their path and attribute hashes, to what they drive in the scene (a float or bool field of
// a component or script found through a field table built from the generated type tree, a script's
// object-reference field, a child game object's active flag, an animator parameter, a property served by a
// registered custom binding), and the per-frame reads and writes of such a value.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationClipRecords.h"
#include "Runtime/Animation/GenericBindingRegistry.h"

class GameObject;
class Object;

// Kinds of a bound value beside the custom binding indices.
enum BoundValueKind
{
    kBoundNothing = 0,
    kBoundFloatField = 5,
    kBoundBoolField = 6,
    kBoundActiveFlag = 7,
    kBoundObjectField = 9,
};

// One bindable field of a class: the CRC-32 of its dotted path, its byte offset in the object, its kind
// (5 or 6) and, for object references, the class id it accepts (-1 otherwise).
struct FieldBindingEntry
{
    uint32_t hash = 0;
    int32_t offset = 0;
    int32_t kind = kBoundNothing;
    int32_t classID = -1;
};

// The value type (kBindingValueBool, kBindingValueFloat, a class id) or -1 with `out` cleared. `target` is
// the game object the binding's path reached.
int BindFloat(const GenericBinding& binding, GameObject& target, BoundGenericValue& out);
int BindObjectReference(const GenericBinding& binding, GameObject& target, BoundGenericValue& out);

float GetBoundFloat(const BoundGenericValue& bound);
// True when a field's value changed (an active flag or a custom binding reports false).
bool SetBoundFloat(const BoundGenericValue& bound, float value);
int32_t GetBoundObjectReference(const BoundGenericValue& bound);
bool SetBoundObjectReference(const BoundGenericValue& bound, int32_t instanceID);
// The target's set-up after its fields were written (awake mode 16).
void NotifyBoundTargetWritten(Object& target);

// The field table of a native class, built on first use from a type tree generated from `sample`; entries
// ascend by hash. Tables live until ReleaseFieldBindingTables.
const FieldBindingEntry* FindFieldBinding(Object& sample, uint32_t attribute);
// Also releases the script tables.
void ReleaseFieldBindingTables();
// The script classes' tables (one per script class met; offsets are relative to the managed instance). The
// scripting bridge calls this when it reloads its classes.
void ReleaseScriptFieldBindingTables();
