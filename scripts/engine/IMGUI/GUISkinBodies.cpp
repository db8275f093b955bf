// GUISkin and GUISettings: the twenty style slots, the lookup by name ignoring letter case (the class
// library has no case-insensitive comparer, so the table's keys are the names lower-cased), the shared
// error style, the current skin and its font.
//
// Rules kept: styles are looked up by lower-cased name (the class library has no case-insensitive comparer); one
// empty skin is made when the engine has no "GameSkin/GameSkin.guiskin" resource.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Skin = VornaEngine::GUISkin;
using Style = VornaEngine::GUIStyle;

namespace
{
// Sizes the name list and the registration order alike. A name removed from the list would still
// compile and leave a null pointer in the last place, so the count, both lists and the skin's
// fields must change together.
constexpr int kSlotCount = 20;
// The slots' own names, in slot order.
constexpr const char* kSlotNames[kSlotCount] = {
    "box",
    "button",
    "toggle",
    "label",
    "textfield",
    "textarea",
    "window",
    "horizontalslider",
    "horizontalsliderthumb",
    "verticalslider",
    "verticalsliderthumb",
    "horizontalscrollbar",
    "horizontalscrollbarthumb",
    "horizontalscrollbarleftbutton",
    "horizontalscrollbarrightbutton",
    "verticalscrollbar",
    "verticalscrollbarthumb",
    "verticalscrollbarupbutton",
    "verticalscrollbardownbutton",
    "scrollview",
};
// Slots are filled and registered in this order: the window before the text slots.
constexpr int kRegistrationOrder[kSlotCount] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// The twenty slot fields follow each other in the skin, all of one type.
Style** Slots(Skin* self) { return &self->m_box; }

// Reads the reference stored in the array, which may be null. The callers check the array itself
// for null and keep the index below its length.
Style* CustomStyle(zentu::vm::ManagedArray* styles, uint32_t index)
{
    return *static_cast<Style**>(
        zentu::vm::ZentuArrayGetElementAddress(styles, sizeof(Style*), static_cast<int32_t>(index)));
}

// Goes through the engine object's own conversion to bool and not a plain pointer test, so that a
// skin which has been destroyed can be told apart although its pointer is not null.
bool Alive(VornaEngine::Object* object) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(object); }

void Log(int32_t level, ManagedString* text)
{
    auto* message = reinterpret_cast<ManagedObject*>(text);
    if (level == 0)
        VornaEngine::Debug::Log(message);
    else if (level == 1)
        Call_VornaEngine_Debug_LogWarning_Object(message);
    else
        Call_VornaEngine_Debug_LogError_Object(message);
}
ManagedString* Literal(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

// Lower-cases the name so that "Button" and "button" reach the same entry. A null name raises the
// argument exception here, before the table is touched.
ManagedString* LookupKey(ManagedString* name)
{
    if (name == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("key"));
    return reinterpret_cast<ManagedString*>(reinterpret_cast<System::String*>(name)->ToLowerInvariant());
}

// One style shared by all skins, made on first demand. Callers get the same object each time, so a
// change to it shows wherever a lookup has failed. Its red text and stretching are set in
// BuildStyleCache.
Style* ErrorStyle()
{
    auto* statics = Statics_VornaEngine_GUISkin();
    if (statics->ms_Error == nullptr)
        statics->ms_Error = New_VornaEngine_GUIStyle();
    return statics->ms_Error;
}

// The lookup has to be rebuilt after the change, or the name would still lead to the old style.
// Setting null does not leave the slot empty, because the rebuild fills it with a new style.
void SetSlot(Skin* self, int slot, Style* value)
{
    Slots(self)[slot] = value;
    self->Apply();
}
} // namespace

void VornaEngine_GUISettings_ctor(VornaEngine::GUISettings* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_DoubleClickSelectsWord = true;
    self->m_TripleClickSelectsLine = true;
    self->m_CursorColor = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    self->m_CursorFlashSpeed = -1.0f;
    self->m_SelectionColor = VornaEngine::Color{0.5f, 0.5f, 1.0f, 1.0f};
}

void VornaEngine_GUISkin_ctor(Skin* self, const ZentuMethod*)
{
    // The settings exist before the base constructor runs, in the order of a C# field initializer.
    self->m_Settings = New_VornaEngine_GUISettings();
    Call_VornaEngine_ScriptableObject_ctor(self);
    // The array starts with one element that is null, which is why the loops over the custom
    // styles skip null entries.
    self->m_CustomStyles =
        zentu::vm::ZentuArrayNewFromElementClass(engine::ClassOf(zentu::gen::kType_VornaEngine_GUIStyle), 1);
}

