// The stage screen's stage map: ten world pages of ten stage buttons (locked, open and current looks,
// stars of the selected tier, enemy markers), paging between the worlds, the stage choice, and the
// folding tier list with its tier handlers.
#include <set>

#include "MenuScreenFixture.h"
#include "StageInfoParts.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"

namespace
{

// The fixture builds a hundred-button map for each test and runs the controller's map methods
// straight on it. Three pieces of state feed the buttons: the controller's static
// selectedTierIndex (from 0), the GameState values (tiers from 1) and the controller's own
// unlockedStage. Tests set these, call Reset and Refresh, and then read the looks off the scene
// objects through the small helpers.
class StageMapTest : public MenuScreenTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
    }
    // The physics manager has to be in the manager table before BuildMap runs, because BuildMap
    // attaches a BoxCollider to each stage button.
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        // The physics scene the buttons' colliders join.
        m_Physics = static_cast<PhysicsManager*>(CreateObjectOfClass(PhysicsManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Physics->Reset();
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
        // selectedTierIndex is a static of the controller class, so a value left by one test would
        // reach the next; it is cleared here and again in TearDown. Index 0 goes with stage tier 1
        // below: the index counts from 0, the tier from 1.
        Statics_Game_MenuScreenControllerC()->selectedTierIndex = 0;
        Call_Game_GameState_set_AllStagesFlag_Int32(0);
        Call_Game_GameState_set_StageTier_Int32(1);
        BuildMap();
    }
    // The base teardown runs while the physics manager is still registered. After it the table
    // entry is cleared before the object is destroyed, so the table doesn't keep a pointer to a
    // dead manager.
    void TearDown() override
    {
        Statics_Game_MenuScreenControllerC()->selectedTierIndex = 0;
        MenuScreenTest::TearDown();
        SetManagerInTable(kPhysicsManager, nullptr);
        DestroyObjectImmediate(m_Physics, true);
        PhysicsManager::ResetSceneAfterLevelLoad();
    }

    // The stage map as the scene holds it: the panel with the enemy-marker template and ten world pages
    // ("World01".."World10", each with its fading part "Fade"), each page with ten buttons (collider,
    // slot button, label with its colour pulse, lock, current-stage marker, three stars); the world
    // label, the tier label, the five tier buttons and the blocker; the controller last.
    void BuildMap()
    {
        GameObject& owner = NewGameObject();
        owner.SetName("StageScreen");
        m_Owner = &owner;
        GameObject& panel = NewGameObject();
        panel.SetName("StageMap");
        m_Panel = &panel;
        // The template sits directly under the panel and not under a page, so it can be told apart
        // from the copies that AddEnemyMarkers hangs under the buttons. Its Skull child lets a
        // test see that a copy takes the whole subtree.
        m_Template = &Child(panel, "EnemyMark");
        Child(*m_Template, "Skull");
        m_Map = Wrap<Game_MenuScreenControllerC_t>(AddScript(owner, "MenuScreenControllerC"));
        // The controller's own start and update read the whole stage screen (StageScreenFixture.h builds it);
        // here the map's calls are the subject, and the controller stays off.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Map, false);
        m_Map->stageMapPanel = Wrap<VornaEngine_GameObject_t>(&panel);
        // The ready panel with the stage information a chosen stage opens.
        GameObject& ready = Child(owner, "ReadyPanel", false);
        // The helper builds its parts through these three callbacks, so they join the same test
        // scene: the first makes children with the flags the label objects here use, the second
        // plain children, the third attaches a script by class name.
        stage_info_parts::Add(
            ready, [this](GameObject& parent, const char* name) -> GameObject& { return Child(parent, name, true, true); },
            [this](GameObject& parent, const char* name) -> GameObject& { return Child(parent, name); },
            [this](GameObject& holder, const char* className) { AddScript(holder, className); });
        m_Map->readyPanel = Wrap<VornaEngine_GameObject_t>(&ready);
        // Its reward count label, as the controller's start (not run here) finds it.
        m_Map->rewardCountLabel = LabelOf(Child(ready, "RewardCount", true, true));
        std::string error;
        for (int w = 0; w < 10; ++w)
        {
            char page[16];
            std::snprintf(page, sizeof page, "World%02d", w + 1);
            // Pages start inactive, so a page that is active later was shown by the code under
            // test or by the test itself. The two-digit format gives "World01" for w = 0 and
            // "World10" for w = 9.
            m_Pages[w] = &Child(panel, page, false);
            m_Fades[w] = &Child(*m_Pages[w], "Fade");
            m_FadePanels[w] = Wrap<Game_RectBase_t>(AddScript(*m_Fades[w], "Panel"));
            // Each world is one managed array of ten buttons, in button order. Both orders matter:
            // entry j of array w has to end up as stage 101 + 10 * w + j, which is also how
            // Button() finds it.
            zentu::vm::ManagedArray* buttons = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 10);
            for (int j = 0; j < 10; ++j)
            {
                GameObject& button = Child(*m_Fades[w], ("Stage" + std::to_string(j + 1)).c_str());
                EXPECT_NE(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
                auto* slot = Wrap<Game_SlotButton_t>(AddScript(button, "SlotButton"));
                // A click on the slot button is sent on to the owner as SelectStage, and the
                // controller that handles it sits on that owner. The stage number isn't set here;
                // Reset writes it into buttonCode.
                slot->target = Wrap<VornaEngine_GameObject_t>(&owner);
                slot->functionName = game_test::S("SelectStage");
                GameObject& label = Child(button, "Label", true, true);
                AddScript(label, "TweenColor");
                // The names are the keys PartOf searches by. EnemyMark is missing on purpose from
                // this list, since AddEnemyMarkers has to supply it.
                for (const char* part : {"Lock", "Current", "Star1", "Star2", "Star3"})
                    Child(button, part);
                m_Buttons[w][j] = &button;
                game::At<VornaEngine_GameObject_t*>(buttons, j) = Wrap<VornaEngine_GameObject_t>(&button);
            }
            // The array joins the list once it is full, so the list index is the world number
            // minus one.
            CallVirtual_System_Collections_ArrayList_Add_Object(m_Map->stageWorlds, reinterpret_cast<zentu::vm::ManagedObject*>(buttons));
        }
        m_WorldLabel = &Child(owner, "WorldLabel", true, true);
        m_Map->worldLabel = LabelOf(*m_WorldLabel);
        m_TierLabel = &Child(owner, "TierLabel", true, true);
        m_Map->tierLabel = LabelOf(*m_TierLabel);
        m_Blocker = &Child(owner, "TierBlocker", false);
        m_Map->tierBlocker = Wrap<VornaEngine_GameObject_t>(m_Blocker);
        // The height of 200 is where the folded tier buttons rest; the toggle test expects them
        // back at this y after folding.
        m_Map->tierLabelHome = VornaEngine_Vector3_t{0.0f, 200.0f, 0.0f};
        // The controller keeps the five buttons and their homes in separately named fields. These
        // pointer tables let one loop fill them.
        VornaEngine_GameObject_t** tierButtons[5] = {&m_Map->tierButton1, &m_Map->tierButton2, &m_Map->tierButton3,
                                                     &m_Map->tierButton4, &m_Map->tierButton5};
        VornaEngine_Vector3_t* homes[5] = {&m_Map->tierButton1Home, &m_Map->tierButton2Home, &m_Map->tierButton3Home,
                                           &m_Map->tierButton4Home, &m_Map->tierButton5Home};
        for (int i = 0; i < 5; ++i)
        {
            m_TierButtons[i] = &Child(owner, ("Tier" + std::to_string(i + 1)).c_str(), true, true);
            // The buttons start folded: all at height 200 with alpha 0. Their homes, the unfolded
            // places, step down by 40 from 150: 150, 110, 70, 30 and -10.
            m_TierButtons[i]->GetTransformPtr()->SetLocalPosition(Vector3f(30.0f, 200.0f, 0.0f));
            CallVirtual_Game_RectBase_set_alpha_Single(reinterpret_cast<Game_RectBase_t*>(LabelOf(*m_TierButtons[i])), 0.0f);
            *tierButtons[i] = Wrap<VornaEngine_GameObject_t>(m_TierButtons[i]);
            *homes[i] = VornaEngine_Vector3_t{30.0f, 150.0f - 40.0f * i, 0.0f};
        }
    }

    // The button of stage 101..200 (world 1's button 1 is stage 101, world 10's button 10 stage 200).
    GameObject& Button(int stage) { return *m_Buttons[(stage - 101) / 10][(stage - 101) % 10]; }
    // Searches the direct children only and takes the first one with the name. A missing child is
    // recorded as a failure and the button itself is returned, so the test carries on with a valid
    // reference instead of a null one.
    static GameObject& PartOf(GameObject& button, const char* name)
    {
        Transform* t = button.GetTransformPtr();
        for (int i = 0; i < t->GetChildrenCount(); ++i)
            if (std::string(name) == t->GetChild(i)->GetGameObjectPtr()->GetName())
                return *t->GetChild(i)->GetGameObjectPtr();
        ADD_FAILURE() << "no child " << name;
        return button;
    }
    // Reads the part's own active flag, not whether it is visible in the hierarchy. That lets the
    // looks be checked while the world page above is still inactive.
    static bool Shown(GameObject& button, const char* part) { return PartOf(button, part).IsSelfActive(); }
    static bool Touchable(GameObject& button)
    {
        return static_cast<Collider*>(button.QueryComponentByClassID(BoxCollider::kClassID))->GetEnabled();
    }
    // The stage id the button passes on when clicked, as Reset last wrote it.
    static int32_t Code(GameObject& button) { return Component<Game_SlotButton_t>(button, zentu::gen::kType_Game_SlotButton)->buttonCode; }
    // The colour pulse counts as running when the TweenColor script on the label is enabled; no
    // frames need to pass for this.
    static bool Pulsing(GameObject& button)
    {
        return Call_VornaEngine_Behaviour_get_enabled(
            Component<VornaEngine_Behaviour_t>(PartOf(button, "Label"), zentu::gen::kType_Game_TweenColor));
    }
    // Open: label shown, lock hidden, collider on.
    static bool Open(GameObject& button) { return Shown(button, "Label") && !Shown(button, "Lock") && Touchable(button); }
    // Not simply the opposite of Open: a button with, say, the lock shown but the collider still
    // on is neither. Tests that expect a closed button therefore check Locked and not just a false
    // Open.
    static bool Locked(GameObject& button) { return !Shown(button, "Label") && Shown(button, "Lock") && !Touchable(button); }
    // Counts the lit stars without regard to which ones they are; the star test checks separately
    // that two stars are the first two.
    int Stars(int stage)
    {
        GameObject& b = Button(stage);
        return (Shown(b, "Star1") ? 1 : 0) + (Shown(b, "Star2") ? 1 : 0) + (Shown(b, "Star3") ? 1 : 0);
    }

    // Reset writes the stage ids and labels and puts each button into the locked look; Refresh
    // then opens buttons and lights stars and markers from the current state. A test that changes
    // the tier or the limit usually calls both, in this order.
    void Reset() { Call_Game_MenuScreenControllerC_ResetStageButtons(m_Map); }
    void Refresh() { Call_Game_MenuScreenControllerC_RefreshStageButtons(m_Map); }
    // The markers are added before Refresh because Refresh decides which of them show. Tests that
    // go through several states call AddEnemyMarkers once and then repeat only Reset and Refresh.
    void SetUpMap()
    {
        Reset();
        Call_Game_MenuScreenControllerC_AddEnemyMarkers(m_Map);
        Refresh();
    }
    // Sets the index from 0, so Tier(1) selects tier 2. It leaves the stage tier in GameState
    // alone, and tests that need both set both.
    static void Tier(int index) { Statics_Game_MenuScreenControllerC()->selectedTierIndex = index; }

    // The saved stage rows (kind 5): stage id, then the five tiers' scores.
    void SaveScores(std::initializer_list<std::array<const char*, 6>> rows)
    {
        // The table is one text: header, a row per stage, footer. Each Concat makes a new string
        // that starts with the text so far, so the rows keep the order of the list.
        game::ManagedString* text = Call_Game_GameState_get_SavedTableHeader();
        for (const auto& r : rows)
            text = game::Concat({text, Call_Game_GameState_StageRowText_String_String_String_String_String_String(
                                           game_test::S(r[0]), game_test::S(r[1]), game_test::S(r[2]), game_test::S(r[3]),
                                           game_test::S(r[4]), game_test::S(r[5]))});
        text = game::Concat({text, Call_Game_GameState_get_SavedTableFooter()});
        Call_Game_GameState_StoreSavedTable_String_Int32(State(), text, 5);
    }
    // The wave record of that stage key with these enemy ids (all ten slots, the rest 0).
    static void SetEnemies(int32_t stageKey, std::initializer_list<int32_t> ids)
    {
        // This is a local copy of the record. Starting from the existing one keeps its other
        // fields, and the change takes effect only when the copy is boxed and stored back under
        // the same key below.
        Game_WaveRecord_t wave = Call_Game_WaveTable_GetRecord_Int32(Call_Game_WaveTable_get_Instance(), stageKey);
        // The new array is exactly as long as the given list, so an empty list gives a wave with
        // an empty enemy array.
        wave.EnemyIds = game::NewArray(zentu::gen::kType_System_Int32, static_cast<int32_t>(ids.size()));
        int32_t i = 0;
        for (int32_t id : ids)
            game::At<int32_t>(wave.EnemyIds, i++) = id;
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_set_Item_TKey_TValue(
            Statics_Game_WaveTable()->s_Records, stageKey,
            zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_WaveRecord), &wave));
    }
    // No enemy above the threshold on any stage of that tier.
    static void NoBossesInTier(int tier)
    {
        // A stage key is the stage number times ten plus the tier: stage 101 in tier 2 is 1012,
        // stage 200 in tier 2 is 2002. The three small ids stay far below the marker threshold.
        for (int stage = 101; stage <= 200; ++stage)
            SetEnemies(stage * 10 + tier, {1, 2, 3});
    }

    // Builds the argument list the button messages carry: the sender first, then the boxed number.
    // The number is a stage id for SelectStage and a step for ChangeWorld.
    System_Collections_ArrayList_t* ArgsOf(GameObject& sender, int32_t code)
    {
        auto* list = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_GameObject_t>(&sender)));
        CallVirtual_System_Collections_ArrayList_Add_Object(list, game::BoxInt(code));
        return list;
    }
    void SendWith(const char* message, System_Collections_ArrayList_t* list)
    {
        Call_VornaEngine_GameObject_SendMessage_String_Object(Wrap<VornaEngine_GameObject_t>(m_Owner), game_test::S(message),
                                                             reinterpret_cast<zentu::vm::ManagedObject*>(list));
    }
    // The count runs over the whole test and is not reset between steps, so each expected value
    // includes the clicks before it.
    int Clicks() const { return m_Sounds.Plays("button_click"); }
    int ShownPages() const
    {
        int shown = 0;
        for (GameObject* page : m_Pages)
            shown += page->IsSelfActive() ? 1 : 0;
        return shown;
    }

    // Created in SetUp and destroyed in TearDown. The scene pointers below are filled by BuildMap
    // and only refer to objects of the test scene.
    PhysicsManager* m_Physics = nullptr;
    GameObject* m_Owner = nullptr;
    GameObject* m_Panel = nullptr;
    GameObject* m_Template = nullptr;
    GameObject* m_Pages[10] = {};
    GameObject* m_Fades[10] = {};
    Game_RectBase_t* m_FadePanels[10] = {};
    // Indexed by world and then by place in the world, both from 0: stage 123 is m_Buttons[2][2].
    GameObject* m_Buttons[10][10] = {};
    GameObject* m_WorldLabel = nullptr;
    GameObject* m_TierLabel = nullptr;
    GameObject* m_Blocker = nullptr;
    GameObject* m_TierButtons[5] = {};
    Game_MenuScreenControllerC_t* m_Map = nullptr;
};

