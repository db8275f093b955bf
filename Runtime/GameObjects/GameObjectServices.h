// Services of the engine core around GameObjects: adding components, creating GameObjects, immediate
// destruction and the component-requirement table. Served by GameObjectServicesStandIn.cpp for now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object;
class GameObject;
class Component;

// The list of ClassIDs conflicting with the class (possibly empty).
const std::vector<int>& FindConflictingComponents(int classID);
bool AllowsMultipleComponents(int classID);

// Creates, resets and attaches a component of the class; null with the reason on failure.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, void* scriptClass, void* script,
                                 std::string* error);
Component* AddComponent(GameObject& gameObject, int classID, void* scriptClass, std::string* error);
Component* AddComponentChecked(GameObject& gameObject, int classID, void* scriptClass, std::string* error);
Component* AddComponentByClassNameChecked(GameObject& gameObject, const char* className, std::string* error);

// Creates, names, awakes (mode 4) and activates a GameObject, then adds each named component.
GameObject& CreateGameObject(const std::string& name, const std::vector<const char*>& componentClassNames);
// The script-facing creation: name null gives "New Game Object", with a Transform alone.
GameObject& CreateGameObjectWithTransform(const char* name);

void DestroyObjectImmediate(Object* object, bool allowDestroyingAssets);

// The first GameObject of the tagged active list with the tag, or null; all of them, in list order.
GameObject* FindGameObjectWithTag(uint16_t tag);
void FindGameObjectsWithTag(uint16_t tag, std::vector<GameObject*>& out);
// Collects every active GameObject first (tagged list, then untagged), then sends to each.
struct MessageIdentifier;
struct MessageData;
void SendNativeMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data);
void DestroyGameObjectHierarchy(GameObject& gameObject);
