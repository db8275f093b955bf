// The content builder's values of the physics classes and of tags and layers: the primitive colliders'
// sizes and trigger flags, the mesh collider's mesh, the terrain collider's terrain data, rigid bodies, the physics manager's gravity and layer collision matrix, the tag
// manager's tags and layer names, and a game object's tag and layer by name.
#include "SceneContent.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"

namespace physics_content
{
SceneValueResult PhysicsResult(bool set) { return set ? kSceneValueSet : kSceneValueRefused; }

// Reads a whole decimal number from low to high, both included, and demands that the entire text
// is used: "12a" stops at the "a" and is refused, and an empty text is refused because strtol
// consumed nothing. The value is written even when the answer is false, so callers must look at
// the result first.
bool ParseWhole(const std::string& text, long low, long high, long& value)
{
    // strtol sets errno on overflow but doesn't clear it on success, so a value left from an
    // earlier call would otherwise make a good number fail.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0' && value >= low && value <= high;
}

bool ParseFlag(const std::string& text, bool& flag)
{
    if (text != "0" && text != "1")
        return false;
    flag = text == "1";
    return true;
}

// A layer by its number (0-31) or by a name the tag manager declared (or a built-in one).
bool ParseLayer(const std::string& text, int& layer)
{
    // The number is tried first, so a layer whose name is itself a number from 0 to 31 can't be
    // reached by that name. A number needs no declared name. Text such as "40" fails the range and
    // is then looked up as a name.
    long number = 0;
    if (ParseWhole(text, 0, 31, number))
    {
        layer = static_cast<int>(number);
        return true;
    }
    // An empty text is turned away before the lookup, which would otherwise be asked for an empty
    // name, the value LayerToName gives for an unnamed layer.
    layer = text.empty() ? -1 : NameToLayer(text);
    return layer >= 0;
}

// "trigger 0/1" on every collider; "center x y z" on the primitive ones.
SceneValueResult SetColliderCommonValue(Collider& collider, const std::string& key, const std::string& value)
{
    bool flag = false;
    if (key == "trigger")
    {
        if (!ParseFlag(value, flag))
            return kSceneValueRefused;
        collider.SetIsTrigger(flag);
        return kSceneValueSet;
    }
    // Not an error: SetPhysicsSceneValue goes on to the setter of the concrete collider, where
    // "center" is taken.
    return kSceneValueNotHandled;
}

SceneValueResult SetSphereValue(SphereCollider& sphere, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    if (key == "radius")
    {
        // A negative radius is refused, while 0 is allowed.
        if (!ParseSceneNumbers(value, 1, n) || n[0] < 0.0f)
            return kSceneValueRefused;
        sphere.SetRadius(n[0]);
        return kSceneValueSet;
    }
    if (key == "center")
    {
        if (!ParseSceneNumbers(value, 3, n))
            return kSceneValueRefused;
        sphere.SetCenter(Vector3f(n[0], n[1], n[2]));
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// Radius and height share one check, as both are lengths that must not be negative.
SceneValueResult SetCapsuleValue(CapsuleCollider& capsule, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    long number = 0;
    if (key == "radius" || key == "height")
    {
        if (!ParseSceneNumbers(value, 1, n) || n[0] < 0.0f)
            return kSceneValueRefused;
        key == "radius" ? capsule.SetRadius(n[0]) : capsule.SetHeight(n[0]);
        return kSceneValueSet;
    }
    if (key == "center")
    {
        if (!ParseSceneNumbers(value, 3, n))
            return kSceneValueRefused;
        capsule.SetCenter(Vector3f(n[0], n[1], n[2]));
        return kSceneValueSet;
    }
    // Two things can refuse the line: the number, which must be 0, 1 or 2, and the collider, whose
    // setter reports whether it took the direction. The setter isn't called when the number is
    // bad.
    if (key == "direction")
        return PhysicsResult(ParseWhole(value, 0, 2, number) && capsule.SetDirectionBeforeShape(static_cast<int>(number)));
    return kSceneValueNotHandled;
}

// "mesh <local id> [file]" (a Mesh; the collider cooks it when it wakes in the player), "convex 0/1",
// "smoothSphereCollisions 0/1".
SceneValueResult SetMeshColliderValue(MeshCollider& collider, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find)
{
    bool flag = false;
    if (key == "mesh")
    {
        // The lookup result is tested for null and for its class before use, and a failure leaves
        // the collider's present mesh in place.
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Mesh::kClassID))
            return kSceneValueRefused;
        collider.SetSharedMesh(PPtr<Mesh>(target->GetInstanceID()));
        return kSceneValueSet;
    }
    if (key == "convex" || key == "smoothSphereCollisions")
    {
        if (!ParseFlag(value, flag))
            return kSceneValueRefused;
        key == "convex" ? collider.SetConvex(flag) : collider.SetSmoothSphereCollisions(flag);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// "terrainData <local id> [file]" (a TerrainData; the collider makes its height field when it wakes in the
// player), "createTreeColliders 0/1".
SceneValueResult SetTerrainColliderValue(TerrainCollider& collider, const std::string& key, const std::string& value,
                                         const FindDeclaredObject& find)
{
    if (key == "terrainData")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(TerrainData::kClassID))
            return kSceneValueRefused;
        // The collider gets the instance id of the terrain data, so only the id is handed over
        // here.
        collider.AssignTerrainData(target->GetInstanceID());
        return kSceneValueSet;
    }
    if (key == "createTreeColliders")
    {
        bool flag = false;
        if (!ParseFlag(value, flag))
            return kSceneValueRefused;
        collider.SetCreateTreeColliders(flag);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// "mass", "drag", "angularDrag" (not negative), "kinematic 0/1", "gravity 0/1", "constraints <0-126>" (the
// freeze bits), "interpolate 0-2", "collisionDetection 0/1".
SceneValueResult SetRigidbodyValue(Rigidbody& body, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    long number = 0;
    bool flag = false;
    if (key == "mass" || key == "drag" || key == "angularDrag")
    {
        // Zero is a valid drag but not a valid mass, hence the second test for "mass" alone.
        if (!ParseSceneNumbers(value, 1, n) || n[0] < 0.0f || (key == "mass" && n[0] <= 0.0f))
            return kSceneValueRefused;
        if (key == "mass")
            body.SetMass(n[0]);
        else if (key == "drag")
            body.SetDrag(n[0]);
        else
            body.SetAngularDrag(n[0]);
        return kSceneValueSet;
    }
    if (key == "kinematic" || key == "gravity")
    {
        if (!ParseFlag(value, flag))
            return kSceneValueRefused;
        key == "kinematic" ? body.SetIsKinematic(flag) : body.SetUseGravity(flag);
        return kSceneValueSet;
    }
    if (key == "constraints")
    {
        // The lowest bit must be clear, so only even numbers up to 126 pass: 112 (16 + 32 + 64) is
        // accepted, 113 is refused.
        if (!ParseWhole(value, 0, 126, number) || (number & 1) != 0)
            return kSceneValueRefused;
        body.SetConstraints(static_cast<int32_t>(number));
        return kSceneValueSet;
    }
    if (key == "interpolate")
    {
        if (!ParseWhole(value, 0, 2, number))
            return kSceneValueRefused;
        // The narrowing cast loses nothing, because the number was just limited to 0 to 2.
        body.SetInterpolation(static_cast<uint8_t>(number));
        return kSceneValueSet;
    }
    if (key == "collisionDetection")
    {
        if (!ParseWhole(value, 0, 1, number))
            return kSceneValueRefused;
        body.SetCollisionDetectionMode(static_cast<int32_t>(number));
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

// "gravity x y z", "raycastsHitTriggers 0/1", "ignoreCollision <layer> <layer>" (both ways: the two layers'
// bodies pass through each other, triggers included) and "collideOnly <layer> <layer>..." (the first layer
// meets only the layers listed after it).
SceneValueResult SetPhysicsManagerValue(PhysicsManager& manager, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    bool flag = false;
    if (key == "gravity")
    {
        if (!ParseSceneNumbers(value, 3, n))
            return kSceneValueRefused;
        manager.SetGravity(Vector3f(n[0], n[1], n[2]));
        return kSceneValueSet;
    }
    if (key == "raycastsHitTriggers")
    {
        if (!ParseFlag(value, flag))
            return kSceneValueRefused;
        manager.SetRaycastsHitTriggers(flag);
        return kSceneValueSet;
    }
    // Other keys leave here, so the code below deals only with the two layer keys and can tell
    // them apart with a single test.
    if (key != "ignoreCollision" && key != "collideOnly")
        return kSceneValueNotHandled;
    // The whole list is read before the matrix is touched, so one unknown layer refuses the line
    // and changes nothing. As the value is split at blanks, a layer whose name holds a blank has
    // to be given by its number.
    std::vector<int> layers;
    size_t at = 0;
    while (at < value.size())
    {
        // Without a further blank, find gives npos and the minimum turns that into the end of the
        // text. Empty pieces between repeated blanks are skipped: "8  9" gives 8 from position 0,
        // nothing at position 2 and 9 from position 3.
        const size_t end = std::min(value.find(' ', at), value.size());
        if (end > at)
        {
            int layer = -1;
            if (!ParseLayer(value.substr(at, end - at), layer))
                return kSceneValueRefused;
            layers.push_back(layer);
        }
        at = end + 1;
    }
    // "ignoreCollision" takes exactly two layers. "collideOnly" needs at least the first one;
    // given alone, that layer meets no other layer and not itself.
    if ((key == "ignoreCollision" && layers.size() != 2) || layers.empty())
        return kSceneValueRefused;
    std::vector<uint32_t> matrix = manager.GetLayerCollisionMatrix();
    // Works on a copy with one row per layer. Rows that the manager doesn't have yet are filled
    // with ones, which means that they collide with every layer.
    matrix.resize(32, 0xFFFFFFFFu);
    // Changes a pair in both rows, because the matrix must stay symmetric: bit b of row a and bit
    // a of row b say the same thing. For the layers 8 and 9, clearing takes bit 9 out of row 8 and
    // bit 8 out of row 9.
    const auto set = [&](int a, int b, bool collide)
    {
        const uint32_t bitB = 1u << b, bitA = 1u << a;
        matrix[a] = collide ? matrix[a] | bitB : matrix[a] & ~bitB;
        matrix[b] = collide ? matrix[b] | bitA : matrix[b] & ~bitA;
    };
    if (key == "ignoreCollision")
        set(layers[0], layers[1], false);
    else
        for (int other = 0; other < 32; ++other)
        {
            // Each of the 32 layers is set or cleared, so this line replaces what earlier lines
            // said about the first layer. "collideOnly 8 0 9" leaves layer 8 with 0 and 9 and
            // clears the other 30, layer 8 itself among them; to let it meet itself it must be
            // listed again, as in "collideOnly 8 8 0".
            bool listed = false;
            for (size_t i = 1; i < layers.size(); ++i)
                listed = listed || layers[i] == other;
            set(layers[0], other, listed);
        }
    manager.SetLayerCollisionMatrix(matrix);
    return kSceneValueSet;
}

// "tag <name>" (repeated: the project's own tags, in order) and "layer <8-31> <name>" (a user layer's name).
SceneValueResult SetTagManagerValue(const std::string& key, const std::string& value)
{
    // No manager object is passed in, because tags and layer names go to the registry shared by
    // the whole process. Later lines that look up a tag or a layer by name see the names
    // registered here.
    if (key == "tag")
    {
        // A name that already has a tag number, built-in or declared, is refused, so a repeated
        // line can't give one name two numbers.
        if (value.empty() || StringToTag(value) >= 0 || value.find_first_of("\t\n") != std::string::npos)
            return kSceneValueRefused;
        // Takes the first free number from kFirstUserTag upwards, so the order of the tag lines
        // decides the numbers, and moving a line changes them. When the range is full the loop
        // stops past kLastUserTag, which the test after it turns into a refusal.
        int next = kFirstUserTag;
        while (!TagToString(next).empty())
            ++next;
        if (next > kLastUserTag)
            return kSceneValueRefused;
        RegisterTag(next, value);
        return kSceneValueSet;
    }
    if (key == "layer")
    {
        // Only the first blank separates, so the name may hold blanks itself: "8 Deep Water" names
        // layer 8 "Deep Water".
        const size_t space = value.find(' ');
        long layer = 0;
        if (space == std::string::npos || !ParseWhole(value.substr(0, space), 8, 31, layer))
            return kSceneValueRefused;
        const std::string name = value.substr(space + 1);
        // A layer can be named once and a name used once; a second line for either is refused
        // rather than replacing the first.
        if (name.empty() || !LayerToName(static_cast<int>(layer)).empty() || NameToLayer(name) >= 0)
            return kSceneValueRefused;
        RegisterLayer(static_cast<int>(layer), name);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
} // namespace physics_content

using namespace physics_content;

void ResetDeclaredTagsAndLayers() { RegisterDefaultTagsAndLayers(); }

// Takes a copy of the names in the shared registry, and of the sorting layers if there is a tag
// manager, for RestoreTagRegistryState to put back later.
TagRegistryState SaveTagRegistryState()
{
    TagRegistryState state;
    // Stops at the first unused number. This fits the way tag lines hand out numbers, one after
    // the other without gaps.
    for (int tag = kFirstUserTag; tag <= kLastUserTag && !TagToString(tag).empty(); ++tag)
        state.userTags.emplace_back(tag, TagToString(tag));
    // Empty names are stored too, so that the position in the list is the layer number.
    for (int layer = 0; layer < 32; ++layer)
        state.layerNames.push_back(LayerToName(layer));
    Object* manager = GetManagerFromTable(kTagManager);
    if (manager != nullptr && manager->IsDerivedFrom(TagManager::kClassID))
    {
        // Tells a manager with an empty list of sorting layers from no manager at all; only in the
        // first case may the restore empty the list.
        state.hadTagManager = true;
        for (const SortingLayerEntry& entry : static_cast<TagManager*>(manager)->GetSortingLayers())
            state.sortingLayers.push_back({entry.name, entry.userID, entry.uniqueID});
    }
    return state;
}

// Puts the defaults back first and then adds the saved user tags under their old numbers, so
// objects that store a tag by number still match.
void RestoreTagRegistryState(const TagRegistryState& state)
{
    RegisterDefaultTagsAndLayers();
    for (const auto& [tag, name] : state.userTags)
        RegisterTag(tag, name);
    // Only the layers from 8 up are registered again, the range that "layer" lines may name; the
    // lower ones are left to the defaults. The size test lets a state with a short or empty list
    // pass without reading beyond its end.
    for (int layer = 8; layer < 32 && layer < int(state.layerNames.size()); ++layer)
        if (!state.layerNames[layer].empty())
            RegisterLayer(layer, state.layerNames[layer]);
    Object* manager = GetManagerFromTable(kTagManager);
    if (state.hadTagManager && manager != nullptr && manager->IsDerivedFrom(TagManager::kClassID))
    {
        // A reference to the manager's own list, so the change is made in place. It is cleared
        // first, or the saved entries would be added to the present ones.
        std::vector<SortingLayerEntry>& layers = static_cast<TagManager*>(manager)->GetSortingLayers();
        layers.clear();
        for (const TagRegistryState::SortingLayer& each : state.sortingLayers)
            layers.push_back({each.name, each.userID, each.uniqueID});
    }
}

// The joint and cloth setters are asked first, and anything other than "not handled" is final, a
// refusal included. After that the class decides. The order matters for colliders, where the
// shared keys are tried before those of the concrete class.
SceneValueResult SetPhysicsSceneValue(Object& object, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find)
{
    if (const SceneValueResult joint = SetJointSceneValue(object, key, value, find); joint != kSceneValueNotHandled)
        return joint;
    if (const SceneValueResult cloth = SetClothSceneValue(object, key, value, find); cloth != kSceneValueNotHandled)
        return cloth;
    const int classID = object.GetClassID();
    if (classID == GameObject::kClassID)
    {
        GameObject& gameObject = static_cast<GameObject&>(object);
        if (key == "tag")
        {
            // The name is looked up at this moment and only its number is stored, so the tag line
            // that declares it has to be read before the game object that uses it. An unknown name
            // is refused and isn't registered.
            const int tag = value.empty() ? -1 : StringToTag(value);
            if (tag < 0)
                return kSceneValueRefused;
            gameObject.SetTag(static_cast<uint16_t>(tag));
            return kSceneValueSet;
        }
        int layer = -1;
        if (key == "layer")
        {
            // Accepts a number or a name, and a name must likewise be registered already.
            if (!ParseLayer(value, layer))
                return kSceneValueRefused;
            gameObject.SetLayer(static_cast<uint32_t>(layer));
            return kSceneValueSet;
        }
        return kSceneValueNotHandled;
    }
    if (classID == TagManager::kClassID)
        return SetTagManagerValue(key, value);
    if (classID == PhysicsManager::kClassID)
        return SetPhysicsManagerValue(static_cast<PhysicsManager&>(object), key, value);
    if (classID == Rigidbody::kClassID)
    {
        // Attaching is done here for rigid bodies only. For a collider the key "gameObject"
        // matches none of the setters below and goes back to the caller as not handled.
        if (key == "gameObject")
        {
            Object* target = find(value);
            if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
                return kSceneValueRefused;
            static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&object));
            return kSceneValueSet;
        }
        return SetRigidbodyValue(static_cast<Rigidbody&>(object), key, value);
    }
    if (!object.IsDerivedFrom(Collider::kClassID))
        return kSceneValueNotHandled;
    // Only a "not handled" lets the line go on to the concrete class, so a bad trigger flag is
    // refused at once.
    if (const SceneValueResult common = SetColliderCommonValue(static_cast<Collider&>(object), key, value);
        common != kSceneValueNotHandled)
        return common;
    if (classID == SphereCollider::kClassID)
        return SetSphereValue(static_cast<SphereCollider&>(object), key, value);
    if (classID == CapsuleCollider::kClassID)
        return SetCapsuleValue(static_cast<CapsuleCollider&>(object), key, value);
    if (classID == MeshCollider::kClassID)
        return SetMeshColliderValue(static_cast<MeshCollider&>(object), key, value, find);
    if (classID == TerrainCollider::kClassID)
        return SetTerrainColliderValue(static_cast<TerrainCollider&>(object), key, value, find);
    // A collider of a class not named above still gets its trigger flag from the common setter;
    // its other keys are handed back to the caller.
    return kSceneValueNotHandled;
}