// ---- the stage buttons ----

TEST_F(StageMapTest, ResetGivesEveryButtonItsStageIdLabelAndLockedLook)
{
    // Open and light a button first, so the reset has something to undo.
    Call_Game_GameState_set_TierLimit_Int32(1);
    // Tier index 0 is tier 1, which equals the limit of 1, so stages 101 to 123 open. The score of
    // 3 in the first tier column of the saved row gives the button its three stars.
    m_Map->unlockedStage = 123;
    SaveScores({{"123", "3", "0", "0", "0", "0"}});
    SetUpMap();
    ASSERT_TRUE(Open(Button(123)));
    ASSERT_EQ(Stars(123), 3);
    Reset();

    // The cases sit at the edges where the numbering turns over. World 2, index 6 gives 101 + 20 +
    // 6 = 127 and the label "3-7"; stage 110 is still "1-10", and 111 starts the next world as
    // "2-1".
    struct Case { int world, index, stage; const char* label; };
    for (const Case& c : {Case{0, 0, 101, "1-1"}, Case{0, 9, 110, "1-10"}, Case{1, 0, 111, "2-1"}, Case{2, 2, 123, "3-3"},
                          Case{2, 6, 127, "3-7"}, Case{9, 0, 191, "10-1"}, Case{9, 9, 200, "10-10"}})
    {
        GameObject& b = *m_Buttons[c.world][c.index];
        EXPECT_EQ(Code(b), c.stage) << c.label;
        EXPECT_EQ(LabelText(PartOf(b, "Label")), c.label);
        Game_UILabel_t* label = LabelOf(PartOf(b, "Label"));
        VornaEngine_Color_t colour = Call_Game_Widget_get_color(reinterpret_cast<Game_Widget_t*>(label));
        EXPECT_FLOAT_EQ(colour.r, 1.0f);
        EXPECT_FLOAT_EQ(colour.g, 1.0f);
        EXPECT_FLOAT_EQ(colour.b, 1.0f);
        EXPECT_NEAR(Alpha(label), 0.8f, 1e-6f) << c.label;
        EXPECT_TRUE(Locked(b)) << c.label;
        EXPECT_FALSE(Shown(b, "Current")) << c.label;
        EXPECT_FALSE(Pulsing(b)) << c.label;
        EXPECT_EQ(Stars(c.stage), 0) << c.label;
    }
    // A hundred different codes with 101 as the lowest and 200 as the highest can only be each
    // stage once, so no button is skipped and no id is given twice.
    std::set<int32_t> codes;
    for (auto& world : m_Buttons)
        for (GameObject* b : world)
            codes.insert(Code(*b));
    EXPECT_EQ(codes.size(), 100u);
    EXPECT_EQ(*codes.begin(), 101);
    EXPECT_EQ(*codes.rbegin(), 200);
}

