// The dropped item of a battle: the colour of its id (attribute-code colours for 101 to 199, grade colours
// otherwise), its icon and name, the automatic collection outside the stage's bounds only, the player's
// touch (once), and the collection's fades and timing.
#include "BattleWorld.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"

namespace item_drop_pickup_tests
{

using game_test::S;
using game_test::Utf8;

struct Rgba
{
    float r, g, b, a;
};

class ItemDropPickupTest : public BattleWorldTest
{
protected:
    void RegisterExtraClasses() override
    {
        BattleWorldTest::RegisterExtraClasses();
        RegisterClass_ParticleSystem();
        RegisterClass_Rigidbody();
    }
    float Step()
    {
        const float dt = Call_VornaEngine_Time_get_deltaTime();
        Frame();
        return dt;
    }
    static void AddItem(int32_t id, int32_t grade, const char* name, const char* icon)
    {
        Game_ItemRecord_t r{};
        Call_Game_ItemRecord_Reset(&r);
        r.itemId = id;
        r.grade = grade;
        r.name = S(name);
        r.icon = S(icon);
        // The case's own row in place of the shipped one of that id (104 and 106 are stones there).
        Call_Game_ItemTable_get_Instance();
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_Remove_TKey(Statics_Game_ItemTable()->s_Records, id);
        Call_Game_ItemTable_Add_Int32_Game_ItemRecord(id, r);
    }
    GameObject& Part(GameObject& pickup, const char* name, const char* script)
    {
        GameObject& child = NewGameObject();
        child.SetName(name);
        child.GetTransformPtr()->SetParent(pickup.GetTransformPtr());
        if (script != nullptr)
            AddScript(child, script);
        return child;
    }
    // The stage of the battle scene (its director idle, its bounds -5 to 5) and a pickup of that item at x,
    // started and shown.
    Game_ItemDropPickup_t* Drop(int32_t id, float x)
    {
        if (m_Stage == nullptr)
        {
            BattleWorld::HeroBattleParts parts;
            parts.addItemSlots = ItemSlots();
            m_World.HeroBattle(0, parts);
            m_Director->leftBound = -5.0f;
            m_Director->rightBound = 5.0f;
            m_Stage = NamedObject("BattleManager");
        }
        GameObject& pickup = NewGameObject();
        pickup.SetName("Drop");
        pickup.GetTransformPtr()->SetPosition(Vector3f(x, 1.0f, 0.0f));
        AddScript(pickup, "Panel");
        Part(pickup, "Effect", nullptr);
        Part(pickup, "Name", "UILabel");
        Part(pickup, "Icon", "AtlasSprite");
        Part(pickup, "Tint", "AtlasSprite");
        Part(pickup, "Label", "UILabel");
        Part(pickup, "Shadow", "AtlasSprite");
        GameObject& particle = Part(pickup, "Particle", nullptr);
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(particle, ParticleSystem::kClassID, nullptr, nullptr, &error), nullptr) << error;
        auto* drop = reinterpret_cast<Game_ItemDropPickup_t*>(GetOrCreateManagedWrapper(AddScript(pickup, "ItemDropPickup")));
        drop->itemId = id;
        m_Pickup = &pickup;
        Step(); // Start, which shows the item
        return drop;
    }
    GameObject& At(const char* child)
    {
        Transform* t = m_Pickup->GetTransformPtr();
        for (int i = 0; i < t->GetChildrenCount(); ++i)
            if (std::string(child) == t->GetChild(i)->GetGameObjectPtr()->GetName())
                return *t->GetChild(i)->GetGameObjectPtr();
        ADD_FAILURE() << child;
        return *m_Pickup;
    }
    template <typename T>
    T* Script(const char* child, int32_t type)
    {
        return reinterpret_cast<T*>(Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(&At(child)),
                                                                                         game::TypeObjectOf(type)));
    }
    std::string LabelText(const char* child) { return Utf8(Call_Game_UILabel_get_text(Script<Game_UILabel_t>(child, zentu::gen::kType_Game_UILabel))); }
    Rgba ColourOf(const char* child)
    {
        const VornaEngine_Color_t c = Call_Game_Widget_get_color(Script<Game_Widget_t>(child, zentu::gen::kType_Game_Widget));
        return {c.r, c.g, c.b, c.a};
    }
    float FadeTo(const char* child)
    {
        auto* tween = Script<Game_TweenAlpha_t>(child, zentu::gen::kType_Game_TweenAlpha);
        return tween == nullptr ? -1.0f : tween->to;
    }
    bool Alive() const { return m_Pickup != nullptr && PPtrBase::Dereference(m_PickupId) != nullptr; }
    void Remember() { m_PickupId = m_Pickup->GetInstanceID(); }
    VornaEngine_Collider_t* ColliderTagged(const char* tag)
    {
        GameObject& body = NewGameObject();
        body.SetTag(static_cast<uint16_t>(TagFromName(tag)));
        std::string error;
        ::Component* box = CreateAndAttachComponent(body, BoxCollider::kClassID, nullptr, nullptr, &error);
        EXPECT_NE(box, nullptr) << error;
        return reinterpret_cast<VornaEngine_Collider_t*>(GetOrCreateManagedWrapper(box));
    }
    static int TagFromName(const char* tag) { return std::string(tag) == "Player" ? 6 : 0; }

    GameObject* m_Stage = nullptr;
    GameObject* m_Pickup = nullptr;
    int32_t m_PickupId = 0;
};

