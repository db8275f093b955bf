// Game.UIInput: a label made into a text entry field. Selecting it opens the on-screen keyboard on the
// handheld players (else places the input method's window at the label); every value goes through the
// field's rule or validator and the length limit, a selected clipped line scrolls so that the caret's end
// stays visible, masked entries show the mask, and change and submit notifications run with `current` set.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Keyboard = VornaEngine::TouchScreenKeyboard;

namespace input_field
{
constexpr int32_t kPlatformPhone = 8;
constexpr int32_t kPlatformHandheld = 11;
constexpr int32_t kPlatformReplacing = 22;
constexpr int32_t kMasked = 2;
constexpr int32_t kWithCorrection = 1;
constexpr int32_t kOverflowClip = 1;
enum Rule
{
    kAny = 0,
    kWholeNumber,
    kDecimalNumber,
    kLettersAndDigits,
    kLoginName,
    kPersonName
};
// Widget.Pivot values.
enum Pivot
{
    kInputFieldTopLeft = 0,
    kInputFieldTop,
    kInputFieldTopRight,
    kInputFieldLeft,
    kCenter,
    kInputFieldRight,
    kInputFieldBottomLeft,
    kInputFieldBottom,
    kInputFieldBottomRight
};

auto* InputFieldS() { return Statics_Game_UIInput(); }
inline bool IsSelected(Input* self) { return self->isSelected(); }
inline ManagedString* Composition()
{
    ManagedString* c = VornaEngine::Input::compositionString();
    return c != nullptr ? c : EmptyText();
}
inline ManagedString* TextOrEmpty(ManagedString* s) { return s != nullptr ? s : EmptyText(); }
inline bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
inline bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void SetPivot(Input* self, int32_t pivot)
{
    if (self->label->pivot() != pivot)
        self->label->set_pivot(pivot);
}
// The label's pivot with the vertical part of the one it was initialised with and the given side.
void PivotToSide(Input* self, bool right)
{
    const float v = Game::LayoutMath::PivotFraction(self->labelPivot).y;
    const int32_t pivot = v == 0.0f   ? (right ? kInputFieldBottomRight : kInputFieldBottomLeft)
                          : v == 1.0f ? (right ? kInputFieldTopRight : kInputFieldTopLeft)
                                      : (right ? kInputFieldRight : kInputFieldLeft);
    SetPivot(self, pivot);
}
} // namespace input_field
using namespace input_field;

void Game_UIInput_ctor(Input* self, const ZentuMethod*)
{
    self->typingColor = Colour{1, 1, 1, 1};
    self->cursorColor = Colour{1, 1, 1, 0.8f};
    self->highlightColor = Colour{1, 0.8745098f, 0.5529412f, 0.5f};
    self->submitHandlers = NewDelegateList();
    self->changeHandlers = NewDelegateList();
    self->placeholderTextField = EmptyText();
    self->placeholderColor = Colour{1, 1, 1, 1};
    self->needsInit = true;
    self->labelPivot = kInputFieldTopLeft;
    self->lastKeyboardText = EmptyText();
    Call_VornaEngine_MonoBehaviour_ctor(zentu::gen::Upcast<VornaEngine::MonoBehaviour>(self));
}

void Game_UIInput_Init(Input* self, const ZentuMethod*)
{
    if (!self->needsInit || !Alive(self->label))
        return;
    Label* label = self->label;
    self->needsInit = false;
    self->placeholderTextField = label->text();
    self->placeholderColor = label->color();
    if (label->parseMarkup())
        label->set_parseMarkup(false);
    self->labelPivot = label->pivot();
    self->labelX = LocalPosition(TransformOf(label)).x;
    self->RefreshLabel();
}