// The tier compared with the limit is the index plus one. Index 1 with limit 2 is at the limit,
// where unlockedStage decides; a lower tier is fully open, and a higher one is closed unless the
// all-stages flag is set.
TEST_F(StageMapTest, TheSelectedTierAgainstTheTierLimitDecidesWhichButtonsOpen)
{
    // pulsing is the stage id expected to carry the pulse and the current marker. 0 stands for
    // none, as no stage has that id. The flag opens the buttons but doesn't move the pulse: at the
    // limit 123 still pulses, above the limit nothing does.
    struct Case { const char* name; int tierIndex, limit, allStages, open, pulsing; };
    // open: how many of the 100 buttons open; with unlocked stage 123 in the tier at the limit, stages
    // 101..123 are 23 buttons and 123 pulses.
    for (const Case& c : {Case{"at the limit", 1, 2, 0, 23, 123}, Case{"below the limit", 0, 3, 0, 100, 0},
                          Case{"above the limit", 3, 2, 0, 0, 0}, Case{"above the limit, all stages", 3, 2, 1, 100, 0},
                          Case{"at the limit, all stages", 1, 2, 1, 100, 123}})
    {
        // True for the first case only, so the markers are in place before the first Refresh and
        // are added just once for all five cases.
        if (c.tierIndex == 1 && c.allStages == 0)
            Call_Game_MenuScreenControllerC_AddEnemyMarkers(m_Map);
        Tier(c.tierIndex);
        Call_Game_GameState_set_TierLimit_Int32(c.limit);
        Call_Game_GameState_set_AllStagesFlag_Int32(c.allStages);
        m_Map->unlockedStage = 123;
        // The reset clears what the case before left behind. The second case opens all 100
        // buttons, and the third expects none of them to be open.
        Reset();
        Refresh();
        int open = 0;
        for (int stage = 101; stage <= 200; ++stage)
        {
            GameObject& b = Button(stage);
            open += Open(b) ? 1 : 0;
            if (!Open(b))
                EXPECT_TRUE(Locked(b)) << c.name << " " << stage;
            const bool current = stage == c.pulsing;
            EXPECT_EQ(Pulsing(b), current) << c.name << " " << stage;
            EXPECT_EQ(Shown(b, "Current"), current) << c.name << " " << stage;
        }
        EXPECT_EQ(open, c.open) << c.name;
        if (c.open == 23)
        {
            // The edge of the open range: the unlocked stage itself is included and the one after
            // it is not.
            EXPECT_TRUE(Open(Button(101)));
            EXPECT_TRUE(Open(Button(123)));
            EXPECT_TRUE(Locked(Button(124)));
            EXPECT_TRUE(Locked(Button(200)));
        }
    }
}

