// Item slots: the icons of an item set on the sprite renderers of a slot's children by the layout of its
// category, the grade-tinted frame of category 1 with its blinking component, the sprite lookup by resource
// path and name, the failures, the blink's pulse, the grade colours, and the shipped item table's sprite
// names against the sample data's sprites.
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "RulesFixture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/support/TestFolders.h"

namespace
{

using Colour = VornaEngine_Color_t;

// The cast is unchecked, so T must be the script type that belongs to the object's engine class,
// as in Wrap<VornaEngine_SpriteRenderer_t> for a SpriteRenderer.
template <typename T>
T* Wrap(Object* object)
{
    return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
}

// Exact float equality, meant for colours that are stored and read back without arithmetic. A
// computed alpha, such as the blink's, is compared with EXPECT_NEAR instead.
bool SameColour(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Besides failure messages, the text serves as a set key in the grade colour test. std::to_string
// keeps six decimals, so colours that differ by less than that count as one there.
std::string Show(Colour c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + ")";
}

class ItemSlotViewTest : public RulesTest
{
protected:
    // Texture2D, Sprite and SpriteRenderer are later created by class ID in this fixture. Texture
    // is registered ahead of Texture2D, and Renderer ahead of SpriteRenderer.
    void RegisterExtraClasses() override
    {
        RulesTest::RegisterExtraClasses();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Shader();
        RegisterClass_Material();
        RegisterClass_Sprite();
        RegisterClass_Renderer();
        RegisterClass_SpriteRenderer();
    }
    // PutSprite points its sprites at m_Texture, so the texture has to exist before a test body
    // runs. If the ASSERT below fails, GoogleTest skips the body.
    void SetUp() override
    {
        RulesTest::SetUp();
        m_Texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Texture->Reset();
        ASSERT_TRUE(m_Texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
        m_Assets.push_back(m_Texture);
        // A category 1 slot writes its grade colour to this static, which outlives a single test.
        // Starting from all zeros keeps a colour left by an earlier test from satisfying a later
        // comparison.
        Statics_Game_GameState()->s_ColorA = Colour{0, 0, 0, 0};
    }

    // A sprite named `name` listed under the resource path (after those already there).
    Sprite* PutSprite(const std::string& path, const std::string& name)
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        sprite->Reset();
        sprite->SetName(name.c_str());
        // The rectangle covers the whole 4 by 4 texture made in SetUp.
        sprite->m_Rect = Rectf(0, 0, 4, 4);
        sprite->m_RD.texture = PPtr<Texture2D>(m_Texture);
        // Name, rectangle and texture are filled in first, so the sprite awakes with its final
        // data.
        sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Assets.push_back(sprite);
        // Several sprites can share one path, and entries with an equal key keep their insertion
        // order. The lookup test depends on this when it expects the first of two sprites named
        // "blade".
        m_Resources->m_Container.emplace(path, PPtr<Object>(sprite));
        return sprite;
    }

    // An item record with the slot columns: atlas, three sprite names and three child names.
    static void PutItem(int32_t id, int32_t category, int32_t grade, const char* atlas, const char* s1, const char* s2, const char* s3,
                        const char* c1, const char* c2 = "none", const char* c3 = "none")
    {
        Game_ItemRecord_t r{};
        r.itemId = id;
        r.grade = grade;
        r.categoryCode = category;
        r.tableKind = 1;
        // text17 is the atlas, which becomes the resource path behind "items/": "kit" gives
        // "items/kit". text18 to text20 are sprite names, where "none" means no icon, and text21
        // to text23 are the child names the layouts build on. Fields not set here stay zero or
        // null.
        r.text17 = Str(atlas);
        r.text18 = Str(s1);
        r.text19 = Str(s2);
        r.text20 = Str(s3);
        r.text21 = Str(c1);
        r.text22 = Str(c2);
        r.text23 = Str(c3);
        Call_Game_ItemTable_Add_Int32_Game_ItemRecord(id, r);
    }

    // A child of `parent` named `name` carrying a sprite renderer (none when `withRenderer` is false).
    GameObject& Child(GameObject& parent, const std::string& name, bool withRenderer = true)
    {
        GameObject& child = NewGameObject();
        child.SetName(name.c_str());
        child.GetTransform().SetParent(&parent.GetTransform());
        if (withRenderer)
        {
            std::string error;
            EXPECT_NE(AddComponentUnchecked(child, SpriteRenderer::kClassID, nullptr, nullptr, &error), nullptr) << error;
        }
        return child;
    }
    // The lookup takes the exact class ID, so a component of a derived class would not be found.
    // SpriteIdOf and ColourOf use the result directly and therefore need a child made with a
    // renderer.
    static SpriteRenderer* RendererOf(GameObject& object)
    {
        return static_cast<SpriteRenderer*>(object.QueryComponentExactClassID(SpriteRenderer::kClassID));
    }
    // Compares sprites by instance ID, where 0 stands for a renderer without a sprite.
    static int32_t SpriteIdOf(GameObject& object) { return RendererOf(object)->GetSprite().GetInstanceID(); }
    static Colour ColourOf(GameObject& object)
    {
        return Call_VornaEngine_SpriteRenderer_get_color(Wrap<VornaEngine_SpriteRenderer_t>(RendererOf(object)));
    }
    // The id travels as text and is parsed by the called method, so a text that is no number
    // raises from in there. A null text is passed to the method directly, not through this helper.
    static void Apply(GameObject& slot, const char* idText)
    {
        Call_Game_GameState_SetItemSlotView_VornaEngine_GameObject_String(Wrap<VornaEngine_GameObject_t>(&slot), Str(idText));
    }
    static VornaEngine_Sprite_t* Find(const char* path, const char* name)
    {
        return Call_Game_GameState_FindSprite_String_String(Str(path), Str(name));
    }
    // Maps a failed lookup to 0, so a missing sprite shows up as an unequal id in the expectation
    // and not as a null dereference.
    static int32_t IdOf(VornaEngine_Sprite_t* sprite)
    {
        return sprite == nullptr ? 0 : Call_VornaEngine_Object_GetInstanceID(sprite);
    }

    // The category-1 layout: "<c1>", "<c1>Shade", "<c1>Frame" (with the blink) and the glow under "<c1>".
    struct Cat1Slot
    {
        GameObject *slot, *first, *second, *frame, *glow;
        Game_SpriteBlink_t* blink;
    };
    // For "Icon" the slot gets the children Icon, IconShade and IconFrame, while Glow hangs under
    // Icon and not under the slot. The blink script sits on the frame, whose alpha it drives. The
    // struct only points at these objects and does not own them.
    Cat1Slot MakeCat1Slot(const std::string& c1)
    {
        Cat1Slot s{};
        s.slot = &NewGameObject();
        s.first = &Child(*s.slot, c1);
        s.second = &Child(*s.slot, c1 + "Shade");
        s.frame = &Child(*s.slot, c1 + "Frame");
        s.blink = Wrap<Game_SpriteBlink_t>(AddScript(*s.frame, "SpriteBlink"));
        s.glow = &Child(*s.first, "Glow");
        return s;
    }

    // Shared by the sprites of a test; created in SetUp.
    Texture2D* m_Texture = nullptr;
};

// The two "blade" sprites have the same name and path, so only the instance ID tells which one was
// returned. "blad" shows that a partial name does not match, and "edge" that a path is not matched
// as a mere prefix.
TEST_F(ItemSlotViewTest, FindSpriteTakesTheFirstExactNameUnderThePathAndNothingOfALongerPath)
{
    Sprite* first = PutSprite("items/kit", "blade");
    PutSprite("items/kit", "Blade");
    PutSprite("items/kit", "blade");
    Sprite* framed = PutSprite("items/kit_frame", "edge");
    EXPECT_EQ(IdOf(Find("items/kit", "blade")), first->GetInstanceID());
    EXPECT_EQ(Find("items/kit", "blad"), nullptr);
    EXPECT_EQ(Find("items/kit", "edge"), nullptr) << "items/kit_frame is not under items/kit";
    EXPECT_EQ(IdOf(Find("items/kit_frame", "edge")), framed->GetInstanceID());
    EXPECT_EQ(Find("items/nothing", "blade"), nullptr);
}

TEST_F(ItemSlotViewTest, ACategoryOneSlotGetsItsIconsFrameAndGradeColourEverywhere)
{
    Sprite* blade = PutSprite("items/kit", "blade");
    PutSprite("items/kit", "other");
    // The frame sprite has the icon's name but lies under the atlas path with "_frame" appended,
    // so the two can only be told apart by path and instance ID.
    Sprite* frameSprite = PutSprite("items/kit_frame", "blade");
    PutItem(7001, 1, 3, "kit", "blade", "none", "none", "Icon");
    Cat1Slot s = MakeCat1Slot("Icon");
    // On its start the blink takes its base colour from the renderer. With that already done, the
    // base values compared below can only come from Apply.
    Frame(); // the blink wakes and starts

    Apply(*s.slot, "7001");
    EXPECT_EQ(SpriteIdOf(*s.first), blade->GetInstanceID());
    EXPECT_EQ(SpriteIdOf(*s.second), blade->GetInstanceID());
    EXPECT_EQ(SpriteIdOf(*s.frame), frameSprite->GetInstanceID()) << "the frame comes from the frame atlas under the icon's name";
    EXPECT_EQ(RendererOf(*s.glow)->GetSprite().GetInstanceID(), 0) << "the glow is only tinted";

    // The expected colour comes from the same calculator the game uses, so this test shows that
    // the colour reaches each place, not which colour a grade has.
    const Colour grade = Call_Game_PlayerStats_GetItemGradeColor_Int32(Call_Game_PlayerStats_get_Instance(), 7001);
    EXPECT_TRUE(SameColour(ColourOf(*s.frame), grade)) << Show(ColourOf(*s.frame));
    EXPECT_TRUE(SameColour(ColourOf(*s.glow), grade)) << Show(ColourOf(*s.glow));
    EXPECT_TRUE(SameColour(Call_Game_GameState_get_ColorA(), grade)) << Show(Call_Game_GameState_get_ColorA());
    EXPECT_EQ(s.blink->BaseRed, grade.r);
    EXPECT_EQ(s.blink->BaseGreen, grade.g);
    EXPECT_EQ(s.blink->BaseBlue, grade.b);
    // The icons themselves keep their colour.
    EXPECT_TRUE(SameColour(ColourOf(*s.first), Colour{1, 1, 1, 1}));

    // The blink then pulses the frame's alpha over the grade colour.
    Frame();
    const Colour pulsed = ColourOf(*s.frame);
    EXPECT_EQ(pulsed.r, grade.r);
    EXPECT_EQ(pulsed.g, grade.g);
    EXPECT_EQ(pulsed.b, grade.b);
    // Only the upper limit is tested here, since the alpha depends on the time elapsed; the curve
    // itself is covered by the blink test.
    EXPECT_LE(pulsed.a, 1.0f);
}

// Category 2 puts the first icon on the named child and on the same name with "Back". Category 3
// pairs each of its three names with a second child, suffixed "Lower" and its position: B takes
// the second icon together with BLower2. In item 7005 the second and third icons are "none", so
// only A and ALower1 end up with a sprite.
TEST_F(ItemSlotViewTest, TheLayoutsOfCategoriesTwoAndThreeAndTheNoIconName)
{
    Sprite* gem = PutSprite("items/kit", "gem");
    Sprite* band = PutSprite("items/kit", "band");
    Sprite* stone = PutSprite("items/kit", "stone");
    Sprite* old = PutSprite("items/kit", "old");
    PutItem(7002, 2, 1, "kit", "gem", "none", "none", "Pic");
    PutItem(7003, 2, 1, "kit", "none", "band", "stone", "Pic");
    PutItem(7004, 3, 1, "kit", "gem", "band", "stone", "A", "B", "C");
    PutItem(7005, 3, 1, "kit", "gem", "none", "none", "A", "B", "C");

    // children and sprites run in parallel and must have the same length, as one index walks both.
    struct Case
    {
        const char* id;
        std::vector<std::string> children;
        std::vector<int32_t> sprites; // the expected sprite of each child, 0 for none
    };
    const Case cases[] = {
        {"7002", {"Pic", "PicBack"}, {gem->GetInstanceID(), gem->GetInstanceID()}},
        // The first icon is the no-icon name: both renderers are cleared, the other two icons play no part.
        {"7003", {"Pic", "PicBack"}, {0, 0}},
        {"7004",
         {"A", "ALower1", "B", "BLower2", "C", "CLower3"},
         {gem->GetInstanceID(), gem->GetInstanceID(), band->GetInstanceID(), band->GetInstanceID(), stone->GetInstanceID(),
          stone->GetInstanceID()}},
        {"7005", {"A", "ALower1", "B", "BLower2", "C", "CLower3"}, {gem->GetInstanceID(), gem->GetInstanceID(), 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        GameObject& slot = NewGameObject();
        std::vector<GameObject*> children;
        for (const std::string& name : c.children)
        {
            children.push_back(&Child(slot, name));
            // Each renderer starts with a sprite of its own, so an expected 0 proves that it was
            // cleared and not merely left alone.
            RendererOf(*children.back())->SetSprite(PPtr<Sprite>(old));
        }
        ASSERT_EQ(Raised([&] { Apply(slot, c.id); }), "") << c.id;
        for (size_t k = 0; k < children.size(); ++k)
            EXPECT_EQ(SpriteIdOf(*children[k]), c.sprites[k]) << c.id << " " << c.children[k];
    }
}

// The item has category 4, yet its sprite exists and the slot offers the children of the other
// layouts for its names. Unchanged sprites are therefore due to the category and not to something
// that could not be found.
TEST_F(ItemSlotViewTest, OtherCategoriesUnknownIdsAndIdZeroChangeNothing)
{
    Sprite* old = PutSprite("items/kit", "old");
    PutSprite("items/kit", "gem");
    PutItem(7006, 4, 5, "kit", "gem", "gem", "gem", "A", "B", "C");
    GameObject& slot = NewGameObject();
    std::vector<GameObject*> children;
    for (const char* name : {"A", "ALower1", "B", "BLower2", "C", "CLower3", "AShade", "AFrame", "ABack"})
    {
        children.push_back(&Child(slot, name));
        RendererOf(*children.back())->SetSprite(PPtr<Sprite>(old));
    }
    const Colour before = Call_Game_GameState_get_ColorA();
    // The list type is spelled out because the elements mix string literals with nullptr, from
    // which no common type could be deduced.
    for (const char* id : std::initializer_list<const char*>{"7006", "0", "123456", nullptr})
    {
        // Calls the method itself because Apply would turn the null pointer into a managed string
        // first; here the null reference has to arrive as it is.
        ASSERT_EQ(Raised([&] { Call_Game_GameState_SetItemSlotView_VornaEngine_GameObject_String(
                                   Wrap<VornaEngine_GameObject_t>(&slot), id ? Str(id) : nullptr); }),
                  "")
            << (id ? id : "null");
        for (GameObject* child : children)
            EXPECT_EQ(SpriteIdOf(*child), old->GetInstanceID()) << (id ? id : "null");
    }
    EXPECT_TRUE(SameColour(Call_Game_GameState_get_ColorA(), before));
}

// Each block builds its own slot, so sprites set before one failure cannot influence the next. The
// item records and sprites are shared by all blocks.
TEST_F(ItemSlotViewTest, FailuresRaiseWithoutUndoingWhatWasSet)
{
    Sprite* gem = PutSprite("items/kit", "gem");
    Sprite* old = PutSprite("items/kit", "old");
    Sprite* frameSprite = PutSprite("items/kit_frame", "gem");
    PutItem(7002, 2, 1, "kit", "gem", "none", "none", "Pic");
    PutItem(7004, 3, 1, "kit", "gem", "gem", "gem", "A", "B", "C");
    PutItem(7007, 1, 4, "kit", "gem", "none", "none", "Icon");

    // A text that is no number: FormatException before anything changes.
    {
        GameObject& slot = NewGameObject();
        GameObject& pic = Child(slot, "Pic");
        RendererOf(pic)->SetSprite(PPtr<Sprite>(old));
        EXPECT_EQ(RaisedClass([&] { Apply(slot, "70x2"); }), "FormatException");
        EXPECT_EQ(SpriteIdOf(pic), old->GetInstanceID());
    }
    // A missing child, or a child without a renderer: NullReferenceException.
    {
        GameObject& slot = NewGameObject();
        Child(slot, "Pic");
        EXPECT_EQ(RaisedClass([&] { Apply(slot, "7002"); }), "NullReferenceException") << "no PicBack";
        GameObject& other = NewGameObject();
        Child(other, "Pic");
        // The child exists but has no renderer, which separates this case from the missing PicBack
        // above.
        Child(other, "PicBack", false);
        EXPECT_EQ(RaisedClass([&] { Apply(other, "7002"); }), "NullReferenceException") << "PicBack has no renderer";
    }
    // Category 3 looks all six renderers up before it sets any sprite.
    {
        GameObject& slot = NewGameObject();
        std::vector<GameObject*> children;
        // Only CLower3, the last of the six, is missing. If sprites were set while the children
        // were being looked up, the first five would already show "gem" when the exception comes.
        for (const char* name : {"A", "ALower1", "B", "BLower2", "C"})
        {
            children.push_back(&Child(slot, name));
            RendererOf(*children.back())->SetSprite(PPtr<Sprite>(old));
        }
        EXPECT_EQ(RaisedClass([&] { Apply(slot, "7004"); }), "NullReferenceException");
        for (GameObject* child : children)
            EXPECT_EQ(SpriteIdOf(*child), old->GetInstanceID());
    }
    // A frame without its blink: the icons, the frame, its colour and the colour static are set, the glow is not.
    {
        GameObject& slot = NewGameObject();
        GameObject& first = Child(slot, "Icon");
        GameObject& second = Child(slot, "IconShade");
        GameObject& frame = Child(slot, "IconFrame");
        // The glow is present, so the missing blink is the only cause of the exception. Its colour
        // staying white shows that the tint of the glow comes after the access to the blink.
        GameObject& glow = Child(first, "Glow");
        EXPECT_EQ(RaisedClass([&] { Apply(slot, "7007"); }), "NullReferenceException");
        const Colour grade = Call_Game_PlayerStats_GetItemGradeColor_Int32(Call_Game_PlayerStats_get_Instance(), 7007);
        EXPECT_EQ(SpriteIdOf(first), gem->GetInstanceID());
        EXPECT_EQ(SpriteIdOf(second), gem->GetInstanceID());
        EXPECT_EQ(SpriteIdOf(frame), frameSprite->GetInstanceID());
        EXPECT_TRUE(SameColour(ColourOf(frame), grade));
        EXPECT_TRUE(SameColour(Call_Game_GameState_get_ColorA(), grade));
        EXPECT_TRUE(SameColour(ColourOf(glow), Colour{1, 1, 1, 1}));
    }
}

TEST_F(ItemSlotViewTest, GradeColoursBySpecialIdListThenGradeThenDefault)
{
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    // Takes the colour by id alone; the grade is looked up from the item table, so records have to
    // be put there before the call.
    auto colourOf = [&](int32_t id) { return Call_Game_PlayerStats_GetItemGradeColor_Int32(stats, id); };
    PutItem(7101, 1, 1, "kit", "none", "none", "none", "A");
    PutItem(7102, 1, 2, "kit", "none", "none", "none", "A");
    PutItem(7103, 1, 3, "kit", "none", "none", "none", "A");
    PutItem(7104, 1, 4, "kit", "none", "none", "none", "A");
    PutItem(7105, 1, 5, "kit", "none", "none", "none", "A");
    PutItem(7106, 1, 6, "kit", "none", "none", "none", "A");
    PutItem(7100, 1, 0, "kit", "none", "none", "none", "A");
    // Five grades, five different colours; grades outside 1-5 share the default colour.
    std::set<std::string> seen;
    for (int32_t id = 7101; id <= 7105; ++id)
        seen.insert(Show(colourOf(id)));
    // The set drops duplicates, so a size of 5 means that no two of the grades 1 to 5 share a
    // colour.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(SameColour(colourOf(7106), colourOf(7100)));
    // The default colour must also differ from the five grade colours, otherwise grades 0 and 6
    // could pass as one of them.
    EXPECT_EQ(seen.count(Show(colourOf(7106))), 0u);
    EXPECT_TRUE(SameColour(colourOf(999999), colourOf(7100))) << "an id without a record has grade 0";

    // The special ids take their list's colour whatever their grade.
    PutItem(501, 1, 1, "kit", "none", "none", "none", "A");
    PutItem(505, 1, 5, "kit", "none", "none", "none", "A");
    PutItem(601, 1, 3, "kit", "none", "none", "none", "A");
    PutItem(702, 1, 3, "kit", "none", "none", "none", "A");
    PutItem(510, 1, 3, "kit", "none", "none", "none", "A");
    // Grades 1 and 5 have different colours, so equal results here show that the grade plays no
    // part. Ids 601 and 702 have the same grade; for them it is the comparison with the grade
    // colours below that rules the grade out.
    EXPECT_TRUE(SameColour(colourOf(501), colourOf(505)));
    EXPECT_TRUE(SameColour(colourOf(601), colourOf(702)));
    // Keeps the two lists apart: without it, a single colour for all special ids would pass.
    EXPECT_FALSE(SameColour(colourOf(501), colourOf(601)));
    EXPECT_EQ(seen.count(Show(colourOf(501))), 0u);
    EXPECT_EQ(seen.count(Show(colourOf(601))), 0u);
    EXPECT_TRUE(SameColour(colourOf(510), colourOf(7103))) << "an id of the range outside both lists goes by its grade";
}

TEST_F(ItemSlotViewTest, TheBlinkKeepsTheColourTheRendererReportsAndPulsesItsAlpha)
{
    GameObject& holder = NewGameObject();
    GameObject& frame = Child(holder, "Frame");
    auto* blink = Wrap<Game_SpriteBlink_t>(AddScript(frame, "SpriteBlink"));
    // The colour has to be set before the first Frame, because the blink reads it when it starts.
    Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(Wrap<VornaEngine_SpriteRenderer_t>(RendererOf(frame)),
                                                                Colour{0.2f, 0.4f, 0.6f, 0.8f});
    Frame(); // wake-up and start: the base colour is the renderer's
    EXPECT_EQ(blink->BaseRed, 0.2f);
    EXPECT_EQ(blink->BaseGreen, 0.4f);
    EXPECT_EQ(blink->BaseBlue, 0.6f);

    Call_Game_SpriteBlink_SetBaseColor_VornaEngine_Color(blink, Colour{0.9f, 0.5f, 0.1f, 0.3f});
    // The renderer has the new colour at once, with the given alpha of 0.3; the next Frame
    // replaces that alpha with the pulse.
    EXPECT_TRUE(SameColour(ColourOf(frame), Colour{0.9f, 0.5f, 0.1f, 0.3f}));
    EXPECT_EQ(blink->BaseRed, 0.9f);
    EXPECT_EQ(blink->BaseBlue, 0.1f);

    // The pulse: a cosine from 1 down to the floor at half the period and back.
    const double period = blink->Period;
    const double minAlpha = blink->MinAlpha;
    // The expected value divides by the period, and a floor of 1 would leave no pulse to observe,
    // so the test stops here if either condition fails.
    ASSERT_GT(period, 0.0);
    ASSERT_LT(minAlpha, 1.0);
    for (double t : {0.0, period / 4, period / 2, 3 * period / 4, period})
    {
        // The cosine is shifted and halved to run from 1 to 0, then scaled into the range above
        // the floor. With a floor of 0.2, the alpha would be 1 at the start, 0.6 at a quarter of
        // the period, 0.2 at half, and 1 again at the end.
        const double expected = minAlpha + (1.0 - minAlpha) * (1.0 + std::cos(2.0 * M_PI * t / period)) / 2.0;
        EXPECT_NEAR(Call_Game_SpriteBlink_AlphaAt_Single(blink, static_cast<float>(t)), expected, 1e-5) << t;
    }
    // Both start at the opposite end of the range, so the first frame already replaces them.
    float lowest = 1.0f, highest = 0.0f;
    for (int32_t f = 0; f < 200; ++f)
    {
        Frame();
        const Colour c = ColourOf(frame);
        // Fatal on purpose of brevity: a drifting base colour ends the test at its first frame
        // instead of reporting up to 200 times.
        ASSERT_EQ(c.r, 0.9f);
        ASSERT_EQ(c.g, 0.5f);
        ASSERT_EQ(c.b, 0.1f);
        // Elapsed is read after the frame, so it is the time that frame's alpha was computed from.
        EXPECT_NEAR(c.a, Call_Game_SpriteBlink_AlphaAt_Single(blink, blink->Elapsed), 1e-6);
        lowest = std::min(lowest, c.a);
        highest = std::max(highest, c.a);
    }
    EXPECT_GE(lowest, minAlpha - 1e-6);
    // Frames sample the curve at discrete times and may miss the exact extremes, hence the margin
    // of 0.1 at both ends. The 200 frames have to span enough of a period to come near the floor
    // and the peak.
    EXPECT_LT(lowest, minAlpha + 0.1) << "the pulse reaches near its floor";
    EXPECT_GT(highest, 0.9f);
}

// Every item of the shipped table that lays out a slot (categories 1 to 3) names sprites the sample data
// lists under its atlas path, and a frame sprite for category 1; the sample data's sprites are read from
// content/data.txt's resource list and objects.
TEST_F(ItemSlotViewTest, TheShippedItemsNameSpritesTheSampleDataHas)
{
    std::ifstream data(std::string(VORNA_GAME_CONTENT_DIR) + "/data.txt");
    ASSERT_TRUE(data.good());
    std::map<int32_t, std::string> resourcePath;    // resources.assets local id -> resource path
    std::map<int32_t, std::string> spriteName;      // resources.assets local id -> sprite name
    // file lives outside the loop because a "file" line applies to the object lines that follow
    // it, up to the next such line.
    std::string line, file;
    while (std::getline(data, line))
    {
        // A new stream for each line keeps a failed read on one line from affecting the next.
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "file")
            std::getline(in >> std::ws, file);
        else if (word == "resource")
        {
            int32_t id = 0;
            std::string inFile, path;
            in >> id >> inFile;
            // Reads the rest of the line after skipping blanks, so a path containing spaces stays
            // whole.
            std::getline(in >> std::ws, path);
            // Local ids are joined across the two maps, so both must come from the same file. A
            // resource line names its file itself, whereas an object line depends on the current
            // file.
            if (inFile == "resources.assets")
                resourcePath[id] = path;
        }
        else if (word == "object" && file == "resources.assets")
        {
            int32_t id = 0;
            std::string kind, name;
            in >> id >> kind;
            std::getline(in >> std::ws, name);
            if (kind == "Sprite")
                spriteName[id] = name;
        }
    }
    // Joins the two maps on the local id; resources that are not sprites have no entry in
    // spriteName and drop out.
    std::set<std::pair<std::string, std::string>> shipped; // (path, sprite name)
    for (const auto& [id, path] : resourcePath)
        if (spriteName.count(id))
            shipped.insert({path, spriteName[id]});
    // Stops here if nothing could be read, since otherwise each item below would be reported as
    // lacking its sprites.
    ASSERT_FALSE(shipped.empty());

    Game_ItemTable_t* items = Call_Game_ItemTable_get_Instance();
    int32_t laidOut = 0;
    for (int32_t id = 1; id < 2000; ++id)
    {
        const Game_ItemRecord_t r = Call_Game_ItemTable_GetRecord_Int32(items, id);
        // The loop probes each id from 1 to 1999. A record that does not carry the requested id
        // counts as no entry, and other categories do not lay out a slot.
        if (r.itemId != id || r.categoryCode < 1 || r.categoryCode > 3)
            continue;
        ++laidOut;
        const std::string path = "items/" + Text(r.text17);
        for (zentu::vm::ManagedString* name : {r.text18, r.text19, r.text20})
        {
            // "none" is the no-icon name and needs no sprite. The other names must exist even
            // where a layout ignores them, as category 2 does with the second and third.
            if (Text(name) != "none")
            {
                EXPECT_TRUE(shipped.count({path, Text(name)})) << id << ": " << path << " " << Text(name);
            }
        }
        if (r.categoryCode == 1)
        {
            EXPECT_TRUE(shipped.count({path + "_frame", Text(r.text18)})) << id << ": the frame " << Text(r.text18);
        }
        // The layouts derive the names of the slot's children from this one, so it must not be
        // empty.
        EXPECT_NE(Text(r.text21), "") << id;
    }
    // Without this, a table with no matching item would pass without a single sprite having been
    // compared.
    EXPECT_GT(laidOut, 0);
}

} // namespace

namespace
{
// A figure is dressed in the items of the equipped-items table's rows marked "On", and only those: the gem of
// item 7002 on "Pic", the band of item 7006 (on "Belt") not, since its row is "Off".
TEST_F(ItemSlotViewTest, AFigureIsDressedInTheEquippedRowsItemsOnly)
{
    Sprite* gem = PutSprite("items/kit", "gem");
    PutSprite("items/kit", "band");
    PutItem(7002, 2, 1, "kit", "gem", "none", "none", "Pic");
    // Uses the same category as 7002 and an existing sprite, so the row's state is what keeps it
    // off the figure.
    PutItem(7006, 2, 1, "kit", "band", "none", "none", "Belt");
    const std::string rows = "<Rows><Row Slot=\"1\" State=\"On\" Item=\"7002\" Owned=\"4\" CounterA=\"0\" CounterB=\"0\" />"
                             "<Row Slot=\"2\" State=\"Off\" Item=\"7006\" Owned=\"5\" CounterA=\"0\" CounterB=\"0\" /></Rows>";
    Store(rows, 4);
    GameObject& figure = NewGameObject();
    GameObject& pic = Child(figure, "Pic");
    GameObject& picBack = Child(figure, "PicBack");
    // There is no BeltBack, so dressing the figure with item 7006 would not only change this
    // sprite but also raise for the missing child.
    GameObject& belt = Child(figure, "Belt");
    Call_Game_GameState_DressWithEquippedItems_VornaEngine_GameObject(Wrap<VornaEngine_GameObject_t>(&figure));
    EXPECT_EQ(SpriteIdOf(pic), gem->GetInstanceID());
    EXPECT_EQ(SpriteIdOf(picBack), gem->GetInstanceID());
    EXPECT_EQ(RendererOf(belt)->GetSprite().GetInstanceID(), 0) << "an unequipped row's item is not worn";
}
} // namespace
