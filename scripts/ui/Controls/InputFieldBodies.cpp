// VornaEngine.UI.InputField: the edited string with its anchor and focus positions, the content types and
// their character validation, the editing primitives, editing started and ended through the selection,
// the on-screen keyboard copied back every frame on mobile platforms and the GUI's key events in place
// elsewhere, caret moves by character, word and line, the caret from a pointer, the caret blink, and the
// label's visible range with the caret or selection mesh on a hidden child object.
//
// Rules kept: the caret and selection quads bring the generator's cursor y into canvas units by the label's pixels
// per unit, as its x; the text setter stores an empty string for null. The player edits text only through the
// on-screen keyboard; editing in place from key events is shown in the fixture only.
#include <algorithm>
#include <cmath>
#include <string>

#include "scripts/ui/EventSystem/EventSupport.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

using FieldRef = VornaEngine_UI_InputField_t;
using TextRef = VornaEngine_UI_Text_t;
using GeneratorRef = VornaEngine_TextGenerator_t;
using VertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;
using Keyboard = VornaEngine_TouchScreenKeyboard_t;
using EventRef = VornaEngine_Event_t;
using Blink = VornaEngine_UI_InputFieldBlinkCoroutine_t;
using DragOutside = VornaEngine_UI_InputFieldDragCoroutine_t;
using Vec2 = VornaEngine_Vector2_t;

namespace
{
// Values 0 to 8 are row indexes into kPresets in ApplyContentType, so the order here and the order
// of the rows must stay the same. kCustom has no row: it is the upper bound of that table's range
// check, and it marks settings that were changed by hand.
enum ContentTypeValue : int32_t
{
    kStandard = 0, kAutocorrected = 1, kIntegerNumber = 2, kDecimalNumber = 3, kAlphanumeric = 4,
    kName = 5, kEmailAddress = 6, kPassword = 7, kPin = 8, kCustom = 9
};
constexpr int32_t kInputStandard = 0, kInputAutoCorrect = 1, kInputPassword = 2;
constexpr int32_t kValidateNone = 0, kValidateInteger = 1, kValidateDecimal = 2, kValidateAlphanumeric = 3,
                  kValidateName = 4, kValidateEmail = 5;
constexpr int32_t kSingleLine = 0, kMultiLineSubmit = 1, kMultiLineNewline = 2;
// HandleKeyDown answers with one of these two. OnUpdateSelected acts on kEndEdit by ending the
// edit and leaving its event loop.
constexpr int32_t kKeepEditing = 0, kEndEdit = 1;
// Two of the Selectable states, used by ApplyStateTransition, which shows the highlighted state in
// place of later ones once a press has been seen.
constexpr int32_t kPressed = 2, kHighlighted = 1;
constexpr int32_t kRawKeyDown = 4;
constexpr int32_t kLeftButton = 0;
constexpr int32_t kLateBeforeRender = 4;
constexpr int32_t kHideFlagsCaret = 4;

// The validation's three texts: the text already holds a decimal point, already holds an apostrophe, and
// the e-mail special characters.
constexpr char16_t kDecimalPoint[] = u".";
constexpr char16_t kApostrophe[] = u"'";
constexpr char16_t kEmailSpecialCharacters[] = u"!#$%&'*+-/=?^_`{|}~";
constexpr const char* kCaretSuffix = " Input Caret";
constexpr const char* kNoRewindField = "The text entry field's coroutine cannot be rewound.";

// Copies by length, so a zero unit inside the string does not cut it short. Null becomes an empty
// string, which lets callers compare and index the result without a null test of their own.
std::u16string Units(ManagedString* s)
{
    return s != nullptr ? std::u16string(s->chars, static_cast<size_t>(s->length)) : std::u16string();
}
// Edits are made on a native copy and come back through here, so m_Text is replaced by another
// string and not changed in place. The string held in m_TextBeforeEdit therefore keeps its content
// while the player types.
ManagedString* Managed(const std::u16string& s)
{
    return zentu::vm::ZentuStringNewUtf16(s.data(), static_cast<int32_t>(s.size()));
}
int32_t Length(ManagedString* s) { return s != nullptr ? s->length : 0; }
bool Contains(const std::u16string& s, const char16_t* what) { return s.find(what) != std::u16string::npos; }

bool Mobile() { return Call_VornaEngine_Application_get_isMobilePlatform(); }
int32_t Platform() { return Call_VornaEngine_Application_get_platform(); }
// The platforms on which m_HideMobileInput has an effect. On these, with the setting off,
// RebuildCaretMesh returns before it creates or fills a caret; elsewhere get_hideMobileInput
// answers true whatever is stored.
bool KeyboardShowsOwnText(int32_t platform) { return platform == 8 || platform == 11 || platform == 22; }

// Returns a reference to a static slot, so all fields share one keyboard and callers can assign
// through the call. StartEditingNow fills the slot, and EndEditing sets it back to null; null also
// means that dragging and caret placement are allowed in CanDrag.
Keyboard*& SharedKeyboard() { return Statics_VornaEngine_UI_InputField()->s_Keyboard; }

bool HasLiveText(FieldRef* self) { return ui_support::Live(self->m_TextComponent); }
// Both the label and its font must be live. BeginEditing and RefreshLabel return without it, since
// there is nothing to measure or lay out text with.
bool HasFont(FieldRef* self)
{
    return HasLiveText(self) && ui_support::Live(Call_VornaEngine_UI_Text_get_font(self->m_TextComponent));
}
bool Usable(FieldRef* self)
{
    return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self) && CallVirtual_VornaEngine_UI_Selectable_IsInteractable(self);
}
// Measured through get_text, so while the on-screen keyboard supplies the text this is the
// keyboard's length and not that of m_Text. Clamping follows the same rule.
int32_t TextLength(FieldRef* self) { return Length(Call_VornaEngine_UI_InputField_get_text(self)); }
int32_t Anchor(FieldRef* self) { return Call_VornaEngine_UI_InputField_get_effectiveAnchor(self); }
int32_t Focus(FieldRef* self) { return Call_VornaEngine_UI_InputField_get_effectiveFocus(self); }
void Clamp(FieldRef* self, int32_t& position) { Call_VornaEngine_UI_InputField_ClampToText_Int32Ref(self, &position); }
// Stores first and clamps in place: with 5 units of text, 12 ends as 5 and -1 as 0. The bound is
// the text at the time of the call, so an edit must replace m_Text before it moves the positions.
// Otherwise a caret that should follow a newly added last character would be held at the old end.
void SetAnchor(FieldRef* self, int32_t value)
{
    self->m_AnchorPosition = value;
    Clamp(self, self->m_AnchorPosition);
}
void SetFocus(FieldRef* self, int32_t value)
{
    self->m_FocusPosition = value;
    Clamp(self, self->m_FocusPosition);
}
void RefreshLabel(FieldRef* self) { Call_VornaEngine_UI_InputField_RefreshLabel(self); }

// The void pointer lets every component type pass without a conversion at the call. The cast is
// unchecked, so the argument must really be a component.
VornaEngine_GameObject_t* OwnObject(void* component) { return Call_VornaEngine_Component_get_gameObject(static_cast<VornaEngine_Component_t*>(component)); }
// Answers false when there is no current event system. get_text relies on this test to read the
// shared keyboard for the selected field alone.
bool IsCurrentSelection(FieldRef* self)
{
    auto* system = Call_VornaEngine_EventSystems_EventSystem_get_current();
    return system != nullptr && Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
                                    reinterpret_cast<VornaEngine_Object_t*>(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system)),
                                    reinterpret_cast<VornaEngine_Object_t*>(OwnObject(self)));
}

// The generator's records.
int32_t LineCount(GeneratorRef* g) { return Call_VornaEngine_TextGenerator_get_lineCount(g); }
// The index is not checked here, unlike in Character below. Callers compare it with LineCount
// first or clamp it, and a new caller has to do the same.
VornaEngine_UILineInfo_t Line(GeneratorRef* g, int32_t i)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_UILineInfo_get_Item_Int32(Call_VornaEngine_TextGenerator_get_lines(g), i);
}
int32_t CharacterRecords(GeneratorRef* g)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_UICharInfo_get_Count(Call_VornaEngine_TextGenerator_get_characters(g));
}
// A character record; an index past the records reads as a record at the origin with no width.
VornaEngine_UICharInfo_t Character(GeneratorRef* g, int32_t i)
{
    if (i < 0 || i >= CharacterRecords(g))
        return VornaEngine_UICharInfo_t{};
    return Call_System_Collections_Generic_List_1_VornaEngine_UICharInfo_get_Item_Int32(Call_VornaEngine_TextGenerator_get_characters(g), i);
}
int32_t Visible(GeneratorRef* g) { return Call_VornaEngine_TextGenerator_get_characterCountVisible(g); }

VornaEngine_Rect_t TextRect(FieldRef* self)
{
    return Call_VornaEngine_RectTransform_get_rect(Call_VornaEngine_UI_Graphic_get_rectTransform(self->m_TextComponent));
}
float XMax(const VornaEngine_Rect_t& r) { return r.m_XMin + r.m_Width; }
float YMax(const VornaEngine_Rect_t& r) { return r.m_YMin + r.m_Height; }
// Generator positions, widths and line heights are divided by this to reach the units of the
// label's rectangle. A cursor x of 30 at 2 pixels per unit is 15 units.
float Ppu(FieldRef* self) { return Call_VornaEngine_UI_Text_get_pixelsPerUnit(self->m_TextComponent); }

void StopRoutine(FieldRef* self, VornaEngine_Coroutine_t*& handle)
{
    if (handle != nullptr)
        Call_VornaEngine_MonoBehaviour_StopCoroutine_VornaEngine_Coroutine(self, handle);
    handle = nullptr;
}
} // namespace

// ---- construction

void VornaEngine_UI_InputField_EndEditEvent_ctor(VornaEngine_UI_InputField_EndEditEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_String_ctor(self);
}
void VornaEngine_UI_InputField_ValueChangedEvent_ctor(VornaEngine_UI_InputField_ValueChangedEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_String_ctor(self);
}
ZENTU_DELEGATE_CTOR(VornaEngine_UI_InputField_CharacterValidator)
char16_t VornaEngine_UI_InputField_CharacterValidator_Invoke_String_Int32_Char(VornaEngine_UI_InputField_CharacterValidator_t* self,
                                                                                 ManagedString* text_, int32_t charIndex_, char16_t addedChar_,
                                                                                 const ZentuMethod*)
{
    return corlib::delegates::InvokeChain<char16_t>(ZENTU_DELEGATE_CHAIN(self), text_, charIndex_, addedChar_);
}

// Fills the shared separator array with space, full stop and comma, written element by element
// into a managed character array of length 3.
void VornaEngine_UI_InputField_cctor(const ZentuMethod*)
{
    auto* separators = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), 3);
    const char16_t units[] = {u' ', u'.', u','};
    for (int32_t i = 0; i < 3; ++i)
        *static_cast<char16_t*>(zentu::vm::ZentuArrayGetElementAddress(separators, sizeof(char16_t), i)) = units[i];
    Statics_VornaEngine_UI_InputField()->s_WordSeparators = separators;
}