// Scores are limited to what three stars can show: the 5 of stage 150 in tier 1 lights three, the
// -1 of stage 101 in tier 5 none. With limit 1, tiers 2 to 5 lie above the limit and their buttons
// stay locked, yet their stars are still set.
TEST_F(StageMapTest, StarsFollowTheScoreOfTheSelectedTierOnly)
{
    // Stage, then the scores of tiers 1..5.
    SaveScores({{"101", "2", "0", "3", "1", "-1"}, {"102", "0", "3", "1", "0", "0"}, {"150", "5", "1", "0", "2", "3"}});
    Call_Game_GameState_set_TierLimit_Int32(1);
    Call_Game_MenuScreenControllerC_AddEnemyMarkers(m_Map);
    struct Case { int tierIndex; int stars101, stars102, stars150; };
    // Each case reads one column of the rows above. Index 1 is tier 2: "0" for stage 101, "3" for
    // 102 and "1" for 150.
    for (const Case& c : {Case{0, 2, 0, 3}, Case{1, 0, 3, 1}, Case{2, 3, 1, 0}, Case{3, 1, 0, 2}, Case{4, 0, 0, 3}})
    {
        Tier(c.tierIndex);
        Reset();
        Refresh();
        EXPECT_EQ(Stars(101), c.stars101) << c.tierIndex;
        EXPECT_EQ(Stars(102), c.stars102) << c.tierIndex;
        EXPECT_EQ(Stars(150), c.stars150) << c.tierIndex;
        EXPECT_EQ(Stars(103), 0) << "no saved row";
        // Two stars are the first two.
        if (c.stars101 == 2)
        {
            EXPECT_TRUE(Shown(Button(101), "Star1"));
            EXPECT_TRUE(Shown(Button(101), "Star2"));
            EXPECT_FALSE(Shown(Button(101), "Star3"));
        }
    }
}

