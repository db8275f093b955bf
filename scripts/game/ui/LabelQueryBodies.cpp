// Game.UILabel, queries of the printed text: the character nearest a point (from the caret stops), the
// word and the link address around an index, caret moves by the arrow, Home and End keys, the caret and
// selection geometry, wrapping at another height, the tail of a text that fits one line, and showing the
// value of the popup list or progress bar whose notification runs.
//
// Rules kept: a label on a bar's change list shows its value with two decimals ("F2", `ShowProgressValue`) or its
// whole percentage, halves to even, then "%" (`ShowProgressPercent`).
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using MivuText = Game_MivuText_StaticFields;
using Geometry = Game::WidgetGeometry;

namespace label_query
{
constexpr int32_t kKeyHome = 278;
constexpr int32_t kKeyEnd = 279;
constexpr int32_t kSymbolsOff = 0;

// The lists behind this are static, so all labels share them. Their contents mean something only
// between a StopsOf call and the clear that follows it.
auto* LabelQueryScratch() { return Statics_Game_UILabel(); }
void LabelQueryClearScratch()
{
    // Only the sizes drop to zero. The buffers stay allocated for the next query to fill again.
    LabelQueryScratch()->scratchPositions->size = 0;
    LabelQueryScratch()->scratchIndices->size = 0;
}
// The caret stops of the printed text in the label's space (the engine configured from the label).
void StopsOf(Label* self, ManagedString* printed)
{
    // The engine must take on this label's settings before the stops are emitted, and the stops
    // must exist before they are shifted to the pivot. The start index 0 covers the whole list.
    Call_Game_UILabel_ConfigureTextEngine(self);
    Game::MivuText::EmitCaretStops(printed, LabelQueryScratch()->scratchPositions, LabelQueryScratch()->scratchIndices);
    self->AlignToPivot(LabelQueryScratch()->scratchPositions, 0);
}
// The two scratch lists run in parallel: the nearest stop's place k in the positions selects the
// character index at the same place. Call it after StopsOf and with at least one stop, since k
// goes straight into the buffer.
int32_t NearestIndex(float x, float y)
{
    auto* s = LabelQueryScratch();
    const int32_t k = Game::MivuText::NearestVertexIndex(s->scratchPositions, x, y);
    return At<int32_t>(s->scratchIndices->buffer, k);
}
// The depth is dropped after the transform, as the caret stops are compared in x and y alone.
V2 LocalOf(Label* self, V3 world)
{
    const V3 p = InverseTransformPoint(TransformOf(self), world);
    return V2{p.x, p.y};
}
// The vertices from `from` on get the middle texture coordinate and the colour with its alpha scaled.
void LabelQueryFinish(Geometry* g, int32_t from, Colour c, float alpha)
{
    // The fade is applied while the colour still has float channels, before the conversion to
    // Colour32.
    c.a *= alpha;
    const Colour32 c32 = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(c);
    // Adds one texture coordinate and one colour per new vertex, so the three lists keep equal
    // lengths if they matched at `from`. With `from` 4 and 8 positions, four of each are added.
    for (int32_t i = from; i < g->positions->size; ++i)
    {
        g->texCoords->Add(V2{0.5f, 0.5f});
        g->colors->Add(c32);
    }
}
} // namespace label_query

// Returns an index into the wrapped text. The value 0 also covers a missing font, an empty text
// and a text without stops, so a caller can't tell these from a hit on the first character.
int32_t Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector2(Label* self, V2 local, const ZentuMethod*)
{
    using namespace label_query;
    if (!self->hasFont())
        return 0;
    ManagedString* printed = self->wrappedText();
    if (IsEmpty(printed))
        return 0;
    StopsOf(self, printed);
    int32_t result = 0;
    if (LabelQueryScratch()->scratchPositions->size > 0)
        result = NearestIndex(local.x, local.y);
    // The result is already copied out, so the shared lists can be emptied for the next label.
    LabelQueryClearScratch();
    return result;
}
int32_t Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector3(Label* self, V3 world, const ZentuMethod*)
{
    return Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector2(self, label_query::LocalOf(self, world));
}
int32_t Game_UILabel_CharacterIndexAt_VornaEngine_Vector3(Label* self, V3 world, const ZentuMethod*)
{
    return Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector3(self, world);
}
int32_t Game_UILabel_CharacterIndexAt_VornaEngine_Vector2(Label* self, V2 local, const ZentuMethod*)
{
    return Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector2(self, local);
}

