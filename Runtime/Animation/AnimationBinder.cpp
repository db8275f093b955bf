// Legacy curve binding: the identifier map over every curve of the states' clips, the bound-curve array with
// its touched transforms, the states' curve arrays, the target kinds (transform, field, active flag,
// material property) and the write of one value into a target.
//
// Rules kept: blend shape curves ("blendShape." + channel) bind to that channel of the renderer's mesh (kind 7),
// else the generic way; a material index prefix that is not "[" digits "]." (or above 65535) binds nothing;
// identifiers are hashed afresh on each rebind (which happens only when states, clips or targets change); the
// animated mark is a set local to the rebind; a script component's curve matches by the script's instance id.
#include "Runtime/Animation/AnimationBinder.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <sparsehash/dense_hash_map>

#include "Runtime/Animation/Animation.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// A curve's class id decides both which object FindTargetObject looks up and which binding path
// BindCurveTarget takes.
constexpr int kGameObjectClassID = 1;
constexpr int kTransformClassID = 4;
constexpr int kMaterialClassID = 21;
constexpr int kRendererClassID = 25;
constexpr int kScriptClassID = 114;
// The meta flag that marks a one-byte integer as a boolean.
constexpr int32_t kTreatIntegerValueAsBoolean = 0x100000;
// Blended values are rarely exact, so a value counts as on only when it lies more than this far
// from zero, in either direction: 0.3 and -1 are on, 0.0005 is off.
constexpr float kBoolThreshold = 0.001f;

// Borrowed from whoever installs it and not freed here. While it is null, script curves find no
// target and stay unbound.
const AnimationScriptAccess* gScriptAccess = nullptr;
// Created on first use by CachedTypeTree. Trees handed out from it stay valid until
// CleanupAnimationBindingTypeTreeCache deletes the map.
std::map<int, std::unique_ptr<TypeTree>>* gTypeTreeCache = nullptr;

// Shifts in four bits per character. "ab" gives 0x61, then 0x610 + 0x62 = 0x672. The result stays
// below 2^28 because the top four bits are cleared after every character.
uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // The character is sign-extended first, so bytes from 0x80 up subtract: 0xE9 adds
        // 0xFFFFFFE9, which is -23. Treating them as unsigned would change the hash of non-ASCII
        // names.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
        const uint32_t g = h & 0xF0000000u;
        // Bits about to be shifted out are folded back into bits 4 to 7 before they are cleared,
        // so early characters of a long path still affect the result.
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// What one curve animates. The texts belong to the clips, which outlive the map.
struct CurveID
{
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    int32_t script = 0; // instance id of the script of a script component
    // Computed by the caller through ComputeCurveIDHash. The map uses it as it stands, so an
    // identifier built without it would not find its entry.
    uint32_t hash = 0;
};

struct CurveIDHasher
{
    size_t operator()(const CurveID& id) const { return id.hash; }
};

// The texts are compared by content because clips hold their own copies. Two clips that both
// animate the position of the same path must meet in one entry and so share one bound target.
// Comparing the hash first rejects most mismatches without touching the strings.
struct CurveIDEqual
{
    bool operator()(const CurveID& a, const CurveID& b) const
    {
        return a.hash == b.hash && a.classID == b.classID && std::strcmp(a.path, b.path) == 0 &&
               std::strcmp(a.attribute, b.attribute) == 0 && a.script == b.script;
    }
};

using CurveIDMap = google::dense_hash_map<CurveID, int32_t, CurveIDHasher, CurveIDEqual>;