// The colour by id, the icon and the name on the pickup's label, the name object's label and their tints:
// ids 101 to 199 by their attribute code (values of the code table), other ids by the item's grade (the
// grade colours are the stats calculator's, compared as it gives them).
TEST_F(ItemDropPickupTest, ShownItemsTakeTheirIconNameAndColourById)
{
    struct Case
    {
        int32_t id;
        int32_t grade;
        bool byCode;
        Rgba expected; // by code only
    };
    const Case cases[] = {
        {104, 4, true, {1.0f, 0.85f, 0.32f, 1.0f}},  // attribute code 104
        {106, 2, true, {0.25f, 0.75f, 1.0f, 1.0f}},  // attribute code 106
        {150, 2, true, {0.0f, 0.0f, 0.0f, 0.0f}},    // no colour for code 150
        {100, 2, false, {}},
        {200, 1, false, {}},
    };
    for (const Case& c : cases)
    {
        const std::string name = "Item " + std::to_string(c.id);
        ASSERT_EQ(test_support::RaisedBy([&] { AddItem(c.id, c.grade, name.c_str(), "icon_gem"); }), "") << c.id;
        Rgba expected = c.expected;
        if (!c.byCode)
        {
            const VornaEngine_Color_t grade = Call_Game_PlayerStats_GetItemGradeColor_Int32(Call_Game_PlayerStats_get_Instance(), c.id);
            expected = {grade.r, grade.g, grade.b, grade.a};
            const VornaEngine_Color_t byCode = Call_Game_PlayerStats_GetColorByCode_Int32(Call_Game_PlayerStats_get_Instance(), c.id);
            EXPECT_NE(byCode.a, grade.a) << "the two sources must differ for the case to tell them apart";
        }
        Game_ItemDropPickup_t* drop = nullptr;
        ASSERT_EQ(test_support::RaisedBy([&] { drop = Drop(c.id, 0.0f); }), "") << c.id;
        EXPECT_FALSE(At("Effect").IsSelfActive()) << c.id;
        EXPECT_FALSE(At("Name").IsSelfActive()) << c.id;
        EXPECT_EQ(Utf8(Call_Game_AtlasSprite_get_spriteName(Script<Game_AtlasSprite_t>("Icon", zentu::gen::kType_Game_AtlasSprite))), "icon_gem");
        EXPECT_EQ(LabelText("Label"), name) << c.id;
        EXPECT_EQ(LabelText("Name"), name) << c.id;
        EXPECT_EQ(Utf8(drop->text), name) << c.id;
        for (const char* tinted : {"Tint", "Label", "Name"})
        {
            const Rgba got = ColourOf(tinted);
            EXPECT_FLOAT_EQ(got.r, expected.r) << c.id << " " << tinted;
            EXPECT_FLOAT_EQ(got.g, expected.g) << c.id << " " << tinted;
            EXPECT_FLOAT_EQ(got.b, expected.b) << c.id << " " << tinted;
            EXPECT_FLOAT_EQ(got.a, expected.a) << c.id << " " << tinted;
        }
        // The icon is not tinted.
        EXPECT_FLOAT_EQ(ColourOf("Icon").g, 1.0f) << c.id;
    }
}

