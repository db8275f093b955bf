// The light tests' class tree and scene: game objects with a Transform and a light, textures and the scene's
// lightmap settings, deleted again after each test; and a little-endian byte builder for stored forms.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"

// Bytes of a stored form, written field by field as the reader expects them.
class ByteBuilder
{
public:
    ByteBuilder& Int(int32_t v) { return Raw(&v, 4); }
    ByteBuilder& UInt(uint32_t v) { return Raw(&v, 4); }
    ByteBuilder& Float(float v) { return Raw(&v, 4); }
    ByteBuilder& Byte(uint8_t v) { return Raw(&v, 1); }
    ByteBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    // A reference inside a stream that is not a file: the instance id, then 0.
    ByteBuilder& Reference(int32_t instanceID) { return Int(instanceID).Int(0); }
    ByteBuilder& String(const std::string& s)
    {
        Int(static_cast<int32_t>(s.size()));
        Raw(s.data(), s.size());
        return Align();
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    ByteBuilder& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_Bytes.insert(m_Bytes.end(), b, b + n);
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

class LightTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterClass_Texture,
                        RegisterClass_Texture2D, RegisterClass_Cubemap, RegisterClass_GameManager,
                        RegisterClass_LevelGameManager, RegisterClass_Light, RegisterClass_LightProbes,
                        RegisterClass_LightmapSettings, RegisterClass_LightProbeGroup});
        FinishWithMessageTables(builder);
    }
    static void TearDownTestSuite()
    {
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }

    void TearDown() override
    {
        SetManagerInTable(kLightmapSettings, nullptr);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectImmediate(object, true);
        m_Made.clear();
        if (m_Device != nullptr)
        {
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            m_Device.reset();
        }
    }

    // A recording device for the rest of the test: textures get identifiers, device calls are kept.
    RecordingGfxDevice& UseRecordingDevice()
    {
        m_Device = std::make_unique<RecordingGfxDevice>();
        SetGfxDevice(m_Device.get());
        SetRealGfxDevice(m_Device.get());
        return *m_Device;
    }

    template <class T>
    T* MakeObject()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Made.push_back(object->GetInstanceID());
        object->Reset();
        return object;
    }

    GameObject* MakeGameObject(const Vector3f& position, const Quaternionf& rotation = Quaternionf(), int layer = 0)
    {
        GameObject* go = MakeObject<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->SetLayer(layer);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        go->GetTransform().SetPositionAndRotation(position, rotation);
        return go;
    }

    // An enabled light on an active game object at the pose, set up by the caller's function before it is
    // added (so that it registers with its settings).
    template <class Setup>
    Light* MakeLight(const Vector3f& position, const Quaternionf& rotation, Setup setup, int layer = 0)
    {
        GameObject* go = MakeGameObject(position, rotation, layer);
        std::string error;
        Light* light = static_cast<Light*>(AddComponentUnchecked(*go, Light::kClassID, nullptr, nullptr, &error));
        setup(*light);
        light->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return light;
    }

    Texture2D* MakeTexture(int width, int height)
    {
        Texture2D* texture = MakeObject<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0));
        return texture;
    }

    std::vector<int32_t> m_Made;
    std::unique_ptr<RecordingGfxDevice> m_Device;
};