// The curves of a clip in binding order: rotations, positions, scales, floats. `visit` gets the identifier
// and the curve's address (as the state's curve array holds it) and key count.
template <class Visit>
void ForEachClipCurve(AnimationClip& clip, Visit&& visit)
{
    // RebindCurves walks the clips twice through this function, once to number the identifiers and
    // once to fill the states' arrays. Both walks must build identical identifiers, or the second
    // lookup misses.
    for (QuaternionCurve& c : clip.m_RotationCurves)
        visit(CurveID{c.path.c_str(), kTransformClassID, "m_LocalRotation", 0, ComputeCurveIDHash(c.path.c_str(), "m_LocalRotation")},
              static_cast<const void*>(&c.curve), c.curve.GetKeyCount());
    for (Vector3Curve& c : clip.m_PositionCurves)
        visit(CurveID{c.path.c_str(), kTransformClassID, "m_LocalPosition", 0, ComputeCurveIDHash(c.path.c_str(), "m_LocalPosition")},
              static_cast<const void*>(&c.curve), c.curve.GetKeyCount());
    for (Vector3Curve& c : clip.m_ScaleCurves)
        visit(CurveID{c.path.c_str(), kTransformClassID, "m_LocalScale", 0, ComputeCurveIDHash(c.path.c_str(), "m_LocalScale")},
              static_cast<const void*>(&c.curve), c.curve.GetKeyCount());
    // The script id counts only for script components. For other classes it is forced to 0, so a
    // value left in the curve cannot split one target into two entries.
    for (FloatCurve& c : clip.m_FloatCurves)
        visit(CurveID{c.path.c_str(), c.classID, c.attribute.c_str(), c.classID == kScriptClassID ? c.script : 0,
                      ComputeCurveIDHash(c.path.c_str(), c.attribute.c_str())},
              static_cast<const void*>(&c.curve), c.curve.GetKeyCount());
}

bool EndsWith(const char* text, char c)
{
    // The length test guards the index, since an empty text has no last character.
    const size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == c;
}

// "[N]." prefix, property name, then an optional "." and a component letter.
BindResult BindMaterialProperty(const char* attribute)
{
    // Example: "[2]._Color.g" yields material index 2, property "_Color", the color kind and
    // component 1. Without a prefix the index is 0, and without a dot the property is a plain
    // float. Each early return hands back the default result, which is unbound.
    BindResult result;
    const char* cursor = attribute;
    long materialIndex = 0;
    if (*cursor == '[')
    {
        char* end = nullptr;
        // If no digit follows the bracket, strtol leaves end at its start. A number too large for
        // long comes back as LONG_MAX and fails the upper bound below.
        materialIndex = std::strtol(cursor + 1, &end, 10);
        // A malformed or negative index binds nothing.
        if (end == cursor + 1 || *end != ']' || end[1] != '.' || materialIndex < 0 || materialIndex > 0xFFFF)
            return result;
        cursor = end + 2;
    }
    // The search starts after the prefix, so the dot in "[2]." is not taken for the one before the
    // component.
    const char* dot = std::strchr(cursor, '.');
    const std::string property = dot != nullptr ? std::string(cursor, dot) : std::string(cursor);
    if (property.empty())
        return result;
    int kind = kBindMaterialFloat;
    int component = 0;
    if (dot != nullptr)
    {
        // dot[1] is at worst the terminator, and dot[2] is read only when dot[1] is not. A name
        // ending in a bare dot matches no letter below and binds nothing.
        const char letter = dot[1];
        const bool last = dot[1] != '\0' && dot[2] == '\0';
        kind = kBindMaterialColor;
        if (letter == 'x' || (letter == 'r' && last))
            component = 0;
        else if (letter == 'y' || letter == 'g')
            component = 1;
        else if (letter == 'z' || letter == 'b')
            component = 2;
        else if (letter == 'w' || letter == 'a')
            component = 3;
        else if (letter == 's')
        {
            // Scale takes components 0 and 1, offset 2 and 3, with the axis read from the last
            // character of the whole attribute. "_MainTex.scale.x" gives 0 and "_MainTex.offset.y"
            // gives 3. Any ending other than x counts as the second axis.
            kind = kBindMaterialScaleOffset;
            component = EndsWith(attribute, 'x') ? 0 : 1;
        }
        else if (letter == 'o')
        {
            kind = kBindMaterialScaleOffset;
            component = EndsWith(attribute, 'x') ? 2 : 3;
        }
        else
            return result;
    }
    const int32_t nameID = InternShaderPropertyName(property.c_str());
    result.bound = true;
    // The pointer field carries the material index, not an address, and must not be dereferenced.
    // Index 0 makes it null, so callers have to test the bound flag rather than the address.
    result.address = reinterpret_cast<void*>(static_cast<intptr_t>(materialIndex));
    // The kind takes bits 0 to 3, the name id bits 4 to 27 and the component bits 28 and 29. Kind
    // 12, name id 5 and component 1 give 0x1000005C. ApplyFloat unpacks the same layout, so the
    // two must change together.
    result.bindType = kind | ((nameID & 0xFFFFFF) << 4) | (component << 28);
    return result;
}

