// Small engine-like classes with transfer routines, registered by a fixture, for the serialization tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Every AwakeAfterLoad call of a test object: (instance id, mode), in call order.
std::vector<std::pair<int, int>>& AwakeLog();

struct TestVector3
{
    float x = 0, y = 0, z = 0;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

template <int ID, class Base>
class TestObject : public Base
{
public:
    static constexpr int kClassID = ID;
    TestObject(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    int VirtualGetClassID() const override { return ID; }
    void AwakeAfterLoad(int mode) override { AwakeLog().emplace_back(this->GetInstanceID(), mode); }
};

using TestComponentBase = TestObject<2, EditorExtension>;
using TestGameManager = TestObject<9, EditorExtension>;

// Texture2D (28): an asset with every field shape.
class TestAsset : public TestObject<28, EditorExtension>
{
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : TestObject(label, mode) {}
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name", kAlignBytesFlag);
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        if constexpr (std::is_same_v<T, BinaryReadTransfer>)
            transfer.SetNextArrayResourceImage(m_ImageForData);
        transfer.Transfer(m_Data, "m_Data", kAlignBytesFlag);
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Reference, "m_Reference");
    }
    std::string m_Name;
    int32_t m_Width = 0;
    bool m_Flag = false;
    std::vector<uint8_t> m_Data;
    std::vector<float> m_Floats;
    PPtr<Object> m_Reference;
    ActiveResourceImage m_ImageForData = kResourceImageNotSupported; // not serialized
};

// Transform (4): a component with its owner reference and a position.
class TestTransform : public TestObject<4, TestComponentBase>
{
public:
    TestTransform(MemoryLabel label, ObjectCreationMode mode) : TestObject(label, mode) {}
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        if ((transfer.GetFlags() & kSkipOwnerReference) == 0)
            transfer.Transfer(m_GameObject, "m_GameObject");
        transfer.Transfer(m_LocalPosition, "m_LocalPosition");
        transfer.Transfer(m_Scale, "m_Scale");
    }
    PPtr<Object> m_GameObject;
    TestVector3 m_LocalPosition;
    float m_Scale = 1;
};

// Material (21): one strong (followed) and one weak reference.
class TestReferenceHolder : public TestObject<21, EditorExtension>
{
public:
    TestReferenceHolder(MemoryLabel label, ObjectCreationMode mode) : TestObject(label, mode) {}
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Strong, "m_Strong", kStrongPPtrMask);
        transfer.Transfer(m_Weak, "m_Weak");
        transfer.Transfer(m_StrongList, "m_StrongList", kStrongPPtrMask);
    }
    PPtr<Object> m_Strong;
    PPtr<Object> m_Weak;
    std::vector<PPtr<Object>> m_StrongList;
};

// MonoBehaviour (114): script-backed; the layout depends on m_Layout (not serialized).
class TestScript : public TestObject<114, TestObject<8, TestComponentBase>>
{
public:
    TestScript(MemoryLabel label, ObjectCreationMode mode) : TestObject(label, mode) {}
    bool IsScriptBacked() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Value, "m_Value");
        if (m_Layout == 1)
            transfer.Transfer(m_Extra, "m_Extra");
    }
    int m_Layout = 0;
    int32_t m_Value = 0;
    float m_Extra = 0;
};

// A class whose routine reads a fixed number of ints (for byte-count and range tests). ClassID 49 "TextAsset".
class TestIntBlock : public TestObject<49, EditorExtension>
{
public:
    TestIntBlock(MemoryLabel label, ObjectCreationMode mode) : TestObject(label, mode) {}
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        m_LastFlags = transfer.GetFlags();
        m_Values.resize(m_Count);
        for (int32_t& value : m_Values)
            transfer.Transfer(value, "value");
    }
    int m_Count = 4;          // not serialized
    uint32_t m_LastFlags = 0; // the options of the latest transfer
    std::vector<int32_t> m_Values;
};

using TestGameObject = TestObject<1, EditorExtension>;
using TestCollider = TestObject<56, TestComponentBase>;
using TestRigidbody = TestObject<54, TestComponentBase>;
using TestTimeManager = TestObject<5, TestObject<6, TestGameManager>>;

// Registers the test classes for each test and tears the registries down after.
class SerializeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    T* Create(int instanceID = 0)
    {
        return static_cast<T*>(
            CreateObjectOfClass(T::kClassID, instanceID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
};
