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
    float velocity = 0.0f;
    return Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single(current, target, &velocity, smoothTime);
}

Table* ShortForm(ManagedString* key, ManagedObject* value, float time)
{
    ManagedArray* list = NewArray(zentu::gen::kType_System_Object, 4);
    At<ManagedObject*>(list, 0) = Obj(key);
    At<ManagedObject*>(list, 1) = value;
    At<ManagedObject*>(list, 2) = Obj(TWEEN_TEXT(TweenKey_Time));
    At<ManagedObject*>(list, 3) = BoxFloat(time);
    return Call_Game_TweenDriver_MakeTweenArgs_ObjectArray(list);
}

GameObject* TweenColourOverlay() { return Statics_Game_TweenDriver()->screenFadeObject; }
bool OverlayExists() { return Alive(TweenColourOverlay()); }
VornaEngine_GUITexture_t* OverlayTexture() { return Call_VornaEngine_GameObject_get_guiTexture(TweenColourOverlay()); }

} // namespace

// ---- Damped colour and fade ----

void Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                    const ZentuMethod*)
{
    // The caller's table has its numbers turned into floats in place; the lower-cased copy is not used.
    Call_Game_TweenDriver_NormalizeArgs_System_Collections_Hashtable(args_);
    if (!(Has(args_, TWEEN_TEXT(TweenKey_Children)) && !GetBool(args_, TWEEN_TEXT(TweenKey_Children))))
    {
        Transform* own = TransformOf(zentu::gen::NotNull(target_));
        const int32_t children = Call_VornaEngine_Transform_get_childCount(own);
        for (int32_t i = 0; i < children; ++i)
            Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(
                Call_VornaEngine_Component_get_gameObject(Call_VornaEngine_Transform_GetChild_Int32(own, i)), args_);
    }
    auto* defaults = Statics_Game_TweenDefaults();
    const float s = Has(args_, TWEEN_TEXT(TweenKey_Time))
                        ? GetFloat(args_, TWEEN_TEXT(TweenKey_Time)) * defaults->updateTimeFactor
                        : defaults->updateTime;
    const ColourTarget holder = FindColourTarget(zentu::gen::NotNull(target_));
    const Colour current = ReadMainColour(holder);
    Colour end = current;
    if (Has(args_, TWEEN_TEXT(TweenKey_Color)))
        end = Unbox<Colour>(Get(args_, TWEEN_TEXT(TweenKey_Color)), zentu::gen::kType_VornaEngine_Color);
    else
    {
        end.r = FloatOr(args_, TWEEN_TEXT(TweenKey_Red), end.r);
        end.g = FloatOr(args_, TWEEN_TEXT(TweenKey_Green), end.g);
        end.b = FloatOr(args_, TWEEN_TEXT(TweenKey_Blue), end.b);
        end.a = FloatOr(args_, TWEEN_TEXT(TweenKey_AlphaChannel), end.a);
    }
    const Colour result{TweenColourDamp(current.r, end.r, s), TweenColourDamp(current.g, end.g, s),
                        TweenColourDamp(current.b, end.b, s), TweenColourDamp(current.a, end.a, s)};
    WriteMainColour(holder, result);
}

void Game_TweenDriver_DampColor_VornaEngine_GameObject_VornaEngine_Color_Single(GameObject* target_, Colour color_,
                                                                                float time_, const ZentuMethod*)
{
    Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortForm(TWEEN_TEXT(TweenKey_Color), Box(zentu::gen::kType_VornaEngine_Color, color_), time_));
}

void Game_TweenDriver_DampFade_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                   const ZentuMethod*)
{
    // The alpha becomes the alpha channel of a damped colour step (null when absent, which that step
    // then fails on).
    Put(zentu::gen::NotNull(args_), TWEEN_TEXT(TweenKey_AlphaChannel), Get(args_, TWEEN_TEXT(TweenKey_Alpha)));
    Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(target_, args_);
}

void Game_TweenDriver_DampFade_VornaEngine_GameObject_Single_Single(GameObject* target_, float alpha_, float time_,
                                                                    const ZentuMethod*)
{
    Call_Game_TweenDriver_DampFade_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortForm(TWEEN_TEXT(TweenKey_Alpha), BoxFloat(alpha_), time_));
}

// ---- The screen fade overlay ----

