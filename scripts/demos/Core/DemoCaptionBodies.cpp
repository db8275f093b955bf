// The demonstration scenes' caption: three texts of the UI library stacked in a box, fitted once at the start
// and again whenever the status changes.
#include <string>

#include "VornaDemos.gen.h"
#include "scripts/game/services/GameScript.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{
using Caption = VornaDemos_DemoCaption_t;
constexpr float kEdge = 3.0f;

// "|" between lines becomes a line break; a line longer than `columns` characters (bytes of UTF-8, cut before
// a continuation byte) ends in "...".
std::string CaptionLines(ManagedString* text, int32_t columns)
{
    const std::string all = game::Utf8(text);
    std::string out;
    size_t from = 0;
    while (from <= all.size())
    {
        const size_t bar = all.find('|', from);
        std::string line = all.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (columns > 3 && line.size() > static_cast<size_t>(columns))
        {
            size_t cut = static_cast<size_t>(columns - 3);
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
                --cut;
            line = line.substr(0, cut) + "...";
        }
        out += (out.empty() ? "" : "\n") + line;
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    return out;
}

VornaEngine_RectTransform_t* RectOf(VornaEngine_UI_Text_t* text)
{
    return Cast_VornaEngine_RectTransform(reinterpret_cast<zentu::vm::ManagedObject*>(
        Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(text))));
}

// Sets the text, places it `below` units under the box's top edge and answers its size.
VornaEngine_Vector2_t PlaceText(VornaEngine_UI_Text_t* text, ManagedString* value, int32_t columns, float below)
{
    if (text == nullptr || !Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(text)))
        return VornaEngine_Vector2_t{0.0f, 0.0f};
    const std::string lines = CaptionLines(value, columns);
    Call_VornaEngine_UI_Text_set_text_String(text, game::Text(lines.c_str()));
    const VornaEngine_Vector2_t size = lines.empty() ? VornaEngine_Vector2_t{0.0f, 0.0f}
                                                     : VornaEngine_Vector2_t{Call_VornaEngine_UI_Text_get_preferredWidth(text),
                                                                             Call_VornaEngine_UI_Text_get_preferredHeight(text)};
    VornaEngine_RectTransform_t* rect = RectOf(text);
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(rect, VornaEngine_Vector2_t{kEdge, -below});
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(rect, VornaEngine_Vector2_t{size.x + 1.0f, size.y});
    return size;
}
} // namespace

void VornaDemos_DemoCaption_ctor(Caption* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_DemoCaption_Awake(Caption* self, const ZentuMethod*)
{
    if (self->keep)
        Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(self));
    Statics_VornaDemos_DemoCaption()->shown = self;
}

void VornaDemos_DemoCaption_Start(Caption* self, const ZentuMethod*) { Call_VornaDemos_DemoCaption_Layout(self); }

// After every behaviour's update, so that a status said in this frame shows in this frame.
void VornaDemos_DemoCaption_LateUpdate(Caption* self, const ZentuMethod*)
{
    if (!Call_System_String_op_Equality_String_String(self->status, self->laidOut))
        Call_VornaDemos_DemoCaption_Layout(self);
}

void VornaDemos_DemoCaption_OnDestroy(Caption* self, const ZentuMethod*)
{
    auto* statics = Statics_VornaDemos_DemoCaption();
    if (statics->shown == self)
        statics->shown = nullptr;
}

// A kept caption describes the battles its scene drives: once a level other than a battle or the loading
// scene between two battles follows a battle, it goes.
void VornaDemos_DemoCaption_OnLevelWasLoaded_Int32(Caption* self, int32_t, const ZentuMethod*)
{
    if (!self->keep)
        return;
    ManagedString* level = Call_VornaEngine_Application_get_loadedLevelName();
    if (Call_System_String_op_Equality_String_String(level, game::Text("Battle")))
        self->sawBattle = true;
    else if (Call_System_String_op_Equality_String_String(level, game::Text("BattleLoading")))
        return;
    else if (self->sawBattle)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(self));
}

void VornaDemos_DemoCaption_Layout(Caption* self, const ZentuMethod*)
{
    self->laidOut = self->status;
    float below = kEdge, width = 0.0f;
    for (auto [text, value] : {std::pair{self->titleText, self->title}, std::pair{self->hintText, self->hint}, std::pair{self->statusText, self->status}})
    {
        const VornaEngine_Vector2_t size = PlaceText(text, value, self->columns, below);
        below += size.y;
        width = size.x > width ? size.x : width;
    }
    if (self->box == nullptr || !Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->box)))
        return;
    const VornaEngine_Vector2_t anchor{self->left, 1.0f - self->top};
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(self->box, anchor);
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(self->box, anchor);
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(self->box, VornaEngine_Vector2_t{0.0f, 0.0f});
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(self->box, VornaEngine_Vector2_t{width + 2.0f * kEdge + 1.0f, below + kEdge});
}

void VornaDemos_DemoCaption_Say_String(ManagedString* line_, const ZentuMethod*)
{
    if (Caption* shown = Statics_VornaDemos_DemoCaption()->shown)
        shown->status = line_;
}
