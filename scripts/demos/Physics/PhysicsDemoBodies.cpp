// The physics demonstration scene's reports and its quad showing the device camera.
#include <cmath>

#include "VornaDemos.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace physics_demo_reports
{
ManagedString* PhysicsDemoText(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

// Joins two strings; longer lines are built by nesting calls, as managed strings are not changed
// in place.
ManagedString* PhysicsDemoConcat(ManagedString* a, ManagedString* b) { return Call_System_String_Concat_String_String(a, b); }

// One decimal, whatever the device's language.
ManagedString* PhysicsDemoDecimal(float value, const char* format = "F1")
{
    // The managed ToString works on the address of a value struct, so the float is wrapped in a
    // local first. With the default "F1", 2.34 reads "2.3"; callers wanting two decimals pass
    // "F2".
    System_Single_t boxed{value};
    return Call_System_Single_ToString_String(&boxed, PhysicsDemoText(format));
}

// The world height, y, of the object that carries the component. WalkerDrive reads it at the start
// and at the end through this one helper, so the two can be subtracted.
float PhysicsDemoHeight(VornaEngine_Component_t* self)
{
    return Call_VornaEngine_Transform_get_position(Call_VornaEngine_Component_get_transform(self)).y;
}

// The name is that of the game object the script sits on, so several objects with the same script
// can be told apart in the log.
ManagedString* PhysicsDemoOwnName(VornaEngine_MonoBehaviour_t* self)
{
    return Call_VornaEngine_Object_get_name(
        reinterpret_cast<VornaEngine_Object_t*>(Call_VornaEngine_Component_get_gameObject(
            reinterpret_cast<VornaEngine_Component_t*>(self))));
}

// Logged, and shown as the scene's caption's status line.
void PhysicsDemoLog(ManagedString* line)
{
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<ManagedObject*>(line));
    Call_VornaDemos_DemoCaption_Say_String(line);
}
} // namespace physics_demo_reports

using namespace physics_demo_reports;

void VornaDemos_JointBreakReport_ctor(VornaDemos_JointBreakReport_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Called by the engine when a joint on this object breaks, with the force that broke it. For an
// object named Plank and 12.5 the line is "Joint broke: Plank, force 12.5 N".
void VornaDemos_JointBreakReport_OnJointBreak_Single(VornaDemos_JointBreakReport_t* self, float breakForce,
                                                     const ZentuMethod*)
{
    auto* behaviour = reinterpret_cast<VornaEngine_MonoBehaviour_t*>(self);
    PhysicsDemoLog(PhysicsDemoConcat(PhysicsDemoConcat(PhysicsDemoText("Joint broke: "), PhysicsDemoOwnName(behaviour)),
               PhysicsDemoConcat(PhysicsDemoConcat(PhysicsDemoText(", force "), PhysicsDemoDecimal(breakForce)), PhysicsDemoText(" N"))));
}

void VornaDemos_DistanceReport_ctor(VornaDemos_DistanceReport_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_DistanceReport_Start(VornaDemos_DistanceReport_t* self, const ZentuMethod*)
{
    // The reference point for the distance; it has to be taken in Start, before Update measures
    // against it.
    self->start = Call_VornaEngine_Transform_get_position(
        Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(self)));
}

// Waits for `frames` updates, then reports once. With frames = 2 and seen starting at 0, the first
// two updates return, the third makes seen 3 and reports, and later ones stop at the first test.
void VornaDemos_DistanceReport_Update(VornaDemos_DistanceReport_t* self, const ZentuMethod*)
{
    // Stops the counter at frames + 1, which both marks the report as done and keeps it from being
    // repeated.
    if (self->seen > self->frames)
        return;
    if (++self->seen <= self->frames)
        return;
    const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(
        Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(self)));
    // The straight line between start and end, not the length of the way taken: offsets of 3, 0
    // and 4 give "5.0 m", and an object that comes back to its start reads 0.0.
    const float dx = at.x - self->start.x, dy = at.y - self->start.y, dz = at.z - self->start.z;
    auto* behaviour = reinterpret_cast<VornaEngine_MonoBehaviour_t*>(self);
    PhysicsDemoLog(PhysicsDemoConcat(PhysicsDemoConcat(PhysicsDemoText("Moved: "), PhysicsDemoOwnName(behaviour)),
               PhysicsDemoConcat(PhysicsDemoConcat(PhysicsDemoText(" "), PhysicsDemoDecimal(std::sqrt(dx * dx + dy * dy + dz * dz))), PhysicsDemoText(" m"))));
}