// The returned tree belongs either to the cache or to the caller's scratch pointer, so scratch
// must live as long as the tree is used. Script trees are built anew for each call because their
// fields can point directly into one particular instance.
const TypeTree* CachedTypeTree(int classID, Object& target, std::unique_ptr<TypeTree>& scratch)
{
    if (classID == kScriptClassID)
    {
        scratch = std::make_unique<TypeTree>();
        GenerateTypeTree(target, *scratch);
        return scratch.get();
    }
    if (gTypeTreeCache == nullptr)
        gTypeTreeCache = new std::map<int, std::unique_ptr<TypeTree>>();
    // Keyed by the target's own class: a curve's class may be a base of the component it finds.
    std::unique_ptr<TypeTree>& cached = (*gTypeTreeCache)[target.GetClassID()];
    // operator[] has just inserted an empty entry if the class was new, so null means that the
    // tree has not been generated yet.
    if (cached == nullptr)
    {
        cached = std::make_unique<TypeTree>();
        GenerateTypeTree(target, *cached);
    }
    return cached.get();
}

// Finds the field by its serialized path and turns it into an address inside the target. The path
// must exist, the address must be known and the type must be one of those listed below; otherwise
// the curve stays unbound.
BindResult BindGenericField(int classID, Object& target, const char* attribute)
{
    BindResult result;
    std::unique_ptr<TypeTree> scratch;
    const TypeTree* root = CachedTypeTree(classID, target, scratch);
    const TypeTree* field = TypeTree::FindChildByPath(*root, attribute);
    if (field == nullptr)
        return result;
    uint8_t* address = nullptr;
    if (classID == kScriptClassID)
    {
        // A script's fields live in its managed instance: the field must lie inside that instance.
        int32_t size = 0;
        // Without script access, or without a live instance, there is no memory to bind to and the
        // curve is dropped.
        const void* instance = gScriptAccess != nullptr ? gScriptAccess->instance(static_cast<Component&>(target), size)
                                                        : nullptr;
        if (instance == nullptr)
            return result;
        const auto* begin = static_cast<const uint8_t*>(instance);
        const auto* direct = static_cast<const uint8_t*>(field->m_DirectPtr);
        // A non-negative offset counts from the native component itself. Otherwise the tree's
        // direct pointer is used, but only if it falls in the half-open range from the instance's
        // start to its start plus size.
        if (field->m_ByteOffset >= 0)
            address = reinterpret_cast<uint8_t*>(&target) + field->m_ByteOffset;
        else if (direct != nullptr && direct >= begin && direct < begin + size)
            address = const_cast<uint8_t*>(direct);
        else
            return result;
    }
    else
    {
        // For classes other than scripts the byte offset is the only accepted way to reach the
        // field.
        if (field->m_ByteOffset < 0)
            return result;
        address = reinterpret_cast<uint8_t*>(&target) + field->m_ByteOffset;
    }
    const std::string& type = field->m_Type;
    // The type picks the writer. Both PPtr kinds keep a slot in the target array, although
    // ApplyFloat writes nothing for them. Other types, such as a plain int, stay unbound.
    if (type == "float")
        result.bindType = kBindFloat;
    else if (type == "bool" || (type == "UInt8" && (field->m_MetaFlag & kTreatIntegerValueAsBoolean) != 0))
        result.bindType = kBindFloatToBool;
    else if (type == "PPtr<Material>")
        result.bindType = kBindMaterialPPtr;
    else if (type == "PPtr<Sprite>")
        result.bindType = kBindSpritePPtr;
    else
        return result;
    result.bound = true;
    result.address = address;
    return result;
}

