// The legacy GUI elements: their registry, screen rectangles and the GUI layer's hit test.
#include "Runtime/Text/GUIElements.h"

#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The process-wide registry: made on first use, freed at exit.
struct GUIElementRegistry
{
    std::set<int32_t> elements;
    std::vector<std::pair<bool, int32_t>> pending; // (add, id) in the order the changes were made
};

GUIElementRegistry& Registry()
{
    static GUIElementRegistry registry;
    return registry;
}

const Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = const_cast<Component&>(component).GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

// Layer 2 is the one whose elements are never hit.
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;
}

void ApplyPendingGUIElementChanges()
{
    GUIElementRegistry& registry = Registry();
    for (const auto& [add, id] : registry.pending)
    {
        if (add)
            registry.elements.insert(id);
        else
            registry.elements.erase(id);
    }
    registry.pending.clear();
}

const std::set<int32_t>& GetRegisteredGUIElements() { return Registry().elements; }

void ClearGUIElementRegistry()
{
    Registry().elements.clear();
    Registry().pending.clear();
}

void GUIElement::AddToManager() { Registry().pending.emplace_back(true, GetInstanceID()); }

void GUIElement::RemoveFromManager() { Registry().pending.emplace_back(false, GetInstanceID()); }

bool GUIElement::HitTest(const Vector2f& screenPoint, const Rectf& cameraRect) const
{
    return GetScreenRect(cameraRect).Contains(screenPoint.x, screenPoint.y);
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect) const
{
    const Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return Rectf();
    const Vector3f p = transform->GetPosition();
    const Matrix3x3f rotationScale = transform->GetWorldRotationAndScale();
    const float sx = rotationScale.Get(0, 0);
    const float sy = rotationScale.Get(1, 1);
    const float w = cameraRect.width;
    const float h = cameraRect.height;
    const float x = w * (p.x - sx / 2.0f) + m_PixelInset.x;
    const float right = w * (p.x + sx / 2.0f) + m_PixelInset.x + m_PixelInset.width;
    const float y = h * (p.y - sy / 2.0f) + m_PixelInset.y;
    const float top = h * (p.y + sy / 2.0f) + m_PixelInset.y + m_PixelInset.height;
    return Rectf(x, y, right - x, top - y);
}

Rectf GUIText::GetScreenRect(const Rectf&) const { return Rectf(0.0f, 0.0f, 0.0f, 0.0f); }

GUIElement* GUILayer::HitTest(const Vector3f& screenPosition)
{
    GameObject* gameObject = GetGameObjectPtr();
    Component* component = gameObject != nullptr ? gameObject->QueryComponentByClassID(Camera::kClassID) : nullptr;
    if (component == nullptr)
        return nullptr;
    const Camera& camera = static_cast<const Camera&>(*component);
    const Vector3f viewport = camera.ScreenToViewportPoint(screenPosition);
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf& window = GetRenderManager().GetWindowRect();
    const Vector2f point(window.width * viewport.x, window.height * viewport.y);
    const Rectf cameraRect = GetCameraOrWindowPixelRect(&camera);
    const uint32_t mask = camera.GetCullingMask() & ~kIgnoreRaycastLayerBit;

    // Nothing draws the elements yet (the draw applies the changes before it walks them), so the hit test
    // applies them itself: otherwise an element enabled after start-up could never be hit.
    ApplyPendingGUIElementChanges();
    GUIElement* best = nullptr;
    float bestZ = 0.0f;
    for (int32_t id : GetRegisteredGUIElements())
    {
        Object* object = FindObjectByInstanceID(id);
        if (object == nullptr || !object->IsDerivedFrom(GUIElement::kClassID))
            continue;
        GUIElement* element = static_cast<GUIElement*>(object);
        const GameObject* owner = element->GetGameObjectPtr();
        if (owner == nullptr || (owner->GetLayerMask() & mask) == 0 || !element->HitTest(point, cameraRect))
            continue;
        const Transform* transform = owner != nullptr ? const_cast<GameObject*>(owner)->GetTransformPtr() : nullptr;
        const float z = transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

VORNA_REGISTER_CLASS(GUIElement, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(GUITexture, GUIElement, kConcrete)
VORNA_REGISTER_CLASS(GUIText, GUIElement, kConcrete)
VORNA_REGISTER_CLASS(GUILayer, Behaviour, kConcrete)