ManagedString* Game_UIInput_get_value(Input* self, const ZentuMethod*)
{
    if (self->needsInit)
        self->Init();
    return self->storedValue;
}
void Game_UIInput_set_value_String(Input* self, ManagedString* value, const ZentuMethod*)
{
    if (self->needsInit)
        self->Init();
    InputFieldS()->scrollStart = 0;
    if (VornaEngine::Application::platform() == kPlatformReplacing && value != nullptr)
        value = Replace(value, UI_TEXT(UIInput_PlatformEscape), UI_TEXT(UIInput_PlatformEscapeReplacement));
    ManagedString* v = self->Filter(value);
    Keyboard* keyboard = InputFieldS()->keyboard;
    if (IsSelected(self) && keyboard != nullptr && !SameText(v, self->lastKeyboardText))
    {
        keyboard->set_text(v);
        self->lastKeyboardText = v;
    }
    if (SameText(v, self->storedValue))
        return;
    self->storedValue = v;
    if (!IsSelected(self))
        self->SaveValue(v);
    self->RefreshLabel();
    self->NotifyChange();
}
ManagedString* Game_UIInput_get_content(Input* self, const ZentuMethod*) { return self->value(); }
void Game_UIInput_set_content_String(Input* self, ManagedString* v, const ZentuMethod*) { self->set_value(v); }

bool Game_UIInput_get_isSelected(Input* self, const ZentuMethod*) { return InputFieldS()->focused == self; }
void Game_UIInput_set_isSelected_Boolean(Input* self, bool selected, const ZentuMethod*)
{
    if (selected)
        Select(GameObjectOf(self));
    else if (IsSelected(self))
        Select(nullptr);
}
bool Game_UIInput_get_hasFocus(Input* self, const ZentuMethod*) { return self->isSelected(); }
void Game_UIInput_set_hasFocus_Boolean(Input* self, bool v, const ZentuMethod*) { self->set_isSelected(v); }

ManagedString* Game_UIInput_get_placeholderText(Input* self, const ZentuMethod*) { return self->placeholderTextField; }
void Game_UIInput_set_placeholderText_String(Input* self, ManagedString* text, const ZentuMethod*)
{
    if (self->needsInit)
        self->Init();
    self->placeholderTextField = text;
    self->RefreshLabel();
}

int32_t Game_UIInput_get_caretIndex(Input* self, const ZentuMethod*)
{
    if (self->needsInit)
        self->Init();
    return self->storedValue != nullptr ? self->storedValue->length : 0;
}

ManagedString* Game_UIInput_Filter_String(Input* self, ManagedString* s, const ZentuMethod*)
{
    if (IsEmpty(s))
        return EmptyText();
    auto* builder = New_System_Text_StringBuilder();
    for (int32_t i = 0; i < s->length; ++i)
    {
        const char16_t c = s->chars[i];
        ManagedString* sofar = zentu::gen::Upcast<System::Object>(builder)->ToString();
        char16_t r = c;
        if (self->validator != nullptr)
            r = Call_Game_UIInput_CharacterValidator_Invoke_String_Int32_Char(self->validator, sofar, sofar->length, c);
        else if (self->characterRule != kAny)
            r = self->FilterCharacter(sofar, sofar->length, c);
        if (r != 0)
            Call_System_Text_StringBuilder_Append_Char(builder, r);
    }
    ManagedString* result = zentu::gen::Upcast<System::Object>(builder)->ToString();
    if (self->maxLength > 0 && result->length > self->maxLength)
        result = Substring(result, 0, self->maxLength);
    return result;
}

char16_t Game_UIInput_FilterCharacter_String_Int32_Char(Input* self, ManagedString* text, int32_t index, char16_t c,
                                                        const ZentuMethod*)
{
    const int32_t rule = self->characterRule;
    if (rule == kAny || !Enabled(self))
        return c;
    text = TextOrEmpty(text);
    switch (rule)
    {
    case kWholeNumber:
    case kDecimalNumber:
        if (IsDigit(c))
            return c;
        if (c == u'-' && index == 0 && !Contains(text, UI_TEXT(UIInput_Minus)->chars[0]))
            return c;
        if (rule == kDecimalNumber && c == u'.' && !Contains(text, UI_TEXT(UIInput_DecimalPoint)->chars[0]))
            return c;
        return 0;
    case kLettersAndDigits:
        return IsUpper(c) || IsLower(c) || IsDigit(c) ? c : 0;
    case kLoginName:
        if (IsUpper(c))
            return char16_t(c - u'A' + u'a');
        return IsLower(c) || IsDigit(c) ? c : 0;
    case kPersonName:
    {
        const int32_t n = text->length;
        auto clamp = [n](int32_t i) { return i < 0 ? 0 : (i > n - 1 ? n - 1 : i); };
        const char16_t prev = n > 0 ? text->chars[clamp(index)] : u' ';
        const char16_t next = n > 0 ? text->chars[clamp(index + 1)] : u'\n';
        const char16_t apostrophe = UI_TEXT(UIInput_Apostrophe)->chars[0];
        if (IsLower(c))
            return prev == u' ' ? char16_t(c - u'a' + u'A') : c;
        if (IsUpper(c))
            return prev != u' ' && prev != apostrophe ? char16_t(c - u'A' + u'a') : c;
        if (c == u' ')
            return prev != u' ' && prev != apostrophe && next != u' ' && next != apostrophe ? c : 0;
        if (c == apostrophe)
            return prev != u' ' && prev != apostrophe && next != apostrophe && !Contains(text, apostrophe) ? c : 0;
        return 0;
    }
    default:
        return 0;
    }
}