VornaEngine_Texture2D_t* Game_TweenDriver_ScreenFadeTexture_VornaEngine_Color(Colour color_, const ZentuMethod*)
{
    // 32-bit ARGB (format 5), no mipmaps; a new texture on every call.
    VornaEngine_Texture2D_t* texture = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(
        Call_VornaEngine_Screen_get_width(), Call_VornaEngine_Screen_get_height(), 5, false);
    const int32_t count = Call_VornaEngine_Screen_get_width() * Call_VornaEngine_Screen_get_height();
    ManagedArray* colours = NewArray(zentu::gen::kType_VornaEngine_Color, count);
    for (int32_t i = 0; i < count; ++i)
        At<Colour>(colours, i) = color_;
    Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(texture, colours);
    Call_VornaEngine_Texture2D_Apply(texture);
    return texture;
}

GameObject* Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(VornaEngine_Texture_t* texture_, int32_t depth_,
                                                                     const ZentuMethod*)
{
    if (OverlayExists())
        return nullptr;
    GameObject* overlay = New_VornaEngine_GameObject_String(TWEEN_TEXT(TweenScreenFade_ObjectName));
    Statics_Game_TweenDriver()->screenFadeObject = overlay;
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(TransformOf(overlay),
                                                                Vec(0.5f, 0.5f, static_cast<float>(depth_)));
    auto* element = Cast<VornaEngine_GUITexture_t>(
        Obj(Call_VornaEngine_GameObject_AddComponent_String(overlay, TWEEN_TEXT(TweenScreenFade_ComponentClass))));
    Call_VornaEngine_GUITexture_set_texture_VornaEngine_Texture(zentu::gen::NotNull(element), texture_);
    Call_VornaEngine_GUITexture_set_color_VornaEngine_Color(element, Colour{0.5f, 0.5f, 0.5f, 0.0f});
    return overlay;
}

GameObject* Game_TweenDriver_AddScreenFade_VornaEngine_Texture(VornaEngine_Texture_t* texture_, const ZentuMethod*)
{
    return Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(texture_,
                                                                         Statics_Game_TweenDefaults()->screenFadeDepth);
}

GameObject* Game_TweenDriver_AddScreenFade(const ZentuMethod*)
{
    return Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(
        reinterpret_cast<VornaEngine_Texture_t*>(
            Call_Game_TweenDriver_ScreenFadeTexture_VornaEngine_Color(Colour{0.0f, 0.0f, 0.0f, 1.0f})),
        Statics_Game_TweenDefaults()->screenFadeDepth);
}

void Game_TweenDriver_SwapScreenFadeTexture_VornaEngine_Texture(VornaEngine_Texture_t* texture_, const ZentuMethod*)
{
    if (OverlayExists())
        Call_VornaEngine_GUITexture_set_texture_VornaEngine_Texture(zentu::gen::NotNull(OverlayTexture()), texture_);
}

void Game_TweenDriver_SetScreenFadeDepth_Int32(int32_t depth_, const ZentuMethod*)
{
    if (!OverlayExists())
        return;
    Transform* t = TransformOf(TweenColourOverlay());
    const V3 p = WorldPosition(t);
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(t, Vec(p.x, p.y, static_cast<float>(depth_)));
}

// The reference stays: once the engine has removed the object at the frame's end it fails the null test.
void Game_TweenDriver_DestroyScreenFade(const ZentuMethod*)
{
    if (OverlayExists())
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            reinterpret_cast<VornaEngine_Object_t*>(TweenColourOverlay()));
}

void Game_TweenDriver_ScreenFadeFrom_System_Collections_Hashtable(Table* args_, const ZentuMethod*)
{
    if (!OverlayExists())
    {
        LogError(TWEEN_TEXT(TweenMessage_ScreenFadeMissing));
        return;
    }
    Call_Game_TweenDriver_ColorFrom_VornaEngine_GameObject_System_Collections_Hashtable(TweenColourOverlay(), args_);
}

void Game_TweenDriver_ScreenFadeFrom_Single_Single(float amount_, float time_, const ZentuMethod*)
{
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
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(TweenColourOverlay(), args_);
}

void Game_TweenDriver_ScreenFadeTo_Single_Single(float amount_, float time_, const ZentuMethod*)
{
    if (!OverlayExists())
    {
        LogError(TWEEN_TEXT(TweenMessage_ScreenFadeMissing));
        return;
    }
    Call_Game_TweenDriver_ScreenFadeTo_System_Collections_Hashtable(
        ShortForm(TWEEN_TEXT(TweenKey_Amount), BoxFloat(amount_), time_));
}
