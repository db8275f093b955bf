// Natives of the rendering classes' internal calls: shaders (found by name, the global level of detail,
// property ids), materials (made for a shader or copied, their shader, colour, float and texture properties
// by id, texture offsets and scales by name, the render queue, the property copy), a renderer's material
// slots (its `material` and `materials` are the renderer's own instances), enabling, bounds and sorting, a
// light's colour, and the legacy GUI elements' tint, texture and material. Each unwraps its receiver (a null
// or destroyed one raises NullReferenceException). Main thread.
#include <cstdint>

#include "Runtime/Camera/Light.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptArrays.h"
#include "Runtime/Particles/ObjectBounds.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/Texture.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;

// Exposes native shaders, materials, renderers, lights and GUI elements to managed code as free
// functions that take wrapper pointers. An instance call first turns its receiver into a native
// reference with ScriptingNative; arguments that may be null go through ScriptingNativeOrNull or a
// helper instead, and objects travel back as managed wrappers. Shaders take a detour through the
// ShaderAssetServices table, because a wrapper stands for an Object and the table converts between
// that and the Shader. Texture offsets and scales arrive with a property name, which is interned
// to an integer id before the material sees it. The functions keep no state of their own.
static_assert(sizeof(VornaEngine_Color_t) == sizeof(ColorRGBAf));
struct VornaEngine_Material_t;
struct VornaEngine_Renderer_t;
struct VornaEngine_Light_t;
struct VornaEngine_Shader_t;
struct VornaEngine_Texture_t;
struct VornaEngine_GUITexture_t;
struct VornaEngine_GUIText_t;

namespace
{

// ShaderOf tests the wrapped object against this id before asShader sees it, so the wrapper of
// another kind of object gives null and not a wrong conversion.
constexpr int kShaderClassID = 48;

// The script classes are only forward-declared here, so this changes the pointer's type and checks
// nothing about the object.
template <class W>
ScriptingObjectPtr Wrapper(W* managed)
{
    return reinterpret_cast<ScriptingObjectPtr>(managed);
}
VornaEngine_Material_t* MaterialWrapper(Material* material)
{
    return reinterpret_cast<VornaEngine_Material_t*>(GetOrCreateManagedWrapper(material));
}

// Views the managed struct in place, so a write through the result lands in the caller's Color.
// This depends on the size check at the top and on both types holding r, g, b and a in the same
// order.
ColorRGBAf& AsColor(VornaEngine_Color_t* value) { return *reinterpret_cast<ColorRGBAf*>(value); }

// The shader of a wrapper through the shader asset's table (null without one, or for a non-shader).
Shader* ShaderOf(ScriptingObjectPtr wrapper)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    Object* object = ScriptingObjectOfClass(wrapper, kShaderClassID);
    // A missing table and a wrapper that is not a shader give the same null, so callers cannot
    // tell the two apart.
    return services != nullptr && object != nullptr ? services->asShader(object) : nullptr;
}
// For callers that cannot go on without a shader. Null from ShaderOf, whatever its cause, becomes
// a managed exception.
Shader& CheckedShaderOf(ScriptingObjectPtr wrapper)
{
    Shader* shader = ShaderOf(wrapper);
    // The raise has to leave the function, since the line after it dereferences the pointer.
    if (shader == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return *shader;
}
// The reverse of ShaderOf: asObject finds the Object that belongs to the Shader, because wrappers
// are made for Objects. Without a table, or for a null shader, the object passed on is null.
VornaEngine_Shader_t* ShaderWrapper(Shader* shader)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    Object* object = services != nullptr && shader != nullptr ? services->asObject(shader) : nullptr;
    return reinterpret_cast<VornaEngine_Shader_t*>(GetOrCreateManagedWrapper(object));
}
// A null string gives -1 and is not interned. A script can keep the id of any other name and pass
// it to the Int32 natives, which saves converting and interning the string again.
int32_t PropertyIdOf(ManagedString* name)
{
    return name == nullptr ? -1 : InternShaderPropertyName(ScriptingStringToUTF8(Wrapper(name)).c_str());
}