// The component a curve of the class animates on the game object, or null.
Object* FindTargetObject(GameObject& gameObject, int classID, int32_t script)
{
    // BindCurveTarget casts the result by class id, so the object returned here must really be of
    // the class asked for, except that material curves get a renderer.
    if (classID == kGameObjectClassID)
        return &gameObject;
    // Materials are not components. The curve is bound to the renderer, and ApplyFloat fetches the
    // material from it on each write.
    if (classID == kMaterialClassID)
        return gameObject.QueryComponentByClassID(kRendererClassID);
    if (classID != kScriptClassID)
        return gameObject.QueryComponentByClassID(classID);
    if (gScriptAccess == nullptr)
        return nullptr;
    // Script components share one class id, so the script's instance id tells them apart. If the
    // same script is attached twice, the first component wins.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kScriptClassID)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && gScriptAccess->scriptInstanceID(*component) == script)
            return component;
    }
    return nullptr;
}

// Depth first from the root: every marked transform without a marked ancestor.
void CollectTouchedTransforms(Transform& transform, const std::set<Transform*>& marked, std::vector<Transform*>& out)
{
    // The walk stops at a marked transform, so its marked descendants are not listed. If both
    // "Hips" and "Hips/Spine" are animated, only "Hips" goes into the list.
    if (marked.count(&transform) != 0)
    {
        out.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectTouchedTransforms(*child, marked, out);
}
} // namespace

// Only the pointer is stored, so the structure must outlive its use here. Curves bound earlier are
// not revisited.
void SetAnimationScriptAccess(const AnimationScriptAccess* access) { gScriptAccess = access; }
const AnimationScriptAccess* GetAnimationScriptAccess() { return gScriptAccess; }

uint32_t ComputeCurveIDHash(const char* path, const char* attribute)
{
    // The floor of 2 keeps 0 and 1 free for the two reserved keys in RebindCurves. For example,
    // "ab" and "b" give 0x672 ^ 4 ^ 0x62 = 0x614.
    const uint32_t hash = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    return hash < 2 ? 2 : hash;
}

void CleanupAnimationBindingTypeTreeCache()
{
    // Deleting null does nothing, so repeated calls are harmless. The next CachedTypeTree call
    // starts a new map.
    delete gTypeTreeCache;
    gTypeTreeCache = nullptr;
}

// Tries the special targets first and the serialized field last. Transform, game object and blend
// shape attributes that match no special case still reach the generic path, while a material curve
// ends in BindMaterialProperty either way. The target must match the class id, as the casts are
// unchecked.
BindResult BindCurveTarget(int classID, Object& target, const char* attribute)
{
    if (classID == kTransformClassID)
    {
        auto& transform = static_cast<Transform&>(target);
        const int kind = std::strcmp(attribute, "m_LocalPosition") == 0   ? kBindTransformPosition
                         : std::strcmp(attribute, "m_LocalScale") == 0    ? kBindTransformScale
                         : std::strcmp(attribute, "m_LocalRotation") == 0 ? kBindTransformRotation
                                                                          : kUnbound;
        if (kind != kUnbound)
            return BindResult{true, &transform, kind};
    }
    else if (classID == kGameObjectClassID && std::strcmp(attribute, "m_IsActive") == 0)
        return BindResult{true, &target, kBindGameObjectActive};
    else if (classID == kMaterialClassID)
        return BindMaterialProperty(attribute);
    else if (classID == SkinnedMeshRenderer::kClassID && std::strncmp(attribute, "blendShape.", 11) == 0)
    {
        // By the channel's name in the renderer's mesh; no mesh or no such channel goes the generic way.
        auto& renderer = static_cast<SkinnedMeshRenderer&>(target);
        // The channel name starts after the 11 characters of "blendShape.".
        Mesh* mesh = renderer.GetMesh();
        const int channel = mesh != nullptr ? mesh->GetBlendShapeData().GetChannelIndex(attribute + 11) : -1;
        // Multiplying by 16 puts the channel above the four kind bits: channel 3 gives 7 + 48 =
        // 55, from which ApplyFloat gets 55 & 15 = 7 and 55 >> 4 = 3.
        if (channel >= 0)
            return BindResult{true, &renderer, kBindBlendShape + 16 * channel};
    }
    return BindGenericField(classID, target, attribute);
}