void VornaEngine_UI_InputField_ctor(FieldRef* self, const ZentuMethod*)
{
    self->m_AsteriskChar = u'*';
    self->m_OnEndEdit = New_VornaEngine_UI_InputField_EndEditEvent();
    self->m_OnValueChange = New_VornaEngine_UI_InputField_ValueChangedEvent();
    // Byte channel values scaled to the 0 to 1 range; the alpha of 192 comes to about 0.75, so the
    // selection is partly transparent.
    self->m_SelectionColor = VornaEngine_Color_t{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    self->m_Text = ui_support::Text("");
    // Blinks per second. The period is 1 / 1.7, about 0.59 seconds, and the blink coroutine shows
    // the caret during the first half of it, about 0.29 seconds. Zero or less gives a steady
    // caret.
    self->m_CaretBlinkRate = 1.7f;
    self->m_CaretMesh = New_System_Collections_Generic_List_1_VornaEngine_UIVertex();
    self->m_TextBeforeEdit = ui_support::Text("");
    // One event object serves the whole life of the field: OnUpdateSelected pops each queued event
    // into it, so its content is valid just until the next pop.
    self->m_ProcessingEvent = New_VornaEngine_Event();
    Call_VornaEngine_UI_Selectable_ctor(self);
}

// ---- properties

ManagedString* VornaEngine_UI_InputField_get_text(FieldRef* self, const ZentuMethod*)
{
    Keyboard* keyboard = SharedKeyboard();
    // All four conditions must hold before the keyboard's text is taken. The keyboard is shared,
    // so without the selection test a second field would report what is being typed into the
    // first.
    if (keyboard != nullptr && Call_VornaEngine_TouchScreenKeyboard_get_active(keyboard) && Mobile() && IsCurrentSelection(self))
        return Call_VornaEngine_TouchScreenKeyboard_get_text(keyboard);
    return self->m_Text;
}
// A null text stores the empty string (the field always holds one).
void VornaEngine_UI_InputField_set_text_String(FieldRef* self, ManagedString* value_, const ZentuMethod*)
{
    if (value_ == nullptr)
        value_ = ui_support::Text("");
    // Compares unit by unit, so an equal text in another string object raises no event. This also
    // ends the recursion when a change listener sets the text to the value it was just given. The
    // comparison is with get_text, which may be the keyboard's text.
    if (Units(value_) == Units(Call_VornaEngine_UI_InputField_get_text(self)))
        return;
    self->m_Text = value_;
    // The keyboard has to receive the new text too. If it kept the old one, the next LateUpdate
    // would find a difference and copy the old text back over this value.
    if (Keyboard* keyboard = SharedKeyboard())
        Call_VornaEngine_TouchScreenKeyboard_set_text_String(keyboard, value_);
    // Pulls the positions back when the text became shorter than the anchor: an anchor of 8 with a
    // new text of 3 units puts both positions at 3, without a selection. An anchor still inside
    // the text leaves both as they were.
    if (Length(value_) < self->m_AnchorPosition)
        self->m_AnchorPosition = self->m_FocusPosition = Length(value_);
    // Listeners run before the label is refreshed, so a text they set in turn is already in place
    // when the label is built.
    Call_VornaEngine_UI_InputField_RaiseValueChanged(self);
    RefreshLabel(self);
}
bool VornaEngine_UI_InputField_get_isFocused(FieldRef* self, const ZentuMethod*) { return self->m_AllowInput; }
float VornaEngine_UI_InputField_get_caretBlinkRate(FieldRef* self, const ZentuMethod*) { return self->m_CaretBlinkRate; }
void VornaEngine_UI_InputField_set_caretBlinkRate_Single(FieldRef* self, float value_, const ZentuMethod*)
{
    // The blink coroutine ends itself when the rate is not above zero, so a change back to a
    // positive rate during editing has to start it again. Outside editing nothing is needed,
    // because StartEditingNow restarts the blink.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(&self->m_CaretBlinkRate, value_, nullptr) && self->m_AllowInput)
        Call_VornaEngine_UI_InputField_EnsureCaretBlink(self);
}

// Generates a getter and a setter for one reference field. The setters just store the reference:
// the label's listeners are added in OnEnable and removed in OnDisable, on whichever component
// m_TextComponent names at that time.
#define UI_FIELD_CLASS_PROPERTY(Name, Field, Type, Suffix)                                                                            \
    Type* VornaEngine_UI_InputField_get_##Name(FieldRef* self, const ZentuMethod*) { return self->Field; }                            \
    void VornaEngine_UI_InputField_set_##Name##_##Suffix(FieldRef* self, Type* value_, const ZentuMethod*)                            \
    {                                                                                                                                 \
        VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(reinterpret_cast<ManagedObject**>(&self->Field), ui_support::Obj(value_), \
                                                                 nullptr);                                                            \
    }
UI_FIELD_CLASS_PROPERTY(textComponent, m_TextComponent, TextRef, VornaEngine_UI_Text)
UI_FIELD_CLASS_PROPERTY(placeholder, m_Placeholder, VornaEngine_UI_Graphic_t, VornaEngine_UI_Graphic)
UI_FIELD_CLASS_PROPERTY(onEndEdit, m_OnEndEdit, VornaEngine_UI_InputField_EndEditEvent_t, VornaEngine_UI_InputField_EndEditEvent)
UI_FIELD_CLASS_PROPERTY(onValueChange, m_OnValueChange, VornaEngine_UI_InputField_ValueChangedEvent_t,
                        VornaEngine_UI_InputField_ValueChangedEvent)
UI_FIELD_CLASS_PROPERTY(onValidateInput, m_OnValidateInput, VornaEngine_UI_InputField_CharacterValidator_t,
                        VornaEngine_UI_InputField_CharacterValidator)
#undef UI_FIELD_CLASS_PROPERTY

VornaEngine_Color_t VornaEngine_UI_InputField_get_selectionColor(FieldRef* self, const ZentuMethod*) { return self->m_SelectionColor; }
// Stores the colour if a channel differs. BuildSelectionQuads reads the field each time it runs,
// so the new colour shows with the next caret rebuild and there is no cached vertex to discard.
void VornaEngine_UI_InputField_set_selectionColor_VornaEngine_Color(FieldRef* self, VornaEngine_Color_t value_, const ZentuMethod*)
{
    const VornaEngine_Color_t& c = self->m_SelectionColor;
    if (c.r != value_.r || c.g != value_.g || c.b != value_.b || c.a != value_.a)
        self->m_SelectionColor = value_;
}
int32_t VornaEngine_UI_InputField_get_characterLimit(FieldRef* self, const ZentuMethod*) { return self->m_CharacterLimit; }
// Zero or less means no limit, as InsertCharacter and LateUpdate test for a value above zero.
// Setting a limit does not shorten the present text; it takes effect when a character is inserted
// or changed keyboard text is copied in.
void VornaEngine_UI_InputField_set_characterLimit_Int32(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_CharacterLimit, value_, nullptr);
}
char16_t VornaEngine_UI_InputField_get_asteriskChar(FieldRef* self, const ZentuMethod*) { return self->m_AsteriskChar; }
void VornaEngine_UI_InputField_set_asteriskChar_Char(FieldRef* self, char16_t value_, const ZentuMethod*)
{
    VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Char(&self->m_AsteriskChar, value_, nullptr);
}
int32_t VornaEngine_UI_InputField_get_contentType(FieldRef* self, const ZentuMethod*) { return self->m_ContentType; }
// A real change writes the preset's settings over the current ones. Changing to kCustom writes
// none, because ApplyContentType returns for it, and the setters of the single settings depend on
// that.
void VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_ContentType, value_, nullptr))
        Call_VornaEngine_UI_InputField_ApplyContentType(self);
}
int32_t VornaEngine_UI_InputField_get_lineType(FieldRef* self, const ZentuMethod*) { return self->m_LineType; }
// Standard and Autocorrected have no line type of their own, so they accept any and stay. The
// other presets fix a single line: making a Password field multi-line turns its content type into
// kCustom, while a Standard field remains Standard.
void VornaEngine_UI_InputField_set_lineType_VornaEngine_UI_InputField_LineType(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_LineType, value_, nullptr))
        Call_VornaEngine_UI_InputField_SetCustomUnlessContentTypeIn_VornaEngine_UI_InputField_ContentType_VornaEngine_UI_InputField_ContentType(
            self, kStandard, kAutocorrected);
}
namespace
{
// A setting the content type drives: a change by hand makes the content type custom.
void SetDrivenSetting(FieldRef* self, int32_t& field, int32_t value)
{
    // The field is written before the content type changes. Setting kCustom runs ApplyContentType,
    // which leaves the settings alone for that value, so the new value survives. With a preset
    // type in its place, the table would overwrite it.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&field, value, nullptr) && self->m_ContentType != kCustom)
        Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(self, kCustom);
}
} // namespace
int32_t VornaEngine_UI_InputField_get_inputType(FieldRef* self, const ZentuMethod*) { return self->m_InputType; }
void VornaEngine_UI_InputField_set_inputType_VornaEngine_UI_InputField_InputType(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    SetDrivenSetting(self, self->m_InputType, value_);
}
int32_t VornaEngine_UI_InputField_get_keyboardType(FieldRef* self, const ZentuMethod*) { return self->m_KeyboardType; }
void VornaEngine_UI_InputField_set_keyboardType_VornaEngine_TouchScreenKeyboardType(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    SetDrivenSetting(self, self->m_KeyboardType, value_);
}
int32_t VornaEngine_UI_InputField_get_characterValidation(FieldRef* self, const ZentuMethod*) { return self->m_CharacterValidation; }
void VornaEngine_UI_InputField_set_characterValidation_VornaEngine_UI_InputField_CharacterValidation(FieldRef* self, int32_t value_,
                                                                                                     const ZentuMethod*)
{
    SetDrivenSetting(self, self->m_CharacterValidation, value_);
}
bool VornaEngine_UI_InputField_get_multiLine(FieldRef* self, const ZentuMethod*)
{
    // The two multi-line kinds differ in what a line break does. With kMultiLineSubmit a Return
    // key or a newline from the on-screen keyboard ends editing; with kMultiLineNewline it becomes
    // part of the text.
    return self->m_LineType == kMultiLineSubmit || self->m_LineType == kMultiLineNewline;
}
bool VornaEngine_UI_InputField_get_hideMobileInput(FieldRef* self, const ZentuMethod*)
{
    return KeyboardShowsOwnText(Platform()) ? self->m_HideMobileInput : true;
}
void VornaEngine_UI_InputField_set_hideMobileInput_Boolean(FieldRef* self, bool value_, const ZentuMethod*)
{
    VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Boolean(&self->m_HideMobileInput, value_, nullptr);
}
bool VornaEngine_UI_InputField_get_wasCanceled(FieldRef* self, const ZentuMethod*) { return self->m_WasCanceled; }

// The composition belongs to the input system and not to a field, so the length is the same for
// whichever field asks. A null composition string counts as 0.
int32_t VornaEngine_UI_InputField_get_compositionLength(FieldRef*, const ZentuMethod*)
{
    return Length(Call_VornaEngine_Input_get_compositionString());
}
// The stored position counts units of the text alone, while RefreshLabel shows a pending
// composition inserted at the anchor. Adding its length puts the position behind it: 3 stored and
// 2 units composed give 5. The sum can exceed the text's length, which is why the methods that cut
// the text by it check or clamp it.
int32_t VornaEngine_UI_InputField_get_effectiveAnchor(FieldRef* self, const ZentuMethod*)
{
    return self->m_AnchorPosition + Call_VornaEngine_UI_InputField_get_compositionLength(self);
}
int32_t VornaEngine_UI_InputField_get_effectiveFocus(FieldRef* self, const ZentuMethod*)
{
    return self->m_FocusPosition + Call_VornaEngine_UI_InputField_get_compositionLength(self);
}
bool VornaEngine_UI_InputField_get_hasSelection(FieldRef* self, const ZentuMethod*) { return Anchor(self) != Focus(self); }
int32_t VornaEngine_UI_InputField_get_caretPosition(FieldRef* self, const ZentuMethod*) { return Focus(self); }
// Moving both ends to the same place drops any selection. Both setters ignore the value during a
// composition, so the pair stays consistent then as well.
void VornaEngine_UI_InputField_set_caretPosition_Int32(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_InputField_set_selectionAnchorPosition_Int32(self, value_);
    Call_VornaEngine_UI_InputField_set_selectionFocusPosition_Int32(self, value_);
}
int32_t VornaEngine_UI_InputField_get_selectionAnchorPosition(FieldRef* self, const ZentuMethod*) { return Anchor(self); }
void VornaEngine_UI_InputField_set_selectionAnchorPosition_Int32(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    // Callers pass effective positions. These equal the stored ones while nothing is being
    // composed, so the value can then be stored as it is; during a composition the call has no
    // effect.
    if (Call_VornaEngine_UI_InputField_get_compositionLength(self) == 0)
        SetAnchor(self, value_);
}
int32_t VornaEngine_UI_InputField_get_selectionFocusPosition(FieldRef* self, const ZentuMethod*) { return Focus(self); }
void VornaEngine_UI_InputField_set_selectionFocusPosition_Int32(FieldRef* self, int32_t value_, const ZentuMethod*)
{
    if (Call_VornaEngine_UI_InputField_get_compositionLength(self) == 0)
        SetFocus(self, value_);
}

// The system copy buffer through a fresh text edit state.
ManagedString* VornaEngine_UI_InputField_get_clipboard(const ZentuMethod*)
{
    auto* state = New_VornaEngine_TextEditState();
    Call_VornaEngine_TextEditState_Paste(state);
    // Missing content and a missing text both lead to the empty string, so a paste from an empty
    // buffer inserts nothing.
    ManagedString* text = state->content != nullptr ? Call_VornaEngine_GUIContent_get_text(state->content) : nullptr;
    return text != nullptr ? text : ui_support::Text("");
}
void VornaEngine_UI_InputField_set_clipboard_String(ManagedString* value_, const ZentuMethod*)
{
    auto* state = New_VornaEngine_TextEditState();
    // The content has to be in place before the two calls below, since they take no text of their
    // own and work on the state.
    state->content = New_VornaEngine_GUIContent_String(value_ != nullptr ? value_ : ui_support::Text(""));
    Call_VornaEngine_TextEditState_OnFocus(state);
    Call_VornaEngine_TextEditState_Copy(state);
}

// ---- model and editing

bool VornaEngine_UI_InputField_EditsInPlace(const ZentuMethod*) { return !Mobile(); }

// The upper bound is the length itself and not the last index, because a caret may stand behind
// the last character. With 5 units, 5 stays, 7 becomes 5 and -2 becomes 0.
void VornaEngine_UI_InputField_ClampToText_Int32Ref(FieldRef* self, int32_t* position_, const ZentuMethod*)
{
    const int32_t length = TextLength(self);
    if (*position_ < 0)
        *position_ = 0;
    else if (*position_ > length)
        *position_ = length;
}
// The anchor goes to the end and the focus to the start. The visible range follows the focus, so a
// long text is shown from its beginning. With an empty text both are 0 and nothing is selected.
void VornaEngine_UI_InputField_SelectAll(FieldRef* self, const ZentuMethod*)
{
    SetAnchor(self, TextLength(self));
    SetFocus(self, 0);
}

void VornaEngine_UI_InputField_ApplyContentType(FieldRef* self, const ZentuMethod*)
{
    struct Preset
    {
        int32_t line, input, keyboard, validation; // a line type of -1 keeps the line type
    };
    static constexpr Preset kPresets[] = {
        {-1, kInputStandard, 0, kValidateNone},         // Standard
        {-1, kInputAutoCorrect, 0, kValidateNone},      // Autocorrected
        {kSingleLine, kInputStandard, 4, kValidateInteger}, // IntegerNumber: number pad
        {kSingleLine, kInputStandard, 2, kValidateDecimal}, // DecimalNumber: numbers and punctuation
        {kSingleLine, kInputStandard, 1, kValidateAlphanumeric}, // Alphanumeric: ASCII-capable
        {kSingleLine, kInputStandard, 0, kValidateName},    // Name
        {kSingleLine, kInputStandard, 7, kValidateEmail},   // EmailAddress: e-mail keyboard
        {kSingleLine, kInputPassword, 0, kValidateNone},    // Password
        {kSingleLine, kInputPassword, 4, kValidateInteger}, // Pin: number pad
    };
    // Keeps the index within the nine rows. kCustom and values outside the enumeration change
    // nothing.
    if (self->m_ContentType < kStandard || self->m_ContentType >= kCustom)
        return;
    const Preset& p = kPresets[self->m_ContentType];
    if (p.line >= 0)
        self->m_LineType = p.line;
    // The settings are written straight to the fields. Their setters would see a change made by
    // hand and turn the content type into kCustom while it is being applied.
    self->m_InputType = p.input;
    self->m_KeyboardType = p.keyboard;
    self->m_CharacterValidation = p.validation;
}
// Keeps the content type if it is one of the two given or is custom already; any other becomes
// kCustom. The line type setter uses it for the two types that allow every line type.
void VornaEngine_UI_InputField_SetCustomUnlessContentTypeIn_VornaEngine_UI_InputField_ContentType_VornaEngine_UI_InputField_ContentType(
    FieldRef* self, int32_t first_, int32_t second_, const ZentuMethod*)
{
    if (self->m_ContentType == kCustom)
        return;
    if (self->m_ContentType != first_ && self->m_ContentType != second_)
        Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(self, kCustom);
}

