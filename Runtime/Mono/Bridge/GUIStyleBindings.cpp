// Natives of the GUI style classes ("VornaEngine.GUIStyle::…", "VornaEngine.GUIStyleState::…",
// "VornaEngine.RectOffset::…"): each managed wrapper holds the address of its native record in its first
// field (a style's own record, or a state or offset record inside a style's). Records are made by Init and
// freed by Cleanup; every other instance call on a wrapper or handle that is null raises
// NullReferenceException "GetRef". Backgrounds and fonts are stored as instance ids and resolved on read.
// Main thread (Cleanup also on the finalizer thread).
#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// Moves GUI style data between managed wrappers and the native records whose addresses they carry.
// The instance accessors go through Style, State or Offset, which all end in Ref, so the null
// checks sit in one place; the line height call takes a raw record address and makes the same
// check itself. A style hands out the addresses of the state and offset records inside it, and a
// write through a wrapper holding such an address changes the style directly. Init has to run
// before the accessors, and Cleanup clears the handle, so a later access raises.
struct VornaEngine_GUIStyle_t;
struct VornaEngine_GUIStyleState_t;
struct VornaEngine_RectOffset_t;
struct VornaEngine_Texture2D_t;
struct VornaEngine_Font_t;
struct VornaEngine_Color_t;


namespace
{
// The wrapper's record address: its first field.
template <class Wrapper>
void*& HandleOf(Wrapper* wrapper)
{
    // The handle sits directly behind the object header, hence the offset of
    // sizeof(ManagedObject); a managed field placed ahead of it would break every accessor here.
    // It is returned by reference so that Create and Release can write it. Nothing is tested, so
    // callers check the wrapper first.
    return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(wrapper) + sizeof(ManagedObject));
}

// The record of a wrapper, raising on a null wrapper or handle.
template <class Record, class Wrapper>
Record& Ref(Wrapper* wrapper)
{
    // The wrapper must be tested before the handle, because HandleOf reads through the wrapper.
    if (wrapper == nullptr || HandleOf(wrapper) == nullptr)
        RaiseNullReferenceException("GetRef");
    // The cast cannot check the record's type: the caller's template argument decides it, so a
    // wrapper type and its record type must stay paired.
    return *static_cast<Record*>(HandleOf(wrapper));
}

// These three fix the pairing of wrapper and record, so an accessor given the wrong wrapper type
// does not compile.
GUIStyle& Style(VornaEngine_GUIStyle_t* self) { return Ref<GUIStyle>(self); }
GUIStyleState& State(VornaEngine_GUIStyleState_t* self) { return Ref<GUIStyleState>(self); }
RectOffset& Offset(VornaEngine_RectOffset_t* self) { return Ref<RectOffset>(self); }

// Frees the wrapper's own record; nothing for a null wrapper or handle.
template <class Record, class Wrapper>
void Release(Wrapper* wrapper)
{
    // Only the wrapper needs a test, since deleting a null record does nothing.
    if (wrapper == nullptr)
        return;
    void*& handle = HandleOf(wrapper);
    delete static_cast<Record*>(handle);
    // Clearing the handle makes a second Cleanup do nothing and turns a later access into a
    // NullReferenceException instead of a read of freed memory.
    handle = nullptr;
}

// Makes the default record for a wrapper and stores its address. An earlier handle is not looked
// at, so this belongs on a wrapper that has no record yet.
template <class Record, class Wrapper>
void Create(Wrapper* wrapper)
{
    if (wrapper == nullptr)
        RaiseNullReferenceException("GetRef");
    HandleOf(wrapper) = new Record();
}

// The managed object of an engine object named by instance id; null for 0 or a missing object.
ManagedObject* ManagedObjectFor(int32_t instanceID)
{
    // Id 0 means no reference and skips the lookup.
    return instanceID != 0 ? GetOrCreateManagedWrapper(PPtr<Object>(instanceID).Get()) : nullptr;
}
} // namespace

