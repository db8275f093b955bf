// The "OnParticleCollision" messages the particle tests' GameObjects received (every GameObject has a
// Transform, whose handler the test environment registers), in order.
#pragma once

#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"

struct CollisionMessage
{
    GameObject* receiver;
    Object* argument;
};

inline std::vector<CollisionMessage>& Messages()
{
    static std::vector<CollisionMessage> messages;
    return messages;
}

inline void RecordCollision(void* receiver, int, MessageData& data)
{
    Messages().push_back(
        {static_cast<Component*>(receiver)->GetGameObjectPtr(), static_cast<Object*>(data.GetPointer())});
}
