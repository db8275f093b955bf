// The damped colour and fade steps, and the screen fade overlay: one full-screen GUI texture object that
// the screen fade launchers hand to the colour launchers.
#include "TweenColour.h"
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// One critically damped step with a fresh zero velocity.
float TweenColourDamp(float current, float target, float smoothTime)
{
    // The velocity goes in by reference and is dropped on return, so no speed carries over between
    // calls. What links repeated steps is the colour read back from the holder.
    float velocity = 0.0f;
    return Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single(current, target, &velocity, smoothTime);
}

// Builds the argument table for the overloads that take plain values, so that they run through the
// same code as the table overloads. An alpha of 0.5 over 2 seconds becomes the list alpha key,
// 0.5, time key, 2.
Table* ShortForm(ManagedString* key, ManagedObject* value, float time)
{
    ManagedArray* list = NewArray(zentu::gen::kType_System_Object, 4);
    // The slots alternate key and value. Numbers are boxed because the array holds objects.
    At<ManagedObject*>(list, 0) = Obj(key);
    At<ManagedObject*>(list, 1) = value;
    At<ManagedObject*>(list, 2) = Obj(TWEEN_TEXT(TweenKey_Time));
    At<ManagedObject*>(list, 3) = BoxFloat(time);
    return Game::TweenDriver::MakeTweenArgs(list);
}

// The shared reference may be null or point to a destroyed object, so test OverlayExists before
// using it.
GameObject* TweenColourOverlay() { return Statics_Game_TweenDriver()->screenFadeObject; }
bool OverlayExists() { return Alive(TweenColourOverlay()); }
// Dereferences the overlay without a test; call it only after OverlayExists has returned true.
VornaEngine::GUITexture* OverlayTexture() { return TweenColourOverlay()->guiTexture(); }

} // namespace

// ---- Damped colour and fade ----

void Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                    const ZentuMethod*)
{
    // The caller's table has its numbers turned into floats in place; the lower-cased copy is not used.
    Game::TweenDriver::NormalizeArgs(args_);
    // Children are stepped unless the table holds the children key with false; leaving the key out
    // includes them.
    if (!(Has(args_, TWEEN_TEXT(TweenKey_Children)) && !GetBool(args_, TWEEN_TEXT(TweenKey_Children))))
    {
        // Each child gets the same table and applies the same rule, so the step reaches the whole
        // hierarchy. The children are handled before the object's own colour.
        Transform* own = TransformOf(zentu::gen::NotNull(target_));
        const int32_t children = own->childCount();
        for (int32_t i = 0; i < children; ++i)
            Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(
                own->GetChild(i)->gameObject(), args_);
    }
    auto* defaults = Statics_Game_TweenDefaults();
    // A given time is scaled by the factor, while the default is used as it stands. With a factor
    // of 0.05, a time of 2 would smooth over 0.1.
    const float s = Has(args_, TWEEN_TEXT(TweenKey_Time))
                        ? GetFloat(args_, TWEEN_TEXT(TweenKey_Time)) * defaults->updateTimeFactor
                        : defaults->updateTime;
    // One lookup serves both the read and the write, so both reach the same component. Without a
    // holder the step works on zeros and writes nothing.
    const ColourTarget holder = FindColourTarget(zentu::gen::NotNull(target_));
    const Colour current = ReadMainColour(holder);
    Colour end = current;
    // A whole colour wins, and the separate channels are then not looked at.
    if (Has(args_, TWEEN_TEXT(TweenKey_Color)))
        end = Unbox<Colour>(Get(args_, TWEEN_TEXT(TweenKey_Color)), zentu::gen::kType_VornaEngine_Color);
    else
    {
        // A channel missing from the table keeps its current value as its goal. From (0.2, 0.4,
        // 0.6, 1) with only red given as 1, the goal is (1, 0.4, 0.6, 1).
        end.r = FloatOr(args_, TWEEN_TEXT(TweenKey_Red), end.r);
        end.g = FloatOr(args_, TWEEN_TEXT(TweenKey_Green), end.g);
        end.b = FloatOr(args_, TWEEN_TEXT(TweenKey_Blue), end.b);
        end.a = FloatOr(args_, TWEEN_TEXT(TweenKey_AlphaChannel), end.a);
    }
    // The channels are damped independently with the same smoothing time. One call covers only
    // part of the way, so the caller has to repeat it to reach the goal.
    const Colour result{TweenColourDamp(current.r, end.r, s), TweenColourDamp(current.g, end.g, s),
                        TweenColourDamp(current.b, end.b, s), TweenColourDamp(current.a, end.a, s)};
    WriteMainColour(holder, result);
}

