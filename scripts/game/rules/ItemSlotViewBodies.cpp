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
VornaEngine::SpriteRenderer* RendererOf(VornaEngine::Transform* parent, ManagedString* childName)
{
    VornaEngine::Transform* child = parent->Find(childName);
    if (!Alive(child))
        RaiseNull();
    VornaEngine::SpriteRenderer* renderer = Component<VornaEngine::SpriteRenderer>(child);
    if (!Alive(renderer))
        RaiseNull();
    return renderer;
}

void SetSprite(VornaEngine::SpriteRenderer* renderer, VornaEngine::Sprite* sprite) { renderer->set_sprite(sprite); }

ManagedString* Suffixed(ManagedString* name, const char* suffix) { return Concat({name, Text(suffix)}); }

} // namespace

void Game_GameState_SetItemSlotView_VornaEngine_GameObject_String(VornaEngine::GameObject* slot_,
                                                                  ManagedString* idText_, const ZentuMethod*)
{
    Game::GameState::ApplyItemSlotView(slot_, idText_);
}

VornaEngine::Sprite* Game_GameState_FindSprite_String_String(ManagedString* path_, ManagedString* name_,
                                                             const ZentuMethod*)
{
    zentu::vm::ManagedArray* sprites =
        VornaEngine::Resources::LoadAll(path_, TypeObjectOf(zentu::gen::kType_VornaEngine_Sprite));
    if (sprites == nullptr)
        return nullptr;
    zentu::vm::ManagedObject** elements = ElementsOf<zentu::vm::ManagedObject*>(sprites);
    for (uint32_t i = 0; i < sprites->length; ++i)
    {
        VornaEngine::Sprite* sprite = IsInst_VornaEngine_Sprite(elements[i]);
        if (Alive(sprite) && SameText(sprite->name(), name_))
            return sprite;
    }
    return nullptr;
}

void Game_GameState_ApplyItemSlotView_VornaEngine_GameObject_String(VornaEngine::GameObject* slot_,
                                                                    ManagedString* idText_, const ZentuMethod*)
{
    const int32_t itemId = ParseInt(idText_);
    const Game::ItemRecord item = ItemOf(itemId);
    ManagedString* atlasPath = Concat({Text(kSpritePathPrefix), item.text17});
    ManagedString* none = Text(kNoSpriteName);
    ManagedString* spriteNames[3] = {item.text18, item.text19, item.text20};
    VornaEngine::Sprite* icons[3] = {};
    for (int32_t k = 0; k < 3; ++k)
        if (!SameText(spriteNames[k], none))
            icons[k] = Game::GameState::FindSprite(atlasPath, spriteNames[k]);

    VornaEngine::Transform* slot = slot_->transform();
    switch (item.categoryCode)
    {
    case 1:
    {
        VornaEngine::SpriteRenderer* first = RendererOf(slot, item.text21);
        VornaEngine::SpriteRenderer* second = RendererOf(slot, Suffixed(item.text21, kCat1SecondSuffix));
        SetSprite(first, icons[0]);
        SetSprite(second, icons[0]);
        VornaEngine::SpriteRenderer* frame = RendererOf(slot, Suffixed(item.text21, kCat1FrameSuffix));
        // The frame lookup is made even when the icon's name is the no-icon name.
        SetSprite(frame, Game::GameState::FindSprite(Concat({atlasPath, Text(kFrameAtlasSuffix)}), item.text18));
        Game::PlayerStats* stats = Game::PlayerStats::Instance();
        if (!Alive(stats))
            RaiseNull();
        const VornaEngine::Color colour = stats->GetItemGradeColor(itemId);
        Statics_Game_GameState()->s_ColorA = colour;
        frame->set_color(colour);
        Game::SpriteBlink* blink = Component<Game::SpriteBlink>(frame->gameObject());
        if (!Alive(blink))
            RaiseNull();
        blink->SetBaseColor(colour);
        VornaEngine::SpriteRenderer* glow = RendererOf(first->transform(), Text(kCat1GlowChild));
        glow->set_color(colour);
        break;
    }
    case 2:
    {
        VornaEngine::SpriteRenderer* first = RendererOf(slot, item.text21);
        VornaEngine::SpriteRenderer* second = RendererOf(slot, Suffixed(item.text21, kCat2SecondSuffix));
        SetSprite(first, icons[0]);
        SetSprite(second, icons[0]);
        break;
    }
    case 3:
    {
        VornaEngine::SpriteRenderer* renderers[6] = {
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
void Game_GameState_DressWithEquippedItems_VornaEngine_GameObject(VornaEngine::GameObject* figure_, const ZentuMethod*)
{
    System::Collections::Hashtable* rows = zentu::gen::NotNull(Game::GameState::GetCachedTableKind4());
    zentu::vm::ManagedObject* entries = zentu::gen::Upcast<zentu::vm::ManagedObject>(rows->GetEnumerator());
    ManagedString* equipped = Text(records::kEquippedState);
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        Game::TableRecord* row =
            Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries));
        if (SameText(zentu::gen::NotNull(row)->Column2, equipped))
            Game::GameState::SetItemSlotView(figure_, row->Column3);
    }
}