// Grows outward from `index` to the nearest space on both sides. In "go to it", index 4 gives s =
// 2 and e = 5, so the two characters from 3 on, "to", are taken. Only the space character
// separates words; a line break stays inside one.
ManagedString* Game_UILabel_WordAtIndex_Int32(Label* self, int32_t index, const ZentuMethod*)
{
    ManagedString* text = self->textField;
    if (index == -1 || text == nullptr || index >= text->length || index < 0)
        return nullptr;
    int32_t s = index;
    // For the first word this runs down to -1, which makes s + 1 the start of the text.
    while (s >= 0 && text->chars[s] != u' ')
        --s;
    int32_t e = index;
    while (e < text->length && text->chars[e] != u' ')
        ++e;
    // When the index is itself on a space, both loops stop at once with s equal to e, and there is
    // no word.
    if (s + 1 >= e)
        return nullptr;
    // The bounds are counted in the raw text, so symbols are stripped only after the cut.
    return Game::MivuText::StripSymbols(Substring(text, s + 1, e - s - 1));
}
ManagedString* Game_UILabel_WordAt_VornaEngine_Vector3(Label* self, V3 world, const ZentuMethod*)
{
    return self->WordAtIndex(Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector3(self, world));
}
ManagedString* Game_UILabel_WordAt_VornaEngine_Vector2(Label* self, V2 local, const ZentuMethod*)
{
    return self->WordAtIndex(Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector2(self, local));
}

// Returns the address of the link that covers `index`, or null. It finds the last opening tag
// before the index, reads the address after it, then checks that the link hasn't closed yet.
ManagedString* Game_UILabel_LinkAtIndex_Int32(Label* self, int32_t index, const ZentuMethod*)
{
    ManagedString* text = self->textField;
    if (index == -1 || text == nullptr || index >= text->length || index < 0)
        return nullptr;
    ManagedString* open = UI_TEXT(UILabel_LinkOpen);
    // The last opening tag that lies wholly within text[0, index].
    int32_t s = -1;
    // With an opening tag of 5 characters at 10, the tag counts from index 14 on. Stepping by one
    // from each hit leaves the last match in s.
    for (int32_t at = Find(text, open, 0); at >= 0 && at + open->length - 1 <= index; at = Find(text, open, at + 1))
        s = at;
    if (s < 0)
        return nullptr;
    // From here s is the first character of the address. If it is 15 and the address end is found
    // at 22, the result is the 7 characters from 15.
    s += open->length;
    const int32_t c = Find(text, UI_TEXT(UILabel_LinkAddressEnd), s);
    if (c < 0)
        return nullptr;
    // The search starts at the address end, so nothing within the address can pass for the closing
    // tag. A link that never closes runs to the end of the text, and an index on the closing tag's
    // first character still belongs to it.
    const int32_t e = Find(text, UI_TEXT(UILabel_LinkClose), c);
    if (e < 0 || e >= index)
        return Substring(text, s, c - s);
    return nullptr;
}
ManagedString* Game_UILabel_LinkAt_VornaEngine_Vector3(Label* self, V3 world, const ZentuMethod*)
{
    return self->LinkAtIndex(Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector3(self, world));
}
ManagedString* Game_UILabel_LinkAt_VornaEngine_Vector2(Label* self, V2 local, const ZentuMethod*)
{
    return self->LinkAtIndex(Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector2(self, local));
}

// Moves a point from the current caret stop in the key's direction and returns the character index
// of the stop nearest to it. Without a font the caret stays where it is; with an empty text it
// goes to 0.
int32_t Game_UILabel_NavigateCharacter_Int32_VornaEngine_KeyCode(Label* self, int32_t current, int32_t key,
                                                                 const ZentuMethod*)
{
    using namespace label_query;
    if (!self->hasFont())
        return current;
    ManagedString* printed = self->wrappedText();
    if (IsEmpty(printed))
        return 0;
    const float size = float(self->baseFontSize());
    StopsOf(self, printed);
    auto* s = LabelQueryScratch();
    // Finds the stop that belongs to `current`. If there is none, the loop runs out and the
    // fallbacks below decide.
    for (int32_t k = 0; k < s->scratchIndices->size; ++k)
    {
        if (At<int32_t>(s->scratchIndices->buffer, k) != current)
            continue;
        V3 p = At<V3>(s->scratchPositions->buffer, k);
        // Height grows upward here, so Up adds a line and Down subtracts one. With size 20 and
        // spacing 4 the point moves 24 units.
        const float line = size + float(self->spacingYField);
        if (key == kKeyUp)
            p.y += line;
        else if (key == kKeyDown)
            p.y -= line;
        else if (key == kKeyHome)
            p.x -= 1000.0f;
        else if (key == kKeyEnd)
            p.x += 1000.0f;
        const int32_t moved = NearestIndex(p.x, p.y);
        // The lists are cleared before the return below, so no path out of the loop leaves stops
        // behind.
        LabelQueryClearScratch();
        // An unchanged index means there was nowhere to go in that direction, as with Up on the
        // first line, and control passes to the fallbacks.
        if (moved != current)
            return moved;
        break;
    }
    LabelQueryClearScratch();
    // Up and Home fall back to the start of the text, Down and End to the position after its last
    // character. Home pressed at the start of a later line can therefore jump to 0.
    if (key == kKeyUp || key == kKeyHome)
        return 0;
    if (key == kKeyDown || key == kKeyEnd)
        return printed->length;
    return current;
}