void Game_TweenDriver_DampColor_VornaEngine_GameObject_VornaEngine_Color_Single(GameObject* target_, Colour color_,
                                                                                float time_, const ZentuMethod*)
{
    // The colour is boxed with the type that the table overload names when it unboxes the entry;
    // the two must stay the same.
    Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortForm(TWEEN_TEXT(TweenKey_Color), Box(zentu::gen::kType_VornaEngine_Color, color_), time_));
}

void Game_TweenDriver_DampFade_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                   const ZentuMethod*)
{
    // The alpha becomes the alpha channel of a damped colour step (null when absent, which that step
    // then fails on).
    Put(zentu::gen::NotNull(args_), TWEEN_TEXT(TweenKey_AlphaChannel), Get(args_, TWEEN_TEXT(TweenKey_Alpha)));
    // The added entry stays in the caller's table. Numbers are converted only inside this step,
    // after the copy, so the copied alpha is converted too. If the table also holds a whole
    // colour, that colour wins over the alpha.
    Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(target_, args_);
}

void Game_TweenDriver_DampFade_VornaEngine_GameObject_Single_Single(GameObject* target_, float alpha_, float time_,
                                                                    const ZentuMethod*)
{
    Call_Game_TweenDriver_DampFade_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortForm(TWEEN_TEXT(TweenKey_Alpha), BoxFloat(alpha_), time_));
}

// ---- The screen fade overlay ----

VornaEngine::Texture2D* Game_TweenDriver_ScreenFadeTexture_VornaEngine_Color(Colour color_, const ZentuMethod*)
{
    // 32-bit ARGB (format 5), no mipmaps; a new texture on every call.
    VornaEngine::Texture2D* texture = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(
        VornaEngine::Screen::width(), VornaEngine::Screen::height(), 5, false);
    // One element per screen pixel: 800 by 600 needs 480000 colours, so the cost grows with the
    // screen.
    const int32_t count = VornaEngine::Screen::width() * VornaEngine::Screen::height();
    ManagedArray* colours = NewArray(zentu::gen::kType_VornaEngine_Color, count);
    for (int32_t i = 0; i < count; ++i)
        At<Colour>(colours, i) = color_;
    Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(texture, colours);
    // Must follow SetPixels, as it makes the written pixels take effect in the texture.
    Call_VornaEngine_Texture2D_Apply(texture);
    return texture;
}

GameObject* Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(VornaEngine::Texture* texture_, int32_t depth_,
                                                                     const ZentuMethod*)
{
    // Only one overlay may exist at a time. A second call returns null, not the existing object,
    // and leaves its texture and depth alone.
    if (OverlayExists())
        return nullptr;
    GameObject* overlay = New_VornaEngine_GameObject_String(TWEEN_TEXT(TweenScreenFade_ObjectName));
    // From here on the other overlay functions find the object through this static field.
    Statics_Game_TweenDriver()->screenFadeObject = overlay;
    // The depth is kept in z, the one coordinate that SetScreenFadeDepth changes later.
    TransformOf(overlay)->set_position(Vec(0.5f, 0.5f, static_cast<float>(depth_)));
    auto* element = Cast<VornaEngine::GUITexture>(
        Obj(Call_VornaEngine_GameObject_AddComponent_String(overlay, TWEEN_TEXT(TweenScreenFade_ComponentClass))));
    element->set_texture(texture_);
    // An alpha of 0 makes the overlay start invisible. The colour launchers work on this tint,
    // since a GUI texture is the first holder looked for.
    element->set_color(Colour{0.5f, 0.5f, 0.5f, 0.0f});
    return overlay;
}