void VornaDemos_WalkerDrive_ctor(VornaDemos_WalkerDrive_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Kept so that the last update can tell how far the walker climbed, for instance over a step or a
// slope.
void VornaDemos_WalkerDrive_Start(VornaDemos_WalkerDrive_t* self, const ZentuMethod*)
{
    self->startHeight = PhysicsDemoHeight(reinterpret_cast<VornaEngine_Component_t*>(self));
}

// Moves the walker on `frames` updates and reports on the one after. With frames = 2, seen values
// 0 and 1 move, 2 reports and becomes 3, and from then on the first test returns.
void VornaDemos_WalkerDrive_Update(VornaDemos_WalkerDrive_t* self, const ZentuMethod*)
{
    if (self->seen > self->frames)
        return;
    auto* component = reinterpret_cast<VornaEngine_Component_t*>(self);
    // Seen is raised in the test itself, so it also passes `frames` on the reporting update. That
    // is what ends the work.
    if (self->seen++ < self->frames)
    {
        auto* type = reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_CharacterController)->byvalType));
        auto* controller = reinterpret_cast<VornaEngine_CharacterController_t*>(
            Call_VornaEngine_Component_GetComponent_System_Type(component, type));
        // Without a controller the walker stays where it is, but the frame is counted and the
        // report still comes. Move applies no gravity of its own, so each call also pushes down by
        // 0.2 to hold the walker to the ground. Both distances are per update, not per second.
        if (controller != nullptr)
            Call_VornaEngine_CharacterController_Move_VornaEngine_Vector3(controller,
                                                                          VornaEngine_Vector3_t{self->step, -0.2f, 0});
        return;
    }
    // The net change in height: a walker that ends lower than it began gives a negative number.
    const float rose = PhysicsDemoHeight(component) - self->startHeight;
    PhysicsDemoLog(PhysicsDemoConcat(PhysicsDemoConcat(PhysicsDemoText("Rose: "), PhysicsDemoOwnName(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(self))),
                                     PhysicsDemoConcat(PhysicsDemoConcat(PhysicsDemoText(" "), PhysicsDemoDecimal(rose, "F2")),
                                                       PhysicsDemoText(" m"))));
}

void VornaDemos_WebCamQuad_ctor(VornaDemos_WebCamQuad_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_WebCamQuad_Start(VornaDemos_WebCamQuad_t* self, const ZentuMethod*)
{
    // Stored on the object because Update polls the same texture for its first picture.
    self->picture = New_VornaEngine_WebCamTexture();
    VornaEngine_Renderer_t* renderer =
        Call_VornaEngine_Component_get_renderer(reinterpret_cast<VornaEngine_Component_t*>(self));
    // Without a renderer the camera is never started, so Update finds no new picture and reports
    // nothing.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(renderer)))
        return;
    Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(
        Call_VornaEngine_Renderer_get_material(renderer), reinterpret_cast<VornaEngine_Texture_t*>(self->picture));
    Call_VornaEngine_WebCamTexture_Play(self->picture);
}

void VornaDemos_WebCamQuad_Update(VornaDemos_WebCamQuad_t* self, const ZentuMethod*)
{
    // Waits for the first picture, since the mirroring flag and the size are of use once the
    // camera delivers. The null test must come before the call on the texture.
    if (self->reported || self->picture == nullptr || !Call_VornaEngine_WebCamTexture_get_didUpdateThisFrame(self->picture))
        return;
    // One report and one adjustment for each object; later frames of the camera only show on the
    // quad.
    self->reported = true;
    // Upright: the camera's top row at the quad's top.
    if (Call_VornaEngine_WebCamTexture_get_videoVerticallyMirrored(self->picture))
    {
        VornaEngine_Material_t* material = Call_VornaEngine_Renderer_get_material(
            Call_VornaEngine_Component_get_renderer(reinterpret_cast<VornaEngine_Component_t*>(self)));
        // Scale -1 with offset 1 turns the vertical coordinate v into 1 - v, so 0 reads row 1 and
        // 1 reads row 0. The offset is needed to bring the flipped range back to 0 to 1.
        Call_VornaEngine_Material_set_mainTextureScale_VornaEngine_Vector2(material, VornaEngine_Vector2_t{1.0f, -1.0f});
        Call_VornaEngine_Material_set_mainTextureOffset_VornaEngine_Vector2(material, VornaEngine_Vector2_t{0.0f, 1.0f});
    }
    auto* texture = reinterpret_cast<VornaEngine_Texture_t*>(self->picture);
    // Wrapped in value structs since the managed ToString takes an address. A 640 by 480 picture
    // gives "Webcam playing: 640x480".
    System_Int32_t width{Call_VornaEngine_Texture_get_width(texture)};
    System_Int32_t height{Call_VornaEngine_Texture_get_height(texture)};
    PhysicsDemoLog(PhysicsDemoConcat(PhysicsDemoConcat(PhysicsDemoText("Webcam playing: "), Call_System_Int32_ToString(&width)),
                                     PhysicsDemoConcat(PhysicsDemoText("x"), Call_System_Int32_ToString(&height))));
}
