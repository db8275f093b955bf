// Natives of the font's internal calls ("VornaEngine.Font::…": glyph queries, character requests, the
// font's names, size and material) and the script notification of a rebuilt font texture, which calls
// the managed Font.InvokeTextureRebuilt_Internal. Main thread.
#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;

struct VornaEngine_Object_t;
struct VornaEngine_Font_t;
struct VornaEngine_Material_t;
struct VornaEngine_CharacterInfo_t;

namespace
{

// The script CharacterInfo, field for field: index, uv, vert, width, size, style, and the flag as one byte.
struct ScriptCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};
static_assert(sizeof(Rectf) == 16, "Rect crosses as four floats");
static_assert(offsetof(ScriptCharacterInfo, width) == 36 && offsetof(ScriptCharacterInfo, flipped) == 48,
              "CharacterInfo crosses with its flag at byte 48");

Font& Self(VornaEngine_Font_t* self)
{
    return ScriptingObjectToNativeChecked<Font>(reinterpret_cast<ScriptingObjectPtr>(self));
}

// Font::InvokeTextureRebuiltCallback's script side: nothing without a managed object for the font or
// without the managed method; an exception the scripts throw is logged against the font.
void InvokeFontTextureRebuiltInScripts(Font& font)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return;
    const ScriptingMethod& method = manager->GetCommonClasses().font_InvokeTextureRebuilt_Internal;
    if (!method)
        return;
    ScriptingObjectPtr managed = GetOrCreateManagedWrapper(&font);
    if (managed == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.objectInstanceIDContextForException = font.GetInstanceID();
    invocation.arguments.AddObject(managed);
    invocation.InvokeNoExceptionOut();
}

} // namespace

void RegisterFontScriptCalls() { SetFontTextureRebuiltCall(&InvokeFontTextureRebuiltInScripts); }

namespace zentu::icall
{

// The material the font's reference names; null when it names nothing, a destroyed object or no material.
VornaEngine_Material_t* VornaEngine_Font_get_material(VornaEngine_Font_t* self)
{
    Object* object = Self(self).m_DefaultMaterial.Get();
    return object != nullptr && object->IsDerivedFrom(Material::kClassID)
               ? reinterpret_cast<VornaEngine_Material_t*>(GetOrCreateManagedWrapper(object))
               : nullptr;
}

ManagedArray* VornaEngine_Font_get_fontNames(VornaEngine_Font_t* self)
{
    const std::vector<std::string>& names = Self(self).m_FontNames;
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(
        zentu::vm::ZentuApiClassFromName(zentu::vm::ZentuApiGetCorlibImage(), "System", "String"),
        static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
    {
        ManagedString* name = zentu::vm::ZentuApiStringNewLen(names[i].data(), static_cast<uint32_t>(names[i].size()));
        *static_cast<ManagedString**>(
            zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), static_cast<int32_t>(i))) = name;
    }
    return array;
}

bool VornaEngine_Font_get_dynamic(VornaEngine_Font_t* self) { return Self(self).IsDynamic(); }

int32_t VornaEngine_Font_get_fontSize(VornaEngine_Font_t* self) { return Self(self).m_FontSize; }

bool VornaEngine_Font_HasCharacter_Char(VornaEngine_Font_t* self, char16_t c_) { return Self(self).HasCharacter(c_); }

void VornaEngine_Font_RequestCharactersInTexture_String_Int32_VornaEngine_FontStyle(VornaEngine_Font_t* self,
                                                                                   ManagedString* characters_,
                                                                                   int32_t size_, int32_t style_)
{
    Font& font = Self(self);
    // Managed text is UTF-16 already; a null text requests nothing.
    const uint16_t* chars = characters_ != nullptr ? reinterpret_cast<const uint16_t*>(characters_->chars) : nullptr;
    const int32_t count = characters_ != nullptr ? characters_->length : 0;
    font.RequestGlyphsForText(chars, count, size_, style_);
}

bool VornaEngine_Font_GetCharacterInfo_Char_VornaEngine_CharacterInfoRef_Int32_VornaEngine_FontStyle(
    VornaEngine_Font_t* self, char16_t ch_, VornaEngine_CharacterInfo_t* info_, int32_t size_, int32_t style_)
{
    Font& font = Self(self);
    if (!font.IsGlyphInTexture(ch_, size_, style_))
        return false;
    auto& info = *reinterpret_cast<ScriptCharacterInfo*>(info_);
    bool flipped = false;
    font.GetGlyphQuad(ch_, size_, style_, info.vert, info.uv, flipped);
    info.index = ch_;
    info.width = font.GetCharacterAdvance(ch_, size_, style_);
    info.size = size_;
    info.style = style_;
    info.flipped = flipped;
    return true;
}

} // namespace zentu::icall
