// What the battle tests (HeroTests.cpp, HeroHealthTests.cpp) share: a new game on the shipped tables in
// story mode on stage 101, the objects a test makes (children, prefabs under the resources' path, effect
// prefabs with a renderer and material of their own) and their clean-up after it.
#pragma once

#include <cctype>
#include <set>

#include "MenuScreenFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"

class BattleObjectsTest : public MenuScreenTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
        RegisterClass_BoxCollider();
    }
    // Story mode on stage 101 of tier 1, the tags given in order after the first user tag.
    void SetUpBattle(std::initializer_list<const char*> tags)
    {
        int tag = kFirstUserTag + 1;
        for (const char* name : tags)
            RegisterTag(tag++, name);
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_StageTier_Int32(1);
        m_Before = LiveObjectIds();
    }
    // The objects the test and the battle made (the root objects that were not there before) and the
    // materials of the effects go with the test.
    void TearDownBattle()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        std::vector<int> roots;
        for (Object* object : objects)
        {
            auto* gameObject = static_cast<GameObject*>(object);
            if (m_Before.count(gameObject->GetInstanceID()) == 0 && gameObject->GetTransformPtr() != nullptr &&
                gameObject->GetTransformPtr()->GetParent() == nullptr)
                roots.push_back(gameObject->GetInstanceID());
        }
        {
            LogCapture quiet;
            for (int id : roots)
                if (auto* gameObject = dynamic_cast<GameObject*>(PPtrBase::Dereference(id)))
                    DestroyGameObjectHierarchy(*gameObject);
        }
        for (Material* material : m_Materials)
            if (IsLiveObject(material))
                DeleteObject(material);
        m_Materials.clear();
    }
    // Every game object alive now, by instance id.
    static std::set<int> LiveObjectIds()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        std::set<int> ids;
        for (Object* object : objects)
            ids.insert(object->GetInstanceID());
        return ids;
    }

    GameObject& Part(GameObject& parent, const char* name, const char* script = nullptr, bool active = true)
    {
        GameObject& child = NewGameObject(active);
        child.SetName(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        if (script != nullptr)
            AddScript(child, script);
        return child;
    }
    // The object found by Resources.Load under the path.
    void PutResource(const char* path, GameObject& prefab)
    {
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_Resources->m_Container.erase(key);
        m_Resources->m_Container.emplace(key, PPtr<Object>(&prefab));
    }
    // An effect prefab under the resources' path: its hidden visual child with a sprite renderer.
    GameObject& PutEffect(const char* path, const char* visual = "Visual")
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName(path);
        GameObject& shown = Part(prefab, visual, nullptr, false);
        std::string error;
        auto* renderer = static_cast<Renderer*>(CreateAndAttachComponent(shown, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        auto* material = static_cast<Material*>(CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        material->Reset();
        m_Materials.push_back(material);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Material>(material), 0);
        PutResource(path, prefab);
        return prefab;
    }

    // The battle's UI root "BattleUI" with the controls the hero finds (the joystick's knob, the skill panel
    // with its parts and four slots, each a box with its overlay, icon and frame, the combo counter) and
    // the speech bubble, and the battle camera. The slots and the knob are kept.
    GameObject& BattleUi()
    {
        GameObject& ui = NewGameObject();
        ui.SetName("BattleUI");
        GameObject& controls = Part(ui, "Controls");
        m_Knob = &Part(Part(controls, "Joystick"), "Knob");
        GameObject& skills = Part(controls, "Skills");
        Part(skills, "PanelA");
        Part(skills, "PanelB");
        std::string error;
        for (int slot = 1; slot <= 4; ++slot)
        {
            GameObject& button = Part(skills, ("Slot" + std::to_string(slot)).c_str());
            EXPECT_NE(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
            Part(button, "CoolDown", "AtlasSprite");
            Part(button, "Icon", "AtlasSprite");
            Part(button, "Frame", "AtlasSprite");
            m_Slots[slot - 1] = &button;
        }
        GameObject& combo = Part(controls, "Combo");
        EXPECT_NE(CreateAndAttachComponent(combo, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Part(combo, "Count", "UILabel");
        Part(combo, "Badge", nullptr, false);
        Part(Part(ui, "SpeechBubble", nullptr, false), "Label", "UILabel");
        GameObject& camera = NewGameObject();
        camera.SetName("BattleCamera");
        EXPECT_NE(CreateAndAttachComponent(camera, Camera::kClassID, nullptr, nullptr, &error), nullptr) << error;
        return ui;
    }
    // The battle manager object: the screen (which adds the hero of the saved kind) with the player as its
    // player object, the director (its pools filled, its waves not run: the hero is the subject) and the
    // jump mover.
    GameObject& BattleManager(GameObject& player)
    {
        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        m_Screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
        m_Screen->playerObject = Wrap<VornaEngine_GameObject_t>(&player);
        m_Director = Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector"));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, false);
        AddScript(manager, "PlayerJumpArc");
        return manager;
    }

    std::vector<Material*> m_Materials;
    std::set<int> m_Before;
    Game_BattleScreenController_t* m_Screen = nullptr;
    Game_StageDirector_t* m_Director = nullptr;
    GameObject* m_Knob = nullptr;
    GameObject* m_Slots[4] = {};
};