// Works on the raw pointers stored at bind time, so the target object must still exist when this
// is called.
bool ApplyFloat(const BoundCurve& bound, float value)
{
    const int kind = bound.Kind();
    switch (kind)
    {
    case kBindFloat:
        // memcpy writes the float without assuming that the address holds a suitably aligned float
        // object.
        std::memcpy(bound.targetPtr, &value, sizeof value);
        return true;
    case kBindFloatToBool:
        *static_cast<uint8_t*>(bound.targetPtr) = value > kBoolThreshold || value < -kBoolThreshold ? 1 : 0;
        return true;
    case kBindGameObjectActive:
        static_cast<GameObject*>(bound.targetObject)->SetActive(value > kBoolThreshold || value < -kBoolThreshold);
        return true;
    case kBindBlendShape:
        // The shift is unsigned so that a high channel number is not sign-extended.
        static_cast<SkinnedMeshRenderer*>(bound.targetObject)->SetBlendShapeWeight(uint32_t(bound.bindType) >> 4, value);
        return true;
    case kBindMaterialFloat:
    case kBindMaterialColor:
    case kBindMaterialScaleOffset:
    {
        auto* renderer = static_cast<Renderer*>(bound.targetObject);
        const auto index = static_cast<int>(reinterpret_cast<intptr_t>(bound.targetPtr));
        // The material count is read at each write because the renderer may have fewer materials
        // now than when the curve was bound.
        if (index >= renderer->GetMaterialCount())
            return false;
        Material* material = renderer->GetOwnMaterial(index);
        if (material == nullptr)
            return false;
        // Reverses the packing done in BindMaterialProperty.
        const int32_t nameID = (bound.bindType >> 4) & 0xFFFFFF;
        const int component = (bound.bindType >> 28) & 0x3;
        if (kind == kBindMaterialFloat)
            material->SetFloat(nameID, value);
        else if (kind == kBindMaterialColor)
            material->SetColorIndexed(nameID, component, value);
        else
            material->SetTextureScaleOffsetComponent(nameID, component, value);
        return true;
    }
    // Transform kinds end here because MixTarget writes them itself, and the object reference
    // kinds end here because a float cannot express them.
    default:
        return false;
    }
}

