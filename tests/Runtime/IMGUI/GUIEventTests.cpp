// GUI events: construction defaults and ownership of the command name through copies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/IMGUI/GUIEvent.h"

namespace
{
// Builds events with known contents and checks what construction, copying and assignment do to
// them. The plain fields are compared by value, while the command name is a C string owned by its
// event, so it is checked by pointer for separate storage and by text for equal contents.
GUIEvent Filled(const char* name)
{
    // Each value differs from a new event's default, so a field forgotten by a copy shows up.
    GUIEvent e;
    e.type = 4;
    e.mousePosition = Vector2f(10, 20);
    e.delta = Vector2f(-1, 2);
    e.button = 1;
    e.modifiers = 6;
    e.pressure = 0.5f;
    e.clickCount = 2;
    e.character = 'a';
    e.keyCode = 97;
    e.SetCommandName(name);
    return e;
}

// The command name is left out on purpose: its pointers must differ between two named events.
void ExpectSameFields(const GUIEvent& a, const GUIEvent& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.mousePosition.x, b.mousePosition.x);
    EXPECT_EQ(a.mousePosition.y, b.mousePosition.y);
    EXPECT_EQ(a.delta.x, b.delta.x);
    EXPECT_EQ(a.delta.y, b.delta.y);
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.modifiers, b.modifiers);
    EXPECT_EQ(a.pressure, b.pressure);
    EXPECT_EQ(a.clickCount, b.clickCount);
    EXPECT_EQ(a.character, b.character);
    EXPECT_EQ(a.keyCode, b.keyCode);
}

TEST(GUIEvent, NewEventIsEmptyWithType11)
{
    GUIEvent e;
    EXPECT_EQ(e.type, 11);
    EXPECT_EQ(e.mousePosition.x, 0.0f);
    EXPECT_EQ(e.mousePosition.y, 0.0f);
    EXPECT_EQ(e.delta.x, 0.0f);
    EXPECT_EQ(e.delta.y, 0.0f);
    EXPECT_EQ(e.button, 0);
    EXPECT_EQ(e.modifiers, 0);
    EXPECT_EQ(e.pressure, 0.0f);
    EXPECT_EQ(e.clickCount, 0);
    EXPECT_EQ(e.character, 0);
    EXPECT_EQ(e.keyCode, 0);
    EXPECT_EQ(e.commandName, nullptr);
    // Use marks the event as consumed by changing its type to 12.
    e.Use();
    EXPECT_EQ(e.type, 12);
}

TEST(GUIEvent, CopyOwnsItsOwnCommandName)
{
    auto source = std::make_unique<GUIEvent>(Filled("Copy"));
    GUIEvent copy(*source);
    ASSERT_NE(copy.commandName, nullptr);
    EXPECT_NE(copy.commandName, source->commandName);
    ExpectSameFields(copy, *source);
    // Destroying the source first proves that the copy does not point into its storage.
    source.reset();
    EXPECT_STREQ(copy.commandName, "Copy");

    GUIEvent plain;
    GUIEvent plainCopy(plain);
    EXPECT_EQ(plainCopy.commandName, nullptr);
}

TEST(GUIEvent, AssignmentReplacesTheCommandName)
{
    GUIEvent target = Filled("Paste");
    GUIEvent unnamed;
    target = unnamed;
    EXPECT_EQ(target.commandName, nullptr);
    ExpectSameFields(target, unnamed);

    const GUIEvent named = Filled("SelectAll");
    target = named;
    ASSERT_NE(target.commandName, nullptr);
    EXPECT_NE(target.commandName, named.commandName);
    EXPECT_STREQ(target.commandName, "SelectAll");

    // Self-assignment must not release the name before copying it, or the copy would read freed
    // memory.
    GUIEvent& alias = target;
    target = alias;
    EXPECT_STREQ(target.commandName, "SelectAll");
}
}
