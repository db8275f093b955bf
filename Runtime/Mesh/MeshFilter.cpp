// MeshFilter: handing its mesh to the renderer, its transfers and registration.
#include "Runtime/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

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
    static_cast<MeshFilter*>(static_cast<Object*>(receiver))->AssignMeshToRenderers();
}
} // namespace

void MeshFilter::InitializeClass() { RegisterMessageHandler(kClassID, kDidAddComponent, &DidAddComponentMessage, 2); }

void MeshFilter::AwakeAfterLoad(int awakeMode)
{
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
    if (renderer != nullptr && renderer->GetSharedMesh().GetInstanceID() != m_Mesh.GetInstanceID())
        renderer->SetSharedMesh(m_Mesh);
}