void VornaEngine_GUISkin_OnEnable(Skin* self, const ZentuMethod*)
{
    // This must come first: it fills empty slots and replaces the lookup table, so a table pointer
    // taken earlier would refer to the old one.
    self->Apply();
    // Every style the lookup holds, each once: a slot hidden by a custom style of its name is not among them.
    auto* lookup = self->styleLookup;
    // Refreshes a style only if its name leads back to that very object. If a custom style is
    // called "Button", the lookup gives that one for "button", so slot 1 is passed over and the
    // custom style is refreshed in the loop below.
    auto refresh = [&](Style* style, ManagedString* name)
    {
        Style* found = nullptr;
        if (style != nullptr && name != nullptr &&
            Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_GUIStyle_TryGetValue_TKey_TValueRef(
                lookup, LookupKey(name), &found) &&
            found == style)
            style->InternalOnAfterDeserialize();
    };
    for (int slot : kRegistrationOrder)
        refresh(Slots(self)[slot], Literal(kSlotNames[slot]));
    if (self->m_CustomStyles != nullptr)
        for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(self->m_CustomStyles); ++i)
        {
            Style* style = CustomStyle(self->m_CustomStyles, i);
            if (style == nullptr)
                continue;
            // A custom style met again under an earlier custom style's name was refreshed already.
            bool earlier = false;
            // With the same style at places 0 and 2, the scan for place 2 stops at place 0 and the
            // second refresh is skipped.
            for (uint32_t j = 0; j < i && !earlier; ++j)
                earlier = CustomStyle(self->m_CustomStyles, j) == style;
            if (!earlier)
                refresh(style, style->name());
        }
}

VornaEngine::Font* VornaEngine_GUISkin_get_font(Skin* self, const ZentuMethod*) { return self->m_Font; }
void VornaEngine_GUISkin_set_font_VornaEngine_Font(Skin* self, VornaEngine::Font* value_, const ZentuMethod*)
{
    self->m_Font = value_;
    Skin* current = Statics_VornaEngine_GUISkin()->current;
    // The default font belongs to the current skin, so changing the font of another skin leaves it
    // alone. MakeCurrent passes the font on when such a skin is chosen later.
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(current, self))
        VornaEngine::GUIStyle::SetDefaultFont(value_);
    self->Apply();
}

// Each use makes a getter and a setter for one slot. The number must match the place of the name
// in kSlotNames and of the field in the skin, since all three are tied together only by position.
#define VORNA_SKIN_SLOT(property, slot)                                                                                \
    Style* VornaEngine_GUISkin_get_##property(Skin* self, const ZentuMethod*) { return Slots(self)[slot]; }            \
    void VornaEngine_GUISkin_set_##property##_VornaEngine_GUIStyle(Skin* self, Style* value_, const ZentuMethod*)      \
    {                                                                                                                  \
        SetSlot(self, slot, value_);                                                                                   \
    }
VORNA_SKIN_SLOT(box, 0)
VORNA_SKIN_SLOT(button, 1)
VORNA_SKIN_SLOT(toggle, 2)
VORNA_SKIN_SLOT(label, 3)
VORNA_SKIN_SLOT(textField, 4)
VORNA_SKIN_SLOT(textArea, 5)
VORNA_SKIN_SLOT(window, 6)
VORNA_SKIN_SLOT(horizontalSlider, 7)
VORNA_SKIN_SLOT(horizontalSliderThumb, 8)
VORNA_SKIN_SLOT(verticalSlider, 9)
VORNA_SKIN_SLOT(verticalSliderThumb, 10)
VORNA_SKIN_SLOT(horizontalScrollbar, 11)
VORNA_SKIN_SLOT(horizontalScrollbarThumb, 12)
VORNA_SKIN_SLOT(horizontalScrollbarLeftButton, 13)
VORNA_SKIN_SLOT(horizontalScrollbarRightButton, 14)
VORNA_SKIN_SLOT(verticalScrollbar, 15)
VORNA_SKIN_SLOT(verticalScrollbarThumb, 16)
VORNA_SKIN_SLOT(verticalScrollbarUpButton, 17)
VORNA_SKIN_SLOT(verticalScrollbarDownButton, 18)
VORNA_SKIN_SLOT(scrollView, 19)
#undef VORNA_SKIN_SLOT

zentu::vm::ManagedArray* VornaEngine_GUISkin_get_customStyles(Skin* self, const ZentuMethod*)
{
    // Returns the skin's own array, not a copy. An element written into it is not in the lookup
    // until the next rebuild, which assigning the array through the setter brings about.
    return self->m_CustomStyles;
}
void VornaEngine_GUISkin_set_customStyles_VornaEngine_GUIStyleArray(Skin* self, zentu::vm::ManagedArray* value_,
                                                                    const ZentuMethod*)
{
    self->m_CustomStyles = value_;
    self->Apply();
}
VornaEngine::GUISettings* VornaEngine_GUISkin_get_settings(Skin* self, const ZentuMethod*) { return self->m_Settings; }
Style* VornaEngine_GUISkin_get_error(const ZentuMethod*) { return ErrorStyle(); }

