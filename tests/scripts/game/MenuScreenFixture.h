// The fixture of the loading and story dialog screens' tests: the scene-flow fixture's started game (the
// shipped tables and texts, the scene loads the scripts ask for, the sounds heard), a clock helper that
// runs frames for a span of game time, and the two screens' objects built as their scenes hold them: the
// loading screen's root with its tip label, picture and next-tip control; the story screen's root with its
// stage, speaker side (tip bubble, entrance cover), dialog box (text panel and label, marker, exit part), its
// UI event camera, and the character prefab under its resource path (a body with an animator, sprites of
// which two are white placeholders, one on the hidden layer and one inactive, and the slots the equipped
// items dress).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "HubActionNodes.h"
#include "SceneFlowFixture.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"

class MenuScreenTest : public SceneFlowTest
{
protected:
    static constexpr double kFrameSeconds = 0.02;

    // The hub menu's stat reset popup under the popup root (HubActionNodes.h; its buttons without colliders).
    void BuildActionNodes(GameObject& popups)
    {
        hub_action_nodes::BuildStatReset(popups, [this](GameObject& parent, const char* name, hub_action_nodes::Kind kind, bool active) -> GameObject& {
            GameObject& made = Child(parent, name, active, kind == hub_action_nodes::Kind::Label);
            if (kind == hub_action_nodes::Kind::Panel)
                AddScript(made, "Panel");
            return made;
        });
    }

