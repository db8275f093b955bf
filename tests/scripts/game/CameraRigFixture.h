// The fixture of the screen-fitting and battle-camera tests: engine cameras on named objects, a screen
// of the size a test sets (through the player's script services), an emptied save, and managed arrays of
// cameras and transforms for the script components' fields.
#pragma once

#include <initializer_list>
#include <string>

#include "GameScriptFixture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Player/PlayerScriptServices.h"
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

class CameraRigTest : public GameScriptHelpers
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_RenderTexture();
    }
    void SetUp() override
    {
        GameSaveTest::UseEmptySave();
        SetScreen(1136, 640);
        InstallPlayerScriptServicesTable(&CameraRigScreen::Services());
        GameScriptHelpers::SetUp();
    }
    void TearDown() override
    {
        DestroyAllMade();
        GameScriptHelpers::TearDown();
        InstallPlayerScriptServicesTable(nullptr);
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
    // Every object the test made, destroyed now (a table case starts over on an empty scene).
    void DestroyAllMade()
    {
        LogCapture quiet;
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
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
