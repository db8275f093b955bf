// Game.GameState's item slots: the icons of an item set on the sprite renderers of a slot's children by the
// layout of the item's category, and the sprite lookup by resource path and name behind them.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: where item sprites live, the name that stands for no icon, the frame atlas's suffix, the
// suffixes naming a child's sibling by layout, and the glow under a category-1 slot's first child.
constexpr const char* kSpritePathPrefix = "items/";
constexpr const char* kNoSpriteName = "none";
constexpr const char* kFrameAtlasSuffix = "_frame";
constexpr const char* kCat1SecondSuffix = "Shade";
constexpr const char* kCat1FrameSuffix = "Frame";
constexpr const char* kCat2SecondSuffix = "Back";
constexpr const char* kCat3SecondSuffix1 = "Lower1";
constexpr const char* kCat3SecondSuffix2 = "Lower2";
constexpr const char* kCat3SecondSuffix3 = "Lower3";
constexpr const char* kCat1GlowChild = "Glow";

[[noreturn]] void RaiseNull() { zentu::vm::ZentuExceptionRaiseNullReference(); }

// The sprite renderer of the child of that name; NullReferenceException when the child or its renderer is
// missing.
VornaEngine_SpriteRenderer_t* RendererOf(VornaEngine_Transform_t* parent, ManagedString* childName)
{
    VornaEngine_Transform_t* child = Call_VornaEngine_Transform_Find_String(zentu::gen::NotNull(parent), childName);
    if (!Alive(child))
        RaiseNull();
    VornaEngine_SpriteRenderer_t* renderer = Component<VornaEngine_SpriteRenderer_t>(child);
    if (!Alive(renderer))
        RaiseNull();
    return renderer;
}

void SetSprite(VornaEngine_SpriteRenderer_t* renderer, VornaEngine_Sprite_t* sprite)
{
    Call_VornaEngine_SpriteRenderer_set_sprite_VornaEngine_Sprite(renderer, sprite);
}

ManagedString* Suffixed(ManagedString* name, const char* suffix) { return Concat({name, Text(suffix)}); }

} // namespace

void Game_GameState_SetItemSlotView_VornaEngine_GameObject_String(VornaEngine_GameObject_t* slot_,
                                                                  ManagedString* idText_, const ZentuMethod*)
{
    Call_Game_GameState_ApplyItemSlotView_VornaEngine_GameObject_String(slot_, idText_);
}

VornaEngine_Sprite_t* Game_GameState_FindSprite_String_String(ManagedString* path_, ManagedString* name_,
                                                              const ZentuMethod*)
{
    zentu::vm::ManagedArray* sprites = Call_VornaEngine_Resources_LoadAll_String_System_Type(
        path_, TypeObjectOf(zentu::gen::kType_VornaEngine_Sprite));
    if (sprites == nullptr)
        return nullptr;
    zentu::vm::ManagedObject** elements = ElementsOf<zentu::vm::ManagedObject*>(sprites);
    for (uint32_t i = 0; i < sprites->length; ++i)
    {
        VornaEngine_Sprite_t* sprite = IsInst_VornaEngine_Sprite(elements[i]);
        if (Alive(sprite) && SameText(Call_VornaEngine_Object_get_name(sprite), name_))
            return sprite;
    }
    return nullptr;
}

void Game_GameState_ApplyItemSlotView_VornaEngine_GameObject_String(VornaEngine_GameObject_t* slot_,
                                                                    ManagedString* idText_, const ZentuMethod*)
{
    const int32_t itemId = ParseInt(idText_);
    const Game_ItemRecord_t item = ItemOf(itemId);
    ManagedString* atlasPath = Concat({Text(kSpritePathPrefix), item.text17});
    ManagedString* none = Text(kNoSpriteName);
    ManagedString* spriteNames[3] = {item.text18, item.text19, item.text20};
    VornaEngine_Sprite_t* icons[3] = {};
    for (int32_t k = 0; k < 3; ++k)
        if (!SameText(spriteNames[k], none))
            icons[k] = Call_Game_GameState_FindSprite_String_String(atlasPath, spriteNames[k]);

    VornaEngine_Transform_t* slot = Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(slot_));
    switch (item.categoryCode)
    {
    case 1:
    {
        VornaEngine_SpriteRenderer_t* first = RendererOf(slot, item.text21);
        VornaEngine_SpriteRenderer_t* second = RendererOf(slot, Suffixed(item.text21, kCat1SecondSuffix));
        SetSprite(first, icons[0]);
        SetSprite(second, icons[0]);
        VornaEngine_SpriteRenderer_t* frame = RendererOf(slot, Suffixed(item.text21, kCat1FrameSuffix));
        // The frame lookup is made even when the icon's name is the no-icon name.
        SetSprite(frame, Call_Game_GameState_FindSprite_String_String(Concat({atlasPath, Text(kFrameAtlasSuffix)}),
                                                                      item.text18));
        Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
        if (!Alive(stats))
            RaiseNull();
        const VornaEngine_Color_t colour = Call_Game_PlayerStats_GetItemGradeColor_Int32(stats, itemId);
        Statics_Game_GameState()->s_ColorA = colour;
        Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(frame, colour);
        Game_SpriteBlink_t* blink = Component<Game_SpriteBlink_t>(Call_VornaEngine_Component_get_gameObject(frame));
        if (!Alive(blink))
            RaiseNull();
        Call_Game_SpriteBlink_SetBaseColor_VornaEngine_Color(blink, colour);
        VornaEngine_SpriteRenderer_t* glow =
            RendererOf(Call_VornaEngine_Component_get_transform(first), Text(kCat1GlowChild));
        Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(glow, colour);
        break;
    }
    case 2:
    {
        VornaEngine_SpriteRenderer_t* first = RendererOf(slot, item.text21);
        VornaEngine_SpriteRenderer_t* second = RendererOf(slot, Suffixed(item.text21, kCat2SecondSuffix));
        SetSprite(first, icons[0]);
        SetSprite(second, icons[0]);
        break;
    }
    case 3:
    {
        VornaEngine_SpriteRenderer_t* renderers[6] = {
            RendererOf(slot, item.text21), RendererOf(slot, Suffixed(item.text21, kCat3SecondSuffix1)),
            RendererOf(slot, item.text22), RendererOf(slot, Suffixed(item.text22, kCat3SecondSuffix2)),
            RendererOf(slot, item.text23), RendererOf(slot, Suffixed(item.text23, kCat3SecondSuffix3)),
        };
        for (int32_t k = 0; k < 6; ++k)
            SetSprite(renderers[k], icons[k / 2]);
        break;
    }
    default:
        break;
    }
}

// An equipment-slot row holds its item id in column 3, as every other reader of these rows takes it, and
// its state in column 2; its column 1 is never read from the text and is always "0".
void Game_GameState_DressWithEquippedItems_VornaEngine_GameObject(VornaEngine_GameObject_t* figure_, const ZentuMethod*)
{
    System_Collections_Hashtable_t* rows = zentu::gen::NotNull(Call_Game_GameState_GetCachedTableKind4());
    zentu::vm::ManagedObject* entries =
        reinterpret_cast<zentu::vm::ManagedObject*>(CallVirtual_System_Collections_Hashtable_GetEnumerator(rows));
    ManagedString* equipped = Text(records::kEquippedState);
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        Game_TableRecord_t* row =
            Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries));
        if (SameText(zentu::gen::NotNull(row)->Column2, equipped))
            Call_Game_GameState_SetItemSlotView_VornaEngine_GameObject_String(figure_, row->Column3);
    }
}