// A pickup whose item was never set (no drop placed it) shows nothing at its start.
TEST_F(ItemDropPickupTest, APickupWithoutAnItemShowsNothing)
{
    AddItem(7, 3, "Gem", "icon_gem");
    Game_ItemDropPickup_t* drop = nullptr;
    ASSERT_EQ(test_support::RaisedBy([&] { drop = Drop(0, 0.0f); }), "");
    EXPECT_EQ(LabelText("Label"), "");
    EXPECT_EQ(Utf8(drop->text), "");
    EXPECT_FALSE(drop->collected);
}

// Inside the bounds the item waits to be touched; outside them (on either side) it is collected 2.5 s later,
// its name rising and fading in while its sprites fade out, and gone 2.2 s after that.
TEST_F(ItemDropPickupTest, OnlyItemsOutsideTheStageAreCollectedByThemselves)
{
    AddItem(7, 3, "Gem", "icon_gem");
    Game_ItemDropPickup_t* inside = Drop(7, 4.5f);
    Remember();
    for (int i = 0; i < 400; ++i)
        Step();
    EXPECT_TRUE(Alive());
    EXPECT_FALSE(inside->collected);
    EXPECT_FALSE(At("Name").IsSelfActive());

    Game_ItemDropPickup_t* outside = Drop(7, -5.5f);
    Remember();
    double waited = 0.0;
    while (!outside->collected && waited < 4.0)
        waited += Step();
    EXPECT_NEAR(waited, 2.5, 0.05);
    EXPECT_TRUE(At("Name").IsSelfActive());
    EXPECT_TRUE(At("Effect").IsSelfActive());
    EXPECT_FLOAT_EQ(FadeTo("Name"), 1.0f);
    EXPECT_FLOAT_EQ(FadeTo("Label"), 0.0f);
    EXPECT_EQ(FadeTo("Tint"), -1.0f);
    const Vector3f raised = At("Name").GetTransformPtr()->GetLocalPosition();
    EXPECT_FLOAT_EQ(raised.x, 0.0f);
    EXPECT_FLOAT_EQ(raised.y, 27.0f);
    double collecting = 0.0;
    while (FadeTo("Tint") < 0.0f && collecting < 2.0)
        collecting += Step();
    EXPECT_NEAR(collecting, 0.6, 0.05);
    EXPECT_FLOAT_EQ(FadeTo("Tint"), 0.0f);
    EXPECT_FLOAT_EQ(FadeTo("Shadow"), 0.0f);
    while (Alive() && collecting < 4.0)
        collecting += Step();
    EXPECT_FALSE(Alive());
    EXPECT_NEAR(collecting, 2.2, 0.05);

    // Beyond the right bound as well.
    Game_ItemDropPickup_t* right = Drop(7, 5.5f);
    waited = 0.0;
    while (!right->collected && waited < 4.0)
        waited += Step();
    EXPECT_NEAR(waited, 2.5, 0.05);
    EXPECT_EQ(m_Sounds.Plays("coin"), 0); // only a touch plays the pickup sound
}

// The player's touch collects the item once and plays the pickup sound once; anything else does nothing.
TEST_F(ItemDropPickupTest, ThePlayersTouchCollectsOnce)
{
    AddItem(7, 3, "Gem", "icon_gem");
    Game_ItemDropPickup_t* drop = Drop(7, 0.0f);
    Game_ItemDropPickup_OnTriggerEnter_VornaEngine_Collider(drop, ColliderTagged("Untagged"), nullptr);
    Step();
    EXPECT_FALSE(drop->collected);
    EXPECT_EQ(m_Sounds.Plays("coin"), 0);
    VornaEngine_Collider_t* player = ColliderTagged("Player");
    Game_ItemDropPickup_OnTriggerEnter_VornaEngine_Collider(drop, player, nullptr);
    EXPECT_TRUE(drop->collected);
    EXPECT_EQ(m_Sounds.Plays("coin"), 1);
    Game_ItemDropPickup_OnTriggerEnter_VornaEngine_Collider(drop, player, nullptr);
    EXPECT_EQ(m_Sounds.Plays("coin"), 1);
    EXPECT_TRUE(At("Name").IsSelfActive());
}

} // namespace item_drop_pickup_tests
