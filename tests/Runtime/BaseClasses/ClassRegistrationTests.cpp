// VORNA_REGISTER_CLASS: the base record before the derived one, the factory by kind, and the hooks.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "tests/support/LogCapture.h"

namespace
{
std::vector<const char*> gCalls;

void NoteOnRegister() { gCalls.push_back("onRegister"); }
void NoteInit() { gCalls.push_back("init"); }
void NotePostInit() { gCalls.push_back("postInit"); }
void NoteCleanup() { gCalls.push_back("cleanup"); }
} // namespace

// The derived class has the lower ClassID, so its register function runs before its base's.
class RegisteredBase : public EditorExtension
{
public:
    static constexpr int kClassID = 201;
    RegisteredBase(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    virtual int Answer() const = 0;
    static void RegisterClass();
};

class RegisteredLeaf : public RegisteredBase
{
public:
    static constexpr int kClassID = 200;
    RegisteredLeaf(MemoryLabel label, ObjectCreationMode mode) : RegisteredBase(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    int Answer() const override { return 42; }
    static void RegisterClass();
};

void RegisterClass_RegisteredBase();
void RegisterClass_RegisteredLeaf();

VORNA_REGISTER_CLASS(RegisteredBase, EditorExtension, kAbstract, .onRegister = NoteOnRegister)
VORNA_REGISTER_CLASS(RegisteredLeaf, RegisteredBase, kConcrete, .init = NoteInit, .postInit = NotePostInit,
                     .cleanup = NoteCleanup)

namespace
{
TEST(ClassRegistration, RegistersBasesFirstWithTheFactoryOfItsKindAndRunsItsHooks)
{
    gCalls.clear();
    InitializeObjectRegistries();
    RegisterClass_Object();
    RegisterClass_EditorExtension();
    RegisterClass_RegisteredLeaf();
    RegisterClass_RegisteredBase();
    InitializeClasses();

    const ClassRecord* leaf = GetClassRecord(RegisteredLeaf::kClassID);
    const ClassRecord* base = GetClassRecord(RegisteredBase::kClassID);
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(leaf->className, "RegisteredLeaf");
    EXPECT_EQ(leaf->base, base);
    EXPECT_EQ(base->base, GetClassRecord(EditorExtension::kClassID));
    EXPECT_EQ(GetClassRecord(Object::kClassID)->base, nullptr);
    EXPECT_FALSE(leaf->isAbstract);
    EXPECT_EQ(leaf->size, static_cast<int>(sizeof(RegisteredLeaf)));
    EXPECT_TRUE(base->isAbstract);
    EXPECT_EQ(base->factory, nullptr);
    EXPECT_TRUE(IsDerivedFrom(RegisteredLeaf::kClassID, EditorExtension::kClassID));
    // The base's record was made once, from the leaf's register function, and its hook ran once.
    EXPECT_EQ(gCalls, (std::vector<const char*>{"onRegister"}));

    Object* object = CreateObjectOfClass(RegisteredLeaf::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<RegisteredBase*>(object)->Answer(), 42);
    DeleteObject(object);
    EXPECT_EQ(CreateObjectOfClass(RegisteredBase::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault),
              nullptr);

    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    CleanupClasses();
    CleanupObjectRegistries();
    EXPECT_EQ(gCalls, (std::vector<const char*>{"onRegister", "init", "postInit", "cleanup"}));
}
} // namespace

namespace
{
void FirstClassRegister() {}
void SecondClassRegister() {}
} // namespace

// A class list run again registers the same class's callbacks under its ID once more: nothing is logged. Another
// class's callbacks under a taken ID are a fault, named.
TEST(ClassRegistration, TheSameCallbacksAgainAreQuietAndAnotherClassUnderTheIDIsNamed)
{
    constexpr int kTestClassID = 9431;
    LogCapture capture;
    RegisterClassCallbacks(kTestClassID, FirstClassRegister, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kTestClassID, FirstClassRegister, nullptr, nullptr, nullptr);
    EXPECT_EQ(capture.Count("is already registered"), 0);
    RegisterClassCallbacks(kTestClassID, SecondClassRegister, nullptr, nullptr, nullptr);
    EXPECT_EQ(capture.Count("ClassID: 9431 is already registered. ClassID's have to be unique"), 1);
    // Put back, so that a repeated run starts from the first class's record.
    RegisterClassCallbacks(kTestClassID, FirstClassRegister, nullptr, nullptr, nullptr);
    EXPECT_EQ(capture.Count("ClassID: 9431 is already registered"), 2);
}
