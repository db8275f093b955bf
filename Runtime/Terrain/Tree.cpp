// The tree component: registration and the wind handed to its mesh renderer before each draw.
#include "Runtime/Terrain/Tree.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/WindZone/WindZone.h"

// Passes wind to a tree's shaders at the moment its renderer is about to draw. Class
// initialisation registers a message handler, which forwards each will-render message to the
// component. The component then replaces the renderer's custom properties with a single wind
// vector.
VORNA_REGISTER_CLASS(Tree, Component, kConcrete, .init = &Tree::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Tree)

namespace
{
void WillRenderObjectMessage(void* receiver, int, MessageData&)
{
    // The void pointer goes back to Object first and only then down to Tree, so the compiler can
    // apply any base offset.
    static_cast<Tree*>(static_cast<Object*>(receiver))->OnWillRenderObject();
}
} // namespace

void Tree::InitializeClass() { RegisterMessageHandler(kClassID, kOnWillRenderObject, &WillRenderObjectMessage, 0); }

void Tree::OnWillRenderObject()
{
    // The property name is looked up once, on the first call.
    static const int32_t wind = TerrainProperty("_Wind");
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    auto* renderer = static_cast<MeshRenderer*>(gameObject->QueryComponentExactClassID(MeshRenderer::kClassID));
    if (renderer == nullptr)
        return;
    const AABB& bounds = renderer->GetWorldAABB();
    const Vector4f force = ComputeTotalWind(GetActiveWindZones(), bounds);
    Vector3f direction(force.x, force.y, force.z);
    // Only the direction is turned into local space; force.w passes through unchanged. Without a
    // transform the world direction is used.
    if (Transform* transform = gameObject->GetTransformPtr())
        direction = transform->InverseTransformDirection(direction);
    CustomPropertyBlock& block = renderer->GetOrCreateCustomProperties();
    // Clearing drops every custom property set on this renderer before.
    block.Clear();
    const float value[4] = {direction.x, direction.y, direction.z, force.w};
    block.AddVector(wind, value);
    // The hash must follow the block's new contents, so it is computed last.
    renderer->ComputeCustomPropertiesHash();
}
