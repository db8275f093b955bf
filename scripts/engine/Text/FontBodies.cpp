// VornaEngine.Font: the texture-rebuild event of every font and the callback of one, run by
// InvokeTextureRebuilt_Internal when the engine rebuilt a font's texture (the event's handlers first).
#include "VornaEngine.gen.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ZentuMethod;
using Font = VornaEngine::Font;
using FontAction = System_Action_1_VornaEngine_Font_t;
using RebuildCallback = VornaEngine_Font_FontTextureRebuildCallback_t;

ZENTU_DELEGATE_CTOR(VornaEngine_Font_FontTextureRebuildCallback)
void VornaEngine_Font_FontTextureRebuildCallback_Invoke(RebuildCallback* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}

namespace
{
System::Delegate* AsDelegate(void* d) { return reinterpret_cast<System::Delegate*>(d); }
} // namespace

// The combined handlers must still be an Action<Font>: anything else raises InvalidCastException.
void VornaEngine_Font_add_textureRebuilt_System_Action_1_VornaEngine_Font(FontAction* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Font();
    statics->s_TextureRebuilt = Cast_System_Action_1_VornaEngine_Font(
        System::Delegate::Combine(AsDelegate(statics->s_TextureRebuilt), AsDelegate(value_)));
}
void VornaEngine_Font_remove_textureRebuilt_System_Action_1_VornaEngine_Font(FontAction* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Font();
    statics->s_TextureRebuilt = Cast_System_Action_1_VornaEngine_Font(
        System::Delegate::Remove(AsDelegate(statics->s_TextureRebuilt), AsDelegate(value_)));
}

RebuildCallback* VornaEngine_Font_get_textureRebuildCallback(Font* self, const ZentuMethod*)
{
    return self->m_FontTextureRebuildCallback;
}
void VornaEngine_Font_set_textureRebuildCallback_VornaEngine_Font_FontTextureRebuildCallback(Font* self,
                                                                                             RebuildCallback* value_,
                                                                                             const ZentuMethod*)
{
    self->m_FontTextureRebuildCallback = value_;
}

// A null font still reaches the event's handlers; it raises NullReferenceException only at its callback.
void VornaEngine_Font_InvokeTextureRebuilt_Internal_VornaEngine_Font(Font* font_, const ZentuMethod*)
{
    if (FontAction* handlers = Statics_VornaEngine_Font()->s_TextureRebuilt)
        Call_System_Action_1_VornaEngine_Font_Invoke_T(handlers, font_);
    if (RebuildCallback* callback = zentu::gen::NotNull(font_)->m_FontTextureRebuildCallback)
        Call_VornaEngine_Font_FontTextureRebuildCallback_Invoke(callback);
}
