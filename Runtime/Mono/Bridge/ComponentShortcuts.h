// What the natives of VornaEngine.Component and VornaEngine.GameObject share: a component's game object
// (raising when it has none), the shortcuts to a game object's module components, and the tag test.
// Main thread only.
#pragma once

#include "Runtime/Mono/ScriptingRuntime.h"

class Component;
class GameObject;

// The component's game object; none raises VornaException "The component is not attached to any game object!".
GameObject& GameObjectOfComponent(Component& component);

// The shortcuts, by the class id they search for.
enum class ComponentShortcut
{
    Rigidbody,  // 54 and derived
    Camera,     // exactly 20
    Light,      // exactly 108
    Animation,  // exactly 111
    Renderer,   // 25 and derived
    Audio,      // 82 and derived
    GuiText,    // 132 and derived
    GuiTexture, // 131 and derived
    Collider,   // 56 and derived
};
// The first matching component's wrapper, or null.
ScriptingObjectPtr ComponentShortcutWrapper(GameObject& gameObject, ComponentShortcut shortcut);

// The shortcuts both classes have (Component also has `animation`), as (property, shortcut) pairs.
#define VORNA_COMPONENT_SHORTCUTS(X)                                                                                   \
    X(rigidbody, Rigidbody)                                                                                            \
    X(camera, Camera)                                                                                                  \
    X(light, Light)                                                                                                    \
    X(renderer, Renderer)                                                                                              \
    X(audio, Audio)                                                                                                    \
    X(guiText, GuiText)                                                                                                \
    X(guiTexture, GuiTexture)                                                                                          \
    X(collider, Collider)

// The tag named by the managed string against the game object's; an undefined tag raises VornaException
// "Tag: %s is not defined!".
bool CompareGameObjectTag(GameObject& gameObject, ScriptingObjectPtr tagName);
