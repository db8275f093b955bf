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
    VornaEngine::GUITexture* guiTexture = nullptr;
    VornaEngine::GUIText* guiText = nullptr;
    VornaEngine::Renderer* renderer = nullptr;
    VornaEngine::Light* light = nullptr;
};

inline ColourTarget FindColourTarget(GameObject* target)
{
    ColourTarget found;
    if (VornaEngine::GUITexture* guiTexture = target->guiTexture(); Alive(guiTexture))
    {
        found.kind = ColourHolder::GuiTexture;
        found.guiTexture = guiTexture;
    }
    else if (VornaEngine::GUIText* guiText = target->guiText(); Alive(guiText))
    {
        found.kind = ColourHolder::GuiText;
        found.guiText = guiText;
    }
    else if (VornaEngine::Renderer* renderer = target->renderer(); Alive(renderer))
    {
        found.kind = ColourHolder::Renderer;
        found.renderer = renderer;
    }
    else if (VornaEngine::Light* light = target->light(); Alive(light))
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
        return target.guiTexture->color();
    case ColourHolder::GuiText:
        return target.guiText->material()->color();
    case ColourHolder::Renderer:
        return target.renderer->material()->color();
    case ColourHolder::Light:
        return target.light->color();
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
        target.guiTexture->set_color(colour);
        break;
    case ColourHolder::GuiText:
        target.guiText->material()->set_color(colour);
        break;
    case ColourHolder::Renderer:
        target.renderer->material()->set_color(colour);
        break;
    case ColourHolder::Light:
        target.light->set_color(colour);
        break;
    case ColourHolder::None:
        break;
    }
}

// The material at an index of a renderer's own materials (raising IndexOutOfRangeException past the end).
inline VornaEngine::Material* MaterialAt(ManagedArray* materials, int32_t index)
{
    return zentu::gen::NotNull(At<VornaEngine::Material*>(materials, index));
}

} // namespace tween
