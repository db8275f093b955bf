// Shared pieces of the clip tests: a fixture with the clip classes registered, and a byte builder that
// writes stored forms by hand and marks the offsets of the counts it writes.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Object.h"

class Component;
class GameObject;

class ClipBytes
{
public:
    template <class T>
    void Put(T value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof(T));
    }
    void I32(int32_t v) { Put(v); }
    void U32(uint32_t v) { Put(v); }
    void F(float v) { Put(v); }
    void U8(uint8_t v) { Put(v); }
    void Floats(std::initializer_list<float> values)
    {
        for (float v : values)
            F(v);
    }
    void Align()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
    }
    void Str(const std::string& text)
    {
        I32(static_cast<int32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        Align();
    }
    // A reference written outside a serialized file: the instance id, then 0.
    void Ref(int32_t id)
    {
        I32(id);
        I32(0);
    }
    void Mark(const std::string& name) { marks[name] = data.size(); }
    void IdentityXform() { Floats({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}); }
    void Zeros(int n)
    {
        for (int i = 0; i < n; ++i)
            F(0.0f);
    }
    // The stored form of a default muscle clip, field by field.
    void DefaultMuscleClip();

    std::vector<uint8_t> data;
    std::map<std::string, size_t> marks;
};

class ClipTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    AnimationClip* Make(const char* name = "Clip");
    // Deletes a clip made by Make before the fixture does.
    void Destroy(AnimationClip* clip);
    // A component on a game object of its own, active or not; both are deleted by the fixture.
    Component* MakeTarget(bool active = true);

    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_Holders;
};
