// Hidden materials on built-in shaders found by name.
#include "Runtime/Camera/HiddenMaterial.h"

#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"

Material* GetHiddenMaterialForShader(int32_t& cachedMaterialID, const char* shaderName)
{
    if (Object* object = PPtrBase::Dereference(cachedMaterialID))
        if (object->IsDerivedFrom(Material::kClassID))
            return static_cast<Material*>(object);
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = services != nullptr && services->findShader != nullptr ? services->findShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHideAndDontSave);
    cachedMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