// Answers the character to insert, possibly with its case changed, or 0 to reject it. The text and
// position are passed in, so LateUpdate can check a text as it is built up, while AppendCharacter
// passes the current text and the anchor.
char16_t VornaEngine_UI_InputField_ValidateCharacter_String_Int32_Char(FieldRef* self, ManagedString* text_, int32_t pos_, char16_t ch_,
                                                                        const ZentuMethod*)
{
    const int32_t validation = self->m_CharacterValidation;
    // Without validation, or while the component is disabled, every character passes unchanged. A
    // validation value outside the known range rejects everything.
    if (validation == kValidateNone || !Call_VornaEngine_Behaviour_get_enabled(self))
        return ch_;
    if (validation < kValidateInteger || validation > kValidateEmail)
        return 0;
    const std::u16string text = Units(text_);
    const int32_t length = static_cast<int32_t>(text.size());
    // Reads the text at a position forced into it. At the end of the text this gives the character
    // before the insertion: in "ab", position 2 reads b. An empty text answers with the given
    // substitute in place of an index that does not exist.
    auto at = [&](int32_t i, char16_t whenEmpty) {
        if (length == 0)
            return whenEmpty;
        return text[static_cast<size_t>(std::clamp(i, 0, length - 1))];
    };
    const bool digit = ch_ >= u'0' && ch_ <= u'9';
    if (validation == kValidateInteger || validation == kValidateDecimal)
    {
        // Nothing may go in front of a leading minus sign: with "-5", position 0 rejects even a
        // digit, while position 1 accepts it.
        if (pos_ == 0 && length > 0 && text[0] == u'-')
            return 0;
        // A minus sign is taken just at position 0. In "12" it is rejected at position 2 and
        // accepted at 0, giving "-12".
        if (digit || (ch_ == u'-' && pos_ == 0))
            return ch_;
        // One decimal point at most: "15" accepts a point, "1.5" rejects a second one. Integer
        // validation accepts none.
        if (ch_ == u'.' && validation == kValidateDecimal && !Contains(text, kDecimalPoint))
            return ch_;
        return 0;
    }
    const bool latin = (ch_ >= u'A' && ch_ <= u'Z') || (ch_ >= u'a' && ch_ <= u'z');
    if (validation == kValidateAlphanumeric)
        return latin || digit ? ch_ : 0;
    // For an empty text the substitute is a space, so the first letter of a name is treated like
    // the start of a word.
    const char16_t last = at(pos_, u' ');
    if (validation == kValidateName)
    {
        const char16_t next = at(pos_ + 1, u'\n');
        if (Call_System_Char_IsLetter_Char(ch_))
        {
            // A small letter after a space becomes a capital: "john " followed by s gives "john
            // S", and an empty text followed by a gives "A".
            if (Call_System_Char_IsLower_Char(ch_) && last == u' ')
                return Call_System_Char_ToUpper_Char(ch_);
            // A capital inside a word becomes small, so "Jo" followed by H gives "Joh". After an
            // apostrophe it is kept: "O'" followed by N stays "O'N".
            if (Call_System_Char_IsUpper_Char(ch_) && last != u' ' && last != u'\'')
                return Call_System_Char_ToLower_Char(ch_);
            return ch_;
        }
        // A space must not touch another space or an apostrophe on either side. An empty text
        // counts as following a space, so a name cannot begin with one.
        if (ch_ == u' ')
            return last != u' ' && last != u'\'' && next != u' ' && next != u'\'' ? ch_ : 0;
        // One apostrophe for the whole name, and neither at its start nor directly after a space.
        if (ch_ == u'\'')
            return last != u' ' && last != u'\'' && next != u'\'' && !Contains(text, kApostrophe) ? ch_ : 0;
        return 0;
    }
    // E-mail address.
    if (latin || digit)
        return ch_;
    // A second @ sign is rejected wherever it would go.
    if (ch_ == u'@' && text.find(u'@') == std::u16string::npos)
        return ch_;
    if (std::u16string_view(kEmailSpecialCharacters).find(ch_) != std::u16string_view::npos)
        return ch_;
    if (ch_ == u'.')
    {
        // Two full stops must not stand side by side, so the characters at the position and after
        // it are both checked. "a." rejects another one at its end, while "a.b" accepts one there.
        const bool nextIsDot = length > 0 && text[static_cast<size_t>(std::clamp(pos_ + 1, 0, length - 1))] == u'.';
        return last != u'.' && !nextIsDot ? ch_ : 0;
    }
    return 0;
}

// Sends the text through the virtual AppendCharacter one unit at a time, so validation, the
// character limit and the change event apply to each. Units below a space are dropped first: a
// pasted "a", line break, "b" arrives as "ab". On mobile platforms nothing is inserted.
void VornaEngine_UI_InputField_AppendText_String(FieldRef* self, ManagedString* input_, const ZentuMethod*)
{
    if (Mobile())
        return;
    const std::u16string input = Units(input_);
    for (char16_t c : input)
        if (c >= u' ')
            CallVirtual_VornaEngine_UI_InputField_AppendCharacter_Char(self, c);
}
void VornaEngine_UI_InputField_AppendCharacter_Char(FieldRef* self, char16_t input_, const ZentuMethod*)
{
    if (Mobile())
        return;
    // A validator set by the program replaces the built-in validation and is not combined with it.
    // Either may return a different character, and 0 means that nothing is inserted.
    if (self->m_OnValidateInput != nullptr)
        input_ = Call_VornaEngine_UI_InputField_CharacterValidator_Invoke_String_Int32_Char(
            self->m_OnValidateInput, Call_VornaEngine_UI_InputField_get_text(self), Anchor(self), input_);
    else if (self->m_CharacterValidation != kValidateNone)
        input_ = Call_VornaEngine_UI_InputField_ValidateCharacter_String_Int32_Char(self, Call_VornaEngine_UI_InputField_get_text(self),
                                                                                   Anchor(self), input_);
    if (input_ == 0)
        return;
    Call_VornaEngine_UI_InputField_InsertCharacter_Char(self, input_);
}
// Inserts one unit and raises the change event. The label is left to the caller: OnUpdateSelected
// refreshes it once after the events it has popped, so a paste does not lay the text out for each
// character.
void VornaEngine_UI_InputField_InsertCharacter_Char(FieldRef* self, char16_t input_, const ZentuMethod*)
{
    // The selection goes before the limit is tested, which makes room for the new character. With
    // a limit of 5 and 2 of 5 units selected, 3 remain and the character fits.
    Call_VornaEngine_UI_InputField_DeleteSelection(self);
    if (self->m_CharacterLimit > 0 && TextLength(self) >= self->m_CharacterLimit)
        return;
    std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
    const size_t at = static_cast<size_t>(std::clamp(self->m_AnchorPosition, 0, static_cast<int32_t>(text.size())));
    text.insert(at, 1, input_);
    // The new text must be stored before the positions move. Adding a unit to "ab" with the caret
    // at 2 needs position 3, which the clamp in SetAnchor would cut back to 2 against the old
    // text.
    self->m_Text = Managed(text);
    const int32_t next = Anchor(self) + 1;
    SetAnchor(self, next);
    SetFocus(self, next);
    Call_VornaEngine_UI_InputField_RaiseValueChanged(self);
}
// Removes the range between the two positions and brings the larger one down to the smaller.
// "hello" with anchor 1 and focus 4 becomes "ho" with both at 1. It neither raises the change
// event nor refreshes the label, so the callers do what they need of that afterwards.
void VornaEngine_UI_InputField_DeleteSelection(FieldRef* self, const ZentuMethod*)
{
    const int32_t anchor = Anchor(self), focus = Focus(self);
    if (anchor == focus)
        return;
    std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
    const int32_t length = static_cast<int32_t>(text.size());
    // The positions include the composition's length and can lie past the text, so both ends are
    // forced into it before the erase.
    const int32_t lo = std::clamp(std::min(anchor, focus), 0, length), hi = std::clamp(std::max(anchor, focus), 0, length);
    text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    self->m_Text = Managed(text);
    if (anchor < focus)
        SetFocus(self, anchor);
    else
        SetAnchor(self, focus);
}
// Removes the selection, or else the one unit behind the caret, and leaves the caret in place. In
// "abcd" with the caret at 1 the result is "acd" with the caret still at 1.
void VornaEngine_UI_InputField_DeleteForward(FieldRef* self, const ZentuMethod*)
{
    if (Call_VornaEngine_UI_InputField_get_hasSelection(self))
        Call_VornaEngine_UI_InputField_DeleteSelection(self);
    else
    {
        std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
        const int32_t anchor = Anchor(self);
        // At the end of the text there is nothing to remove; the return also skips the change
        // event.
        if (anchor < 0 || anchor >= static_cast<int32_t>(text.size()))
            return;
        text.erase(static_cast<size_t>(anchor), 1);
        self->m_Text = Managed(text);
    }
    Call_VornaEngine_UI_InputField_NotifyValueChangedAndRefresh(self);
}
// Removes the selection, or else the unit before the caret: in "abcd" with the caret at 3, index 2
// goes, leaving "abd" and the caret at 2. At position 0 nothing changes and no event is raised.
void VornaEngine_UI_InputField_DeleteBackward(FieldRef* self, const ZentuMethod*)
{
    if (Call_VornaEngine_UI_InputField_get_hasSelection(self))
        Call_VornaEngine_UI_InputField_DeleteSelection(self);
    else
    {
        std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
        const int32_t anchor = Anchor(self);
        if (anchor <= 0 || anchor > static_cast<int32_t>(text.size()))
            return;
        text.erase(static_cast<size_t>(anchor - 1), 1);
        self->m_Text = Managed(text);
        // The caret has to move with the removed unit, since the characters behind it have shifted
        // one place to the left.
        SetAnchor(self, anchor - 1);
        SetFocus(self, anchor - 1);
    }
    Call_VornaEngine_UI_InputField_NotifyValueChangedAndRefresh(self);
}
// Works whichever of the two positions comes first. Without a selection both ends are equal and
// the result is an empty string.
ManagedString* VornaEngine_UI_InputField_SelectedText(FieldRef* self, const ZentuMethod*)
{
    const std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t lo = std::clamp(std::min(Anchor(self), Focus(self)), 0, length);
    const int32_t hi = std::clamp(std::max(Anchor(self), Focus(self)), 0, length);
    return Managed(text.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo)));
}
void VornaEngine_UI_InputField_RaiseValueChanged(FieldRef* self, const ZentuMethod*)
{
    if (self->m_OnValueChange != nullptr)
        Call_VornaEngine_Events_VornaEvent_1_String_Invoke_T0(self->m_OnValueChange, Call_VornaEngine_UI_InputField_get_text(self));
}
// Passes m_Text and not get_text. EndEditing has let go of the shared keyboard by the time it
// calls this, so the field's own stored text is the final one.
void VornaEngine_UI_InputField_RaiseEndEdit(FieldRef* self, const ZentuMethod*)
{
    if (self->m_OnEndEdit != nullptr)
        Call_VornaEngine_Events_VornaEvent_1_String_Invoke_T0(self->m_OnEndEdit, self->m_Text);
}
void VornaEngine_UI_InputField_NotifyValueChangedAndRefresh(FieldRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_InputField_RaiseValueChanged(self);
    RefreshLabel(self);
}

// ---- starting and ending editing

void VornaEngine_UI_InputField_BeginEditing(FieldRef* self, const ZentuMethod*)
{
    if (!HasFont(self) || !Usable(self))
        return;
    Keyboard* keyboard = SharedKeyboard();
    // The field is still being edited but its keyboard has closed: it is shown again with the
    // stored text, and the edit in progress goes on. The text saved for a cancel stays as it was
    // at the start of that edit.
    if (self->m_AllowInput && keyboard != nullptr && !Call_VornaEngine_TouchScreenKeyboard_get_active(keyboard))
    {
        Call_VornaEngine_TouchScreenKeyboard_set_active_Boolean(keyboard, true);
        Call_VornaEngine_TouchScreenKeyboard_set_text_String(keyboard, self->m_Text);
        return;
    }
    // The start is left to the next LateUpdate, so it does not run inside the selection or pointer
    // event that asked for it. If the field is being edited by then, LateUpdate clears the request
    // and does not restart the edit.
    self->m_ActivateOnNextUpdate = true;
}
void VornaEngine_UI_InputField_StartEditingNow(FieldRef* self, const ZentuMethod*)
{
    // The field must be the selected object before its text is read below, because get_text takes
    // the keyboard's text for the selected field alone. Without an event system this step is
    // skipped.
    if (auto* system = Call_VornaEngine_EventSystems_EventSystem_get_current(); system != nullptr && !IsCurrentSelection(self))
        Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
            system, OwnObject(self), Call_VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(system));
    if (Mobile())
    {
        Call_VornaEngine_TouchScreenKeyboard_set_hideInput_Boolean(Call_VornaEngine_UI_InputField_get_hideMobileInput(self));
        const bool password = self->m_InputType == kInputPassword;
        // The opened keyboard replaces whatever the shared slot held. It starts with the stored
        // text; automatic correction is requested for that input type alone, and a password field
        // asks for hidden input.
        SharedKeyboard() = Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean(
            self->m_Text, self->m_KeyboardType, !password && self->m_InputType == kInputAutoCorrect,
            Call_VornaEngine_UI_InputField_get_multiLine(self), password);
    }
    else
    {
        Call_VornaEngine_Input_set_imeCompositionMode_VornaEngine_IMECompositionMode(1);
        // Everything is selected at the start of an edit in place, so the first typed character
        // replaces the old text through DeleteSelection.
        Call_VornaEngine_UI_InputField_SelectAll(self);
    }
    // This flag must be set before the last two calls. RestartCaretBlink returns at once without
    // it, and RefreshLabel would reset the visible range as for a field that is not being edited.
    self->m_AllowInput = true;
    // The text EndEditing puts back if the edit is cancelled.
    self->m_TextBeforeEdit = Call_VornaEngine_UI_InputField_get_text(self);
    self->m_WasCanceled = false;
    Call_VornaEngine_UI_InputField_RestartCaretBlink(self);
    RefreshLabel(self);
}
void VornaEngine_UI_InputField_EndEditing(FieldRef* self, const ZentuMethod*)
{
    // A second call does nothing, so the end-edit event is raised at most once per edit even
    // though OnDeselect, OnDisable and the key loop can each come here.
    if (!self->m_AllowInput)
        return;
    self->m_HasDoneFocusTransition = false;
    // Cleared before listeners run. A listener that causes another EndEditing then returns at the
    // guard above, and a label refresh made on the way uses the range of a field that is not being
    // edited.
    self->m_AllowInput = false;
    if (HasLiveText(self) && CallVirtual_VornaEngine_UI_Selectable_IsInteractable(self))
    {
        // Goes through the text setter, so listeners are told about the restored text when it
        // differs from the current one.
        if (self->m_WasCanceled)
            Call_VornaEngine_UI_InputField_set_text_String(self, self->m_TextBeforeEdit);
        // The keyboard is closed and the slot emptied before the end-edit event, so listeners read
        // the field's own text and a listener may open another field without this step closing
        // that keyboard.
        if (Keyboard* keyboard = SharedKeyboard())
        {
            Call_VornaEngine_TouchScreenKeyboard_set_active_Boolean(keyboard, false);
            SharedKeyboard() = nullptr;
        }
        self->m_AnchorPosition = self->m_FocusPosition = 0;
        Call_VornaEngine_UI_InputField_RaiseEndEdit(self);
        Call_VornaEngine_Input_set_imeCompositionMode_VornaEngine_IMECompositionMode(0);
    }
    // A rebuild is what removes the caret: FillCaretVertices adds nothing once editing is over,
    // and the empty mesh replaces the one on screen.
    Call_VornaEngine_UI_InputField_RequestCaretRebuild(self);
}