void Game_UIInput_RefreshLabel(Input* self, const ZentuMethod*)
{
    if (!Alive(self->label))
        return;
    if (self->needsInit)
        self->Init();
    Label* label = self->label;
    const bool sel = IsSelected(self);
    ManagedString* composition = Composition();
    const bool empty = IsEmpty(self->storedValue) && composition->length == 0;
    label->set_color(empty && !sel ? self->placeholderColor : self->typingColor);
    if (empty)
    {
        self->RestorePivot();
        label->set_text(sel ? EmptyText() : self->placeholderTextField);
        return;
    }
    ManagedString* stored = TextOrEmpty(self->storedValue);
    ManagedString* shown = stored;
    if (self->entryKind == kMasked)
    {
        auto* b = New_System_Text_StringBuilder();
        for (int32_t i = 0; i < stored->length; ++i)
            Call_System_Text_StringBuilder_Append_String(b, UI_TEXT(UIInput_Mask));
        shown = zentu::gen::Upcast<System::Object>(b)->ToString();
    }
    int32_t caret = 0;
    ManagedString* left = EmptyText();
    if (sel)
    {
        caret = std::min(shown->length, self->caretIndex());
        left = Join(Substring(shown, 0, caret), composition);
    }
    ManagedString* display = Join(left, Tail(shown, caret));
    auto* s = InputFieldS();
    if (sel && label->overflowMethod() == kOverflowClip)
    {
        const int32_t off = label->OffsetToFit(display);
        if (off == 0)
        {
            s->scrollStart = 0;
            self->RestorePivot();
        }
        else if (caret < s->scrollStart)
        {
            s->scrollStart = caret;
            self->PivotLeft();
        }
        else if (off < s->scrollStart)
        {
            s->scrollStart = off;
            self->PivotLeft();
        }
        else
        {
            const int32_t off2 = label->OffsetToFit(Substring(display, 0, std::min(caret, display->length)));
            if (off2 > s->scrollStart)
            {
                s->scrollStart = off2;
                self->PivotRight();
            }
        }
        if (s->scrollStart != 0)
            display = Tail(display, std::min(s->scrollStart, display->length));
    }
    else
    {
        s->scrollStart = 0;
        self->RestorePivot();
    }
    label->set_text(display);
}

void Game_UIInput_PivotLeft(Input* self, const ZentuMethod*) { PivotToSide(self, false); }
void Game_UIInput_PivotRight(Input* self, const ZentuMethod*) { PivotToSide(self, true); }
void Game_UIInput_RestorePivot(Input* self, const ZentuMethod*) { SetPivot(self, self->labelPivot); }

void Game_UIInput_BeginTyping(Input* self, const ZentuMethod*)
{
    auto* s = InputFieldS();
    s->focused = self;
    if (self->needsInit)
        self->Init();
    Label* label = self->label;
    if (!Alive(label) || !ActiveBehaviour(self))
        return;
    label->set_color(self->typingColor);
    const int32_t platform = VornaEngine::Application::platform();
    if (platform == kPlatformPhone || platform == kPlatformHandheld)
    {
        ManagedString* stored = self->storedValue;
        if (self->entryKind == kMasked)
            s->keyboard =
                Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean(
                    stored, 0, false, false, true);
        else
            s->keyboard =
                Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean_Boolean_String(
                    stored, self->keyboardKind, self->entryKind == kWithCorrection, label->isMultiLine(), false, false,
                    self->placeholderTextField);
        self->RefreshLabel();
        return;
    }
    ManagedArray* quad = zentu::gen::Upcast<Game::RectBase>(label)->worldQuad();
    V3 p = At<V3>(quad, 0);
    EventCamera* camera = Statics_Game_UICamera()->current;
    if (Alive(camera))
    {
        VornaEngine::Camera* c = camera->cameraComponent();
        if (Alive(c))
            p = c->WorldToScreenPoint(p);
    }
    VornaEngine::Input::set_imeCompositionMode(1);
    VornaEngine::Input::set_compositionCursorPos(V2{p.x, float(ScreenHeight()) - p.y});
    s->scrollStart = 0;
    self->RefreshLabel();
}