void Game_UILabel_BuildCaretAndSelection_Int32_Int32_Game_WidgetGeometry_Game_WidgetGeometry_VornaEngine_Color_VornaEngine_Color(
    Label* self, int32_t start, int32_t end, Geometry* caret, Geometry* highlight, Colour caretColour,
    Colour highlightColour, const ZentuMethod*)
{
    using namespace label_query;
    // Both geometries are emptied before the font check, so a label without a font shows no stale
    // caret or selection.
    caret->Reset();
    if (highlight != nullptr)
        highlight->Reset();
    if (!self->hasFont())
        return;
    ManagedString* printed = self->wrappedText();
    Call_Game_UILabel_ConfigureTextEngine(self);
    const int32_t c0 = caret->positions->size;
    const float a = self->effectiveAlpha;
    // Highlight vertices are requested only for a real range; with start equal to end, only the
    // caret is emitted.
    if (highlight != nullptr && start != end)
    {
        const int32_t h0 = highlight->positions->size;
        Game::MivuText::EmitCaretAndHighlight(printed, start, end, caret->positions, highlight->positions);
        if (highlight->positions->size > h0)
        {
            // The shift and the fill must start from the same vertex, h0, so that just the
            // vertices added by this call are moved and coloured.
            self->AlignToPivot(highlight->positions, h0);
            LabelQueryFinish(highlight, h0, highlightColour, a);
        }
    }
    else
        Game::MivuText::EmitCaretAndHighlight(printed, start, end, caret->positions, nullptr);
    self->AlignToPivot(caret->positions, c0);
    LabelQueryFinish(caret, c0, caretColour, a);
}

bool Game_UILabel_WrapToFit_String_StringRef(Label* self, ManagedString* text, ManagedString** result,
                                             const ZentuMethod*)
{
    // The large height leaves the label's width as the practical limit on the wrap.
    return Call_Game_UILabel_WrapToFit_String_StringRef_Int32(self, text, result, 1000000);
}
bool Game_UILabel_WrapToFit_String_StringRef_Int32(Label* self, ManagedString* text, ManagedString** result,
                                                   int32_t height, const ZentuMethod*)
{
    // This leaves the shared text engine set to the given height. The other queries here configure
    // it again before they use it.
    Call_Game_UILabel_ConfigureTextEngine_Int32_Int32(self, self->widthField, height);
    return Call_Game_MivuText_WrapToBox_String_StringRef(text, result);
}

int32_t Game_UILabel_OffsetToFit_String(Label* self, ManagedString* text, const ZentuMethod*)
{
    Call_Game_UILabel_ConfigureTextEngine(self);
    MivuText* s = Statics_Game_MivuText();
    // These switches are static engine state, not the label's, and nothing here restores them.
    // They must be set before the refresh, which reads them.
    s->parseMarkup = false;
    s->symbolTint = label_query::kSymbolsOff;
    Call_Game_MivuText_Refresh_Boolean(false); // symbols follow the two switches
    return Game::MivuText::VisibleTailStart(text);
}

void Game_UILabel_ShowPopupSelection(Label* self, const ZentuMethod*)
{
    Popup* popup = Statics_Game_UIPopupList()->current;
    // Outside a running notification there may be no live popup, and the label then keeps its
    // text.
    if (!Alive(popup))
        return;
    ManagedString* v = popup->value();
    if (popup->translateItems)
        v = Game::Localization::Localize(v);
    self->set_text(v);
}

// The value of the progress bar whose notification runs, as a number and as a whole percentage.
void Game_UILabel_ShowProgressValue(Label* self, const ZentuMethod*)
{
    Game::ProgressBar* bar = Statics_Game_ProgressBar()->current;
    if (!Alive(bar))
        return;
    System::Single value{bar->value()};
    self->set_text(Call_System_Single_ToString_String(&value, UI_TEXT(UILabel_ProgressFormat)));
}

void Game_UILabel_ShowProgressPercent(Label* self, const ZentuMethod*)
{
    Game::ProgressBar* bar = Statics_Game_ProgressBar()->current;
    if (!Alive(bar))
        return;
    // The product is rounded, not truncated: 0.125 gives 12.5 and shows 12, while 0.375 gives 37.5
    // and shows 38.
    System::Int32 percent{RoundToInt(bar->value() * 100.0f)};
    self->set_text(System::String::Concat(Call_System_Int32_ToString(&percent), UI_TEXT(UILabel_PercentSuffix)));
}