TEST_F(StageMapTest, EveryButtonGetsAMarkerCopyShownForEnemiesAboveTheThreshold)
{
    Call_Game_GameState_set_StageTier_Int32(2);
    // Gives every stage of the tier harmless enemies first, so only the stages set afterwards can
    // show a marker and stage 150 is known to have none.
    NoBossesInTier(2);
    SetEnemies(1012, {5, 1000, 7});      // stage 101: exactly the threshold
    SetEnemies(1022, {5, 1001});         // stage 102: one above
    SetEnemies(1032, {});                // stage 103: no enemies at all
    SetEnemies(1992, {1500, 0, 0});      // stage 199
    Call_Game_GameState_set_TierLimit_Int32(1);
    Tier(1);
    SetUpMap();

    // Finds the marker by the template's name among the button's children, so the copies must
    // carry that name unchanged. Before AddEnemyMarkers has run this lookup would fail.
    auto marker = [&](int stage) -> GameObject& { return PartOf(Button(stage), "EnemyMark"); };
    EXPECT_FALSE(marker(101).IsSelfActive());
    EXPECT_TRUE(marker(102).IsSelfActive());
    EXPECT_FALSE(marker(103).IsSelfActive());
    EXPECT_TRUE(marker(199).IsSelfActive());
    EXPECT_FALSE(marker(150).IsSelfActive());

    // Any button would do for the placement, since the copy's position and scale are local to its
    // button: 110 above the centre at full size.
    GameObject& copy = marker(145);
    EXPECT_NE(&copy, m_Template);
    const Vector3f at = copy.GetTransformPtr()->GetLocalPosition();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 110.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    const Vector3f scale = copy.GetTransformPtr()->GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    EXPECT_EQ(copy.GetTransformPtr()->GetChildrenCount(), 1) << "the template's own child is copied too";
    // One copy per button, the template left under the panel.
    EXPECT_EQ(CountNamed("EnemyMark"), 101);
    EXPECT_EQ(m_Template->GetTransformPtr()->GetParent(), m_Panel->GetTransformPtr());

    // The reset leaves the markers; the refresh after a tier change follows the new tier's waves.
    Reset();
    EXPECT_TRUE(marker(102).IsSelfActive());
    // Only the stage tier changes; the selected tier index stays at 1. The markers still switch to
    // the waves of tier 3, so it is the stage tier that picks the wave key, here 1013 for stage
    // 101.
    Call_Game_GameState_set_StageTier_Int32(3);
    NoBossesInTier(3);
    SetEnemies(1013, {2000});
    Refresh();
    EXPECT_TRUE(marker(101).IsSelfActive());
    EXPECT_FALSE(marker(102).IsSelfActive());
}