GameObject* Game_TweenDriver_AddScreenFade_VornaEngine_Texture(VornaEngine::Texture* texture_, const ZentuMethod*)
{
    // The default depth is read at the call, so changing it later does not move an existing
    // overlay.
    return Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(texture_,
                                                                         Statics_Game_TweenDefaults()->screenFadeDepth);
}

GameObject* Game_TweenDriver_AddScreenFade(const ZentuMethod*)
{
    // The texture is opaque black, but the overlay's transparent tint hides it until a fade raises
    // the alpha.
    return Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(
        zentu::gen::Upcast<VornaEngine::Texture>(Game::TweenDriver::ScreenFadeTexture(Colour{0.0f, 0.0f, 0.0f, 1.0f})),
        Statics_Game_TweenDefaults()->screenFadeDepth);
}

void Game_TweenDriver_SwapScreenFadeTexture_VornaEngine_Texture(VornaEngine::Texture* texture_, const ZentuMethod*)
{
    // Only the texture changes; tint and depth stay, so a running fade goes on. Without an overlay
    // the call does nothing and logs nothing.
    if (OverlayExists())
        OverlayTexture()->set_texture(texture_);
}

void Game_TweenDriver_SetScreenFadeDepth_Int32(int32_t depth_, const ZentuMethod*)
{
    if (!OverlayExists())
        return;
    Transform* t = TransformOf(TweenColourOverlay());
    // x and y are read back so that only z changes: (0.5, 0.5, 3) with depth 10 becomes (0.5, 0.5,
    // 10).
    const V3 p = WorldPosition(t);
    t->set_position(Vec(p.x, p.y, static_cast<float>(depth_)));
}

// The reference stays: once the engine has removed the object at the frame's end it fails the null test.
void Game_TweenDriver_DestroyScreenFade(const ZentuMethod*)
{
    // Until the frame ends the overlay still counts as existing, so AddScreenFade in the same
    // frame returns null.
    if (OverlayExists())
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            zentu::gen::Upcast<VornaEngine::Object>(TweenColourOverlay()));
}

void Game_TweenDriver_ScreenFadeFrom_System_Collections_Hashtable(Table* args_, const ZentuMethod*)
{
    // Without an overlay there is no target to tween, so the call logs the message and launches
    // nothing.
    if (!OverlayExists())
    {
        LogError(TWEEN_TEXT(TweenMessage_ScreenFadeMissing));
        return;
    }
    Call_Game_TweenDriver_ColorFrom_VornaEngine_GameObject_System_Collections_Hashtable(TweenColourOverlay(), args_);
}

void Game_TweenDriver_ScreenFadeFrom_Single_Single(float amount_, float time_, const ZentuMethod*)
{
    // Tested before the table is built. Returning here also keeps the table overload from logging
    // the same message again.
    if (!OverlayExists())
    {
        LogError(TWEEN_TEXT(TweenMessage_ScreenFadeMissing));
        return;
    }
    Call_Game_TweenDriver_ScreenFadeFrom_System_Collections_Hashtable(
        ShortForm(TWEEN_TEXT(TweenKey_Amount), BoxFloat(amount_), time_));
}

void Game_TweenDriver_ScreenFadeTo_System_Collections_Hashtable(Table* args_, const ZentuMethod*)
{
    if (!OverlayExists())
    {
        LogError(TWEEN_TEXT(TweenMessage_ScreenFadeMissing));
        return;
    }
    // The overlay is an ordinary target for the colour launcher, which receives the caller's own
    // table.
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(TweenColourOverlay(), args_);
}

void Game_TweenDriver_ScreenFadeTo_Single_Single(float amount_, float time_, const ZentuMethod*)
{
    if (!OverlayExists())
    {
        LogError(TWEEN_TEXT(TweenMessage_ScreenFadeMissing));
        return;
    }
    // The value travels under the amount key, not the alpha key that the damped fade uses.
    Call_Game_TweenDriver_ScreenFadeTo_System_Collections_Hashtable(
        ShortForm(TWEEN_TEXT(TweenKey_Amount), BoxFloat(amount_), time_));
}
