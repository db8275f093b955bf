// The battle scene's props on the fixture's clock (20 ms a frame): the two jump-arc movers against arcs
// worked out by hand, the texture scrollers' offsets and fade, and the bouncing drop's first hop.
#include <cmath>

#include "GameScriptFixture.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

namespace
{

using V3 = VornaEngine_Vector3_t;

class StagePropTest : public GameScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_Material();
        RegisterClass_Renderer();
        RegisterClass_MeshRenderer();
    }
    void TearDown() override
    {
        for (Material* material : materials)
            if (PPtrBase::Dereference(material->GetInstanceID()) == material)
                DeleteObject(material);
        GameScriptTest::TearDown();
    }
    static V3 Local(GameObject& object)
    {
        return Call_VornaEngine_Transform_get_localPosition(Wrap<VornaEngine_Transform_t>(&object.GetTransform()));
    }
    static void Place(GameObject& object, V3 position)
    {
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Wrap<VornaEngine_Transform_t>(&object.GetTransform()), position);
    }
    MeshRenderer& RendererOn(GameObject& object)
    {
        std::string error;
        auto* renderer = static_cast<MeshRenderer*>(AddComponentUnchecked(object, MeshRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        auto* material = static_cast<Material*>(CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        material->Reset();
        material->SetTexture(InternShaderPropertyName("_MainTex"), nullptr);
        materials.push_back(material);
        renderer->SetSharedMaterial(0, material);
        return *renderer;
    }
    static VornaEngine_Material_t* MaterialOf(MeshRenderer& renderer)
    {
        return Call_VornaEngine_Renderer_get_material(Wrap<VornaEngine_Renderer_t>(&renderer));
    }
    std::vector<Material*> materials;
};

// A jump of 4 to the side and 2 up with the apex after 0.5 s from the ground: gravity 2 x 2 / 0.25 = 16,
// launch speed sqrt(2 x 16 x 2) = 8, back on the ground after (16 + 16) / 32 = 1 s, so 4 units a second
// to the side; the height at t is 8 t - 8 t^2.
TEST_F(StagePropTest, TheRidersJumpFollowsItsArcAndLandsOnTheGround)
{
    GameObject& rider = NewGameObject();
    auto* arc = Wrap<Game_RiderJumpArc_t>(AddScript(rider, "RiderJumpArc"));
    EXPECT_FLOAT_EQ(arc->apexTime, 0.26f);
    Frame();
    Place(rider, V3{0, 0, 3});
    Call_Game_RiderJumpArc_Jump_Single_Single_Single(arc, 4.0f, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(arc->gravity, 16.0f);
    EXPECT_FLOAT_EQ(arc->launchSpeed, 8.0f);
    EXPECT_FLOAT_EQ(arc->flightTime, 1.0f);
    EXPECT_FLOAT_EQ(arc->speedX, 4.0f);
    EXPECT_TRUE(arc->active);
    float highest = 0.0f;
    for (int n = 0; n < 60 && arc->active; ++n)
    {
        Frame();
        const V3 p = Local(rider);
        if (!arc->active)
            break;
        const float t = arc->t;
        EXPECT_NEAR(p.x, 4.0f * t, 1e-4f) << t;
        EXPECT_NEAR(p.y, 8.0f * t - 8.0f * t * t, 1e-4f) << t;
        EXPECT_FLOAT_EQ(p.z, 3.0f);
        highest = std::max(highest, p.y);
    }
    EXPECT_FALSE(arc->active);
    EXPECT_NEAR(highest, 2.0f, 0.01f) << "the apex is 2 above the start";
    const V3 landed = Local(rider);
    EXPECT_FLOAT_EQ(landed.y, 0.0f);
    EXPECT_GT(landed.x, 3.8f);
    EXPECT_LE(landed.x, 4.0f + 1e-4f);
    // Idle, it moves nothing.
    Place(rider, V3{1, 1, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(Local(rider).y, 1.0f);
}

// From 1 above the ground, 1 up at the apex after 0.25 s: gravity 2 / 0.0625 = 32, launch speed 8, the arc
// falls 1 below its start at (16 + sqrt(256 + 256)) / 64 = 0.6036 s; 3 to the left in that time.
TEST_F(StagePropTest, ThePlayersJumpMovesTheBattleScreensPlayerObject)
{
    GameObject& manager = NewGameObject();
    GameObject& player = NewGameObject();
    auto* screen = Wrap<Game_BattleScreenController_t>(LoadedScript(&manager, "BattleScreenController", 0));
    screen->playerObject = Wrap<VornaEngine_GameObject_t>(&player);
    auto* arc = Wrap<Game_PlayerJumpArc_t>(AddScript(manager, "PlayerJumpArc"));
    Frame();
    Place(player, V3{2, 1, 0});
    Call_Game_PlayerJumpArc_Jump_Single_Single_Single(arc, -3.0f, 1.0f, 0.25f);
    EXPECT_FLOAT_EQ(arc->gravity, 32.0f);
    EXPECT_FLOAT_EQ(arc->launchSpeed, 8.0f);
    EXPECT_NEAR(arc->flightTime, (16.0f + std::sqrt(512.0f)) / 64.0f, 1e-5f);
    EXPECT_NEAR(arc->speedX, -3.0f / arc->flightTime, 1e-4f);
    Frames(5);
    const float t = arc->t;
    EXPECT_NEAR(Local(player).x, 2.0f + arc->speedX * t, 1e-4f);
    EXPECT_NEAR(Local(player).y, 1.0f + 8.0f * t - 16.0f * t * t, 1e-4f);
    Frames(40);
    EXPECT_FALSE(arc->active);
    EXPECT_FLOAT_EQ(Local(player).y, 0.0f);
    EXPECT_NEAR(Local(manager).x, 0.0f, 1e-6f) << "the manager itself stays";
}

TEST_F(StagePropTest, ScrollersMoveTheirTextureAndTheFadeStopsAboveItsLimit)
{
    GameObject& back = NewGameObject();
    MeshRenderer& backRenderer = RendererOn(back);
    auto* fading = Wrap<Game_FadingScroller_t>(AddScript(back, "FadingScroller"));
    GameObject& side = NewGameObject();
    MeshRenderer& sideRenderer = RendererOn(side);
    auto* vertical = Wrap<Game_VerticalScroller_t>(AddScript(side, "VerticalScroller"));
    vertical->upward = true;
    // 20 ms frames: the offset moves 0.06 x 0.02 = 0.0012 a frame, the alpha 0.002 (from 0 at the start).
    Frame();
    EXPECT_NEAR(Call_VornaEngine_Material_get_color(MaterialOf(backRenderer)).a, 0.002f, 1e-4f);
    Frames(9);
    const VornaEngine_Vector2_t offset = Call_VornaEngine_Material_GetTextureOffset_String(MaterialOf(backRenderer), Str("_MainTex"));
    EXPECT_NEAR(offset.x, fading->offsetX, 1e-6f);
    EXPECT_LT(offset.x, -0.0115f);
    EXPECT_GT(offset.x, -0.0145f);
    EXPECT_NEAR(Call_VornaEngine_Material_get_color(MaterialOf(backRenderer)).a, fading->alpha, 1e-6f);
    EXPECT_GT(fading->alpha, 0.019f);
    EXPECT_LT(fading->alpha, 0.025f);
    // 0.6 is passed after about 300 frames; then the alpha stays, at most one step above the limit.
    Frames(320);
    const float settled = fading->alpha;
    EXPECT_GT(settled, 0.6f);
    EXPECT_LE(settled, 0.6f + 0.0021f);
    Frames(5);
    EXPECT_FLOAT_EQ(fading->alpha, settled);

    // Upward the offset rose by 0.0012 a frame and went back to 0 at 1 (after about 833 frames).
    EXPECT_NEAR(vertical->offsetY, 336 * 0.0012f, 0.01f);
    vertical->offsetY = 0.9995f;
    Frame();
    EXPECT_FLOAT_EQ(vertical->offsetY, 0.0f) << "it wraps to 0, not to the other edge";
    EXPECT_FLOAT_EQ(Call_VornaEngine_Material_GetTextureOffset_String(MaterialOf(sideRenderer), Str("_MainTex")).y, 0.0f);
    vertical->upward = false;
    vertical->offsetY = -0.9995f;
    Frame();
    EXPECT_FLOAT_EQ(vertical->offsetY, 0.0f);
    Frame();
    EXPECT_LT(vertical->offsetY, 0.0f);
}

// A drop started exactly at the player's x hops 4 to the right, with its apex 1.2 high after 0.2 s.
TEST_F(StagePropTest, ADropAtThePlayersPlaceHopsToTheRight)
{
    RegisterTag(6, "Player");
    GameObject& camera = NewGameObject();
    camera.SetName("BattleCamera");
    GameObject& player = NewGameObject();
    player.SetTag(6);
    Place(player, V3{5, 0, 0});
    GameObject& drop = NewGameObject();
    Place(drop, V3{5, 0, 0});
    auto* hop = Wrap<Game_BouncingDrop_t>(AddScript(drop, "BouncingDrop"));
    Frame();
    EXPECT_FALSE(hop->awayLeft);
    EXPECT_FLOAT_EQ(hop->target.x, 9.0f);
    EXPECT_FLOAT_EQ(hop->target.y, -0.7f);
    // gravity 2 x 1.2 / 0.04 = 60, launch speed 12; down to -0.7 after (24 + sqrt(576 + 336)) / 120 s.
    EXPECT_NEAR(hop->gravity, 60.0f, 1e-3f);
    EXPECT_NEAR(hop->launchSpeed, 12.0f, 1e-4f);
    EXPECT_NEAR(hop->flightTime, (24.0f + std::sqrt(912.0f)) / 120.0f, 1e-5f);
    Frames(3);
    const float t = hop->t;
    EXPECT_NEAR(Local(drop).x, 5.0f + hop->speedX * t, 1e-4f);
    EXPECT_NEAR(Local(drop).y, 12.0f * t - 30.0f * t * t, 1e-3f);
    // After the first hop the second one (2 further, apex 0.6) starts from where the drop is.
    Frames(30);
    EXPECT_FALSE(hop->hop1);
    EXPECT_NEAR(hop->apexTime, 0.2f, 1e-6f);
}

} // namespace

namespace
{
// The spinner turns at 6 x 40 = 240 degrees a second about z, endlessly: after 0.5 s it has turned 120
// degrees back; after 2 s, a full turn and 120 degrees more (within the frames the repeat's restart takes).
TEST_F(StagePropTest, TheSpinnerTurnsAboutItsAxisWithoutEnd)
{
    NamedScript("TweenDriver");
    GameObject& prop = NewGameObject();
    auto* spinner = Wrap<Game_Spinner_t>(AddScript(prop, "Spinner"));
    EXPECT_FLOAT_EQ(spinner->speed, 240.0f);
    auto angleZ = [&] {
        const VornaEngine_Vector3_t e = Call_VornaEngine_Transform_get_localEulerAngles(Wrap<VornaEngine_Transform_t>(&prop.GetTransform()));
        return e.z;
    };
    Frames(26);
    const float afterHalf = angleZ();
    EXPECT_NEAR(std::fmod(afterHalf + 720.0f, 360.0f), 240.0f, 6.0f) << afterHalf;
    Frames(75);
    EXPECT_NEAR(std::fmod(angleZ() + 720.0f, 360.0f), 240.0f, 12.0f) << angleZ();
    Call_Game_TweenDriver_StopAllTweens();
}
} // namespace

namespace
{
// The group sets out from (-2075, -442) towards (945, 452) over 8 s, its children shown one every 0.08 s.
TEST_F(StagePropTest, TheFlyByGroupShowsItsChildrenOneByOneOnItsWay)
{
    NamedScript("TweenDriver");
    GameObject& group = NewGameObject();
    std::vector<GameObject*> children;
    for (int i = 1; i <= 10; ++i)
    {
        GameObject& child = NewGameObject();
        child.SetName(("FlyBy" + std::to_string(i)).c_str());
        child.GetTransform().SetParent(&group.GetTransform());
        children.push_back(&child);
    }
    AddScript(group, "FlyByGroup");
    Frame();
    EXPECT_TRUE(children[0]->IsActive());
    for (int i = 1; i < 10; ++i)
        EXPECT_FALSE(children[i]->IsActive()) << i;
    const V3 first = Local(group);
    EXPECT_NEAR(first.x, -2075.0f, 10.0f);
    EXPECT_NEAR(first.y, -442.0f, 5.0f);
    // 0.2 s later: children 0 to 2 shown (at 0, 0.08 and 0.16 s).
    Frames(10);
    int shown = 0;
    for (GameObject* child : children)
        shown += child->IsActive() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    // Half way (4 s): half of the way across, linearly.
    Frames(189);
    EXPECT_NEAR(Local(group).x, (-2075.0f + 945.0f) / 2.0f, 20.0f);
    EXPECT_NEAR(Local(group).y, (-442.0f + 452.0f) / 2.0f, 10.0f);
    for (GameObject* child : children)
        EXPECT_TRUE(child->IsActive());
    Call_Game_TweenDriver_StopAllTweens();
}
} // namespace
