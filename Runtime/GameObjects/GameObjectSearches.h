// Searches over GameObjects and their components (by tag, the main camera, in parents and children),
// object descriptions, and sending one native message to every active GameObject. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object;
class GameObject;
class Component;
class MonoScript;
struct MessageIdentifier;
struct MessageData;

// To every active GameObject in ascending instance-id order; GameObjects created by a handler do not
// receive it, ones destroyed or deactivated before their turn are skipped. Runs user code (the handlers).
void SendNativeMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data);
// The first GameObject of the tagged active list with the tag, or null; all of them, in list order.
GameObject* FindGameObjectWithTag(uint16_t tag);
void FindGameObjectsWithTag(uint16_t tag, std::vector<GameObject*>& out);
// The enabled Camera (exact ClassID 20) of the first GameObject tagged "MainCamera" (5) that has one, as a
// component (the camera module's FindMainCamera gives it as a Camera).
Component* FindMainCameraComponent();
// (Whether a camera is enabled is asked of the behaviours: Runtime/GameObjects/BehaviourServices.h.)

// For 114: the first script component whose scripting object's class is the script's class or derives
// from it; for any other ClassID the first component deriving from it.
Component* QueryComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script);
// Depth first, children in child order; inactive GameObjects only with the flag.
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Object*>& out);
void CollectComponentsExactClassIDInHierarchy(GameObject& gameObject, int classID, std::vector<Object*>& out);
// From the GameObject up through its parents; exact ClassID only.
Component* FindComponentExactClassIDInParents(GameObject& gameObject, int classID);
// The object when its class derives from MonoBehaviour (114), else null.
Object* CastToMonoBehaviour(Object* object);
// "null", or "<name> (<type>)" with "VornaEngine."-prefixed class names and scripts' full class names.
std::string GetObjectDescription(Object* object);