TEST_F(StageMapTest, AnOpenStageButtonChoosesItsStage)
{
    // Tier 1 is below the limit of 2, so all stages are open, 137 among them, whatever the
    // unlocked stage is.
    Call_Game_GameState_set_TierLimit_Int32(2);
    Tier(0);
    SetUpMap();
    Call_Game_GameState_set_CurrentStage_Int32(101);
    // Stage 137 is on page index (137 - 101) / 10 = 3. Pages start inactive, so this one is
    // activated to make the button live before it is clicked.
    m_Pages[3]->Activate();
    {
        LogCapture quiet;
        // This goes the whole way: the slot button takes the click and sends SelectStage to the
        // owner with the code that Reset stored, 137.
        Send(Button(137), "OnClick");
    }
    EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 137);
    EXPECT_EQ(Clicks(), 1);

    // A negative id is ignored after the click.
    {
        LogCapture quiet;
        SendWith("SelectStage", ArgsOf(Button(101), -1));
    }
    // The click sound plays before the id is looked at, so the count goes up although the chosen
    // stage stays as it was.
    EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 137);
    EXPECT_EQ(Clicks(), 2);

    // The newest unlocked stage.
    Call_Game_GameState_set_UnlockedStage_Int32(147);
    {
        LogCapture quiet;
        Send(*m_Owner, "ShowLatestStage");
    }
    EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 147);
    EXPECT_EQ(Clicks(), 3);
}

// ---- the worlds ----

TEST_F(StageMapTest, TheMapStartsOnTheWorldOfTheCurrentOrTheUnlockedStage)
{
    // With the all-stages flag set the current stage decides the world, without it the unlocked
    // one. The first two cases use the same stages and differ only in the flag: 135 leads to world
    // 4, 147 to world 5.
    struct Case { int allStages, current, unlocked; int page; const char* title; };
    // Stage 135 lies in chapter 4, 147 in 5, 195 in 10 (the stage table).
    for (const Case& c : {Case{1, 135, 147, 4, "World 4: Desert"}, Case{0, 135, 147, 5, "World 5: Swamp"},
                          Case{0, 101, 195, 10, "World 10: Sky"}, Case{1, 110, 101, 1, "World 1: Meadow"},
                          // No stage unlocked yet (a save from before the first stage), or a stage the table lacks.
                          Case{0, 135, 0, 1, "World 1: Meadow"}, Case{1, 999, 101, 1, "World 1: Meadow"}})
    {
        // Each case starts with no page shown. A single active page afterwards is then the one
        // ShowStartWorld chose, not one left from the case before.
        for (GameObject* page : m_Pages)
            page->Deactivate(kNormalDeactivate);
        Call_Game_GameState_set_AllStagesFlag_Int32(c.allStages);
        Call_Game_GameState_set_CurrentStage_Int32(c.current);
        Call_Game_GameState_set_UnlockedStage_Int32(c.unlocked);
        Call_Game_MenuScreenControllerC_ShowStartWorld(m_Map);
        EXPECT_EQ(m_Map->currentWorld, c.page) << c.title;
        EXPECT_TRUE(m_Pages[c.page - 1]->IsSelfActive()) << c.title;
        EXPECT_EQ(ShownPages(), 1) << c.title;
        EXPECT_EQ(LabelText(*m_WorldLabel), c.title);
    }
}