// A material made by a script's constructor, bound to the calling managed object.
void BindCreatedMaterial(Material* material, VornaEngine_Material_t* mono)
{
    // When creation gave no material the managed object stays unbound, and no error is raised
    // here.
    if (material != nullptr)
        BindManagedWrapper(*material, Wrapper(mono));
}

} // namespace

namespace zentu::icall
{

// ---- VornaEngine.Shader ----

VornaEngine_Shader_t* VornaEngine_Shader_Find_String(ManagedString* name_)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    if (services == nullptr || name_ == nullptr)
        return nullptr;
    // findShader may answer null for a name; ShaderWrapper accepts that and passes a null object
    // on.
    return ShaderWrapper(services->findShader(ScriptingStringToUTF8(Wrapper(name_)).c_str()));
}
void VornaEngine_Shader_set_globalMaximumLOD_Int32(int32_t value_)
{
    // The table may lack this entry even when it is installed, so the function pointer is tested
    // as well. Without it the assignment does nothing.
    if (const ShaderAssetServices* services = FindShaderAssetServices(); services != nullptr && services->setGlobalMaximumLOD)
        services->setGlobalMaximumLOD(value_);
}
int32_t VornaEngine_Shader_PropertyToID_String(ManagedString* name_) { return PropertyIdOf(name_); }

// ---- VornaEngine.Material ----

VornaEngine_Color_t VornaEngine_Material_GetColor_Int32(VornaEngine_Material_t* self, int32_t nameID_)
{
    const ColorRGBAf color = ScriptingNative<Material>(self).GetColor(nameID_);
    return VornaEngine_Color_t{color.r, color.g, color.b, color.a};
}
void VornaEngine_Material_INTERNAL_CALL_SetColor_VornaEngine_Material_Int32_VornaEngine_ColorRef(
    VornaEngine_Material_t* self_, int32_t nameID_, VornaEngine_Color_t* color_)
{
    ScriptingNative<Material>(self_).SetColor(nameID_, AsColor(color_));
}
bool VornaEngine_Material_HasProperty_Int32(VornaEngine_Material_t* self, int32_t nameID_)
{
    return ScriptingNative<Material>(self).HasProperty(nameID_);
}