void VornaEngine_UI_InputField_OnSelect_VornaEngine_EventSystems_BaseEventData(FieldRef* self, ui_events::EventRecord* eventData_,
                                                                              const ZentuMethod*)
{
    Call_VornaEngine_UI_Selectable_OnSelect_VornaEngine_EventSystems_BaseEventData(self, eventData_);
    Call_VornaEngine_UI_InputField_BeginEditing(self);
}
void VornaEngine_UI_InputField_OnDeselect_VornaEngine_EventSystems_BaseEventData(FieldRef* self, ui_events::EventRecord* eventData_,
                                                                                const ZentuMethod*)
{
    // Ends the edit before the base class handles the loss of selection. LateUpdate also comes
    // here through the virtual call with a null event, so the event data must not be read without
    // a test.
    Call_VornaEngine_UI_InputField_EndEditing(self);
    Call_VornaEngine_UI_Selectable_OnDeselect_VornaEngine_EventSystems_BaseEventData(self, eventData_);
}
void VornaEngine_UI_InputField_OnPointerClick_VornaEngine_EventSystems_PointerEventData(FieldRef* self, ui_events::PointerRecord* eventData_,
                                                                                       const ZentuMethod*)
{
    // A click on a field that is already being edited is useful too: BeginEditing then brings back
    // a keyboard that was closed.
    if (zentu::gen::NotNull(eventData_)->m_Button == kLeftButton)
        Call_VornaEngine_UI_InputField_BeginEditing(self);
}
void VornaEngine_UI_InputField_OnSubmit_VornaEngine_EventSystems_BaseEventData(FieldRef* self, ui_events::EventRecord*, const ZentuMethod*)
{
    // Just asks for a start; LateUpdate does the work. During an edit the request is not made, so
    // submitting does not begin a second one.
    if (Usable(self) && !self->m_AllowInput)
        self->m_ActivateOnNextUpdate = true;
}
void VornaEngine_UI_InputField_ApplyStateTransition_VornaEngine_UI_Selectable_SelectableState_Boolean(FieldRef* self, int32_t state_,
                                                                                                      bool instant_, const ZentuMethod*)
{
    // The first press is shown as pressed and sets the flag. From then on any state that comes in
    // is shown as highlighted, until EndEditing clears the flag, so the field keeps its focused
    // look when the pointer leaves it.
    if (self->m_HasDoneFocusTransition)
        state_ = kHighlighted;
    else if (state_ == kPressed)
        self->m_HasDoneFocusTransition = true;
    Call_VornaEngine_UI_Selectable_ApplyStateTransition_VornaEngine_UI_Selectable_SelectableState_Boolean(self, state_, instant_);
}

// ---- the frame: the pending start, and the on-screen keyboard copied back

void VornaEngine_UI_InputField_LateUpdate(FieldRef* self, const ZentuMethod*)
{
    // The request is cleared before it is carried out, so it cannot start the edit again in a
    // later frame. After a start the method returns, and the keyboard just opened is first polled
    // in the next frame.
    if (self->m_ActivateOnNextUpdate)
    {
        self->m_ActivateOnNextUpdate = false;
        if (!self->m_AllowInput)
        {
            Call_VornaEngine_UI_InputField_StartEditingNow(self);
            return;
        }
    }
    if (!Mobile() || !self->m_AllowInput)
        return;
    Call_VornaEngine_UI_InputField_SyncCaretRect(self);
    Keyboard* keyboard = SharedKeyboard();
    // The keyboard was closed from outside. A cancel has to be recorded before the deselect call,
    // because EndEditing reads the flag there to decide whether the old text comes back.
    if (keyboard == nullptr || !Call_VornaEngine_TouchScreenKeyboard_get_active(keyboard))
    {
        if (keyboard != nullptr && Call_VornaEngine_TouchScreenKeyboard_get_wasCanceled(keyboard))
            self->m_WasCanceled = true;
        CallVirtual_VornaEngine_UI_Selectable_OnDeselect_VornaEngine_EventSystems_BaseEventData(self, nullptr);
        return;
    }
    ManagedString* typedText = Call_VornaEngine_TouchScreenKeyboard_get_text(keyboard);
    const std::u16string typed = Units(typedText);
    if (typed != Units(self->m_Text))
    {
        std::u16string accepted;
        // The text is rebuilt from nothing, so a validator sees the part accepted so far and its
        // length as the position. With integer validation, typed "1a2" runs as 1 at position 0, a
        // rejected at 1, and 2 accepted at 1, giving "12".
        self->m_Text = ui_support::Text("");
        for (char16_t c : typed)
        {
            // Carriage return and code 3 are made into a newline before validation, so the submit
            // test below has one value to look for.
            if (c == u'\r' || c == 3)
                c = u'\n';
            const int32_t at = static_cast<int32_t>(accepted.size());
            if (self->m_OnValidateInput != nullptr)
                c = Call_VornaEngine_UI_InputField_CharacterValidator_Invoke_String_Int32_Char(self->m_OnValidateInput, self->m_Text, at, c);
            else if (self->m_CharacterValidation != kValidateNone)
                c = Call_VornaEngine_UI_InputField_ValidateCharacter_String_Int32_Char(self, self->m_Text, at, c);
            // In this line type a newline submits. The keyboard is given the text accepted before
            // it, so the newline does not remain there, and whatever followed the newline is
            // dropped.
            if (c == u'\n' && self->m_LineType == kMultiLineSubmit)
            {
                Call_VornaEngine_TouchScreenKeyboard_set_text_String(keyboard, self->m_Text);
                CallVirtual_VornaEngine_UI_Selectable_OnDeselect_VornaEngine_EventSystems_BaseEventData(self, nullptr);
                return;
            }
            if (c != 0)
            {
                accepted.push_back(c);
                self->m_Text = Managed(accepted);
            }
        }
        // The limit cuts from the end after filtering: with a limit of 4, "abcdef" is stored as
        // "abcd". Rejected characters do not count toward it.
        if (self->m_CharacterLimit > 0 && static_cast<int32_t>(accepted.size()) > self->m_CharacterLimit)
        {
            accepted.resize(static_cast<size_t>(self->m_CharacterLimit));
            self->m_Text = Managed(accepted);
        }
        // The caret goes to the end of the accepted text, whatever place in it was edited, and any
        // selection is dropped.
        SetFocus(self, static_cast<int32_t>(accepted.size()));
        SetAnchor(self, static_cast<int32_t>(accepted.size()));
        // Written back just when filtering or the limit changed something. Without this the
        // keyboard would still differ from m_Text in the next frame, and the copy and its change
        // event would repeat frame after frame.
        if (accepted != typed)
            Call_VornaEngine_TouchScreenKeyboard_set_text_String(keyboard, self->m_Text);
        Call_VornaEngine_UI_InputField_RaiseValueChanged(self);
        RefreshLabel(self);
    }
    // The listeners may have ended editing or closed the keyboard.
    keyboard = SharedKeyboard();
    if (keyboard != nullptr && Call_VornaEngine_TouchScreenKeyboard_get_done(keyboard))
    {
        // As with a closed keyboard, the cancel flag comes first. A keyboard that is done and not
        // cancelled ends the edit with the new text kept.
        if (Call_VornaEngine_TouchScreenKeyboard_get_wasCanceled(keyboard))
            self->m_WasCanceled = true;
        CallVirtual_VornaEngine_UI_Selectable_OnDeselect_VornaEngine_EventSystems_BaseEventData(self, nullptr);
    }
}

// ---- key handling in place

void VornaEngine_UI_InputField_OnUpdateSelected_VornaEngine_EventSystems_BaseEventData(FieldRef* self, ui_events::EventRecord* eventData_,
                                                                                      const ZentuMethod*)
{
    if (!self->m_AllowInput)
        return;
    bool handled = false;
    // Takes several events in one call, so fast typing is not spread over frames. Events of other
    // raw types are popped and dropped. When a key ends the edit the loop stops and leaves later
    // events in the queue.
    while (Call_VornaEngine_Event_PopEvent_VornaEngine_Event(self->m_ProcessingEvent))
    {
        if (Call_VornaEngine_Event_get_rawType(self->m_ProcessingEvent) != kRawKeyDown)
            continue;
        handled = true;
        if (Call_VornaEngine_UI_InputField_HandleKeyDown_VornaEngine_Event(self, self->m_ProcessingEvent) == kEndEdit)
        {
            Call_VornaEngine_UI_InputField_EndEditing(self);
            break;
        }
    }
    // One refresh covers all keys handled above. InsertCharacter and the caret moves to the left
    // and right leave the label to this call.
    if (handled)
        RefreshLabel(self);
    // The event is marked as used even if no key was popped, as long as the field is being edited.
    if (eventData_ != nullptr)
        Call_VornaEngine_EventSystems_BaseEventData_Use(eventData_);
}

int32_t VornaEngine_UI_InputField_HandleKeyDown_VornaEngine_Event(FieldRef* self, EventRef* evt_, const ZentuMethod*)
{
    constexpr int32_t kShift = 1, kControl = 2, kAlt = 4, kCommand = 8;
    const int32_t platform = Platform();
    const int32_t modifiers = Call_VornaEngine_Event_get_modifiers(zentu::gen::NotNull(evt_));
    // The modifier that counts as the command key depends on the platform. It serves the shortcuts
    // for select all, copy, paste and cut, and turns left and right into moves by word.
    const int32_t commandBit = platform == 0 || platform == 1 || platform == 3 ? kCommand : kControl;
    const bool command = (modifiers & commandBit) != 0;
    const bool shift = (modifiers & kShift) != 0;
    // The four letter shortcuts need the command key without Alt or Shift. With one of those held,
    // the key goes on to the character handling below.
    const bool commandOnly = command && (modifiers & kAlt) == 0 && !shift;
    const int32_t key = Call_VornaEngine_Event_get_keyCode(evt_);
    switch (key)
    {
    case 8:
        Call_VornaEngine_UI_InputField_DeleteBackward(self);
        return kKeepEditing;
    case 127:
        Call_VornaEngine_UI_InputField_DeleteForward(self);
        return kKeepEditing;
    case 13:
    case 271:
        // A line break is typed just in the newline kind; there the case falls through to the
        // character handling, which turns a carriage return into a newline.
        if (self->m_LineType != kMultiLineNewline)
            return kEndEdit;
        break;
    case 27:
        // The flag alone restores nothing. The returned kEndEdit makes OnUpdateSelected call
        // EndEditing, and that puts back the text from before the edit.
        self->m_WasCanceled = true;
        return kEndEdit;
    case 97:
        if (commandOnly)
        {
            Call_VornaEngine_UI_InputField_SelectAll(self);
            return kKeepEditing;
        }
        break;
    case 99:
        if (commandOnly)
        {
            Call_VornaEngine_UI_InputField_set_clipboard_String(Call_VornaEngine_UI_InputField_SelectedText(self));
            return kKeepEditing;
        }
        break;
    case 118:
        if (commandOnly)
        {
            // Pasting uses AppendText, so each pasted character meets the same validation and
            // limit as a typed one.
            CallVirtual_VornaEngine_UI_InputField_AppendText_String(self, Call_VornaEngine_UI_InputField_get_clipboard());
            return kKeepEditing;
        }
        break;
    case 120:
        if (commandOnly)
        {
            // The copy must come before the deletion, which removes the selection it reads.
            // DeleteSelection raises no event, so the change is announced here.
            Call_VornaEngine_UI_InputField_set_clipboard_String(Call_VornaEngine_UI_InputField_SelectedText(self));
            Call_VornaEngine_UI_InputField_DeleteSelection(self);
            Call_VornaEngine_UI_InputField_RaiseValueChanged(self);
            RefreshLabel(self);
            return kKeepEditing;
        }
        break;
    case 273:
        Call_VornaEngine_UI_InputField_MoveCaretUp_Boolean_Boolean(self, shift, true);
        return kKeepEditing;
    case 274:
        Call_VornaEngine_UI_InputField_MoveCaretDown_Boolean_Boolean(self, shift, true);
        return kKeepEditing;
    case 275:
        // With the command key held the caret moves by word; with Shift the anchor stays and the
        // selection grows or shrinks.
        Call_VornaEngine_UI_InputField_MoveCaretRight_Boolean_Boolean(self, shift, command);
        return kKeepEditing;
    case 276:
        Call_VornaEngine_UI_InputField_MoveCaretLeft_Boolean_Boolean(self, shift, command);
        return kKeepEditing;
    case 278:
        Call_VornaEngine_UI_InputField_MoveToTextStart_Boolean(self, shift);
        return kKeepEditing;
    case 279:
        Call_VornaEngine_UI_InputField_MoveToTextEnd_Boolean(self, shift);
        return kKeepEditing;
    default:
        break;
    }
    // Keys without a matching shortcut come here, including the letters above when the command key
    // is not held, and are typed as the event's character.
    char16_t c = Call_VornaEngine_Event_get_character(evt_);
    // A tab is swallowed in a single-line field and can be typed in a multi-line one.
    if (!Call_VornaEngine_UI_InputField_get_multiLine(self) && c == u'\t')
        return kKeepEditing;
    if (c == u'\r' || c == 3)
        c = u'\n';
    if (Call_VornaEngine_UI_InputField_CanShowCharacter_Char(self, c))
        CallVirtual_VornaEngine_UI_InputField_AppendCharacter_Char(self, c);
    // A key event without a character can still have changed the pending composition, which is not
    // in m_Text; the refresh makes the label show it.
    if (c == 0 && Call_VornaEngine_UI_InputField_get_compositionLength(self) > 0)
        RefreshLabel(self);
    return kKeepEditing;
}
// Decides whether a typed character goes on to AppendCharacter. Tab and newline pass without
// asking the font, because they need no glyph. Code 127 is refused even if the font has a glyph
// for it.
bool VornaEngine_UI_InputField_CanShowCharacter_Char(FieldRef* self, char16_t c_, const ZentuMethod*)
{
    if (c_ == 127)
        return false;
    if (c_ == u'\t' || c_ == u'\n')
        return true;
    return HasFont(self) && Call_VornaEngine_Font_HasCharacter_Char(Call_VornaEngine_UI_Text_get_font(self->m_TextComponent), c_);
}
// The result is dropped, so a key that asks for the end of the edit does not end it through this
// path. The label refresh after a typed character is left to the caller as well.
void VornaEngine_UI_InputField_ProcessKeyEvent_VornaEngine_Event(FieldRef* self, EventRef* processingEvent_, const ZentuMethod*)
{
    (void)Call_VornaEngine_UI_InputField_HandleKeyDown_VornaEngine_Event(self, processingEvent_);
}
void VornaEngine_UI_InputField_SelectAllOnFocus(FieldRef* self, const ZentuMethod*) { Call_VornaEngine_UI_InputField_SelectAll(self); }