// Works in four steps: number the distinct identifiers, bind each to an object, squeeze out the
// unbound ones, then point each state's array at its clip's curves. A target's index is the same
// in m_CurveTargets and in the states' arrays, which is what lets the blending code look up curves
// by target number.
void RebindCurves(Animation& animation)
{
    CurveIDMap map(1024);
    // dense_hash_map needs its empty key before the first insert and its deleted key before the
    // first erase. Their hashes, 0 and 1, are below the minimum of ComputeCurveIDHash, so no real
    // identifier equals either.
    map.set_empty_key(CurveID{"", -1, "", 0, 0});
    map.set_deleted_key(CurveID{"", -1, "", 0, 1});
    std::vector<BoundCurve>& targets = animation.m_CurveTargets;
    targets.clear();
    animation.m_TouchedTransforms.clear();
    animation.m_TouchedChannels = 0;
    GameObject* gameObject = animation.GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (root != nullptr)
    {
        int32_t next = 0;
        for (auto& state : animation.m_StateList)
            if (AnimationClip* clip = state->GetClip())
                ForEachClipCurve(*clip, [&](const CurveID& id, const void*, int)
                                 {
                                     // The number advances only when the identifier is new, so
                                     // indices run without gaps from 0 to the map's size. Two
                                     // clips with 3 and 2 curves that share one target yield 4
                                     // indices.
                                     if (map.insert({id, next}).second)
                                         ++next;
                                 });
        // Records start as unbound, so every continue in the loop below leaves a slot that the
        // later compaction removes.
        targets.assign(map.size(), BoundCurve{});
        std::set<Transform*> marked;
        // The map iterates in hash order, not in insertion order, so a record's place must come
        // from the stored index.
        for (const auto& [id, index] : map)
        {
            BoundCurve& record = targets[static_cast<size_t>(index)];
            // An empty path means the animated object itself; other paths are searched from there.
            Transform* transform = id.path[0] == '\0' ? root : root->Find(id.path);
            GameObject* owner = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
            if (owner == nullptr)
                continue;
            Object* target = id.classID == kTransformClassID ? transform : FindTargetObject(*owner, id.classID, id.script);
            if (target == nullptr)
                continue;
            const BindResult bound = BindCurveTarget(id.classID, *target, id.attribute);
            if (!bound.bound)
                continue;
            if (id.classID == kTransformClassID)
            {
                // Only curves of the transform class mark their transform. A field or material
                // curve leaves the touched list alone.
                marked.insert(transform);
                const int kind = bound.bindType & 0xF;
                animation.m_TouchedChannels |= kind == kBindTransformRotation   ? kRotationChanged
                                               : kind == kBindTransformPosition ? kPositionChanged
                                                                                : kScaleChanged;
            }
            record.targetInstanceID = target->GetInstanceID();
            record.targetPtr = bound.address;
            record.bindType = bound.bindType;
            record.targetObject = target;
        }
        CollectTouchedTransforms(*root, marked, animation.m_TouchedTransforms);

        // Unbound targets leave the array, and their identifiers the map: their curves drive nothing.
        std::vector<int32_t> renumbered(targets.size(), -1);
        size_t kept = 0;
        for (size_t i = 0; i < targets.size(); ++i)
        {
            if (targets[i].Kind() == kUnbound)
                continue;
            // Surviving records slide down in place, which works because kept never passes i. With
            // bound, unbound, bound, the renumbering becomes 0, -1, 1 and the array shrinks to
            // two.
            renumbered[i] = static_cast<int32_t>(kept);
            targets[kept++] = targets[i];
        }
        targets.resize(kept);
        // Erasing during the walk is allowed here because dense_hash_map overwrites the entry with
        // the deleted key and keeps its iterators valid. A container that moves entries on erase
        // would need a different loop.
        for (auto it = map.begin(); it != map.end(); ++it)
        {
            const int32_t index = renumbered[static_cast<size_t>(it->second)];
            if (index < 0)
                map.erase(it);
            else
                it->second = index;
        }
    }

    // Runs even when there is no root, so states still lose arrays that were sized for the
    // previous targets.
    for (auto& state : animation.m_StateList)
    {
        state->ReleaseCurveArray();
        state->AllocateCurveArray(static_cast<int>(targets.size()));
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr || targets.empty())
            continue;
        const void** curves = state->GetCurvesByTarget();
        ForEachClipCurve(*clip, [&](const CurveID& id, const void* curve, int keyCount)
                         {
                             // A curve with fewer than two keys gets no slot, though its target
                             // stays bound. ApplyAdditive depends on this, since it reads key 0
                             // without checking the key count.
                             if (keyCount < 2)
                                 return;
                             auto found = map.find(id);
                             // The identifier was erased because its target could not be bound.
                             if (found == map.end())
                                 return;
                             const BoundCurve& target = targets[static_cast<size_t>(found->second)];
                             const int kind = target.Kind();
                             // The state's transform filter applies to the three transform kinds
                             // alone, and for those the target object is known to be a Transform.
                             // Fields, materials and active flags skip it.
                             if (kind >= kBindTransformPosition && kind <= kBindTransformScale &&
                                 !state->ShouldMixTransform(*static_cast<Transform*>(target.targetObject)))
                                 return;
                             // The slot holds the address of the curve inside the clip, not a
                             // copy. If a clip has two curves for the same identifier, the later
                             // one wins.
                             curves[found->second] = curve;
                         });
    }
    // A count of zero makes BuildBlendSet recompute the state masks as soon as a state
    // contributes. The new records have empty masks, so keeping the old count could leave them
    // empty and nothing would be blended.
    animation.m_BlendSetCount = 0;
    // Clears the rebind bit alone; other pending work stays queued.
    animation.m_PendingWork &= ~AnimationState::kPendingRebind;
}
