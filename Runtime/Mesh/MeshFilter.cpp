// MeshFilter: handing its mesh to the renderer, its transfers and registration.
#include "Runtime/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

// Keeps the mesh renderer on the same game object showing the mesh this filter names. The
// reference travels one way, from filter to renderer: SetSharedMesh pushes it at once, while
// loading and the component-added message go through AssignMeshToRenderers, which pushes only on a
// difference. GetInstantiatedMesh first obtains a mesh owned by the filter, then stores it by the
// same SetSharedMesh route.
VORNA_REGISTER_CLASS(MeshFilter, Component, kConcrete, .init = &MeshFilter::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(MeshFilter)

namespace
{
MeshRenderer* RendererOf(GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->QueryComponentExactClassID(MeshRenderer::kClassID))
                                 : nullptr;
}

void DidAddComponentMessage(void* receiver, int, MessageData&)
{
    // The untyped receiver is read back as an Object first, and only then cast down to MeshFilter.
    static_cast<MeshFilter*>(static_cast<Object*>(receiver))->AssignMeshToRenderers();
}
// The owner's copy of the shared mesh (the mesh itself when the owner made it).
Mesh* CreateMeshInstanceForOwner(Mesh* shared, const Object& owner)
{
    // Ownership is an instance ID match, so a second call by the same owner stops here and makes
    // no second copy.
    if (shared != nullptr && shared->GetOwner() == owner.GetInstanceID())
        return shared;
    if (!IsPlayMode())
        ErrorString("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                    "Please use MeshFilter.sharedMesh instead.",
                    owner.GetInstanceID());
    if (shared != nullptr && shared->GetVertexData().GetDataSize() > 0)
    {
        auto* copy = static_cast<Mesh*>(
            CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        if (copy == nullptr)
            return nullptr;
        // The name and owner are set after the copy, so nothing CopySerialized writes can replace
        // them.
        CopySerialized(*shared, *copy);
        copy->SetName((std::string(shared->GetName()) + " Instance").c_str());
        copy->SetOwner(owner.GetInstanceID());
        return copy;
    }
    // A shared mesh without vertex data is reused in place: its instance ID stays the same, so
    // GetInstantiatedMesh has no new reference to store.
    Mesh* mesh = shared;
    if (mesh == nullptr)
        mesh = static_cast<Mesh*>(
            CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->SetName(owner.GetName());
    mesh->SetOwner(owner.GetInstanceID());
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return mesh;
}
} // namespace

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* instance = CreateMeshInstanceForOwner(m_Mesh.Get(), *this);
    if (instance != nullptr && instance->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(instance));
    return instance;
}

void MeshFilter::InitializeClass() { RegisterMessageHandler(kClassID, kDidAddComponent, &DidAddComponentMessage, 2); }

void MeshFilter::AwakeAfterLoad(int awakeMode)
{
    // Loading fills m_Mesh through Transfer, which bypasses SetSharedMesh, so the renderer has to
    // be given the mesh here.
    Component::AwakeAfterLoad(awakeMode);
    AssignMeshToRenderers();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = RendererOf(GetGameObjectPtr()))
        renderer->SetSharedMesh(mesh);
}

void MeshFilter::AssignMeshToRenderers()
{
    MeshRenderer* renderer = RendererOf(GetGameObjectPtr());
    // Comparing instance IDs spares the renderer a repeated assignment when an added component
    // changes nothing.
    if (renderer != nullptr && renderer->GetSharedMesh().GetInstanceID() != m_Mesh.GetInstanceID())
        renderer->SetSharedMesh(m_Mesh);
}
