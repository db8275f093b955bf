// The versus opponent's display: at start it shows a copy of the versus hero's prefab as a scaled child of
// its own object with the model's editing aids hidden (plain white sprites, the inactive one too, and layer 8's),
// keeps its children, hides the first, and plays its state on the copy's body; the copy drops the prefab's
// tag; a missing prefab or child leaves only its own steps out.
#include "MenuScreenFixture.h"

namespace opponent_display_tests
{

// The built-in tag "GameController" (7), standing in for the game's opponent tag.
constexpr uint16_t kOpponentTag = 7;

class OpponentDisplayTest : public MenuScreenTest
{
protected:
    void TearDown() override
    {
        m_Resources->m_Container.erase("characters/versushero");
        MenuScreenTest::TearDown();
    }
    // The versus hero's prefab under its resources path: a body with an animator and four sprites.
    void PutVersusHero()
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName("VersusHero");
        // Tagged as the battle's opponent is (a built-in tag here: the test's tag manager has no game tags).
        prefab.SetTag(kOpponentTag);
        GameObject& body = Child(prefab, "Body");
        std::string error;
        EXPECT_NE(AddComponentUnchecked(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        SpriteChild(body, "Armour", ColorRGBAf(0.6f, 0.6f, 0.7f, 1.0f));
        SpriteChild(body, "Placeholder", ColorRGBAf(1, 1, 1, 1));
        SpriteChild(body, "AlmostWhite", ColorRGBAf(1, 1, 0.99f, 1));
        SpriteChild(body, "Shadow", ColorRGBAf(0.1f, 0.1f, 0.1f, 0.5f), 8);
        SpriteChild(body, "Spare", ColorRGBAf(1, 1, 1, 1), 0, false);
        m_Resources->m_Container.erase("characters/versushero");
        m_Resources->m_Container.emplace("characters/versushero", PPtr<Object>(&prefab));
    }
    // The display's object with its children (a missing one left out by name), at (10, 20, 0).
    Game_OpponentHeroDisplay_t* MakeDisplay(const std::string& without = "")
    {
        GameObject& owner = NewGameObject();
        owner.SetName("OpponentPanel");
        owner.GetTransformPtr()->SetLocalPosition(Vector3f(10.0f, 20.0f, 0.0f));
        m_Owner = &owner;
        for (const char* name : {"Backdrop", "Frame", "NameTag", "SpeechBubble"})
            if (without != name)
                m_Children[name] = &Child(owner, name);
        if (without != "NameTag")
            Child(*m_Children["NameTag"], "Label", true, true);
        if (without != "SpeechBubble")
        {
            AddScript(*m_Children["SpeechBubble"], "Panel");
            Child(*m_Children["SpeechBubble"], "Label", true, true);
        }
        return reinterpret_cast<Game_OpponentHeroDisplay_t*>(GetOrCreateManagedWrapper(AddScript(owner, "OpponentHeroDisplay")));
    }
    static GameObject* Native(void* managed)
    {
        if (managed == nullptr)
            return nullptr;
        return dynamic_cast<GameObject*>(PPtrBase::Dereference(Call_VornaEngine_Object_GetInstanceID(reinterpret_cast<VornaEngine_Object_t*>(managed))));
    }

    GameObject* m_Owner = nullptr;
    std::map<std::string, GameObject*> m_Children;
};

TEST_F(OpponentDisplayTest, TheStartShowsTheOpponentsModelScaledUnderTheDisplayWithItsAidsHidden)
{
    PutVersusHero();
    Game_OpponentHeroDisplay_t* display = MakeDisplay();
    Frame();
    GameObject* model = Native(display->opponentModel);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTransformPtr()->GetParent(), m_Owner->GetTransformPtr());
    const Vector3f at = LocalPosition(*model);
    EXPECT_FLOAT_EQ(at.x, -3034.0f);
    EXPECT_FLOAT_EQ(at.y, -868.0f);
    EXPECT_FLOAT_EQ(at.z, -169.0f);
    // A picture, not the opponent: the copy carries no tag for the opponent's finders.
    EXPECT_EQ(model->GetTag(), 0u);
    const Vector3f scale = model->GetTransformPtr()->GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, 4.0f);
    EXPECT_FLOAT_EQ(scale.y, 4.0f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    // Only exact white and layer 8 are hidden; a tint a hair off white shows.
    GameObject& body = Find(*model, "Body");
    EXPECT_TRUE(RendererEnabled(Find(body, "Armour")));
    EXPECT_TRUE(RendererEnabled(Find(body, "AlmostWhite")));
    EXPECT_FALSE(RendererEnabled(Find(body, "Placeholder")));
    EXPECT_FALSE(RendererEnabled(Find(body, "Shadow")));
    EXPECT_FALSE(RendererEnabled(Find(body, "Spare")));
    EXPECT_NE(display->opponentAnimator, nullptr);
    // The children kept, the first hidden.
    EXPECT_EQ(Native(display->firstChild), m_Children["Backdrop"]);
    EXPECT_EQ(Native(display->secondChild), m_Children["Frame"]);
    EXPECT_EQ(Native(display->thirdChild), m_Children["NameTag"]);
    EXPECT_FALSE(m_Children["Backdrop"]->IsSelfActive());
    EXPECT_TRUE(m_Children["Frame"]->IsSelfActive());
    EXPECT_EQ(display->thirdChildLabel, LabelOf(Find(*m_Children["NameTag"], "Label")));
    EXPECT_EQ(Native(display->bubbleTemplate), m_Children["SpeechBubble"]);
    EXPECT_NE(display->bubblePanel, nullptr);
    EXPECT_EQ(display->bubbleLabel, LabelOf(Find(*m_Children["SpeechBubble"], "Label")));
}

// Without the prefab nothing is shown and the rest of the start still runs; without a child only what
// needs it is left out.
TEST_F(OpponentDisplayTest, AMissingPrefabOrChildLeavesOnlyItsOwnStepsOut)
{
    {
        Game_OpponentHeroDisplay_t* display = MakeDisplay();
        Frame();
        EXPECT_EQ(display->opponentModel, nullptr);
        EXPECT_EQ(display->opponentAnimator, nullptr);
        EXPECT_FALSE(m_Children["Backdrop"]->IsSelfActive());
        EXPECT_NE(display->bubblePanel, nullptr);
    }
    PutVersusHero();
    for (const char* missing : {"Backdrop", "NameTag", "SpeechBubble"})
    {
        SCOPED_TRACE(missing);
        m_Children.clear();
        Game_OpponentHeroDisplay_t* display = MakeDisplay(missing);
        Frame();
        ASSERT_NE(Native(display->opponentModel), nullptr);
        EXPECT_EQ(Native(display->opponentModel)->GetTransformPtr()->GetParent(), m_Owner->GetTransformPtr());
        EXPECT_EQ(display->firstChild == nullptr, std::string(missing) == "Backdrop");
        EXPECT_EQ(display->thirdChildLabel == nullptr, std::string(missing) == "NameTag");
        EXPECT_EQ(display->bubbleLabel == nullptr, std::string(missing) == "SpeechBubble");
    }
}

} // namespace opponent_display_tests
