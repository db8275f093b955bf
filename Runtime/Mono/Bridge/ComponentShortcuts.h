// What the natives of VornaEngine.Component and VornaEngine.GameObject share: a component's game object
// (raising when it has none), the shortcuts to a game object's module components, and the tag test.
// Main thread only.
#pragma once

#include "Runtime/Mono/ScriptingRuntime.h"

class Component;
class GameObject;
struct VornaEngine_Rigidbody_t;
struct VornaEngine_Collider_t;
struct VornaEngine_AudioSource_t;
struct VornaEngine_Light_t;
struct VornaEngine_Camera_t;
struct VornaEngine_Renderer_t;
struct VornaEngine_GUIText_t;
struct VornaEngine_GUITexture_t;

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

// The shortcut natives both classes have (Component also has `animation`), each defined through the
// including file's `Shortcut(self, ComponentShortcut)`: VORNA_SHORTCUT_NATIVES(GameObject) inside
// namespace zentu::icall.
#define VORNA_SHORTCUT_NATIVE_AS(Class, property, shortcut, Result)                                                    \
    Result* VornaEngine_##Class##_get_##property(VornaEngine_##Class##_t* self)                                        \
    {                                                                                                                  \
        return reinterpret_cast<Result*>(Shortcut(self, ComponentShortcut::shortcut));                                 \
    }
#define VORNA_SHORTCUT_NATIVE(Class, property, shortcut)                                                               \
    VORNA_SHORTCUT_NATIVE_AS(Class, property, shortcut, VornaEngine_Component_t)
#define VORNA_SHORTCUT_NATIVES(Class)                                                                                  \
    VORNA_SHORTCUT_NATIVE_AS(Class, rigidbody, Rigidbody, VornaEngine_Rigidbody_t)                                     \
    VORNA_SHORTCUT_NATIVE_AS(Class, camera, Camera, VornaEngine_Camera_t)                                              \
    VORNA_SHORTCUT_NATIVE_AS(Class, light, Light, VornaEngine_Light_t)                                                 \
    VORNA_SHORTCUT_NATIVE_AS(Class, renderer, Renderer, VornaEngine_Renderer_t)                                        \
    VORNA_SHORTCUT_NATIVE_AS(Class, audio, Audio, VornaEngine_AudioSource_t)                                           \
    VORNA_SHORTCUT_NATIVE_AS(Class, guiText, GuiText, VornaEngine_GUIText_t)                                           \
    VORNA_SHORTCUT_NATIVE_AS(Class, guiTexture, GuiTexture, VornaEngine_GUITexture_t)                                  \
    VORNA_SHORTCUT_NATIVE_AS(Class, collider, Collider, VornaEngine_Collider_t)

// The tag named by the managed string against the game object's; an undefined tag raises VornaException
// "Tag: %s is not defined!".
bool CompareGameObjectTag(GameObject& gameObject, ScriptingObjectPtr tagName);
