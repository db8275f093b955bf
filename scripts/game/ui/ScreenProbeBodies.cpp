// Game.ScreenProbe (ScreenProbe.decl): the test sessions' description of the live UI. Each look walks every
// panel's widgets and keeps those shown (active, enabled, visible in their panel, with geometry and an alpha
// above 0.01); a widget's rectangle is the bounds of its own geometry (a label's printed text, a sprite's
// quads), taken through its panel's camera to screen pixels with y down. A look whose signature (paths,
// rectangles to 2 px, alphas to 0.05, the labels' texts but their digits) equals the previous look's, and differs from the last one logged, is
// logged as
//   ScreenProbe<TAB>BEGIN<TAB>n<TAB>frame<TAB>level<TAB>screen width<TAB>screen height
//   ScreenProbe<TAB>W<TAB>kind<TAB>panel path<TAB>panel depth<TAB>path<TAB>depth<TAB>alpha<TAB>x0<TAB>y0<TAB>x1<TAB>y1<TAB>tap<TAB>text
//   ScreenProbe<TAB>END<TAB>n
// and a screen that does not settle for five looks in a row once a look has been logged (a battle going on) as
//   ScreenProbe<TAB>MOVING<TAB>frame
// once until the next look logged.
// kind L a label (text its text), S an atlas sprite (text its sprite name), T a texture, O another widget;
// tap 1 when the widget's object has an enabled collider (the event camera's touch target).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scripts/game/services/GameScript.h"
#include "scripts/game/ui/UISupport.h"

using zentu::vm::ZentuMethod;

namespace panel_layer
{
// The camera that draws a layer's panels (PanelBodies.cpp).
ui::Camera* DrawCameraFor(int32_t layer);
} // namespace panel_layer

namespace screen_probe
{
using namespace ui;

struct Look
{
    std::string lines;
    std::string signature;
};

std::string& Previous()
{
    static std::string s;
    return s;
}
std::string& LastLogged()
{
    static std::string s;
    return s;
}
// The looks in a row that differed from the one before since the last look logged, and whether the screen's
// moving has been logged since.
int& UnsettledLooks()
{
    static int n = 0;
    return n;
}
bool& MovingLogged()
{
    static bool b = false;
    return b;
}
// A screen that leaves the look logged last and does not settle for this many looks in a row (a battle that goes
// on) is logged as moving, once until a look is logged again: a press that sets a screen going shows so
// (a button's own short tween settles well within it).
constexpr int kMovingLooks = 5;

// One line of a text: tabs and line breaks shown as spaces.
std::string OneLine(ManagedString* text)
{
    if (text == nullptr)
        return std::string();
    std::string s = game::Utf8(text);
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

bool HasEnabledCollider(GameObject* g)
{
    auto* c = g->GetComponent(TypeObject(zentu::gen::kType_VornaEngine_Collider));
    if (!Alive(c))
        return false;
    return game::Cast<VornaEngine::Collider>(c)->enabled();
}

// The camera that shows a panel: the one that draws its layer, unless that camera's view misses the panel's place
// while another camera that draws the layer holds it (a speech bubble's panel on a hero's body keeps the UI's
// layer, whose UI camera looks at the UI root far above the stage, and shows where the battle camera sees the body).
Camera* SeeingCamera(GameObject* pg)
{
    const int32_t layer = LayerOf(pg);
    Camera* drawing = panel_layer::DrawCameraFor(layer);
    const V3 at = game::WorldPosition(pg);
    auto sees = [&](Camera* c)
    {
        if (!Alive(c) || (c->cullingMask() & (1 << (layer & 31))) == 0)
            return false;
        const V3 v = c->WorldToViewportPoint(at);
        return v.x >= -0.5f && v.x <= 1.5f && v.y >= -0.5f && v.y <= 1.5f && v.z >= c->nearClipPlane() &&
               v.z <= c->farClipPlane();
    };
    if (!Alive(drawing) || sees(drawing))
        return drawing;
    const int32_t n = VornaEngine::Camera::allCamerasCount();
    ManagedArray* cams = NewArray(zentu::gen::kType_VornaEngine_Camera, n);
    VornaEngine::Camera::GetAllCameras(cams);
    for (int32_t i = 0; i < Length(cams); ++i)
        if (sees(At<Camera*>(cams, i)))
            return At<Camera*>(cams, i);
    return drawing;
}

Look Describe()
{
    Look look;
    auto* all = Statics_Game_Panel()->allPanels;
    if (all == nullptr)
        return look;
    const int32_t screenHeight = ScreenHeight();
    char buffer[160];
    for (int32_t i = 0; i < Count(all); ++i)
    {
        Panel* p = Item(all, i);
        if (!Alive(p) || !ActiveBehaviour(p))
            continue;
        GameObject* pg = GameObjectOf(p);
        Camera* cam = SeeingCamera(pg);
        if (!Alive(cam))
            continue;
        const std::string panelPath = OneLine(Game::MivuTools::HierarchyPath(pg));
        for (int32_t j = 0; j < Count(p->widgets); ++j)
        {
            Widget* w = Item(p->widgets, j);
            if (!Alive(w) || w->panel != p || !ActiveBehaviour(w) || !w->isVisible() || w->effectiveAlpha <= 0.01f)
                continue;
            Game::ItemListVector3* positions = w->geometry->positions;
            if (positions == nullptr || positions->size == 0)
                continue;
            Transform* t = TransformOf(w);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int32_t k = 0; k < positions->size; ++k)
            {
                const V3 world = TransformPoint(t, At<V3>(reinterpret_cast<ManagedArray*>(positions->buffer), k));
                const V3 s = cam->WorldToScreenPoint(world);
                const float sy = float(screenHeight) - s.y;
                x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
                y0 = std::min(y0, sy), y1 = std::max(y1, sy);
            }
            GameObject* g = GameObjectOf(w);
            char kind = 'O';
            std::string text;
            if (auto* label = IsInst_Game_UILabel(w))
                kind = 'L', text = OneLine(label->textField);
            else if (auto* sprite = IsInst_Game_AtlasSprite(w))
                kind = 'S', text = OneLine(sprite->spriteNameField);
            else if (IsInst_Game_TextureWidget(w))
                kind = 'T';
            const std::string path = OneLine(Game::MivuTools::HierarchyPath(g));
            std::snprintf(buffer, sizeof buffer, "\t%d\t%.2f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\t", w->depthField,
                          double(w->effectiveAlpha), double(x0), double(y0), double(x1), double(y1),
                          HasEnabledCollider(g) ? 1 : 0);
            look.lines += std::string("ScreenProbe\tW\t") + kind + "\t" + panelPath + "\t" +
                          std::to_string(p->depthField) + "\t" + path + buffer + text + "\n";
            std::snprintf(buffer, sizeof buffer, "|%d,%d,%d,%d,%d;", int(std::lround(x0 / 2)), int(std::lround(y0 / 2)),
                          int(std::lround(x1 / 2)), int(std::lround(y1 / 2)), int(std::lround(w->effectiveAlpha * 20)));
            look.signature += path + buffer;
            // A label's words count too (a caption switched to another one of about its width changes no
            // rectangle), but not its digits: the countdowns and counters that tick on a screen otherwise at
            // rest would keep it from settling.
            if (kind == 'L')
                for (char c : text)
                    if (c < '0' || c > '9')
                        look.signature += c;
        }
    }
    return look;
}
} // namespace screen_probe