void VornaEngine_Material_Internal_CreateWithShader_VornaEngine_Material_VornaEngine_Shader(VornaEngine_Material_t* mono_,
                                                                                             VornaEngine_Shader_t* shader_)
{
    // The shader is resolved before CreateMaterial runs, so a null or destroyed one raises while
    // there is no new material to clean up.
    BindCreatedMaterial(Material::CreateMaterial(&CheckedShaderOf(Wrapper(shader_)), 0), mono_);
}
void VornaEngine_Material_Internal_CreateWithMaterial_VornaEngine_Material_VornaEngine_Material(
    VornaEngine_Material_t* mono_, VornaEngine_Material_t* source_)
{
    // A null source raises here before anything is copied, unlike CopyPropertiesFromMaterial,
    // which logs an error and returns.
    BindCreatedMaterial(Material::CreateMaterialCopy(ScriptingNative<Material>(source_), 0), mono_);
}
VornaEngine_Shader_t* VornaEngine_Material_get_shader(VornaEngine_Material_t* self)
{
    return ShaderWrapper(ScriptingNative<Material>(self).GetShader());
}
void VornaEngine_Material_set_shader_VornaEngine_Shader(VornaEngine_Material_t* self, VornaEngine_Shader_t* value_)
{
    // The receiver is unwrapped in a statement of its own, so a bad receiver raises before the
    // value is looked at.
    Material& material = ScriptingNative<Material>(self);
    // ShaderOf and not CheckedShaderOf: a null or non-shader value reaches SetShader as null and
    // does not raise.
    material.SetShader(ShaderOf(Wrapper(value_)));
}
void VornaEngine_Material_SetTexture_Int32_VornaEngine_Texture(VornaEngine_Material_t* self, int32_t nameID_,
                                                               VornaEngine_Texture_t* texture_)
{
    Material& material = ScriptingNative<Material>(self);
    // A null texture is passed on as a null pointer; only a bad receiver raises.
    material.SetTexture(nameID_, ScriptingNativeOrNull<Texture>(texture_));
}
VornaEngine_Texture_t* VornaEngine_Material_GetTexture_Int32(VornaEngine_Material_t* self, int32_t nameID_)
{
    return reinterpret_cast<VornaEngine_Texture_t*>(
        GetOrCreateManagedWrapper(ScriptingNative<Material>(self).GetTexture(nameID_)));
}
void VornaEngine_Material_Internal_GetTextureOffset_VornaEngine_Material_String_VornaEngine_Vector2Ref(
    VornaEngine_Material_t* mat_, ManagedString* name_, VornaEngine_Vector2_t* output_)
{
    // Starts at zero so that the script reads (0, 0) should GetTextureOffset leave the pair
    // untouched.
    float offset[2] = {0, 0};
    ScriptingNative<Material>(mat_).GetTextureOffset(PropertyIdOf(name_), offset);
    *output_ = VornaEngine_Vector2_t{offset[0], offset[1]};
}
void VornaEngine_Material_INTERNAL_CALL_SetTextureOffset_VornaEngine_Material_String_VornaEngine_Vector2Ref(
    VornaEngine_Material_t* self_, ManagedString* propertyName_, VornaEngine_Vector2_t* offset_)
{
    Material& material = ScriptingNative<Material>(self_);
    // A null name does not raise: it arrives as id -1.
    material.SetTextureOffset(PropertyIdOf(propertyName_), offset_->x, offset_->y);
}
void VornaEngine_Material_INTERNAL_CALL_SetTextureScale_VornaEngine_Material_String_VornaEngine_Vector2Ref(
    VornaEngine_Material_t* self_, ManagedString* propertyName_, VornaEngine_Vector2_t* scale_)
{
    Material& material = ScriptingNative<Material>(self_);
    material.SetTextureScale(PropertyIdOf(propertyName_), scale_->x, scale_->y);
}
void VornaEngine_Material_SetFloat_Int32_Single(VornaEngine_Material_t* self, int32_t nameID_, float value_)
{
    ScriptingNative<Material>(self).SetFloat(nameID_, value_);
}
int32_t VornaEngine_Material_get_renderQueue(VornaEngine_Material_t* self)
{
    return ScriptingNative<Material>(self).GetRenderQueue();
}
void VornaEngine_Material_set_renderQueue_Int32(VornaEngine_Material_t* self, int32_t value_)
{
    Material& material = ScriptingNative<Material>(self);
    // The test reads the custom queue, while the getter above returns GetRenderQueue. The two can
    // differ, so a script that writes back the number it has just read may still store a custom
    // value. An equal custom value skips the setter.
    if (material.GetCustomRenderQueue() != value_)
        material.SetCustomRenderQueue(value_);
}
void VornaEngine_Material_CopyPropertiesFromMaterial_VornaEngine_Material(VornaEngine_Material_t* self,
                                                                          VornaEngine_Material_t* mat_)
{
    Material& material = ScriptingNative<Material>(self);
    Material* source = ScriptingNativeOrNull<Material>(mat_);
    // A null or destroyed source is only logged: this material keeps its properties and the script
    // runs on after the call.
    if (source == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    material.CopyPropertiesFromMaterial(*source);
}

// ---- VornaEngine.Renderer ----

void VornaEngine_Renderer_set_enabled_Boolean(VornaEngine_Renderer_t* self, bool value_)
{
    ScriptingNative<Renderer>(self).SetEnabled(value_);
}
VornaEngine_Material_t* VornaEngine_Renderer_get_material(VornaEngine_Renderer_t* self)
{
    // Slot 0 only. GetOwnMaterial gives the renderer's own instance, while get_sharedMaterial
    // returns the material the slot refers to, which other renderers may use too.
    return MaterialWrapper(ScriptingNative<Renderer>(self).GetOwnMaterial(0));
}
// With fewer than two slots the renderer keeps one; slot 0 takes the material's id (0 for null).
void VornaEngine_Renderer_set_material_VornaEngine_Material(VornaEngine_Renderer_t* self, VornaEngine_Material_t* value_)
{
    Renderer& renderer = ScriptingNative<Renderer>(self);
    // Makes sure slot 0 exists for the store below: a renderer with 0 slots gets one. One with 3
    // slots is left alone, so slots 1 and 2 keep their materials.
    if (renderer.GetMaterialCount() < 2)
        renderer.SetMaterialCount(1);
    // A slot refers to its material by instance id, so the id from the wrapper is enough and the
    // native material is not needed here.
    renderer.SetMaterial(PPtr<Material>(ScriptingObjectToInstanceID(Wrapper(value_))), 0);
}
VornaEngine_Material_t* VornaEngine_Renderer_get_sharedMaterial(VornaEngine_Renderer_t* self)
{
    return MaterialWrapper(ScriptingNative<Renderer>(self).GetSharedMaterial(0));
}
void VornaEngine_Renderer_set_sharedMaterial_VornaEngine_Material(VornaEngine_Renderer_t* self,
                                                                  VornaEngine_Material_t* value_)
{
    // Assigning is the same for both properties: the slot takes the given material and no instance
    // is made. Only the getters differ.
    VornaEngine_Renderer_set_material_VornaEngine_Material(self, value_);
}
ManagedArray* VornaEngine_Renderer_get_sharedMaterials(VornaEngine_Renderer_t* self)
{
    Renderer& renderer = ScriptingNative<Renderer>(self);
    // Element i is slot i, so an array read here and assigned to sharedMaterials puts the
    // materials back in the same slots.
    return NewScriptObjectArray(Material::kClassID, uint32_t(renderer.GetMaterialCount()),
                                [&](uint32_t i) -> Object* { return renderer.GetSharedMaterial(int(i)); });
}
// One slot per element: the element's material id, 0 for null or a material that no longer exists.
void VornaEngine_Renderer_set_sharedMaterials_VornaEngine_MaterialArray(VornaEngine_Renderer_t* self, ManagedArray* value_)
{
    Renderer& renderer = ScriptingNative<Renderer>(self);
    // A null array counts as an empty one: it sets the slot count to 0 and does not raise.
    const uint32_t count = value_ != nullptr ? zentu::vm::ZentuApiArrayLength(value_) : 0;
    // The count is set before the loop so that slots 0 to count - 1 exist when they are stored to.
    // A renderer with 4 slots that is given 2 elements ends with 2.
    renderer.SetMaterialCount(int(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        Material* material = ScriptingNativeOrNull<Material>(ScriptObjectArrayElement(value_, i));
        // A null element still uses up its index: for {A, null, B} the slots hold A's id, 0 and
        // B's id.
        renderer.SetMaterial(PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0), int(i));
    }
}
ManagedArray* VornaEngine_Renderer_get_materials(VornaEngine_Renderer_t* self)
{
    Renderer& renderer = ScriptingNative<Renderer>(self);
    // Asks for an own instance in every slot, even if the script goes on to use just one element;
    // sharedMaterials does without them.
    return NewScriptObjectArray(Material::kClassID, uint32_t(renderer.GetMaterialCount()),
                                [&](uint32_t i) -> Object* { return renderer.GetOwnMaterial(int(i)); });
}
// The world box of the renderer's game object, as the engine's object bounds query computes it (the
// renderer's own box while it has content on an active object, else its mesh filter's mesh or its sprite
// placed by the transform); the empty box for a renderer on no game object.
void VornaEngine_Renderer_INTERNAL_get_bounds_VornaEngine_BoundsRef(VornaEngine_Renderer_t* self, VornaEngine_Bounds_t* value_)
{
    GameObject* gameObject = ScriptingNative<Renderer>(self).GetGameObjectPtr();
    // AABB takes a centre and an extent, so the fallback is a box of zero size at the world
    // origin.
    const AABB box = gameObject != nullptr ? CalculateWorldBoundsOfObject(*gameObject) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    *value_ = VornaEngine_Bounds_t{FromNative(box.GetCenter()), FromNative(box.GetExtent())};
}
int32_t VornaEngine_Renderer_get_sortingLayerID(VornaEngine_Renderer_t* self)
{
    return int32_t(ScriptingNative<Renderer>(self).GetSortingLayerID());
}
int32_t VornaEngine_Renderer_get_sortingOrder(VornaEngine_Renderer_t* self)
{
    return ScriptingNative<Renderer>(self).GetSortingOrder();
}

// ---- VornaEngine.Light ----

void VornaEngine_Light_INTERNAL_get_color_VornaEngine_ColorRef(VornaEngine_Light_t* self, VornaEngine_Color_t* value_)
{
    // The colour is delivered by writing into the caller's struct; the function itself returns
    // nothing.
    AsColor(value_) = ScriptingNative<Light>(self).GetColor();
}
void VornaEngine_Light_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_Light_t* self, VornaEngine_Color_t* value_)
{
    ScriptingNative<Light>(self).SetColor(AsColor(value_));
}

