// The fixture of the screen-fitting and battle-camera tests: the started game's emptied save, shipped
// tables and data root "Game Data" (a battle screen's wake-up takes the player's stats under it and the
// stage director reads the stage's tables), engine cameras on named objects, a screen of the size a test
// sets (through the player's script services), and managed arrays of cameras and transforms for the script
// components' fields.
#pragma once

#include <initializer_list>
#include <string>

#include "GameStartFixture.h"
#include "SoundEffectProbe.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LiveObjects.h"

struct CameraRigScreen
{
    static int& Width()
    {
        static int width = 1136;
        return width;
    }
    static int& Height()
    {
        static int height = 640;
        return height;
    }
    static const PlayerScriptServices& Services()
    {
        static const PlayerScriptServices table = {[] { return 0; }, [] { return Width(); }, [] { return Height(); },
                                                   [] { return 160.0f; }, [](int) {}};
        return table;
    }
};

class CameraRigTest : public GameStartTest
{
protected:
    void RegisterExtraClasses() override
    {
        GameStartTest::RegisterExtraClasses();
        RegisterClass_RenderTexture();
        // The battle screen asks the sound manager for the stage's music, whose players are audio sources.
        SoundEffectProbe::RegisterClasses();
    }
    void SetUp() override
    {
        SetScreen(1136, 640);
        InstallPlayerScriptServicesTable(&CameraRigScreen::Services());
        GameStartTest::SetUp();
    }
    void TearDown() override
    {
        DestroyAllMade();
        Statics_Game_PlayerStats()->instance = nullptr;
        game_test::DestroyNamedObject("SoundManager");
        GameStartTest::TearDown();
        InstallPlayerScriptServicesTable(nullptr);
    }

    template <typename T = VornaEngine_Object_t>
    static T* Wrap(Object* object)
    {
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }

    static void SetScreen(int width, int height)
    {
        CameraRigScreen::Width() = width;
        CameraRigScreen::Height() = height;
    }
    // A camera component on a new object of that name, at the given orthographic size.
    Camera& NewCamera(const char* name, float size)
    {
        GameObject& holder = NewGameObject();
        holder.SetName(name);
        auto* camera = static_cast<Camera*>(CreateObjectOfClass(Camera::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        camera->Reset();
        holder.AddComponentInternal(camera);
        camera->SetOrthographicSize(size);
        return *camera;
    }
    // The transform of a new object at that local position.
    Transform& Placed(const Vector3f& position, const char* name = "placed")
    {
        GameObject& holder = NewGameObject();
        holder.SetName(name);
        Transform* transform = holder.GetTransformPtr();
        transform->SetLocalPosition(position);
        return *transform;
    }
    static zentu::vm::ManagedArray* CameraArray(std::initializer_list<Camera*> cameras)
    {
        return ObjectArray(zentu::gen::kType_VornaEngine_Camera, std::vector<Object*>(cameras.begin(), cameras.end()));
    }
    static zentu::vm::ManagedArray* TransformArray(std::initializer_list<Transform*> transforms)
    {
        return ObjectArray(zentu::gen::kType_VornaEngine_Transform, std::vector<Object*>(transforms.begin(), transforms.end()));
    }
    // Every object the test made, destroyed now (a table case starts over on a scene that holds only the
    // data root, which the game keeps across scene loads).
    void DestroyAllMade()
    {
        LogCapture quiet;
        for (GameObject* gameObject : m_GameObjects)
            if (gameObject != m_DataRoot && IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        if (m_DataRoot != nullptr && IsLiveObject(m_DataRoot))
            m_GameObjects.push_back(m_DataRoot);
    }

private:
    static zentu::vm::ManagedArray* ObjectArray(int32_t typeIndex, const std::vector<Object*>& objects)
    {
        zentu::vm::ManagedArray* array =
            zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(typeIndex), static_cast<uint32_t>(objects.size()));
        auto** elements = static_cast<zentu::vm::ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
        for (size_t i = 0; i < objects.size(); ++i)
            elements[i] = objects[i] == nullptr ? nullptr : GetOrCreateManagedWrapper(objects[i]);
        return array;
    }
};