void Game_UIInput_EndTyping(Input* self, const ZentuMethod*)
{
    auto* s = InputFieldS();
    if (self->needsInit)
        self->Init();
    Label* label = self->label;
    if (Alive(label) && ActiveBehaviour(self))
    {
        if (s->keyboard != nullptr)
        {
            s->keyboard->set_active(false);
            s->keyboard = nullptr;
        }
        if (IsEmpty(self->storedValue))
        {
            label->set_text(self->placeholderTextField);
            label->set_color(self->placeholderColor);
        }
        else
            label->set_text(self->storedValue);
        VornaEngine::Input::set_imeCompositionMode(0);
        self->RestorePivot();
    }
    s->focused = nullptr;
    self->RefreshLabel();
}

void Game_UIInput_OnSelect_Boolean(Input* self, bool selected, const ZentuMethod*)
{
    if (selected)
        self->BeginTyping();
    else
        self->EndTyping();
}

void Game_UIInput_Update(Input* self, const ZentuMethod*)
{
    auto* s = InputFieldS();
    Keyboard* keyboard = s->keyboard;
    if (keyboard == nullptr || !IsSelected(self))
        return;
    ManagedString* t = TextOrEmpty(keyboard->text());
    if (!SameText(t, self->lastKeyboardText))
    {
        self->lastKeyboardText = t;
        self->set_value(t);
    }
    if (keyboard->done())
    {
        if (!keyboard->wasCanceled())
            self->Submit();
        s->keyboard = nullptr;
        self->set_isSelected(false);
        self->lastKeyboardText = EmptyText();
    }
}

void Game_UIInput_Submit(Input* self, const ZentuMethod*)
{
    if (!ActiveBehaviour(self))
        return;
    InputFieldS()->current = self;
    if (self->needsInit)
        self->Init();
    RunList(self->submitHandlers);
    self->SaveValue(self->storedValue);
    InputFieldS()->current = nullptr;
}

void Game_UIInput_NotifyChange(Input* self, const ZentuMethod*)
{
    if (!ListIsValid(self->changeHandlers))
        return;
    InputFieldS()->current = self;
    RunList(self->changeHandlers);
    InputFieldS()->current = nullptr;
}

void Game_UIInput_SaveValue_String(Input* self, ManagedString* v, const ZentuMethod*)
{
    if (IsEmpty(self->prefsKey))
        return;
    if (IsEmpty(v))
        VornaEngine::PlayerPrefs::DeleteKey(self->prefsKey);
    else
        PrefsSetString(self->prefsKey, v);
}

void Game_UIInput_Start(Input* self, const ZentuMethod*)
{
    if (!IsEmpty(self->storedValue))
        self->set_value(Replace(self->storedValue, UI_TEXT(UILabel_LineBreakEscape), UI_TEXT(UILabel_LineBreak)));
    else if (!IsEmpty(self->prefsKey) && VornaEngine::PlayerPrefs::HasKey(self->prefsKey))
        self->set_value(PrefsGetString(self->prefsKey));
}

// The validator's delegate type: the class library's constructor and chain call (the last handler's
// character counts).
ZENTU_DELEGATE_CTOR(Game_UIInput_CharacterValidator)
char16_t Game_UIInput_CharacterValidator_Invoke_String_Int32_Char(Game_UIInput_CharacterValidator_t* self,
                                                                  ManagedString* text, int32_t index, char16_t added,
                                                                  const ZentuMethod*)
{
    return corlib::delegates::InvokeChain<char16_t>(ZENTU_DELEGATE_CHAIN(self), text, index, added);
}
