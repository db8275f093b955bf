// The message-table step of a test environment's class registry (tests that link Runtime/GameObjects):
// InitializeClasses, the native message table, the class callbacks (which register message handlers),
// then the per-class message tables.
#pragma once

#include "Runtime/GameObjects/MessageHandler.h"
#include "tests/support/ClassRegistryBuilder.h"

struct MessageTableSteps
{
    // Registers records without a registration function after the first InitializeClasses; the
    // derivation bits are then rebuilt with them.
    ClassCallback extraRecords = nullptr;
    // Runs once the native message table exists, before the class callbacks.
    ClassCallback beforeClassCallbacks = nullptr;
};

inline void FinishWithMessageTables(ClassRegistryBuilder& builder, const MessageTableSteps& steps = {})
{
    builder.InitializeClassesOnly();
    if (steps.extraRecords != nullptr)
    {
        steps.extraRecords();
        builder.InitializeClassesOnly();
    }
    CreateMessageHandler();
    if (steps.beforeClassCallbacks != nullptr)
        steps.beforeClassCallbacks();
    ClassRegistryBuilder::RunClassCallbacks();
    BuildMessageTables();
}
