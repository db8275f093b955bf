// The animation event call: one event of a clip called by name on every script component of the target's
// game object, with the one argument its parameter asks for. Main thread; runs user code.
#pragma once

class Component;
class AnimationState;
struct AnimationEvent;

// The call that AnimationClip's events go through (FireAnimationEvent tests the game object first).
void CallAnimationEventOnScripts(AnimationEvent& event, AnimationState* state, Component& target);
// Installs it as the animation module's event call; done with the scripting bridge.
void InstallAnimationEventCall();
