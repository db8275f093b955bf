// The cloth classes' values: the interactive cloth's mesh, parameters and attachments, and the cloth
// renderer's material and pause switch.
#include "SceneContent.h"

#include <sstream>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Collider.h"

namespace
{
// Shared by both cloth classes for "gameObject". The entry is added only once the target is known
// to be a game object; a missing or different object is refused with nothing changed.
SceneValueResult Attach(Component& component, const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
        return kSceneValueRefused;
    static_cast<GameObject*>(target)->AddComponentEntry(&component);
    return kSceneValueSet;
}

// Takes exactly "0" or "1": "true", "01" and an empty text are refused. `out` is written only on
// success, so a refused line leaves the field at its earlier value.
bool Flag(const std::string& value, bool& out)
{
    if (value != "0" && value != "1")
        return false;
    out = value == "1";
    return true;
}

// "gameObject", "mesh <local id> [file]", the floats "bendingStiffness", "stretchingStiffness", "damping",
// "friction", "attachmentResponse" (0 to 1; stretching above 0), "thickness", "density" (above 0),
// "pressure", "collisionResponse", "tearFactor", "attachmentTearFactor" (not negative), "useGravity 0/1",
// "selfCollision 0/1", "externalAcceleration"/"randomAcceleration <x> <y> <z>", and "attach <collider local
// id> <tearable 0/1> <two-way 0/1>" (repeated).
SceneValueResult SetInteractiveClothValue(InteractiveCloth& cloth, const std::string& key, const std::string& value,
                                          const FindDeclaredObject& find)
{
    std::vector<float> n;
    if (key == "gameObject")
        return Attach(cloth, value, find);
    if (key == "mesh")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Mesh::kClassID))
            return kSceneValueRefused;
        // The mesh is kept by instance ID rather than by pointer, as are the colliders and
        // materials below.
        cloth.m_Mesh = PPtr<Mesh>(target->GetInstanceID());
        return kSceneValueSet;
    }
    // The key picks which member is passed by reference, so Flag writes straight into the cloth.
    if (key == "useGravity" || key == "selfCollision")
        return Flag(value, key == "useGravity" ? cloth.m_UseGravity : cloth.m_SelfCollision) ? kSceneValueSet
                                                                                             : kSceneValueRefused;
    if (key == "externalAcceleration" || key == "randomAcceleration")
    {
        if (!ParseSceneNumbers(value, 3, n))
            return kSceneValueRefused;
        (key == "externalAcceleration" ? cloth.m_ExternalAcceleration : cloth.m_RandomAcceleration) =
            Vector3f(n[0], n[1], n[2]);
        return kSceneValueSet;
    }
    if (key == "attach")
    {
        // Missing words stay empty, and Flag refuses an empty one, so "12 1" without its two-way
        // flag fails. Only the first word goes to `find`, with no file name after it, so the
        // collider is looked up in the cloth's own file.
        std::istringstream words(value);
        std::string collider, tearable, twoWay;
        words >> collider >> tearable >> twoWay;
        ClothAttachment attachment;
        Object* target = find(collider);
        if (target == nullptr || !target->IsDerivedFrom(Collider::kClassID) ||
            !Flag(tearable, attachment.m_Tearable) || !Flag(twoWay, attachment.m_TwoWayInteraction))
            return kSceneValueRefused;
        attachment.m_Collider = PPtr<Collider>(target->GetInstanceID());
        // Added only after the collider and both flags have passed, so a refused line adds no
        // half-filled attachment. Each accepted line appends one more.
        cloth.m_AttachedColliders.push_back(attachment);
        return kSceneValueSet;
    }
    // One float parameter: its key, where it is stored, and its range. `lowInclusive` tells
    // whether the low bound itself is allowed; the high bound always is.
    struct Field
    {
        const char* name;
        float* field;
        float low;
        bool lowInclusive;
        float high;
    };
    // Built anew on each call because it holds addresses inside this cloth; a static table would
    // keep writing to the first one. A new float parameter needs only a row here.
    const Field fields[] = {
        {"bendingStiffness", &cloth.m_BendingStiffness, 0, true, 1},
        {"stretchingStiffness", &cloth.m_StretchingStiffness, 0, false, 1},
        {"damping", &cloth.m_Damping, 0, true, 1},
        {"friction", &cloth.m_Friction, 0, true, 1},
        {"attachmentResponse", &cloth.m_AttachmentResponse, 0, true, 1},
        {"thickness", &cloth.m_Thickness, 0, false, 1e6f},
        {"density", &cloth.m_Density, 0, false, 1e6f},
        {"pressure", &cloth.m_Pressure, 0, true, 1e6f},
        {"collisionResponse", &cloth.m_CollisionResponse, 0, true, 1e6f},
        {"tearFactor", &cloth.m_TearFactor, 0, true, 1e6f},
        {"attachmentTearFactor", &cloth.m_AttachmentTearFactor, 0, true, 1e6f},
    };
    for (const Field& f : fields)
        if (key == f.name)
        {
            // With a low bound of 0, "damping 0" passes since 0 < 0 is false, while
            // "stretchingStiffness 0" is refused since 0 <= 0 is true. The parse comes first in
            // the condition because the range tests read n[0].
            if (!ParseSceneNumbers(value, 1, n) || (f.lowInclusive ? n[0] < f.low : n[0] <= f.low) || n[0] > f.high)
                return kSceneValueRefused;
            *f.field = n[0];
            return kSceneValueSet;
        }
    // Reached only when no key matched; a known key with a bad value has already returned as
    // refused.
    return kSceneValueNotHandled;
}

// "gameObject", "material <local id> [file]" (one slot), "pauseWhenNotVisible 0/1".
SceneValueResult SetClothRendererValue(ClothRenderer& renderer, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find)
{
    if (key == "gameObject")
        return Attach(renderer, value, find);
    if (key == "pauseWhenNotVisible")
        return Flag(value, renderer.m_PauseWhenNotVisible) ? kSceneValueSet : kSceneValueRefused;
    if (key == "material")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Material::kClassID))
            return kSceneValueRefused;
        // The count before growing is the index of the new last slot: with two slots present, the
        // count becomes 3 and the material goes into slot 2. The count is raised first so that the
        // slot exists when it is filled. Repeated "material" lines therefore fill further slots in
        // their order and replace none.
        const int slot = renderer.GetMaterialCount();
        renderer.SetMaterialCount(slot + 1);
        renderer.SetMaterial(PPtr<Material>(target->GetInstanceID()), slot);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
} // namespace

SceneValueResult SetClothSceneValue(Object& object, const std::string& key, const std::string& value,
                                    const FindDeclaredObject& find)
{
    // The class ID is compared before each cast, so the helpers can rely on the type they get. An
    // object of another class is left untouched and reported as not handled.
    if (object.GetClassID() == InteractiveCloth::kClassID)
        return SetInteractiveClothValue(static_cast<InteractiveCloth&>(object), key, value, find);
    if (object.GetClassID() == ClothRenderer::kClassID)
        return SetClothRendererValue(static_cast<ClothRenderer&>(object), key, value, find);
    return kSceneValueNotHandled;
}