TEST_F(StageMapTest, TheArrowsPageOneWorldAtATimeWithinTheTen)
{
    Call_Game_GameState_set_UnlockedStage_Int32(101);
    Call_Game_MenuScreenControllerC_ShowStartWorld(m_Map);
    ASSERT_EQ(m_Map->currentWorld, 1);
    // Kept to show that a refused step starts no fade: the alpha must be the same after the click.
    const float sceneAlpha = Alpha(m_FadePanels[0]);

    // Back on world 1: only the click.
    SendWith("ChangeWorld", ArgsOf(*m_Owner, -1));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(m_Map->currentWorld, 1);
    EXPECT_TRUE(m_Pages[0]->IsSelfActive());
    EXPECT_FLOAT_EQ(Alpha(m_FadePanels[0]), sceneAlpha);

    // Forward: world 2 shows, its part fades in from 0 over 0.3 s.
    SendWith("ChangeWorld", ArgsOf(*m_Owner, 1));
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(m_Map->currentWorld, 2);
    EXPECT_TRUE(m_Pages[1]->IsSelfActive());
    EXPECT_EQ(ShownPages(), 1);
    EXPECT_EQ(LabelText(*m_WorldLabel), "World 2: Forest");
    EXPECT_LT(Alpha(m_FadePanels[1]), 0.1f);
    // Half of the 0.3 s fade. The wide bounds only ask that it is under way, not for an exact
    // curve.
    RunFor(0.15);
    const float halfway = Alpha(m_FadePanels[1]);
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f);
    // 0.4 s have now passed in all, so the fade is over. The page that was left has its own alpha
    // at 0, which is why a page has to be faded in when it is shown again.
    RunFor(0.25);
    EXPECT_FLOAT_EQ(Alpha(m_FadePanels[1]), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(m_FadePanels[0]), 0.0f);

    // A step of 0 shows the same world again with the fade.
    SendWith("ChangeWorld", ArgsOf(*m_Owner, 0));
    EXPECT_EQ(m_Map->currentWorld, 2);
    EXPECT_TRUE(m_Pages[1]->IsSelfActive());
    EXPECT_LT(Alpha(m_FadePanels[1]), 0.1f);

    // Up to world 10 ("World10"), where forward only clicks; a step of 2 or less than -1 changes nothing.
    for (int i = 0; i < 8; ++i)
        SendWith("ChangeWorld", ArgsOf(*m_Owner, 1));
    // Eight steps from world 2 reach world 10. No frames run between them, so paging doesn't wait
    // for a fade to finish.
    EXPECT_EQ(m_Map->currentWorld, 10);
    EXPECT_TRUE(m_Pages[9]->IsSelfActive());
    EXPECT_EQ(LabelText(*m_WorldLabel), "World 10: Sky");
    SendWith("ChangeWorld", ArgsOf(*m_Owner, 1));
    SendWith("ChangeWorld", ArgsOf(*m_Owner, -2));
    EXPECT_EQ(m_Map->currentWorld, 10);
    EXPECT_TRUE(m_Pages[9]->IsSelfActive());
    EXPECT_EQ(ShownPages(), 1);
    SendWith("ChangeWorld", ArgsOf(*m_Owner, -1));
    EXPECT_EQ(m_Map->currentWorld, 9);
    EXPECT_TRUE(m_Pages[8]->IsSelfActive());
}

// An arrow that cannot page is hidden: back on the first world, on past the tenth; both show between.
TEST_F(StageMapTest, TheArrowsShowOnlyWhereTheyCanPage)
{
    // BuildMap leaves the two arrows out, so the other paging tests run on a panel without them.
    // Here they are added after the map is built and are still found when the world changes.
    GameObject& previous = Child(*m_Panel, "PreviousWorld");
    GameObject& next = Child(*m_Panel, "NextWorld");
    struct Case { int unlocked; bool previousShown, nextShown; };
    // Stage 101 lies in world 1, 147 in 5, 195 in 10 (the stage table).
    for (const Case& c : {Case{101, false, true}, Case{147, true, true}, Case{195, true, false}})
    {
        for (GameObject* page : m_Pages)
            page->Deactivate(kNormalDeactivate);
        Call_Game_GameState_set_UnlockedStage_Int32(c.unlocked);
        Call_Game_MenuScreenControllerC_ShowStartWorld(m_Map);
        EXPECT_EQ(previous.IsSelfActive(), c.previousShown) << c.unlocked;
        EXPECT_EQ(next.IsSelfActive(), c.nextShown) << c.unlocked;
    }
    // Paged back from world 10 to 9 and on to 1: both show on 9, on world 1 the previous arrow goes again.
    SendWith("ChangeWorld", ArgsOf(*m_Owner, -1));
    EXPECT_TRUE(previous.IsSelfActive());
    EXPECT_TRUE(next.IsSelfActive());
    for (int i = 0; i < 8; ++i)
        SendWith("ChangeWorld", ArgsOf(*m_Owner, -1));
    // World 9 less eight steps is world 1.
    ASSERT_EQ(m_Map->currentWorld, 1);
    EXPECT_FALSE(previous.IsSelfActive());
    EXPECT_TRUE(next.IsSelfActive());
    SendWith("ChangeWorld", ArgsOf(*m_Owner, 1));
    EXPECT_TRUE(previous.IsSelfActive());
}

TEST_F(StageMapTest, AnArrowWithoutANumberStopsAfterTheClick)
{
    Call_Game_GameState_set_UnlockedStage_Int32(121);
    Call_Game_MenuScreenControllerC_ShowStartWorld(m_Map);
    // Built by hand because ArgsOf boxes an integer. Here the second entry is the text "1", which
    // can't be unboxed as a number.
    auto* list = New_System_Collections_ArrayList();
    CallVirtual_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_GameObject_t>(m_Owner)));
    CallVirtual_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<zentu::vm::ManagedObject*>(game_test::S("1")));
    LogCapture log;
    SendWith("ChangeWorld", list);
    // The exception ends up in the log and doesn't stop the test. The click came before the cast,
    // and the world, 3 for stage 121, is untouched.
    EXPECT_TRUE(log.Contains("InvalidCastException")) << log.Text();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(m_Map->currentWorld, 3);
    EXPECT_TRUE(m_Pages[2]->IsSelfActive());
}

// ---- the tier list ----

