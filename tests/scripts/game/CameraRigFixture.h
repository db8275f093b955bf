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

protected:
    // ---- for the BattleCameraTest tests ----
    struct Rig
    {
        GameObject* stage = nullptr;
        Game_BattleCameraRig_t* rig = nullptr;
        Game_BattleScreenController_t* screen = nullptr;
        Game_StageDirector_t* director = nullptr;
        // The player's hero on the stage object (its own start-up not run) and its body sprite, whose flip
        // flag is the facing.
        Game_HeroBase_t* hero = nullptr;
        Game_SpriteRigController_t* bodySprite = nullptr;
        Transform* player = nullptr;
        Transform* a = nullptr;
        Transform* b = nullptr;
        Camera* cameraA = nullptr;
        GameObject* marker = nullptr;
    };

    // The stage object with its battle components and the rig, the player with its facing child, the two
    // cameras (A of size `sizeA`) and the reference camera of size `reference`. Nothing has started yet.
    Rig MakeRig(const Vector3f& playerAt, const Vector3f& aAt, const Vector3f& bAt, float sizeA = 5.0f, float reference = 1.0f)
    {
        Rig r;
        NewCamera("ReferenceCamera", reference);
        r.cameraA = &NewCamera("BattleCamera", sizeA);
        r.a = r.cameraA->GetGameObjectPtr()->GetTransformPtr();
        r.a->SetLocalPosition(aAt);
        r.b = NewCamera("BattleFarCamera", 5.0f).GetGameObjectPtr()->GetTransformPtr();
        r.b->SetLocalPosition(bAt);
        r.player = &Placed(playerAt, "Player");
        GameObject& body = NewGameObject();
        body.GetTransformPtr()->SetParent(r.player);
        r.bodySprite = Wrap<Game_SpriteRigController_t>(AddScript(body, "SpriteRigController"));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(r.bodySprite, false);
        r.marker = &NewGameObject(false);
        r.stage = &NewGameObject();
        r.stage->SetName("Stage");
        r.screen = Wrap<Game_BattleScreenController_t>(AddScript(*r.stage, "BattleScreenController"));
        // The screen's wake-up added the hero of the saved kind (its own start-up and update stay off: the
        // test's hero stands in for it) and put the cameras at the opening's places; the test's places
        // come after it. The screen's start, the opening with its camera moves, is over in the battle the
        // rig follows here: it stays off too.
        if (r.screen->hero != nullptr)
            Call_VornaEngine_Behaviour_set_enabled_Boolean(r.screen->hero, false);
        Call_VornaEngine_Behaviour_set_enabled_Boolean(r.screen, false);
        r.a->SetLocalPosition(aAt);
        r.b->SetLocalPosition(bAt);
        r.screen->player = Wrap<VornaEngine_GameObject_t>(r.player->GetGameObjectPtr());
        // The battle after the opening's hand-over: the screen no longer holds the camera.
        r.screen->cameraHold = false;
        // The director's limits are the test's own: its start, which would take them from the stage's
        // tables and run the waves, stays off.
        r.director = Wrap<Game_StageDirector_t>(AddScript(*r.stage, "StageDirector"));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(r.director, false);
        r.director->cameraLeftBound = -20.0f;
        r.director->rightBound = 50.0f;
        r.director->goOnMarker = Wrap<VornaEngine_GameObject_t>(r.marker);
        r.hero = Wrap<Game_HeroBase_t>(AddScript(*r.stage, "HeroBase"));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(r.hero, false);
        r.hero->bodySprite = r.bodySprite;
        r.screen->hero = r.hero;
        r.rig = Wrap<Game_BattleCameraRig_t>(AddScript(*r.stage, "BattleCameraRig"));
        return r;
    }
    // One frame; the time step it runs with.
    float Step()
    {
        const float dt = Call_VornaEngine_Time_get_deltaTime();
        Frame();
        return dt;
    }
    static void StartRoutine(Game_BattleCameraRig_t* rig, const char* name, zentu::vm::ManagedObject* argument = nullptr)
    {
        if (argument == nullptr)
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(rig, Str(name));
        else
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(rig, Str(name), argument);
    }
    static zentu::vm::ManagedObject* BoxFloat(float value)
    {
        return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &value);
    }

    // ---- for the ScreenFittingTest tests ----

};
