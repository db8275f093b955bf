// The script behaviour that a component of ClassID 114 is, as the dialog query hands it on.
#pragma once

class Component;
class MonoBehaviour;

// The component (ClassID exactly 114) as the scripting bridge's behaviour; never null for a component.
MonoBehaviour* ScriptBehaviourFromComponent(Component* component);
