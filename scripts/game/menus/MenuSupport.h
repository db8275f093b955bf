// What the menus' bodies share: children by hierarchy path, showing and hiding, components by type, the
// toolkit's labels and sprites, messages by object name, and the texts the title and the shop share.
#pragma once

#include <string>

#include "scripts/game/flow/FlowSupport.h"
#include "libzentu/vm/Exception.h"

namespace game::menus
{

using GameObject = VornaEngine::GameObject;

// Game data: the persistent objects the menus reach by name.
inline constexpr const char* kPopupObjectName = "MenuPopup";
inline constexpr const char* kPopupRootName = "PopupRoot";
inline constexpr const char* kSceneFlowObjectName = "SceneFlow";
inline constexpr const char* kNoticeMessage = "ShowToast";
inline constexpr const char* kRevealSound = "coin";

// Managed arrays: a new one of the element type, and an element checked against the array's bounds.
using game::At;
using game::NewArray;

inline GameObject* FindObject(const char* name) { return VornaEngine::GameObject::Find(Text(name)); }
using game::SetShown;

// The label at a path under the object (null when that child has none).
inline Game::UILabel* LabelAt(GameObject* parent, const char* path)
{
    return game::flow::LabelOn(ChildAt(parent, path));
}
inline Game::AtlasSprite* SpriteOn(GameObject* holder)
{
    return Component<Game::AtlasSprite>(zentu::gen::NotNull(holder));
}
inline void SetWidgetColor(void* widget, float r, float g, float b, float a)
{
    game::Cast<Game::Widget>(widget)->set_color(VornaEngine::Color{r, g, b, a});
}
inline void SetWidgetColor(void* widget, VornaEngine::Color color)
{
    game::Cast<Game::Widget>(widget)->set_color(color);
}

inline void SendTo(const char* objectName, const char* message)
{
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(FindObject(objectName)), Text(message));
}
inline void SendTo(const char* objectName, const char* message, zentu::vm::ManagedObject* argument)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(FindObject(objectName)), Text(message),
                                                          argument);
}
// The scene flow's notice: the text shown to the player.
inline void SendNotice(ManagedString* text)
{
    SendTo(kSceneFlowObjectName, kNoticeMessage, zentu::gen::Upcast<zentu::vm::ManagedObject>(text));
}

// Whether the label's bitmap font has a glyph for every character of the text (spaces and control characters
// need none), so a typed name shows whole: the font's page holds the codes up to 255, and a name in letters
// beyond them (Cyrillic, Greek, CJK, Arabic, most of Latin Extended, emoji) showed blank or lost its letters on
// the hub while it was saved and sent as typed. A label without bitmap glyph data draws with another kind of
// font and is not held to it.
inline bool LabelFontDraws(Game::UILabel* label, ManagedString* text)
{
    Game::UIFont* font = label != nullptr ? label->bitmapFont() : nullptr;
    Game::BitmapFontData* glyphs = font != nullptr ? font->bitmapData() : nullptr;
    if (text == nullptr || glyphs == nullptr || !glyphs->isValid())
        return true;
    for (int32_t i = 0; i < text->length; ++i)
        if (text->chars[i] > u' ' && glyphs->GetGlyph(static_cast<int32_t>(text->chars[i])) == nullptr)
            return false;
    return true;
}

// "<literal><number><suffix>", the number in decimal.
inline std::string Numbered(const char* prefix, int32_t number, const char* suffix = "")
{
    return std::string(prefix) + std::to_string(number) + suffix;
}

} // namespace game::menus
