// What the colour parts of the tween engine share: the component of an object that a colour tween, a
// colour-from launch or a damped colour step reads and writes, looked up anew on every use, and its main
// colour. The first the object has wins: a GUI texture (its tint), a GUI text (its material's main
// colour), a renderer (its own material's main colour; the tween steps address every material by the
// named colour property) and a light (its colour).
#pragma once

#include "TweenSupport.h"

namespace tween
{

enum class ColourHolder
{
    None,
    GuiTexture,
    GuiText,
    Renderer,
    Light,
};

struct ColourTarget
{
    ColourHolder kind = ColourHolder::None;
    VornaEngine_GUITexture_t* guiTexture = nullptr;
    VornaEngine_GUIText_t* guiText = nullptr;
    VornaEngine_Renderer_t* renderer = nullptr;
    VornaEngine_Light_t* light = nullptr;
};

inline ColourTarget FindColourTarget(GameObject* target)
{
    ColourTarget found;
    if (VornaEngine_GUITexture_t* guiTexture = Call_VornaEngine_GameObject_get_guiTexture(target); Alive(guiTexture))
    {
        found.kind = ColourHolder::GuiTexture;
        found.guiTexture = guiTexture;
    }
    else if (VornaEngine_GUIText_t* guiText = Call_VornaEngine_GameObject_get_guiText(target); Alive(guiText))
    {
        found.kind = ColourHolder::GuiText;
        found.guiText = guiText;
    }
    else if (VornaEngine_Renderer_t* renderer = Call_VornaEngine_GameObject_get_renderer(target); Alive(renderer))
    {
        found.kind = ColourHolder::Renderer;
        found.renderer = renderer;
    }
    else if (VornaEngine_Light_t* light = Call_VornaEngine_GameObject_get_light(target); Alive(light))
    {
        found.kind = ColourHolder::Light;
        found.light = light;
    }
    return found;
}

// The main colour of the holder; (0, 0, 0, 0) without one.
inline Colour ReadMainColour(const ColourTarget& target)
{
    switch (target.kind)
    {
    case ColourHolder::GuiTexture:
        return Call_VornaEngine_GUITexture_get_color(target.guiTexture);
    case ColourHolder::GuiText:
        return Call_VornaEngine_Material_get_color(
            zentu::gen::NotNull(Call_VornaEngine_GUIText_get_material(target.guiText)));
    case ColourHolder::Renderer:
        return Call_VornaEngine_Material_get_color(
            zentu::gen::NotNull(Call_VornaEngine_Renderer_get_material(target.renderer)));
    case ColourHolder::Light:
        return Call_VornaEngine_Light_get_color(target.light);
    case ColourHolder::None:
        break;
    }
    return Colour{0.0f, 0.0f, 0.0f, 0.0f};
}

// Writes the main colour of the holder; nothing without one.
inline void WriteMainColour(const ColourTarget& target, Colour colour)
{
    switch (target.kind)
    {
    case ColourHolder::GuiTexture:
        Call_VornaEngine_GUITexture_set_color_VornaEngine_Color(target.guiTexture, colour);
        break;
    case ColourHolder::GuiText:
        Call_VornaEngine_Material_set_color_VornaEngine_Color(
            zentu::gen::NotNull(Call_VornaEngine_GUIText_get_material(target.guiText)), colour);
        break;
    case ColourHolder::Renderer:
        Call_VornaEngine_Material_set_color_VornaEngine_Color(
            zentu::gen::NotNull(Call_VornaEngine_Renderer_get_material(target.renderer)), colour);
        break;
    case ColourHolder::Light:
        Call_VornaEngine_Light_set_color_VornaEngine_Color(target.light, colour);
        break;
    case ColourHolder::None:
        break;
    }
}

// The material at an index of a renderer's own materials (raising IndexOutOfRangeException past the end).
inline VornaEngine_Material_t* MaterialAt(ManagedArray* materials, int32_t index)
{
    return zentu::gen::NotNull(At<VornaEngine_Material_t*>(materials, index));
}

} // namespace tween