// ---- VornaEngine.GUITexture, VornaEngine.GUIText ----

void VornaEngine_GUITexture_INTERNAL_get_color_VornaEngine_ColorRef(VornaEngine_GUITexture_t* self,
                                                                   VornaEngine_Color_t* value_)
{
    AsColor(value_) = ScriptingNative<GUITexture>(self).GetColor();
}
void VornaEngine_GUITexture_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_GUITexture_t* self,
                                                                   VornaEngine_Color_t* value_)
{
    ScriptingNative<GUITexture>(self).SetColor(AsColor(value_));
}
void VornaEngine_GUITexture_set_texture_VornaEngine_Texture(VornaEngine_GUITexture_t* self,
                                                           VornaEngine_Texture_t* value_)
{
    ScriptingNative<GUITexture>(self).SetTexture(ScriptingNativeOrNull<Texture>(value_));
}
// The element's own copy of its material, or of the built-in "Font.mat" when it has none; the copy becomes
// the element's material, so later calls return the same one.
VornaEngine_Material_t* VornaEngine_GUIText_get_material(VornaEngine_GUIText_t* self)
{
    GUIText& text = ScriptingNative<GUIText>(self);
    Material* material = text.GetMaterial();
    if (material == nullptr)
    {
        // The class test protects the static_cast. If the registry has no such resource, or one of
        // another class, material stays null and is passed on like that.
        Object* builtin = GetBuiltinResourceRegistry().GetResource(Material::kClassID, "Font.mat");
        if (builtin != nullptr && builtin->IsDerivedFrom(Material::kClassID))
            material = static_cast<Material*>(builtin);
    }
    // The text element is passed as the owner of the copy. Getting the same pointer back means
    // that the element already had its own material.
    Material* instance = Material::GetInstantiatedMaterial(material, text, 0);
    // On the first read the instance differs from the assigned or built-in material and is stored.
    // On the next read GetMaterial returns that instance, the pointers are equal and the setter is
    // skipped.
    if (instance != material)
        text.SetMaterial(instance);
    return MaterialWrapper(instance);
}

} // namespace zentu::icall