void VornaEngine_GUISkin_Apply(Skin* self, const ZentuMethod*)
{
    // Null custom styles are only reported. The lookup is still built, from the twenty slots
    // alone.
    if (self->m_CustomStyles == nullptr)
        Log(0, Literal("The skin's custom styles are null: only its built-in styles are looked up."));
    self->BuildStyleCache();
}

// Fills the empty slots and builds a new table, so names that are no longer in use disappear with
// the old one. The slots go in first and the custom styles after them: on equal names the later
// entry replaces the earlier, so a custom style hides a slot and the last of several custom styles
// wins.
void VornaEngine_GUISkin_BuildStyleCache(Skin* self, const ZentuMethod*)
{
    Style** slots = Slots(self);
    for (int slot : kRegistrationOrder)
        if (slots[slot] == nullptr)
            slots[slot] = New_VornaEngine_GUIStyle();
    auto* lookup = New_System_Collections_Generic_Dictionary_2_String_VornaEngine_GUIStyle();
    self->styleLookup = lookup;
    for (int slot : kRegistrationOrder)
    {
        ManagedString* name = Literal(kSlotNames[slot]);
        Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_GUIStyle_set_Item_TKey_TValue(lookup, name,
                                                                                                      slots[slot]);
        // The style in a slot always takes the slot's name, whatever it was called before. The
        // listed names are already lower case, so they serve as keys unchanged.
        slots[slot]->set_name(name);
    }
    if (self->m_CustomStyles != nullptr)
        for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(self->m_CustomStyles); ++i)
        {
            Style* style = CustomStyle(self->m_CustomStyles, i);
            if (style != nullptr)
                Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_GUIStyle_set_Item_TKey_TValue(
                    lookup, LookupKey(style->name()), style);
        }
    Style* error = ErrorStyle();
    error->set_stretchHeight(true);
    error->normal()->set_textColor(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
}

Style* VornaEngine_GUISkin_FindStyle_String(Skin* self, ManagedString* styleName_, const ZentuMethod*)
{
    // A destroyed skin answers with null before the name is looked at, so even a null name raises
    // nothing in that case.
    if (!Alive(self))
    {
        Log(2, Literal("The skin has been destroyed: it finds no styles."));
        return nullptr;
    }
    // The table is built on first use if nothing has applied the skin yet.
    if (self->styleLookup == nullptr)
        self->BuildStyleCache();
    Style* found = nullptr;
    // A name that is not found leaves the result null and logs nothing; GetStyle adds the warning
    // and the fallback.
    Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_GUIStyle_TryGetValue_TKey_TValueRef(
        self->styleLookup, LookupKey(styleName_), &found);
    return found;
}

// Unlike FindStyle, this does not return null: a missing style gives a warning with its name, the
// skin's name and the current event, and then the shared error style, so the caller can go on
// drawing.
Style* VornaEngine_GUISkin_GetStyle_String(Skin* self, ManagedString* styleName_, const ZentuMethod*)
{
    if (Style* style = self->FindStyle(styleName_))
        return style;
    auto* type = engine::Box(zentu::gen::kType_VornaEngine_EventType, VornaEngine::Event::current()->type());
    ManagedString* name = self->name();
    Log(1, engine::FormatBoxed(
               "Unable to find style '{0}' in skin '{1}' {2}",
               {reinterpret_cast<ManagedObject*>(styleName_), reinterpret_cast<ManagedObject*>(name), type}));
    return ErrorStyle();
}

void VornaEngine_GUISkin_MakeCurrent(Skin* self, const ZentuMethod*)
{
    Statics_VornaEngine_GUISkin()->current = self;
    // The default font follows the skin. It is passed on even when the skin has none, so the
    // previous skin's font does not stay in force.
    VornaEngine::GUIStyle::SetDefaultFont(self->m_Font);
}

Style* VornaEngine_GUISkin_StyleFromName_String(ManagedString* str_, const ZentuMethod*)
{
    Skin* current = Statics_VornaEngine_GUISkin()->current;
    // Without a usable current skin the name is not looked up at all, and the caller still gets a
    // style object to work with.
    if (!Alive(current))
    {
        Log(2, Literal("There is no current GUI skin: styles can only be named inside OnGUI."));
        return ErrorStyle();
    }
    return current->GetStyle(str_);
}