void Game_ScreenProbe_cctor(const ZentuMethod*)
{
    Statics_Game_ScreenProbe()->every = -1;
    Statics_Game_ScreenProbe()->logged = 0;
}

void Game_ScreenProbe_Tick(const ZentuMethod*)
{
    auto* s = Statics_Game_ScreenProbe();
    if (s->every < 0)
        s->every = std::max(0, Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game::Text("test.ScreenProbe"), 0));
    if (s->every == 0)
        return;
    // "test.ScreenProbeHide" names an object (a window's backing) the check's own test takes away: it is
    // switched off whenever it is found active.
    // Several paths are apart by commas.
    static const std::string hide = game::Utf8(
        Call_VornaEngine_PlayerPrefs_GetString_String_String(game::Text("test.ScreenProbeHide"), game::Text("")));
    for (size_t at = 0; at < hide.size();)
    {
        const size_t comma = std::min(hide.find(',', at), hide.size());
        const std::string path = hide.substr(at, comma - at);
        at = comma + 1;
        VornaEngine::GameObject* found = path.empty() ? nullptr : VornaEngine::GameObject::Find(game::Text(path));
        if (ui::Alive(found) && found->activeSelf())
        {
            found->SetActive(false);
            game::Log(game::Text("ScreenProbe: hid " + path));
        }
    }
    if (ui::FrameCount() % s->every != 0)
        return;
    screen_probe::Look look = screen_probe::Describe();
    std::string& previous = screen_probe::Previous();
    const bool settled = look.signature == previous;
    previous = look.signature;
    // "test.ScreenProbeAll" set logs every look, settled or not (to see what keeps a screen moving).
    static const bool all = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game::Text("test.ScreenProbeAll"), 0) != 0;
    int& unsettled = screen_probe::UnsettledLooks();
    unsettled = settled ? 0 : unsettled + 1;
    if (unsettled >= screen_probe::kMovingLooks && !screen_probe::MovingLogged() && !screen_probe::LastLogged().empty())
    {
        screen_probe::MovingLogged() = true;
        game::Log(game::Text("ScreenProbe\tMOVING\t" + std::to_string(ui::FrameCount())));
    }
    if (!all && (!settled || look.signature == screen_probe::LastLogged() || look.lines.empty()))
        return;
    screen_probe::LastLogged() = look.signature;
    screen_probe::MovingLogged() = false;
    ++s->logged;
    char head[64];
    std::snprintf(head, sizeof head, "ScreenProbe\tBEGIN\t%d\t%d\t", s->logged, ui::FrameCount());
    std::string level = screen_probe::OneLine(VornaEngine::Application::loadedLevelName());
    game::Log(game::Text(head + level + "\t" + std::to_string(ui::ScreenWidth()) + "\t" +
                         std::to_string(ui::ScreenHeight()) + "\n" + look.lines + "ScreenProbe\tEND\t" +
                         std::to_string(s->logged)));
}

zentu::vm::ManagedString* Game_ScreenProbe_Describe(const ZentuMethod*)
{
    screen_probe::Look look = screen_probe::Describe();
    return game::Text(look.lines + "#" + look.signature);
}