// ---- caret movement

namespace
{
// Without shift a selection collapses to one of its ends (the larger or the smaller); answers whether it did.
bool CollapseSelection(FieldRef* self, bool shift, bool toLarger)
{
    if (shift || !Call_VornaEngine_UI_InputField_get_hasSelection(self))
        return false;
    // With anchor 2 and focus 6, moving right gives 6 and moving left gives 2. The left and right
    // moves stop there, so the first key press just drops the selection.
    const int32_t end = toLarger ? std::max(Anchor(self), Focus(self)) : std::min(Anchor(self), Focus(self));
    SetAnchor(self, end);
    SetFocus(self, end);
    return true;
}
// The caret to p; without shift the anchor follows (the selection is gone).
void MoveCaretTo(FieldRef* self, bool shift, int32_t p)
{
    if (!shift)
        SetAnchor(self, p);
    SetFocus(self, p);
}
} // namespace
void VornaEngine_UI_InputField_MoveCaretRight_Boolean_Boolean(FieldRef* self, bool shift_, bool byWord_, const ZentuMethod*)
{
    if (CollapseSelection(self, shift_, true))
        return;
    // The step past the end needs no test here, since SetFocus clamps it. The label is not
    // refreshed; OnUpdateSelected and the drag coroutine do that after the move.
    MoveCaretTo(self, shift_, byWord_ ? Call_VornaEngine_UI_InputField_NextWordStart(self) : Focus(self) + 1);
}
void VornaEngine_UI_InputField_MoveCaretLeft_Boolean_Boolean(FieldRef* self, bool shift_, bool byWord_, const ZentuMethod*)
{
    if (CollapseSelection(self, shift_, false))
        return;
    // At the start of the text this asks for -1, which the clamp makes 0.
    MoveCaretTo(self, shift_, byWord_ ? Call_VornaEngine_UI_InputField_PreviousWordStart(self) : Focus(self) - 1);
}
void VornaEngine_UI_InputField_MoveCaretUp_Boolean(FieldRef* self, bool shift_, const ZentuMethod*)
{
    Call_VornaEngine_UI_InputField_MoveCaretUp_Boolean_Boolean(self, shift_, true);
}
void VornaEngine_UI_InputField_MoveCaretDown_Boolean(FieldRef* self, bool shift_, const ZentuMethod*)
{
    Call_VornaEngine_UI_InputField_MoveCaretDown_Boolean_Boolean(self, shift_, true);
}
// Up and down go on from the collapsed selection.
void VornaEngine_UI_InputField_MoveCaretUp_Boolean_Boolean(FieldRef* self, bool shift_, bool toLineEdge_, const ZentuMethod*)
{
    // The collapse comes first, so the Focus read below is already the upper end of the old
    // selection. A single-line field has no line above, and the caret goes to the start of the
    // text.
    CollapseSelection(self, shift_, false);
    MoveCaretTo(self, shift_,
                Call_VornaEngine_UI_InputField_get_multiLine(self)
                    ? Call_VornaEngine_UI_InputField_PositionOnLineAbove_Int32_Boolean(self, Focus(self), toLineEdge_)
                    : 0);
}
void VornaEngine_UI_InputField_MoveCaretDown_Boolean_Boolean(FieldRef* self, bool shift_, bool toLineEdge_, const ZentuMethod*)
{
    // Here the lower end of the selection is the starting point. In a single-line field the caret
    // goes to the end of the text.
    CollapseSelection(self, shift_, true);
    MoveCaretTo(self, shift_,
                Call_VornaEngine_UI_InputField_get_multiLine(self)
                    ? Call_VornaEngine_UI_InputField_PositionOnLineBelow_Int32_Boolean(self, Focus(self), toLineEdge_)
                    : TextLength(self));
}
void VornaEngine_UI_InputField_MoveToTextEnd_Boolean(FieldRef* self, bool shift_, const ZentuMethod*)
{
    // With Shift just the focus moves, so the selection reaches from the old anchor to the end.
    // The label is refreshed here, and the visible range scrolls to the caret even when the call
    // does not come from the key loop.
    if (shift_)
        SetFocus(self, TextLength(self));
    else
    {
        SetAnchor(self, TextLength(self));
        SetFocus(self, Anchor(self));
    }
    RefreshLabel(self);
}
void VornaEngine_UI_InputField_MoveToTextStart_Boolean(FieldRef* self, bool shift_, const ZentuMethod*)
{
    if (shift_)
        SetFocus(self, 0);
    else
    {
        SetAnchor(self, 0);
        SetFocus(self, Anchor(self));
    }
    RefreshLabel(self);
}
namespace
{
// The same three characters as in the array the class constructor stores. The word moves below use
// this test and not the array, so a change to the separators has to be made in both places.
bool IsSeparator(char16_t c) { return c == u' ' || c == u'.' || c == u','; }
} // namespace
// Looks for a separator from one place behind the caret and answers the position after it. In "one
// two" the caret at 0 finds the space at 3 and goes to 4; from 4 no separator follows, so it goes
// to the end at 7. Starting one further on keeps the caret from stopping at a separator it stands
// on.
int32_t VornaEngine_UI_InputField_NextWordStart(FieldRef* self, const ZentuMethod*)
{
    const std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t from = Focus(self) + 1;
    if (from >= length)
        return length;
    for (int32_t i = std::max(from, 0); i < length; ++i)
        if (IsSeparator(text[static_cast<size_t>(i)]))
            return i + 1;
    return length;
}
// The search starts two places before the caret, which skips a separator directly in front of it.
// In "one two" the caret at 7 finds the space at 3 and goes to 4. From 4 the search begins at
// index 2, finds none and answers 0; starting at 3 would have left the caret where it was.
int32_t VornaEngine_UI_InputField_PreviousWordStart(FieldRef* self, const ZentuMethod*)
{
    const std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
    const int32_t from = Focus(self) - 2;
    if (from < 0)
        return 0;
    // The focus can lie past the text during a composition, so the first index is limited to the
    // last character.
    for (int32_t i = std::min(from, static_cast<int32_t>(text.size()) - 1); i >= 0; --i)
        if (IsSeparator(text[static_cast<size_t>(i)]))
            return i + 1;
    return 0;
}

int32_t VornaEngine_UI_InputField_LineOfCharacter_Int32_VornaEngine_TextGenerator(FieldRef* self, int32_t charPos_, GeneratorRef* generator_,
                                                                                 const ZentuMethod*)
{
    if (!Call_VornaEngine_UI_InputField_get_multiLine(self) || generator_ == nullptr)
        return 0;
    const int32_t count = LineCount(generator_);
    for (int32_t i = 0; i + 1 < count; ++i)
        if (Line(generator_, i + 1).startCharIdx > charPos_)
            return i;
    return std::max(count - 1, 0);
}
int32_t VornaEngine_UI_InputField_PositionOnLineAbove_Int32_Boolean(FieldRef* self, int32_t originalPos_, bool toLineEdge_,
                                                                   const ZentuMethod*)
{
    GeneratorRef* g = self->m_InputTextGenerator;
    if (g == nullptr || originalPos_ >= Visible(g))
        return 0;
    // The x of the caret, which the loop below tries to keep on the other line. The generator used
    // here is the one RefreshLabel fills with the full text, so its indexes are text positions and
    // need no m_DrawStart.
    const float x = Character(g, originalPos_).cursorPos.x;
    const int32_t line = Call_VornaEngine_UI_InputField_LineOfCharacter_Int32_VornaEngine_TextGenerator(self, originalPos_, g);
    // On the first line the answer is the start of the text or the unchanged position, as the
    // caller chooses.
    if (line <= 0)
        return toLineEdge_ ? 0 : originalPos_;
    // One before the start of the current line, so the answer stays on the line above. With line
    // starts 0 and 6 this is 5: the loop tries 0 to 4 for the first character at or right of x,
    // and 5 is the answer if that line is too short.
    const int32_t end = Line(g, line).startCharIdx - 1;
    for (int32_t i = Line(g, line - 1).startCharIdx; i < end; ++i)
        if (Character(g, i).cursorPos.x >= x)
            return i;
    return end;
}
int32_t VornaEngine_UI_InputField_PositionOnLineBelow_Int32_Boolean(FieldRef* self, int32_t originalPos_, bool toLineEdge_,
                                                                   const ZentuMethod*)
{
    GeneratorRef* g = self->m_InputTextGenerator;
    if (g == nullptr || originalPos_ >= Visible(g))
        return TextLength(self);
    // As in the move upward, the caret's x is compared in generator pixels on both sides, so no
    // conversion to units is needed.
    const float x = Character(g, originalPos_).cursorPos.x;
    const int32_t line = Call_VornaEngine_UI_InputField_LineOfCharacter_Int32_VornaEngine_TextGenerator(self, originalPos_, g);
    // There is no line below the last one: the answer is the end of the text or the unchanged
    // position.
    if (line + 1 >= LineCount(g))
        return toLineEdge_ ? TextLength(self) : originalPos_;
    const int32_t end = Call_VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(g, line + 1);
    for (int32_t i = Line(g, line + 1).startCharIdx; i < end; ++i)
        if (Character(g, i).cursorPos.x >= x)
            return i;
    return end;
}

// ---- pointer input in place

bool VornaEngine_UI_InputField_CanDrag_VornaEngine_EventSystems_PointerEventData(FieldRef* self, ui_events::PointerRecord* eventData_,
                                                                                const ZentuMethod*)
{
    // Guards the pointer methods: the label can be used after it without another test, and a field
    // whose text comes from the on-screen keyboard takes no caret from the pointer, since the
    // shared slot must be empty.
    return Usable(self) && zentu::gen::NotNull(eventData_)->m_Button == kLeftButton && HasLiveText(self) && SharedKeyboard() == nullptr;
}
void VornaEngine_UI_InputField_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(FieldRef* self, ui_events::PointerRecord* eventData_,
                                                                                    const ZentuMethod*)
{
    if (Call_VornaEngine_UI_InputField_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_))
        self->m_UpdateDrag = true;
}
void VornaEngine_UI_InputField_OnEndDrag_VornaEngine_EventSystems_PointerEventData(FieldRef* self, ui_events::PointerRecord* eventData_,
                                                                                  const ZentuMethod*)
{
    // Clearing the flag is also what stops the coroutine for dragging outside: it tests the flag
    // at its next step and ends itself.
    if (Call_VornaEngine_UI_InputField_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_))
        self->m_UpdateDrag = false;
}
void VornaEngine_UI_InputField_OnDrag_VornaEngine_EventSystems_PointerEventData(FieldRef* self, ui_events::PointerRecord* eventData_,
                                                                               const ZentuMethod*)
{
    if (!Call_VornaEngine_UI_InputField_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_))
        return;
    auto* rect = Call_VornaEngine_UI_Graphic_get_rectTransform(self->m_TextComponent);
    auto* camera = Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(eventData_);
    Vec2 local{};
    // A point that cannot be brought onto the label's plane counts as the rectangle's local
    // origin.
    if (!Call_VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
            rect, eventData_->m_Position, camera, &local))
        local = Vec2{};
    // The index counts characters in the label, which holds just the visible part; m_DrawStart
    // turns it into a text position. Character 3 in a label that starts at 10 is position 13. The
    // anchor stays, so the drag extends the selection.
    SetFocus(self, Call_VornaEngine_UI_InputField_CharacterIndexAtLocalPoint_VornaEngine_Vector2(self, local) + self->m_DrawStart);
    Call_VornaEngine_UI_InputField_RequestCaretRebuild(self);
    self->m_DragOutOfBounds =
        !Call_VornaEngine_RectTransformUtility_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera(
            rect, eventData_->m_Position, camera);
    // One coroutine at a time: the handle is null just when none is running, because the coroutine
    // clears it as it ends. A drag event that finds it set leaves the running one to go on.
    if (self->m_DragOutOfBounds && self->m_DragRoutine == nullptr)
        self->m_DragRoutine = Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
            self, Call_VornaEngine_UI_InputField_DragOutsideRoutine_VornaEngine_EventSystems_PointerEventData(self, eventData_));
    Call_VornaEngine_EventSystems_BaseEventData_Use(eventData_);
}
void VornaEngine_UI_InputField_OnPointerDown_VornaEngine_EventSystems_PointerEventData(FieldRef* self, ui_events::PointerRecord* eventData_,
                                                                                      const ZentuMethod*)
{
    if (!Call_VornaEngine_UI_InputField_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_))
        return;
    if (auto* system = Call_VornaEngine_EventSystems_EventSystem_get_current())
        Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
            system, OwnObject(self), eventData_);
    // Taken before the base class and the selection logic below see the press. The press that
    // gives focus places no caret, as the edit starts later in LateUpdate with all text selected;
    // a further press during the edit does.
    const bool wasEditing = self->m_AllowInput;
    Call_VornaEngine_UI_Selectable_OnPointerDown_VornaEngine_EventSystems_PointerEventData(self, eventData_);
    if (Mobile() && (SharedKeyboard() == nullptr || !Call_VornaEngine_TouchScreenKeyboard_get_active(SharedKeyboard())))
    {
        // On mobile platforms without an open keyboard the press leads through OnSelect to
        // BeginEditing, which asks for an edit or brings the keyboard back. No caret is placed
        // from the pointer in that case.
        CallVirtual_VornaEngine_UI_Selectable_OnSelect_VornaEngine_EventSystems_BaseEventData(self, eventData_);
        return;
    }
    if (wasEditing)
    {
        const Vec2 local = Call_VornaEngine_UI_InputField_ScreenToTextLocal_VornaEngine_Vector2(self, eventData_->m_Position);
        // As in OnDrag, the label index is moved by the start of the visible part. Setting both
        // positions to it drops the old selection.
        const int32_t p = Call_VornaEngine_UI_InputField_CharacterIndexAtLocalPoint_VornaEngine_Vector2(self, local) + self->m_DrawStart;
        SetAnchor(self, p);
        SetFocus(self, p);
    }
    RefreshLabel(self);
    Call_VornaEngine_EventSystems_BaseEventData_Use(eventData_);
}

