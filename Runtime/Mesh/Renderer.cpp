// Renderer and MeshRenderer: the material list and its own instances, and registration.
#include "Runtime/Mesh/Renderer.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"

VORNA_REGISTER_CLASS(Renderer, Component, kAbstract)
VORNA_REGISTER_CLASS(MeshRenderer, Renderer, kConcrete)

void Renderer::SetMaterialCount(int count)
{
    m_Materials.resize(static_cast<size_t>(std::max(count, 0)));
}

Material* Renderer::GetSharedMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return nullptr;
    return m_Materials[static_cast<size_t>(index)].Get();
}

void Renderer::SetSharedMaterial(int index, Material* material)
{
    if (index < 0)
        return;
    if (index >= GetMaterialCount())
        SetMaterialCount(index + 1);
    m_Materials[static_cast<size_t>(index)] = PPtr<Material>(material);
}

bool Renderer::IsOwnInstance(int index) const
{
    Material* material = GetSharedMaterial(index);
    return material != nullptr && std::find(m_OwnInstanceIDs.begin(), m_OwnInstanceIDs.end(),
                                            material->GetInstanceID()) != m_OwnInstanceIDs.end();
}

Material* Renderer::GetOwnMaterial(int index)
{
    Material* shared = GetSharedMaterial(index);
    if (shared == nullptr || IsOwnInstance(index))
        return shared;
    auto* instance = static_cast<Material*>(
        CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (instance == nullptr)
        return nullptr;
    instance->Reset();
    instance->CopyPropertiesFrom(*shared);
    instance->SetName((std::string(shared->GetName()) + " (Instance)").c_str());
    instance->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_Materials[static_cast<size_t>(index)] = PPtr<Material>(instance);
    m_OwnInstanceIDs.push_back(instance->GetInstanceID());
    return instance;
}