    // The game objects of that name, inactive ones too.
    static int CountNamed(const char* name)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        int found = 0;
        for (Object* object : objects)
            found += std::string(name) == object->GetName() ? 1 : 0;
        return found;
    }

    void RegisterExtraClasses() override
    {
        SceneFlowTest::RegisterExtraClasses();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Shader();
        RegisterClass_Material();
        RegisterClass_Sprite();
        RegisterClass_Renderer();
        RegisterClass_SpriteRenderer();
        RegisterClass_Animator();
    }
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        m_Start = Call_VornaEngine_Time_get_time();
    }
    void TearDown() override
    {
        Call_System_Collections_Generic_List_1_Game_UICamera_Clear(Statics_Game_UICamera()->eventCameras);
        SceneFlowTest::TearDown();
    }

    // Seconds of game time since the test's set-up.
    double Elapsed() const { return Call_VornaEngine_Time_get_time() - m_Start; }
    // Frames until `seconds` of game time have passed since the set-up (none when they have already).
    void RunUntil(double seconds)
    {
        while (Elapsed() + 1e-6 < seconds)
            Frame();
    }
    void RunFor(double seconds) { RunUntil(Elapsed() + seconds); }

    static Game_UILabel_t* LabelOf(GameObject& holder) { return Component<Game_UILabel_t>(holder, zentu::gen::kType_Game_UILabel); }
    template <typename T>
    static T* Component(GameObject& holder, int32_t typeIndex)
    {
        return reinterpret_cast<T*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&holder), game::TypeObjectOf(typeIndex)));
    }
    static std::string LabelText(GameObject& holder) { return game_test::Utf8(Call_Game_UILabel_get_text(LabelOf(holder))); }
    static float Alpha(void* rect) { return CallVirtual_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(rect)); }
    static std::string Localised(const std::string& key)
    {
        return game_test::Utf8(Call_Game_LocalizationManager_GetText_String(Call_Game_LocalizationManager_get_Instance(), game_test::S(key.c_str())));
    }
    static void Send(GameObject& holder, const char* message)
    {
        Call_VornaEngine_GameObject_SendMessage_String(Wrap<VornaEngine_GameObject_t>(&holder), game_test::S(message));
    }
    static Vector3f LocalPosition(GameObject& holder) { return holder.GetTransformPtr()->GetLocalPosition(); }

    // ---- the loading screen ----

    // The loading scene's objects and its screen (added last, so its wake-up finds them); `tipCount` is
    // the serialized setting (4 in the scene).
    Game_LoadingScreen_t* MakeLoadingScreen(int32_t tipCount = 4)
    {
        GameObject& root = NewGameObject();
        root.SetName("LoadingRoot");
        m_LoadingRoot = &root;
        GameObject& panel = Child(root, "TipPanel");
        AddScript(panel, "Panel");
        m_TipLabel = &Child(panel, "TipLabel", true, true);
        m_TipPicture = &Child(*m_TipLabel, "TipPicture");
        AddScript(*m_TipPicture, "AtlasSprite");
        m_NextControl = &Child(root, "NextButton");
        GameObject& owner = NewGameObject();
        owner.SetName("LoadingScreen");
        m_LoadingOwner = &owner;
        // The count is read from the first tip change on, after the start.
        auto* screen = reinterpret_cast<Game_LoadingScreen_t*>(GetOrCreateManagedWrapper(AddScript(owner, "LoadingScreen")));
        screen->tipCount = tipCount;
        return screen;
    }
    std::string TipText() { return LabelText(*m_TipLabel); }
    std::string TipSprite()
    {
        return game_test::Utf8(Call_Game_AtlasSprite_get_spriteName(Component<Game_AtlasSprite_t>(*m_TipPicture, zentu::gen::kType_Game_AtlasSprite)));
    }
    float TipAlpha() { return Alpha(LabelOf(*m_TipLabel)); }

    // ---- the story dialog screen ----

    static bool RendererEnabled(GameObject& holder)
    {
        return static_cast<SpriteRenderer*>(holder.QueryComponentExactClassID(SpriteRenderer::kClassID))->GetEnabled();
    }

    // The story scene's objects, the character prefab under "characters/StoryHero", then the screen.
    Game_StoryDialogScreen_t* MakeStoryScreen()
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName("StoryHero");
        GameObject& body = Child(prefab, "Body");
        std::string error;
        EXPECT_NE(AddComponentUnchecked(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        SpriteChild(body, "Cape", ColorRGBAf(0.5f, 0.2f, 0.2f, 1.0f));
        SpriteChild(body, "Placeholder", ColorRGBAf(1, 1, 1, 1));
        SpriteChild(body, "Guide", ColorRGBAf(0.2f, 0.8f, 0.2f, 1.0f), 8);
        SpriteChild(body, "Spare", ColorRGBAf(1, 1, 1, 1), 0, false);
        // The slots the new game's equipped items dress, named as the item table names them: the short
        // sword's (category 1: the icon with its glow, shade and blinking frame) and the leather armour's
        // (category 3: its six pieces).
        const ColorRGBAf tint(1, 1, 0.99f, 1);
        SpriteChild(SpriteChild(prefab, "Icon", tint), "Glow", tint);
        SpriteChild(prefab, "IconShade", tint);
        AddScript(SpriteChild(prefab, "IconFrame", tint), "SpriteBlink");
        for (const char* piece : {"Armour", "ArmourLower1", "Trim", "TrimLower2", "Badge", "BadgeLower3"})
            SpriteChild(prefab, piece, tint);
        m_Resources->m_Container.emplace("characters/storyhero", PPtr<Object>(&prefab));

        GameObject& camera = NewGameObject();
        camera.SetName("StoryCamera");
        EXPECT_NE(AddComponentUnchecked(camera, Camera::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_UiCamera = reinterpret_cast<Game_UICamera_t*>(GetOrCreateManagedWrapper(AddScript(camera, "UICamera")));

        GameObject& root = NewGameObject();
        root.SetName("StoryRoot");
        GameObject& stage = Child(root, "Stage");
        m_Speaker = &Child(stage, "Speaker", false);
        m_Bubble = &Child(*m_Speaker, "TextPanel", false);
        AddScript(*m_Bubble, "Panel");
        m_BubbleLabel = &Child(*m_Bubble, "Label", true, true);
        m_Cover = &Child(*m_Speaker, "EntranceCover");
        m_DialogBox = &Child(stage, "DialogBox");
        m_TextPanel = &Child(*m_DialogBox, "TextPanel", false);
        m_TextPanelRect = reinterpret_cast<Game_RectBase_t*>(GetOrCreateManagedWrapper(AddScript(*m_TextPanel, "Panel")));
        m_MessageLabel = &Child(*m_TextPanel, "Label", true, true);
        m_Marker = &Child(*m_DialogBox, "NextMarker", false);
        m_Tail = &Child(*m_DialogBox, "Tail");

        GameObject& owner = NewGameObject();
        owner.SetName("StoryScreen");
        m_StoryOwner = &owner;
        return reinterpret_cast<Game_StoryDialogScreen_t*>(GetOrCreateManagedWrapper(AddScript(owner, "StoryDialogScreen")));
    }
    bool UiCameraEnabled() { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(m_UiCamera)); }
    std::string Line() { return LabelText(*m_MessageLabel); }
    bool Revealing() { return Component<zentu::vm::ManagedObject>(*m_MessageLabel, zentu::gen::kType_Game_TextRevealEffect) != nullptr; }
    // The dialog's story step: the first story (mode value 0 with progress step 1) tells stage 1's story.
    static void FirstStory()
    {
        Call_Game_GameState_set_IntA_Int32(1);
        Call_Game_GameState_set_ModeValueA_Int32(0);
    }
    void Press() { Send(*m_StoryOwner, "AdvanceRoutine"); }

    double m_Start = 0.0;
    GameObject* m_LoadingRoot = nullptr;
    GameObject* m_LoadingOwner = nullptr;
    GameObject* m_TipLabel = nullptr;
    GameObject* m_TipPicture = nullptr;
    GameObject* m_NextControl = nullptr;
    Game_UICamera_t* m_UiCamera = nullptr;
    GameObject* m_Speaker = nullptr;
    GameObject* m_Bubble = nullptr;
    GameObject* m_BubbleLabel = nullptr;
    GameObject* m_Cover = nullptr;
    GameObject* m_DialogBox = nullptr;
    GameObject* m_TextPanel = nullptr;
    Game_RectBase_t* m_TextPanelRect = nullptr;
    GameObject* m_MessageLabel = nullptr;
    GameObject* m_Marker = nullptr;
    GameObject* m_Tail = nullptr;
    GameObject* m_StoryOwner = nullptr;
};