namespace zentu::icall
{

// ---- RectOffset ----

void VornaEngine_RectOffset_Init(VornaEngine_RectOffset_t* self) { Create<RectOffset>(self); }
// Only for a record made by Init: an address from GetRectOffsetPtr lies inside a GUIStyle and is
// not an allocation that can be deleted by itself.
void VornaEngine_RectOffset_Cleanup(VornaEngine_RectOffset_t* self) { Release<RectOffset>(self); }
int32_t VornaEngine_RectOffset_get_left(VornaEngine_RectOffset_t* self) { return Offset(self).left; }
// The four side setters store the value as given; a negative one is neither refused nor clamped
// here.
void VornaEngine_RectOffset_set_left_Int32(VornaEngine_RectOffset_t* self, int32_t value_) { Offset(self).left = value_; }
int32_t VornaEngine_RectOffset_get_right(VornaEngine_RectOffset_t* self) { return Offset(self).right; }
void VornaEngine_RectOffset_set_right_Int32(VornaEngine_RectOffset_t* self, int32_t value_)
{
    Offset(self).right = value_;
}
int32_t VornaEngine_RectOffset_get_top(VornaEngine_RectOffset_t* self) { return Offset(self).top; }
void VornaEngine_RectOffset_set_top_Int32(VornaEngine_RectOffset_t* self, int32_t value_) { Offset(self).top = value_; }
int32_t VornaEngine_RectOffset_get_bottom(VornaEngine_RectOffset_t* self) { return Offset(self).bottom; }
void VornaEngine_RectOffset_set_bottom_Int32(VornaEngine_RectOffset_t* self, int32_t value_)
{
    Offset(self).bottom = value_;
}
int32_t VornaEngine_RectOffset_get_horizontal(VornaEngine_RectOffset_t* self) { return Offset(self).GetHorizontal(); }
int32_t VornaEngine_RectOffset_get_vertical(VornaEngine_RectOffset_t* self) { return Offset(self).GetVertical(); }
VornaEngine_Rect_t VornaEngine_RectOffset_INTERNAL_CALL_Remove_VornaEngine_RectOffset_VornaEngine_RectRef(
    VornaEngine_RectOffset_t* self_, VornaEngine_Rect_t* rect_)
{
    // The offsets are resolved first, so a null wrapper raises before rect_ is read. rect_ itself
    // is not tested and must point to a rectangle; the result is returned, not written back
    // through it.
    const RectOffset& offsets = Offset(self_);
    return FromNative(offsets.Remove(ToNative(*rect_)));
}

// ---- GUIStyleState ----

void VornaEngine_GUIStyleState_Init(VornaEngine_GUIStyleState_t* self) { Create<GUIStyleState>(self); }
// As with RectOffset, only a record made by Init may be freed this way, not one that lies inside a
// style.
void VornaEngine_GUIStyleState_Cleanup(VornaEngine_GUIStyleState_t* self) { Release<GUIStyleState>(self); }
// The referenced 2D texture; null for none, one that is gone, or an object of another class.
VornaEngine_Texture2D_t* VornaEngine_GUIStyleState_GetBackgroundInternal(VornaEngine_GUIStyleState_t* self)
{
    const int32_t id = State(self).background;
    Object* object = id != 0 ? PPtr<Object>(id).Get() : nullptr;
    // An id is a plain number that can name an object of another class, so the class is checked
    // before the wrapper is cast to a texture.
    return object != nullptr && object->IsDerivedFrom(Texture2D::kClassID)
               ? reinterpret_cast<VornaEngine_Texture2D_t*>(GetOrCreateManagedWrapper(object))
               : nullptr;
}
void VornaEngine_GUIStyleState_SetBackgroundInternal_VornaEngine_Texture2D(VornaEngine_GUIStyleState_t* self,
                                                                           VornaEngine_Texture2D_t* value_)
{
    // Only the id is kept, not a pointer, which is why the getter has to look the texture up again
    // and may find it gone.
    State(self).background = ScriptingObjectToInstanceID(reinterpret_cast<ScriptingObjectPtr>(value_));
}
void VornaEngine_GUIStyleState_INTERNAL_set_textColor_VornaEngine_ColorRef(VornaEngine_GUIStyleState_t* self,
                                                                           VornaEngine_Color_t* value_)
{
    // The managed color is read in place as a ColorRGBAf, so both types must keep the same layout,
    // and value_ must not be null.
    State(self).textColor = *reinterpret_cast<const ColorRGBAf*>(value_);
}

// ---- GUIStyle ----

void VornaEngine_GUIStyle_Init(VornaEngine_GUIStyle_t* self) { Create<GUIStyle>(self); }
// Frees the state and offset records along with the style that contains them, so addresses from
// GetStyleStatePtr and GetRectOffsetPtr must not be used afterwards.
void VornaEngine_GUIStyle_Cleanup(VornaEngine_GUIStyle_t* self) { Release<GUIStyle>(self); }
VornaEngine_Font_t* VornaEngine_GUIStyle_GetFontInternal(VornaEngine_GUIStyle_t* self)
{
    // Reports the style's own font only: a style without one gives null here, while the line
    // height falls back to the default font.
    return reinterpret_cast<VornaEngine_Font_t*>(ManagedObjectFor(Style(self).m_Font));
}
void VornaEngine_GUIStyle_SetDefaultFont_VornaEngine_Font(VornaEngine_Font_t* font_)
{
    // The default font is shared by all styles, so there is no wrapper argument.
    SetGUIStyleDefaultFont(ScriptingObjectToInstanceID(reinterpret_cast<ScriptingObjectPtr>(font_)));
}
// The line spacing of the style's font (or the default font) at the style's size; 0 without a font.
float VornaEngine_GUIStyle_Internal_GetLineHeight_IntPtr(intptr_t target_)
{
    // target_ is the record's own address, not a wrapper, so Ref cannot be used and the null check
    // is repeated here.
    if (target_ == 0)
        RaiseNullReferenceException("GetRef");
    const GUIStyle& style = *reinterpret_cast<const GUIStyle*>(target_);
    const Font* font = PPtr<Font>(GetGUIStyleFont(style)).Get();
    return font != nullptr ? font->GetLineSpacing(style.m_FontSize) : 0.0f;
}
intptr_t VornaEngine_GUIStyle_GetStyleStatePtr_Int32(VornaEngine_GUIStyle_t* self, int32_t idx_)
{
    // The address points into the style's record and is valid only as long as that record. The
    // index is passed on as it came; its range is a matter for GetState.
    return reinterpret_cast<intptr_t>(&Style(self).GetState(idx_));
}
intptr_t VornaEngine_GUIStyle_GetRectOffsetPtr_Int32(VornaEngine_GUIStyle_t* self, int32_t idx_)
{
    // Same lifetime as a state address: the offset belongs to the style, and writes through it are
    // seen by the style at once.
    return reinterpret_cast<intptr_t>(&Style(self).GetOffset(idx_));
}
ManagedString* VornaEngine_GUIStyle_get_name(VornaEngine_GUIStyle_t* self)
{
    const std::string& name = Style(self).m_Name;
    // The length is passed explicitly, so a zero byte within the name does not cut it short.
    return zentu::vm::ZentuApiStringNewLen(name.data(), static_cast<uint32_t>(name.size()));
}
void VornaEngine_GUIStyle_set_name_String(VornaEngine_GUIStyle_t* self, ManagedString* value_)
{
    // Resolved before the text is converted, so a null style raises first.
    GUIStyle& style = Style(self);
    // A null name is stored as an empty one; get_name then makes a string of length 0 instead of
    // returning null.
    style.m_Name = value_ != nullptr ? ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(value_)) : std::string();
}
int32_t VornaEngine_GUIStyle_get_imagePosition(VornaEngine_GUIStyle_t* self) { return Style(self).m_ImagePosition; }
void VornaEngine_GUIStyle_set_alignment_VornaEngine_TextAnchor(VornaEngine_GUIStyle_t* self, int32_t value_)
{
    // The enum crosses as a plain integer and is stored without a range check; the font style is
    // handled the same way.
    Style(self).m_Alignment = value_;
}
bool VornaEngine_GUIStyle_get_wordWrap(VornaEngine_GUIStyle_t* self) { return Style(self).m_WordWrap; }
void VornaEngine_GUIStyle_set_wordWrap_Boolean(VornaEngine_GUIStyle_t* self, bool value_)
{
    Style(self).m_WordWrap = value_;
}
void VornaEngine_GUIStyle_INTERNAL_set_contentOffset_VornaEngine_Vector2Ref(VornaEngine_GUIStyle_t* self,
                                                                            VornaEngine_Vector2_t* value_)
{
    // Copied component by component, so unlike the text color this does not depend on the two
    // vector types sharing a layout.
    Style(self).m_ContentOffset = Vector2f(value_->x, value_->y);
}
float VornaEngine_GUIStyle_get_fixedWidth(VornaEngine_GUIStyle_t* self) { return Style(self).m_FixedWidth; }
float VornaEngine_GUIStyle_get_fixedHeight(VornaEngine_GUIStyle_t* self) { return Style(self).m_FixedHeight; }
void VornaEngine_GUIStyle_set_fixedWidth_Single(VornaEngine_GUIStyle_t* self, float value_) { Style(self).m_FixedWidth = value_; }
void VornaEngine_GUIStyle_set_fixedHeight_Single(VornaEngine_GUIStyle_t* self, float value_) { Style(self).m_FixedHeight = value_; }
bool VornaEngine_GUIStyle_get_stretchWidth(VornaEngine_GUIStyle_t* self) { return Style(self).m_StretchWidth; }
void VornaEngine_GUIStyle_set_stretchWidth_Boolean(VornaEngine_GUIStyle_t* self, bool value_)
{
    Style(self).m_StretchWidth = value_;
}
bool VornaEngine_GUIStyle_get_stretchHeight(VornaEngine_GUIStyle_t* self) { return Style(self).m_StretchHeight; }
void VornaEngine_GUIStyle_set_stretchHeight_Boolean(VornaEngine_GUIStyle_t* self, bool value_)
{
    Style(self).m_StretchHeight = value_;
}
void VornaEngine_GUIStyle_set_fontSize_Int32(VornaEngine_GUIStyle_t* self, int32_t value_)
{
    // GetLineHeight reads this size at each call, so a change shows in the next line height
    // without any further step.
    Style(self).m_FontSize = value_;
}
void VornaEngine_GUIStyle_set_fontStyle_VornaEngine_FontStyle(VornaEngine_GUIStyle_t* self, int32_t value_)
{
    Style(self).m_FontStyle = value_;
}

} // namespace zentu::icall