TEST_F(StageMapTest, ToggleUnfoldsTheTierListAndFoldsItAgain)
{
    Send(*m_Owner, "ToggleTierList");
    EXPECT_TRUE(m_Blocker->IsSelfActive());
    EXPECT_EQ(Clicks(), 1);
    // Long enough for the unfolding to finish, so the buttons can be compared with their homes,
    // from 150 down to -10.
    RunFor(0.3);
    for (int i = 0; i < 5; ++i)
    {
        const Vector3f at = LocalPosition(*m_TierButtons[i]);
        EXPECT_NEAR(at.y, 150.0f - 40.0f * i, 1e-3f) << i;
        EXPECT_NEAR(at.x, 30.0f, 1e-3f) << i;
        EXPECT_NEAR(Alpha(LabelOf(*m_TierButtons[i])), 1.0f, 1e-4f) << i;
    }
    Send(*m_Owner, "ToggleTierList");
    EXPECT_FALSE(m_Blocker->IsSelfActive());
    // Folding by the toggle adds two clicks, one for the toggle and one for the hiding, so 1 + 2 =
    // 3. HideTierList on its own adds just one, as the last step shows.
    EXPECT_EQ(Clicks(), 3);
    RunFor(0.3);
    for (int i = 0; i < 5; ++i)
    {
        // All five buttons gather again at the folded height of 200 and fade out there.
        EXPECT_NEAR(LocalPosition(*m_TierButtons[i]).y, 200.0f, 1e-3f) << i;
        EXPECT_NEAR(Alpha(LabelOf(*m_TierButtons[i])), 0.0f, 1e-4f) << i;
    }
    // Folding a folded list still clicks.
    Send(*m_Owner, "HideTierList");
    EXPECT_EQ(Clicks(), 4);
    EXPECT_FALSE(m_Blocker->IsSelfActive());
}

TEST_F(StageMapTest, PickingATierStoresItAndRebuildsTheButtons)
{
    // Tier 2 is selected; the tier limit is 4 with stage 105 unlocked; stage 101 has 1 star in tier 2
    // and 3 in tier 4.
    SaveScores({{"101", "0", "1", "0", "3", "0"}});
    // Selected tier 2 lies below the limit of 4, so even stage 200 is open although only 105 is
    // unlocked. Picking tier 4 later reaches the limit, and then 105 becomes the last open stage.
    Call_Game_GameState_set_TierLimit_Int32(4);
    Call_Game_GameState_set_StageTier_Int32(2);
    m_Map->unlockedStage = 105;
    Tier(1);
    SetUpMap();
    ASSERT_EQ(Stars(101), 1);
    ASSERT_TRUE(Open(Button(200)));
    // Set by hand because no frames run after the toggle, so its fade-in would hardly have begun.
    // Starting from 1, the 0 at the end of the test shows that folding really fades the button
    // out.
    CallVirtual_Game_RectBase_set_alpha_Single(reinterpret_cast<Game_RectBase_t*>(LabelOf(*m_TierButtons[0])), 1.0f);
    Send(*m_Owner, "ToggleTierList");
    ASSERT_EQ(Clicks(), 1);

    Send(*m_Owner, "SelectTier4");
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(m_Blocker->IsSelfActive());
    EXPECT_EQ(LabelText(*m_TierLabel), "Expert");
    // Both forms of the choice are updated together: the index 3 for the buttons' look and the
    // stage tier 4 in GameState.
    EXPECT_EQ(Statics_Game_MenuScreenControllerC()->selectedTierIndex, 3);
    EXPECT_EQ(Call_Game_GameState_get_StageTier(), 4);
    // Read from the tier 4 column of the saved row; under tier 2 the same stage had one star.
    EXPECT_EQ(Stars(101), 3);
    for (int stage : {101, 105})
        EXPECT_TRUE(Open(Button(stage))) << stage;
    EXPECT_TRUE(Pulsing(Button(105)));
    for (int stage : {106, 150, 200})
        EXPECT_TRUE(Locked(Button(stage))) << stage;

    // The same tier again only folds the list.
    Call_Game_UILabel_set_text_String(LabelOf(*m_TierLabel), game_test::S("kept"));
    // The label was overwritten with a marker text, so any rebuild would replace it. Finding
    // "kept" afterwards shows that nothing but the folding and its click took place.
    Send(*m_Owner, "SelectTier4");
    EXPECT_EQ(Clicks(), 3);
    EXPECT_EQ(LabelText(*m_TierLabel), "kept");
    EXPECT_EQ(Call_Game_GameState_get_StageTier(), 4);

    // Tier 1, below the limit: everything open.
    Send(*m_Owner, "SelectTier1");
    EXPECT_EQ(LabelText(*m_TierLabel), "Easy");
    EXPECT_EQ(Call_Game_GameState_get_StageTier(), 1);
    EXPECT_TRUE(Open(Button(200)));
    // The saved row has 0 for tier 1, so the three stars of tier 4 must have been taken away
    // again.
    EXPECT_EQ(Stars(101), 0);
    RunFor(0.3);
    EXPECT_NEAR(Alpha(LabelOf(*m_TierButtons[0])), 0.0f, 1e-4f);
}

} // namespace