// Without a live label or canvas the screen point is returned unchanged. In render mode 0 the
// screen point serves directly as the world position; in other modes a ray from the canvas camera
// is followed to the label's plane.
Vec2 VornaEngine_UI_InputField_ScreenToTextLocal_VornaEngine_Vector2(FieldRef* self, Vec2 screen_, const ZentuMethod*)
{
    if (!HasLiveText(self))
        return screen_;
    auto* canvas = Call_VornaEngine_UI_Graphic_get_canvas(self->m_TextComponent);
    if (!ui_support::Live(canvas))
        return screen_;
    VornaEngine_Vector3_t world{screen_.x, screen_.y, 0};
    auto* transform = Call_VornaEngine_Component_get_transform(self->m_TextComponent);
    if (Call_VornaEngine_Canvas_get_renderMode(canvas) != 0)
    {
        auto* camera = Call_VornaEngine_Canvas_get_worldCamera(canvas);
        // Without a camera no ray can be made, and the label's local origin stands for the point.
        if (!ui_support::Live(camera))
            return Vec2{};
        const VornaEngine_Ray_t ray = Call_VornaEngine_Camera_ScreenPointToRay_VornaEngine_Vector3(camera, world);
        VornaEngine_Plane_t plane{};
        Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3(&plane, Call_VornaEngine_Transform_get_forward(transform),
                                                                           Call_VornaEngine_Transform_get_position(transform));
        float distance = 0;
        // A reported miss still leaves a distance that is used if it is finite. A distance that is
        // not finite would spread into the position, so it becomes 0, the start of the ray.
        if (!Call_VornaEngine_Plane_Raycast_VornaEngine_Ray_SingleRef(&plane, ray, &distance) && !std::isfinite(distance))
            distance = 0;
        VornaEngine_Ray_t cast = ray;
        world = Call_VornaEngine_Ray_GetPoint_Single(&cast, distance);
    }
    const VornaEngine_Vector3_t local = Call_VornaEngine_Transform_InverseTransformPoint_VornaEngine_Vector3(transform, world);
    return Vec2{local.x, local.y};
}
// Finds the caret position nearest to a point in the label's units. The answer counts from the
// start of the visible text, and callers add m_DrawStart. A point above the text gives 0, and one
// below the last line gives the visible count.
int32_t VornaEngine_UI_InputField_CharacterIndexAtLocalPoint_VornaEngine_Vector2(FieldRef* self, Vec2 pos_, const ZentuMethod*)
{
    if (!HasLiveText(self))
        return 0;
    GeneratorRef* g = Call_VornaEngine_UI_Text_get_textGenerator(self->m_TextComponent);
    if (g == nullptr || LineCount(g) == 0)
        return 0;
    const int32_t line = Call_VornaEngine_UI_InputField_LineAtLocalPoint_VornaEngine_Vector2(self, pos_);
    if (line < 0)
        return 0;
    if (line >= LineCount(g))
        return Visible(g);
    const float ppu = Ppu(self);
    const int32_t end = Call_VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(g, line);
    for (int32_t i = Line(g, line).startCharIdx; i < end && i < Visible(g); ++i)
    {
        const VornaEngine_UICharInfo_t c = Character(g, i);
        const float cx = c.cursorPos.x / ppu;
        // True while the point is closer to the character's left edge than to its right one. For a
        // character from 10 to 18, a point at 13 is 3 from the left and 5 from the right and gives
        // this index; at 15 the loop goes on and the caret lands behind it.
        if (pos_.x - cx < cx + c.charWidth / ppu - pos_.x)
            return i;
    }
    return end;
}
// Answers -1 above the rectangle and the line count below the last line, two results
// CharacterIndexAtLocalPoint handles itself. A single-line field gives 0 at any height.
int32_t VornaEngine_UI_InputField_LineAtLocalPoint_VornaEngine_Vector2(FieldRef* self, Vec2 pos_, const ZentuMethod*)
{
    if (!Call_VornaEngine_UI_InputField_get_multiLine(self))
        return 0;
    GeneratorRef* g = Call_VornaEngine_UI_Text_get_textGenerator(self->m_TextComponent);
    float top = YMax(TextRect(self));
    if (pos_.y > top)
        return -1;
    const float ppu = Ppu(self);
    const int32_t count = LineCount(g);
    for (int32_t i = 0; i < count; ++i)
    {
        const float bottom = top - static_cast<float>(Line(g, i).height) / ppu;
        if (pos_.y > bottom && pos_.y <= top)
            return i;
        top = bottom;
    }
    return count;
}
ManagedObject* VornaEngine_UI_InputField_DragOutsideRoutine_VornaEngine_EventSystems_PointerEventData(FieldRef* self,
                                                                                                     ui_events::PointerRecord* eventData_,
                                                                                                     const ZentuMethod*)
{
    return ui_support::Obj(New_VornaEngine_UI_InputFieldDragCoroutine_VornaEngine_UI_InputField_VornaEngine_EventSystems_PointerEventData(self, eventData_));
}

void VornaEngine_UI_InputFieldDragCoroutine_ctor_VornaEngine_UI_InputField_VornaEngine_EventSystems_PointerEventData(
    DragOutside* self, FieldRef* field_, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Field = field_;
    self->m_Event = eventData_;
}
// Each step moves the caret once toward the side on which the pointer has left the label. Shift is
// passed as true, so the anchor stays and the selection grows. Being outside above or below has no
// effect in a single-line field, nor being outside at the sides in a multi-line one.
bool VornaEngine_UI_InputFieldDragCoroutine_MoveNext(DragOutside* self, const ZentuMethod*)
{
    if (self->m_Done)
        return false;
    FieldRef* field = zentu::gen::NotNull(self->m_Field);
    // Ends when the drag is over, the pointer is back inside or the label is gone. The handle is
    // cleared here, so that OnDrag can start a new coroutine the next time the pointer leaves.
    if (!field->m_UpdateDrag || !field->m_DragOutOfBounds || !HasLiveText(field))
    {
        self->m_Done = true;
        field->m_DragRoutine = nullptr;
        return false;
    }
    ui_events::PointerRecord* e = zentu::gen::NotNull(self->m_Event);
    auto* rect = Call_VornaEngine_UI_Graphic_get_rectTransform(field->m_TextComponent);
    Vec2 local{};
    if (!Call_VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
            rect, e->m_Position, Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(e), &local))
        local = Vec2{};
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(rect);
    if (Call_VornaEngine_UI_InputField_get_multiLine(field))
    {
        if (local.y > YMax(r))
            Call_VornaEngine_UI_InputField_MoveCaretUp_Boolean_Boolean(field, true, true);
        else if (local.y < r.m_YMin)
            Call_VornaEngine_UI_InputField_MoveCaretDown_Boolean_Boolean(field, true, true);
    }
    else if (local.x < r.m_XMin)
        Call_VornaEngine_UI_InputField_MoveCaretLeft_Boolean_Boolean(field, true, false);
    else if (local.x > XMax(r))
        Call_VornaEngine_UI_InputField_MoveCaretRight_Boolean_Boolean(field, true, false);
    // Fits the visible range to the moved caret, and this is what scrolls the text during the
    // drag.
    RefreshLabel(field);
    return true;
}
ManagedObject* VornaEngine_UI_InputFieldDragCoroutine_get_Current(DragOutside* self, const ZentuMethod*)
{
    if (self->m_Done)
        return nullptr;
    // The wait sets the speed: 0.1 seconds per line is about ten lines a second, and 0.05 seconds
    // per character about twenty characters.
    const bool multiLine = Call_VornaEngine_UI_InputField_get_multiLine(zentu::gen::NotNull(self->m_Field));
    return ui_support::Obj(New_VornaEngine_WaitForSeconds_Single(multiLine ? 0.1f : 0.05f));
}
void VornaEngine_UI_InputFieldDragCoroutine_Reset(DragOutside*, const ZentuMethod*)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(kNoRewindField));
}

// ---- the caret blink

void VornaEngine_UI_InputField_RestartCaretBlink(FieldRef* self, const ZentuMethod*)
{
    if (!self->m_AllowInput)
        return;
    // Makes the caret visible and starts its period anew. RefreshLabel calls this for text that is
    // not empty, so the caret stays lit while the player types and blinks again after a pause.
    self->m_CaretVisible = true;
    self->m_BlinkStartTime = Call_VornaEngine_Time_get_unscaledTime();
    Call_VornaEngine_UI_InputField_EnsureCaretBlink(self);
}
// Starts the coroutine if none runs; otherwise the running one reads the current rate and start
// time at its next step. With a rate of zero or less the caret is made steadily visible.
void VornaEngine_UI_InputField_EnsureCaretBlink(FieldRef* self, const ZentuMethod*)
{
    if (!self->m_AllowInput)
        return;
    if (self->m_CaretBlinkRate > 0)
    {
        if (self->m_BlinkRoutine == nullptr)
            self->m_BlinkRoutine = Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
                self, Call_VornaEngine_UI_InputField_CaretBlinkRoutine(self));
    }
    else
        self->m_CaretVisible = true;
}
ManagedObject* VornaEngine_UI_InputField_CaretBlinkRoutine(FieldRef* self, const ZentuMethod*)
{
    return ui_support::Obj(New_VornaEngine_UI_InputFieldBlinkCoroutine_VornaEngine_UI_InputField(self));
}
void VornaEngine_UI_InputFieldBlinkCoroutine_ctor_VornaEngine_UI_InputField(Blink* self, FieldRef* field_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Field = field_;
}
bool VornaEngine_UI_InputFieldBlinkCoroutine_MoveNext(Blink* self, const ZentuMethod*)
{
    if (self->m_Done)
        return false;
    FieldRef* field = zentu::gen::NotNull(self->m_Field);
    // The first step just shows the caret and yields. The timing begins with the second step.
    if (!self->m_Started)
    {
        self->m_Started = true;
        field->m_CaretVisible = true;
        return true;
    }
    // The coroutine ends itself once editing is over or the rate is no longer positive, and clears
    // the handle so that EnsureCaretBlink can start another. Written as a negated test, it also
    // ends for a rate that is not a number, before the division below.
    if (!field->m_AllowInput || !(field->m_CaretBlinkRate > 0))
    {
        self->m_Done = true;
        field->m_BlinkRoutine = nullptr;
        return false;
    }
    // At a rate of 2 the period is 0.5 seconds. After 1.3 seconds the remainder is 0.3, past the
    // half of 0.25, and the caret is off; after 1.6 seconds it is 0.1 and the caret is on.
    const float period = 1.0f / field->m_CaretBlinkRate;
    const float since = Call_VornaEngine_Time_get_unscaledTime() - field->m_BlinkStartTime;
    const bool on = std::fmod(since, period) < period / 2;
    // The mesh is rebuilt when the state changes and not at each step, of which there are many
    // within one half period.
    if (on != field->m_CaretVisible)
    {
        field->m_CaretVisible = on;
        Call_VornaEngine_UI_InputField_RebuildCaretMesh(field);
    }
    return true;
}
// Yields no wait object. The timing comes from the clock read in MoveNext, so uneven steps do not
// make the blink drift.
ManagedObject* VornaEngine_UI_InputFieldBlinkCoroutine_get_Current(Blink*, const ZentuMethod*) { return nullptr; }
void VornaEngine_UI_InputFieldBlinkCoroutine_Reset(Blink*, const ZentuMethod*)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(kNoRewindField));
}

// ---- the label

