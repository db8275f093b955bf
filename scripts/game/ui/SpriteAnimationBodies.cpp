// Game.SpriteAnimation: an atlas sprite flipped through the atlas's sprites whose names share a prefix, at
// a fixed frame rate on the unscaled clock, once or in a loop.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace sprite_animation_bodies
{
using Anim = Game::SpriteAnimation;
using Names = System_Collections_Generic_List_1_String_t;
using AtlasSpriteT = Game::AtlasSprite;

// Rebuilding gathers the atlas's matching sprite names and sorts them, so name order is play
// order; Update then steps an index through that list and hands the name at it to the sprite.
// Start and a changed prefix both rebuild. A rebuild leaves the index alone: if the list became
// shorter, the wrap test in Update brings it back to 0.
int32_t NameCount(Names* l) { return l != nullptr ? Call_System_Collections_Generic_List_1_String_get_Count(l) : 0; }
ManagedString* NameAt(Names* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_String_get_Item_Int32(l, i);
}

// The base library's default string order (culture-aware), by insertion, which keeps equal names in order.
void SortNames(Names* l)
{
    // Names compare as text, not by number: run10 comes before run2, so frame numbers of mixed
    // length need leading zeros to play in order.
    const int32_t n = NameCount(l);
    for (int32_t i = 1; i < n; ++i)
    {
        ManagedString* v = NameAt(l, i);
        int32_t j = i - 1;
        while (j >= 0 && reinterpret_cast<System::String*>(NameAt(l, j))->CompareTo(v) > 0)
        {
            Call_System_Collections_Generic_List_1_String_set_Item_Int32_T(l, j + 1, NameAt(l, j));
            --j;
        }
        Call_System_Collections_Generic_List_1_String_set_Item_Int32_T(l, j + 1, v);
    }
}
void ShowFrame(AtlasSpriteT* sprite, ManagedString* name)
{
    sprite->set_spriteName(name);
    sprite->SnapToPixels();
}
} // namespace sprite_animation_bodies

using namespace sprite_animation_bodies;

void Game_SpriteAnimation_ctor(Anim* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->framesPerSecondField = 30;
    self->namePrefixField = tween::NewText("");
    self->loopField = true;
    self->playing = true;
    self->frameNames = New_System_Collections_Generic_List_1_String();
}
int32_t Game_SpriteAnimation_get_frames(Anim* self, const ZentuMethod*) { return NameCount(self->frameNames); }
int32_t Game_SpriteAnimation_get_framesPerSecond(Anim* self, const ZentuMethod*) { return self->framesPerSecondField; }
void Game_SpriteAnimation_set_framesPerSecond_Int32(Anim* self, int32_t value, const ZentuMethod*)
{
    self->framesPerSecondField = value;
}
ManagedString* Game_SpriteAnimation_get_namePrefix(Anim* self, const ZentuMethod*) { return self->namePrefixField; }
void Game_SpriteAnimation_set_namePrefix_String(Anim* self, ManagedString* value, const ZentuMethod*)
{
    // Compared by content, so setting an equal prefix costs no rebuild.
    if (Call_System_String_op_Equality_String_String(self->namePrefixField, value))
        return;
    self->namePrefixField = value;
    self->RebuildSpriteList();
}
bool Game_SpriteAnimation_get_loop(Anim* self, const ZentuMethod*) { return self->loopField; }
void Game_SpriteAnimation_set_loop_Boolean(Anim* self, bool value, const ZentuMethod*) { self->loopField = value; }
bool Game_SpriteAnimation_get_isPlaying(Anim* self, const ZentuMethod*) { return self->playing; }

void Game_SpriteAnimation_RebuildSpriteList(Anim* self, const ZentuMethod*)
{
    // The prefix setter can get here before Start has run, so the sprite is looked up on demand.
    if (!Alive(self->sprite))
        self->sprite = Component<AtlasSpriteT>(GameObjectOf(self));
    if (self->frameNames == nullptr)
        self->frameNames = New_System_Collections_Generic_List_1_String();
    // Cleared before the checks below: without a sprite or atlas the list stays empty and Update's
    // count test stops the animation instead of playing old names.
    Call_System_Collections_Generic_List_1_String_Clear(self->frameNames);
    if (!Alive(self->sprite))
        return;
    Game::Atlas* atlas = self->sprite->atlas();
    if (!Alive(atlas))
        return;
    auto* records = atlas->spriteList();
    const int32_t n =
        records != nullptr ? Call_System_Collections_Generic_List_1_Game_SpriteRecord_get_Count(records) : 0;
    ManagedString* prefix = self->namePrefixField;
    const bool all = System::String::IsNullOrEmpty(prefix);
    for (int32_t i = 0; i < n; ++i)
    {
        Game::SpriteRecord* r = Call_System_Collections_Generic_List_1_Game_SpriteRecord_get_Item_Int32(records, i);
        if (r == nullptr || r->name == nullptr)
            continue;
        if (all || reinterpret_cast<System::String*>(r->name)->StartsWith(prefix))
            Call_System_Collections_Generic_List_1_String_Add_T(self->frameNames, r->name);
    }
    SortNames(self->frameNames);
}
void Game_SpriteAnimation_Restart(Anim* self, const ZentuMethod*)
{
    self->playing = true;
    self->frameIndex = 0;
    // Shown here because Update touches the sprite only when it steps, which would leave the old
    // frame up for a period.
    if (Alive(self->sprite) && NameCount(self->frameNames) > 0)
        ShowFrame(self->sprite, NameAt(self->frameNames, 0));
}
void Game_SpriteAnimation_Start(Anim* self, const ZentuMethod*) { self->RebuildSpriteList(); }
void Game_SpriteAnimation_Update(Anim* self, const ZentuMethod*)
{
    const int32_t count = NameCount(self->frameNames);
    // Leaves before time is added, so a stopped animation saves up no steps, and a rate of 0 never
    // reaches the division.
    if (!self->playing || count < 2 || !Playing() || self->framesPerSecondField <= 0)
        return;
    self->elapsed += Game::UnscaledClock::deltaTime();
    const float rate = 1.0f / float(self->framesPerSecondField);
    if (!(self->elapsed > rate))
        return;
    // Only one period is taken off, and the rest carries over. At 30 frames a second a 0.05 s
    // frame makes one step and leaves about 0.017 s, so a long frame is caught up one step per
    // Update.
    self->elapsed = rate > 0.0f ? self->elapsed - rate : 0.0f;
    if (++self->frameIndex >= count)
    {
        self->frameIndex = 0;
        // With looping off, playing turns false here and the call below is skipped, so the last
        // frame stays on screen although the index is already 0.
        self->playing = self->loopField;
    }
    if (self->playing && Alive(self->sprite))
        ShowFrame(self->sprite, NameAt(self->frameNames, self->frameIndex));
}