void VornaEngine_UI_InputField_RefreshLabel(FieldRef* self, const ZentuMethod*)
{
    // OnEnable registers this method as a listener of the label's vertex changes, so laying out
    // text can lead back here. The flag set around Populate makes such a nested call return at
    // once.
    if (!HasFont(self) || self->m_SuppressLabelRefresh)
        return;
    const std::u16string text = Units(Call_VornaEngine_UI_InputField_get_text(self));
    std::u16string full = text;
    const std::u16string composition = Units(Call_VornaEngine_Input_get_compositionString());
    if (!composition.empty())
    {
        // The pending composition is placed at the stored anchor for display alone: "abcd" with
        // the anchor at 2 and "x" composed shows "abxcd", while m_Text stays "abcd".
        const size_t at = static_cast<size_t>(std::clamp(self->m_AnchorPosition, 0, static_cast<int32_t>(text.size())));
        full = text.substr(0, at) + composition + text.substr(at);
    }
    // The mask has one character for each unit, composition included, so positions in the masked
    // text equal positions in the real one. The generator and the label receive just the mask.
    std::u16string shown = self->m_InputType == kInputPassword ? std::u16string(full.size(), self->m_AsteriskChar) : full;
    const bool empty = full.empty();
    // The test uses the text with its composition, so the placeholder disappears as soon as
    // something is being composed.
    if (ui_support::Live(self->m_Placeholder))
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self->m_Placeholder, empty);
    // A field that is not being edited shows its text from the beginning. The range is reset here,
    // and the fit below then shortens its end to what the rectangle holds.
    if (!self->m_AllowInput)
    {
        self->m_DrawStart = 0;
        self->m_DrawEnd = Length(self->m_Text);
    }
    if (!empty)
    {
        const VornaEngine_Rect_t r = TextRect(self);
        VornaEngine_TextGenerationSettings_t settings =
            Call_VornaEngine_UI_Text_BuildGenerationSettings_VornaEngine_Vector2(self->m_TextComponent, Vec2{r.m_Width, r.m_Height});
        // The layout has to go on past the rectangle, because FitDrawRangeToCaret measures
        // characters and lines that are not visible yet in order to scroll to them.
        settings.generateOutOfBounds = true;
        if (self->m_InputTextGenerator == nullptr)
            self->m_InputTextGenerator = New_VornaEngine_TextGenerator();
        self->m_SuppressLabelRefresh = true;
        Call_VornaEngine_TextGenerator_Populate_String_VornaEngine_TextGenerationSettings(self->m_InputTextGenerator, Managed(shown), settings);
        self->m_SuppressLabelRefresh = false;
        Call_VornaEngine_UI_InputField_FitDrawRangeToCaret_VornaEngine_TextGenerator_Int32_Int32Ref_Int32Ref(
            self, self->m_InputTextGenerator, Focus(self), &self->m_DrawStart, &self->m_DrawEnd);
        // The range may come from an earlier, longer text. Forcing 0 <= start <= end <= size keeps
        // the substring call valid.
        const int32_t start = std::clamp(self->m_DrawStart, 0, static_cast<int32_t>(shown.size()));
        const int32_t end = std::clamp(std::min(self->m_DrawEnd, static_cast<int32_t>(shown.size())), start, static_cast<int32_t>(shown.size()));
        shown = shown.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        Call_VornaEngine_UI_InputField_RestartCaretBlink(self);
    }
    // The label receives just the visible part. Its own generator therefore counts from
    // m_DrawStart, while m_InputTextGenerator counts from the start of the text.
    Call_VornaEngine_UI_Text_set_text_String(self->m_TextComponent, Managed(shown));
    Call_VornaEngine_UI_InputField_RequestCaretRebuild(self);
}

// Chooses which part of the text the label shows, changing the present range as little as the
// caret allows: characters for a single line, whole lines otherwise. Extents, widths and heights
// all come from the generator, so they are compared without a conversion to units.
void VornaEngine_UI_InputField_FitDrawRangeToCaret_VornaEngine_TextGenerator_Int32_Int32Ref_Int32Ref(FieldRef* self, GeneratorRef* gen_,
                                                                                                   int32_t caretPos_, int32_t* drawStart_,
                                                                                                   int32_t* drawEnd_, const ZentuMethod*)
{
    const VornaEngine_Rect_t extents = Call_VornaEngine_TextGenerator_get_rectExtents(zentu::gen::NotNull(gen_));
    const int32_t visible = Visible(gen_);
    int32_t& drawStart = *drawStart_;
    int32_t& drawEnd = *drawEnd_;
    if (!Call_VornaEngine_UI_InputField_get_multiLine(self))
    {
        float w = extents.m_Width;
        if (caretPos_ < drawEnd)
        {
            // The caret has left the window on the left, so the window now starts at it. A caret
            // inside the window leaves the start alone, and the text does not jump.
            if (caretPos_ < drawStart)
                drawStart = caretPos_;
            drawEnd = visible;
            for (int32_t i = std::max(drawStart, 0); i < visible; ++i)
            {
                // Fills the width to the right from the start. With 100 of width and characters of
                // 10, starting at 0, ten characters use it up exactly and the eleventh makes it
                // negative, so the end is 10.
                w -= Character(gen_, i).charWidth;
                if (w < 0)
                {
                    drawEnd = i;
                    break;
                }
            }
        }
        else
        {
            // The caret is at or past the end, so it becomes the end, and the start is found by
            // measuring to the left. With 100 of width, characters of 10 and the caret at 15, the
            // characters 14 down to 5 fit, and the start is 5.
            drawEnd = std::min(caretPos_, visible);
            drawStart = 0;
            for (int32_t i = drawEnd; i > 0; --i)
            {
                w -= Character(gen_, i - 1).charWidth;
                if (w < 0)
                {
                    drawStart = i;
                    break;
                }
            }
        }
        return;
    }
    float h = std::trunc(extents.m_Height);
    const int32_t lines = LineCount(gen_);
    auto lineHeight = [&](int32_t i) { return static_cast<float>(Line(gen_, i).height); };
    // Without lines there is nothing to measure, and the range stays as it was.
    if (lines == 0)
        return;
    if (caretPos_ < drawEnd)
    {
        // A caret above the window moves the start to the beginning of its line, so that a line is
        // not shown in part.
        if (caretPos_ < drawStart)
            drawStart = Call_VornaEngine_UI_InputField_LineStartIndex_VornaEngine_TextGenerator_Int32(
                gen_, Call_VornaEngine_UI_InputField_LineOfCharacter_Int32_VornaEngine_TextGenerator(self, caretPos_, gen_));
        int32_t top = Call_VornaEngine_UI_InputField_LineOfCharacter_Int32_VornaEngine_TextGenerator(self, drawStart, gen_);
        int32_t bottom = top;
        drawEnd = Call_VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(gen_, top);
        h -= lineHeight(top);
        while (true)
        {
            if (bottom + 1 < lines)
            {
                if (h < lineHeight(bottom + 1))
                    break;
                ++bottom;
                drawEnd = Call_VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(gen_, bottom);
                h -= lineHeight(bottom);
            }
            else if (top > 0)
            {
                if (h < lineHeight(top - 1))
                    break;
                --top;
                drawStart = Call_VornaEngine_UI_InputField_LineStartIndex_VornaEngine_TextGenerator_Int32(gen_, top);
                h -= lineHeight(top);
            }
            else
                break;
        }
        return;
    }
    const int32_t caretLine = Call_VornaEngine_UI_InputField_LineOfCharacter_Int32_VornaEngine_TextGenerator(self, caretPos_, gen_);
    drawEnd = Call_VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(gen_, caretLine);
    for (int32_t i = caretLine; i >= 0; --i)
    {
        h -= lineHeight(i);
        if (h < 0)
            break;
        drawStart = Call_VornaEngine_UI_InputField_LineStartIndex_VornaEngine_TextGenerator_Int32(gen_, i);
    }
}
// Takes any line number: it is forced to an existing line, and a generator without lines gives 0.
int32_t VornaEngine_UI_InputField_LineStartIndex_VornaEngine_TextGenerator_Int32(GeneratorRef* gen_, int32_t line_, const ZentuMethod*)
{
    const int32_t count = LineCount(zentu::gen::NotNull(gen_));
    if (count == 0)
        return 0;
    return Line(gen_, std::clamp(line_, 0, count - 1)).startCharIdx;
}
int32_t VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(GeneratorRef* gen_, int32_t line_, const ZentuMethod*)
{
    line_ = std::max(line_, 0);
    if (line_ + 1 < LineCount(zentu::gen::NotNull(gen_)))
        return Line(gen_, line_ + 1).startCharIdx;
    return Visible(gen_);
}
// Both bounds are inclusive, since a caret may stand behind the last visible character.
bool VornaEngine_UI_InputField_IsSelectionInDrawRange(FieldRef* self, const ZentuMethod*)
{
    const int32_t a = Anchor(self), f = Focus(self);
    return self->m_DrawStart <= a && self->m_DrawStart <= f && a <= self->m_DrawEnd && f <= self->m_DrawEnd;
}
// Adds up heights in generator pixels. A count above the number of lines is reduced to it, and a
// count below 1 gives 0 without touching the generator.
int32_t VornaEngine_UI_InputField_HeightOfLines_Int32_VornaEngine_TextGenerator(int32_t count_, GeneratorRef* gen_, const ZentuMethod*)
{
    if (count_ < 1)
        return 0;
    int32_t height = 0;
    const int32_t lines = std::min(count_, LineCount(zentu::gen::NotNull(gen_)));
    for (int32_t i = 0; i < lines; ++i)
        height += Line(gen_, i).height;
    return height;
}

// ---- the caret and selection mesh

void VornaEngine_UI_InputField_RequestCaretRebuild(FieldRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_CanvasUpdateRegistry_RegisterForGraphicRebuild_VornaEngine_UI_IRebuildableElement(
        ui_support::Obj(self));
}
void VornaEngine_UI_InputField_Rebuild_VornaEngine_UI_CanvasRebuildPhase(FieldRef* self, int32_t update_, const ZentuMethod*)
{
    // The registry may call for several phases. The caret is built in this one alone, so that the
    // work is done once per update.
    if (update_ == kLateBeforeRender)
        Call_VornaEngine_UI_InputField_RebuildCaretMesh(self);
}
void VornaEngine_UI_InputField_RebuildCaretMesh(FieldRef* self, const ZentuMethod*)
{
    if (KeyboardShowsOwnText(Platform()) && !self->m_HideMobileInput)
        return;
    // The caret object is created when it is first needed, and again if it has been destroyed.
    // Until the label is live nothing is created.
    if (!ui_support::Live(self->m_CaretRenderer) && HasLiveText(self))
    {
        ManagedString* name = Call_System_String_Concat_String_String(Call_VornaEngine_Object_get_name(OwnObject(self)),
                                                                      ui_support::Text(kCaretSuffix));
        auto* caret = New_VornaEngine_GameObject_String(name);
        Call_VornaEngine_Object_set_hideFlags_VornaEngine_HideFlags(caret, kHideFlagsCaret);
        auto* caretTransform = Call_VornaEngine_GameObject_get_transform(caret);
        // The caret becomes a sibling of the label and the first child of their parent. Children
        // are drawn in order, so the selection lies behind the text.
        Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(
            caretTransform, Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(self->m_TextComponent)), true);
        Call_VornaEngine_Transform_SetAsFirstSibling(caretTransform);
        Call_VornaEngine_GameObject_set_layer_Int32(caret, Call_VornaEngine_GameObject_get_layer(OwnObject(self)));
        self->m_CaretRectTransform = reinterpret_cast<VornaEngine_RectTransform_t*>(Call_VornaEngine_GameObject_AddComponent_System_Type(
            caret, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_RectTransform)));
        self->m_CaretRenderer = reinterpret_cast<VornaEngine_CanvasRenderer_t*>(Call_VornaEngine_GameObject_AddComponent_System_Type(
            caret, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_CanvasRenderer)));
        Call_VornaEngine_CanvasRenderer_SetMaterial_VornaEngine_Material_VornaEngine_Texture(
            self->m_CaretRenderer, Call_VornaEngine_UI_Graphic_get_defaultGraphicMaterial(), nullptr);
        // Layouts leave the caret alone: it mirrors the label's rectangle.
        auto* exclusion = reinterpret_cast<VornaEngine_UI_LayoutElement_t*>(Call_VornaEngine_GameObject_AddComponent_System_Type(
            caret, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_UI_LayoutElement)));
        CallVirtual_VornaEngine_UI_LayoutElement_set_excludeFromLayout_Boolean(exclusion, true);
        // The new object must take over the label's rectangle now, because the vertices uploaded
        // below are in the label's local coordinates.
        Call_VornaEngine_UI_InputField_SyncCaretRect(self);
    }
    if (!ui_support::Live(self->m_CaretRenderer))
        return;
    VertexList* mesh = self->m_CaretMesh;
    Call_VornaEngine_UI_InputField_FillCaretVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(self, mesh);
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(mesh);
    zentu::vm::ManagedArray* array = nullptr;
    // With no vertices a null array and a count of 0 are uploaded, which removes the old quads.
    // The blink's dark half and the end of an edit are shown in this way.
    if (count > 0)
    {
        array = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UIVertex), count);
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_CopyTo_TArray_Int32(mesh, array, 0);
    }
    Call_VornaEngine_CanvasRenderer_SetVertices_VornaEngine_UIVertexArray_Int32(self->m_CaretRenderer, array, count);
    // The list is kept in the field and used again. FillCaretVertices only appends, so without
    // this the quads of earlier builds would pile up.
    Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Clear(mesh);
}
void VornaEngine_UI_InputField_SyncCaretRect(FieldRef* self, const ZentuMethod*)
{
    if (!HasLiveText(self) || !ui_support::Live(self->m_CaretRectTransform))
        return;
    auto* from = Call_VornaEngine_UI_Graphic_get_rectTransform(self->m_TextComponent);
    auto* to = self->m_CaretRectTransform;
    auto same3 = [](VornaEngine_Vector3_t a, VornaEngine_Vector3_t b) { return Call_VornaEngine_Vector3_op_Equality_VornaEngine_Vector3_VornaEngine_Vector3(a, b); };
    auto same2 = [](Vec2 a, Vec2 b) { return Call_VornaEngine_Vector2_op_Equality_VornaEngine_Vector2_VornaEngine_Vector2(a, b); };
    // Compares before copying, so transforms are not written while nothing has moved. LateUpdate
    // calls this in every frame of an edit on mobile platforms.
    if (same3(Call_VornaEngine_Transform_get_localPosition(to), Call_VornaEngine_Transform_get_localPosition(from)) &&
        !Call_VornaEngine_Quaternion_op_Inequality_VornaEngine_Quaternion_VornaEngine_Quaternion(Call_VornaEngine_Transform_get_localRotation(to),
                                                                                               Call_VornaEngine_Transform_get_localRotation(from)) &&
        same3(Call_VornaEngine_Transform_get_localScale(to), Call_VornaEngine_Transform_get_localScale(from)) &&
        same2(Call_VornaEngine_RectTransform_get_anchorMin(to), Call_VornaEngine_RectTransform_get_anchorMin(from)) &&
        same2(Call_VornaEngine_RectTransform_get_anchorMax(to), Call_VornaEngine_RectTransform_get_anchorMax(from)) &&
        same2(Call_VornaEngine_RectTransform_get_anchoredPosition(to), Call_VornaEngine_RectTransform_get_anchoredPosition(from)) &&
        same2(Call_VornaEngine_RectTransform_get_sizeDelta(to), Call_VornaEngine_RectTransform_get_sizeDelta(from)) &&
        same2(Call_VornaEngine_RectTransform_get_pivot(to), Call_VornaEngine_RectTransform_get_pivot(from)))
        return;
    // The properties copied here must be the same as those compared above. One that is compared
    // but not copied would make the copy run at each call; one that is copied but not compared
    // could stay out of date.
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(to, Call_VornaEngine_Transform_get_localPosition(from));
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(to, Call_VornaEngine_Transform_get_localRotation(from));
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(to, Call_VornaEngine_Transform_get_localScale(from));
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(to, Call_VornaEngine_RectTransform_get_anchorMin(from));
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(to, Call_VornaEngine_RectTransform_get_anchorMax(from));
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(to, Call_VornaEngine_RectTransform_get_anchoredPosition(from));
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(to, Call_VornaEngine_RectTransform_get_sizeDelta(from));
    Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(to, Call_VornaEngine_RectTransform_get_pivot(from));
}
void VornaEngine_UI_InputField_FillCaretVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(FieldRef* self, VertexList* vbo_,
                                                                                                       const ZentuMethod*)
{
    // Adding nothing is how the caret disappears: the list stays empty and RebuildCaretMesh
    // uploads an empty mesh.
    if (!self->m_AllowInput || !HasLiveText(self))
        return;
    const VornaEngine_Rect_t r = TextRect(self);
    const Vec2 a = Call_VornaEngine_UI_Text_TextAnchorPivot_VornaEngine_TextAnchor(Call_VornaEngine_UI_Text_get_alignment(self->m_TextComponent));
    // The point of the rectangle that the text is aligned to: its left edge for a pivot x of 0,
    // the middle for 0.5 and the right edge for 1.
    const Vec2 start{r.m_XMin + (XMax(r) - r.m_XMin) * a.x, r.m_YMin + (YMax(r) - r.m_YMin) * a.y};
    const Vec2 snapped = Call_VornaEngine_UI_Graphic_SnapPointToPixels_VornaEngine_Vector2(self->m_TextComponent, start);
    Vec2 o{snapped.x - start.x + r.m_Width * a.x, snapped.y - start.y + r.m_Height * a.y};
    // Keeps the signed distance to the nearest whole number, between -0.5 and 0.5: an offset of
    // 12.3 leaves 0.3 and one of 12.7 leaves -0.3. The quads are moved by this fraction and not by
    // the whole offset.
    o.x -= std::floor(o.x + 0.5f);
    o.y -= std::floor(o.y + 0.5f);
    if (Anchor(self) == Focus(self))
        Call_VornaEngine_UI_InputField_BuildCaretQuad_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Vector2(self, vbo_, o);
    else
        Call_VornaEngine_UI_InputField_BuildSelectionQuads_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Vector2(self, vbo_, o);
}
namespace
{
// The template is passed by value, so setting its position changes a copy. Each call adds four
// vertices in the order of the corners; both callers go from the lower left over the lower right
// and upper right to the upper left.
void AppendQuad(VertexList* list, VornaEngine_UIVertex_t templateVertex, const Vec2 (&corners)[4], Vec2 offset)
{
    for (const Vec2& c : corners)
    {
        templateVertex.position = VornaEngine_Vector3_t{c.x + offset.x, c.y + offset.y, 0};
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(list, templateVertex);
    }
}
// The size found by best fit is in generator pixels and is converted. The font size set on the
// label is already in units and is returned as it is.
float LabelHeight(FieldRef* self, GeneratorRef* g)
{
    if (Call_VornaEngine_UI_Text_get_bestFit(self->m_TextComponent))
        return static_cast<float>(Call_VornaEngine_TextGenerator_get_fontSizeUsedForBestFit(g)) / Ppu(self);
    return static_cast<float>(Call_VornaEngine_UI_Text_get_fontSize(self->m_TextComponent));
}
} // namespace
void VornaEngine_UI_InputField_BuildCaretQuad_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Vector2(
    FieldRef* self, VertexList* vbo_, Vec2 roundingOffset_, const ZentuMethod*)
{
    // In the dark half of the blink no quad is added, and the empty mesh hides the caret.
    if (!self->m_CaretVisible)
        return;
    // The template vertices are created once and kept, with the label's colour at that moment.
    if (self->m_CaretVertices == nullptr)
        Call_VornaEngine_UI_InputField_CreateCaretVertices(self);
    GeneratorRef* g = Call_VornaEngine_UI_Text_get_textGenerator(self->m_TextComponent);
    if (g == nullptr)
        return;
    const float height = LabelHeight(self, g);
    const float ppu = Ppu(self);
    // Turns the text position into one within the label: an anchor of 13 with a visible start of
    // 10 gives 3. An anchor left of the window would be negative and is shown at the start.
    const int32_t p = std::max(0, Anchor(self) - self->m_DrawStart);
    // A position past the visible characters has no usable record and falls back to the origin.
    // Position 0 is read in any case, which gives the caret its place in an empty label.
    const Vec2 pos = Visible(g) < p && p != 0 ? Vec2{} : Character(g, p).cursorPos;
    // Both cursor coordinates are generator pixels: y is brought into units as x is, so the caret stays on
    // the line at any pixels-per-unit factor.
    const float x = std::min(pos.x / ppu, XMax(TextRect(self)));
    const float y = pos.y / ppu;
    // The cursor position marks the top of the line, so the quad reaches down from y by the
    // height. It is one unit wide.
    const Vec2 corners[4] = {{x, y - height}, {x + 1, y - height}, {x + 1, y}, {x, y}};
    const VornaEngine_UIVertex_t first = *static_cast<VornaEngine_UIVertex_t*>(
        zentu::vm::ZentuArrayGetElementAddress(self->m_CaretVertices, sizeof(VornaEngine_UIVertex_t), 0));
    AppendQuad(vbo_, first, corners, roundingOffset_);
    // Tells the input system where the caret is, so that a composition window can be placed there.
    // The y is turned round by subtracting it from the screen's height.
    Call_VornaEngine_Input_set_compositionCursorPos_VornaEngine_Vector2(
        Vec2{x, static_cast<float>(Call_VornaEngine_Screen_get_height()) - y});
}
void VornaEngine_UI_InputField_CreateCaretVertices(FieldRef* self, const ZentuMethod*)
{
    auto* array = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UIVertex), 4);
    VornaEngine_UIVertex_t vertex = Statics_VornaEngine_UIVertex()->simpleVert;
    vertex.color = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(Call_VornaEngine_UI_Graphic_get_color(self->m_TextComponent));
    vertex.uv0 = Vec2{0, 0};
    for (int32_t i = 0; i < 4; ++i)
        *static_cast<VornaEngine_UIVertex_t*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(VornaEngine_UIVertex_t), i)) = vertex;
    self->m_CaretVertices = array;
}
void VornaEngine_UI_InputField_BuildSelectionQuads_System_Collections_Generic_List_1_VornaEngine_UIVertex_VornaEngine_Vector2(
    FieldRef* self, VertexList* vbo_, Vec2 roundingOffset_, const ZentuMethod*)
{
    // Both ends are counted from the visible start. A selection that begins left of the window is
    // drawn from its first visible character.
    const int32_t a = std::max(0, Anchor(self) - self->m_DrawStart), b = std::max(0, Focus(self) - self->m_DrawStart);
    const int32_t s = std::min(a, b), e = std::max(a, b);
    GeneratorRef* g = Call_VornaEngine_UI_Text_get_textGenerator(self->m_TextComponent);
    if (g == nullptr)
        return;
    int32_t line = Call_VornaEngine_UI_InputField_LineOfCharacter_Int32_VornaEngine_TextGenerator(self, s, g);
    const float ppu = Ppu(self);
    float height = LabelHeight(self, g);
    if (GeneratorRef* own = self->m_InputTextGenerator)
    {
        // The line height measured by the field's own generator replaces the label's font size. It
        // is in generator pixels and is divided by the factor where the corner is computed below.
        if (LineCount(own) > 0)
            height = static_cast<float>(Line(own, 0).height);
        if (Call_VornaEngine_UI_Text_get_bestFit(self->m_TextComponent))
            height = static_cast<float>(Call_VornaEngine_TextGenerator_get_fontSizeUsedForBestFit(own));
    }
    int32_t next = Call_VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(g, line);
    VornaEngine_UIVertex_t vertex = Statics_VornaEngine_UIVertex()->simpleVert;
    vertex.color = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(self->m_SelectionColor);
    vertex.uv0 = Vec2{0, 0};
    const VornaEngine_Rect_t r = TextRect(self);
    const int32_t visible = Visible(g);
    int32_t run = s;
    for (int32_t c = s; c <= e - 1 && c < visible; ++c)
    {
        // A quad is closed at the end of the selection or of a line. With line starts 0 and 6 and
        // the selection from 4 to 8, the character at 5 closes the first quad and the one at 7 the
        // second.
        if (c + 1 != e && c + 1 != next)
            continue;
        const VornaEngine_UICharInfo_t first = Character(g, run), last = Character(g, c);
        const Vec2 p0{first.cursorPos.x / ppu, first.cursorPos.y / ppu};
        Vec2 p1{(last.cursorPos.x + last.charWidth) / ppu, p0.y - height / ppu};
        // The last character of a line can lie outside the rectangle, as a line break or trailing
        // space may. The quad then reaches to the right edge.
        if (p1.x > XMax(r) || p1.x < r.m_XMin)
            p1.x = XMax(r);
        const Vec2 corners[4] = {{p0.x, p1.y}, {p1.x, p1.y}, {p1.x, p0.y}, {p0.x, p0.y}};
        AppendQuad(vbo_, vertex, corners, roundingOffset_);
        // The next quad starts with the following character, on the next line. Moving the line and
        // its end on together keeps the test at the top of the loop right for it.
        run = c + 1;
        ++line;
        next = Call_VornaEngine_UI_InputField_LineEndIndex_VornaEngine_TextGenerator_Int32(g, line);
    }
}

// ---- lifecycle

void VornaEngine_UI_InputField_OnEnable(FieldRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Selectable_OnEnable(self);
    // Covers a field whose text was set to null without the setter, so the text is not null from
    // here on.
    if (self->m_Text == nullptr)
        self->m_Text = ui_support::Text("");
    self->m_DrawStart = 0;
    self->m_DrawEnd = Length(self->m_Text);
    if (HasLiveText(self))
    {
        // The two delegates are created once and kept in fields, because OnDisable has to hand
        // over the same ones to remove them. Enabling again uses them again.
        if (self->m_CaretRebuildListener == nullptr)
            self->m_CaretRebuildListener = New_VornaEngine_Events_VornaAction_Object_IntPtr(
                ui_support::Obj(self), ui_support::MethodOf(zentu::gen::kToken_VornaEngine_UI_InputField_RequestCaretRebuild));
        if (self->m_LabelRefreshListener == nullptr)
            self->m_LabelRefreshListener = New_VornaEngine_Events_VornaAction_Object_IntPtr(
                ui_support::Obj(self), ui_support::MethodOf(zentu::gen::kToken_VornaEngine_UI_InputField_RefreshLabel));
        // Both listeners are needed: a change of the label alone, such as its size, alters how
        // much text fits as well as where the caret stands.
        Call_VornaEngine_UI_Graphic_AddVerticesDirtyListener_VornaEngine_Events_VornaAction(self->m_TextComponent, self->m_CaretRebuildListener);
        Call_VornaEngine_UI_Graphic_AddVerticesDirtyListener_VornaEngine_Events_VornaAction(self->m_TextComponent, self->m_LabelRefreshListener);
    }
    RefreshLabel(self);
}
void VornaEngine_UI_InputField_OnDisable(FieldRef* self, const ZentuMethod*)
{
    // With the handle cleared, the next edit after the field is enabled again starts a new blink
    // coroutine in EnsureCaretBlink.
    self->m_BlinkRoutine = nullptr;
    // Ends a running edit while the label is still connected, so a cancelled text can be restored
    // and the end-edit event is raised.
    Call_VornaEngine_UI_InputField_EndEditing(self);
    if (HasLiveText(self))
    {
        if (self->m_CaretRebuildListener != nullptr)
            Call_VornaEngine_UI_Graphic_RemoveVerticesDirtyListener_VornaEngine_Events_VornaAction(self->m_TextComponent,
                                                                                                  self->m_CaretRebuildListener);
        if (self->m_LabelRefreshListener != nullptr)
            Call_VornaEngine_UI_Graphic_RemoveVerticesDirtyListener_VornaEngine_Events_VornaAction(self->m_TextComponent,
                                                                                                  self->m_LabelRefreshListener);
    }
    // Must come after EndEditing, which registers the field for a caret rebuild. In the other
    // order a disabled field would stay in the registry.
    Call_VornaEngine_UI_CanvasUpdateRegistry_UnregisterFromRebuild_VornaEngine_UI_IRebuildableElement(
        ui_support::Obj(self));
    // The caret is a separate object and is not disabled with this component, so its last quads
    // are removed here.
    if (ui_support::Live(self->m_CaretRenderer))
        Call_VornaEngine_CanvasRenderer_SetVertices_VornaEngine_UIVertexArray_Int32(self->m_CaretRenderer, nullptr, 0);
    Call_VornaEngine_UI_Selectable_OnDisable(self);
}
