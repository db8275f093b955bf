// VornaEngine.SendMouseEvents: what the pointer is over in every camera (GUI elements, 3D colliders, 2D
// colliders), then the per-slot dispatch of the mouse messages over the three hit arrays, which live for
// the whole process.
#include <algorithm>
#include <cmath>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using HitInfo = VornaEngine_SendMouseEvents_HitInfo_t;
using Camera = VornaEngine::Camera;

namespace
{

// Sets the length of all three hit arrays and the bound of the dispatch loop, so a new kind of hit
// needs both a higher count and its own index. Slots are dispatched independently: an object hit
// in the 3D and the 2D slot gets each message twice.
constexpr int32_t kSlots = 3;
constexpr int32_t kGUISlot = 0;
constexpr int32_t k3DSlot = 1;
constexpr int32_t k2DSlot = 2;
// Layer 2 (ignore ray casts) is never hit.
constexpr int32_t kIgnoreRaycastLayerBit = 4;
// CameraClearFlags.Skybox and SolidColor: a camera that clears its picture hides what earlier cameras hit.
constexpr int32_t kClearSkybox = 1;
constexpr int32_t kClearSolidColor = 2;
// SendMessageOptions.DontRequireReceiver.
constexpr int32_t kDontRequireReceiver = 1;

// The elements are HitInfo values stored in the array itself and start zeroed, so before the first
// pass each slot reads as an empty hit.
ManagedArray* NewHits()
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_SendMouseEvents_HitInfo), kSlots);
}

// Returns a reference into the managed array, so assigning through it changes the static state
// directly. An index outside 0 to 2 raises an exception and never reaches memory next to the
// array.
HitInfo& Slot(ManagedArray* hits, int32_t i)
{
    if (i < 0 || static_cast<uint32_t>(i) >= zentu::vm::ZentuArrayGetLength(hits))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return *static_cast<HitInfo*>(zentu::vm::ZentuArrayGetElementAddress(hits, sizeof(HitInfo), i));
}

bool IsSet(HitInfo hit)
{
    return Call_VornaEngine_SendMouseEvents_HitInfo_op_Implicit_VornaEngine_SendMouseEvents_HitInfo(hit);
}

// Asks the engine's own Object conversion and does not merely compare the pointer with null, so
// whether an object still counts as existing is decided in one place.
bool Alive(void* object)
{
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(static_cast<VornaEngine::Object*>(object));
}

// Has no range check, unlike Slot. The camera loop stays within the count that GetAllCameras
// returned.
template <class T>
T* ElementAt(ManagedArray* array, int32_t i)
{
    return *static_cast<T**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), i));
}

void Send(HitInfo& hit, const char* message) { hit.SendMessage(zentu::vm::ZentuStringNewFromCString(message)); }

} // namespace

void VornaEngine_SendMouseEvents_HitInfo_SendMessage_String(HitInfo* self, zentu::vm::ManagedString* name_,
                                                            const ZentuMethod*)
{
    // No argument is passed, and a target without a handler for the message is accepted. That
    // matters because most objects under the pointer need not handle mouse messages.
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(self->target, name_, nullptr,
                                                                                         kDontRequireReceiver);
}

bool VornaEngine_SendMouseEvents_HitInfo_op_Implicit_VornaEngine_SendMouseEvents_HitInfo(HitInfo exists_,
                                                                                         const ZentuMethod*)
{
    // Both parts must still exist. A remembered hit whose target or camera has since been
    // destroyed therefore counts as empty, and no later up, drag or exit message goes to it.
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(exists_.target) &&
           Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(exists_.camera);
}

bool VornaEngine_SendMouseEvents_HitInfo_Compare_VornaEngine_SendMouseEvents_HitInfo_VornaEngine_SendMouseEvents_HitInfo(
    HitInfo lhs_, HitInfo rhs_, const ZentuMethod*)
{
    // The camera is part of a hit's identity. The same object seen through another camera is a
    // different hit, which leads to an exit and a new enter.
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(lhs_.target, rhs_.target) &&
           Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(lhs_.camera, rhs_.camera);
}

// m_Cameras is not created here, because its length depends on the camera count; DoSendMouseEvents
// allocates it on demand. The last and mouse-down arrays carry state from one pass to the next,
// while the current array is rebuilt each time.
void VornaEngine_SendMouseEvents_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_SendMouseEvents();
    statics->m_LastHit = NewHits();
    statics->m_MouseDownHit = NewHits();
    statics->m_CurrentHit = NewHits();
    statics->m_Hits2D = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_RaycastHit2D), 1);
}

// Fills m_CurrentHit by going through the cameras in order, later ones overwriting earlier ones,
// and then hands every slot to SendEvents. The slots must be complete before the first message
// goes out.
void VornaEngine_SendMouseEvents_DoSendMouseEvents_Int32_Int32(int32_t mouseUsed_, int32_t skipRTCameras_,
                                                               const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_SendMouseEvents();
    const VornaEngine::Vector3 mouse = VornaEngine::Input::mousePosition();
    const int32_t cameraCount = VornaEngine::Camera::allCamerasCount();
    // The array is reused while the number of cameras is unchanged, which avoids an allocation per
    // pass. The maximum with zero keeps a negative count from becoming a huge unsigned length.
    if (statics->m_Cameras == nullptr ||
        zentu::vm::ZentuArrayGetLength(statics->m_Cameras) != static_cast<uint32_t>(std::max(cameraCount, 0)))
        statics->m_Cameras = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Camera), std::max(cameraCount, 0));
    // The loop below is bounded by this count and not by the array length, so entries that were
    // not filled are never looked at.
    const int32_t filled = VornaEngine::Camera::GetAllCameras(statics->m_Cameras);

    // Cleared even when the mouse is already used. SendEvents then gets empty hits, so objects
    // hovered before receive OnMouseExit, and a pending press can still end.
    for (int32_t slot = 0; slot < kSlots; ++slot)
        Slot(statics->m_CurrentHit, slot) = HitInfo{};

    if (mouseUsed_ == 0)
    {
        for (int32_t i = 0; i < filled; ++i)
        {
            Camera* camera = ElementAt<Camera>(statics->m_Cameras, i);
            if (!Alive(camera))
                continue;
            // With the flag set, cameras that draw into a texture are left out.
            if (skipRTCameras_ != 0 && Alive(camera->targetTexture()))
                continue;
            VornaEngine::Rect pixelRect = camera->pixelRect();
            if (!Call_VornaEngine_Rect_Contains_VornaEngine_Vector3(&pixelRect, mouse))
                continue;

            auto* layer = reinterpret_cast<VornaEngine::GUILayer*>(
                camera->GetComponent(reinterpret_cast<System::Type*>(zentu::vm::ZentuReflectionGetTypeObject(
                    zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GUILayer)->byvalType))));
            // A live GUI layer that finds no element clears what an earlier camera found, whatever
            // its clear flags. A camera without a layer leaves the slot alone.
            if (Alive(layer))
            {
                VornaEngine::GUIElement* element = layer->HitTest(mouse);
                HitInfo& gui = Slot(statics->m_CurrentHit, kGUISlot);
                if (Alive(element))
                {
                    gui.target = element->gameObject();
                    gui.camera = camera;
                }
                else
                {
                    gui = HitInfo{};
                }
            }

            const int32_t eventMask = camera->eventMask();
            // Placed after the GUI test on purpose: an event mask of zero turns off only the
            // collider tests, and the camera's GUI elements can still be hit.
            if (eventMask == 0)
                continue;
            const VornaEngine::Ray ray = camera->ScreenPointToRay(mouse);
            const float dirZ = ray.m_Direction.z;
            // Converts the depth between the clip planes into a length along the ray. With planes
            // at 0.3 and 1000.3 and a direction z of 0.5, the distance is 1000 / 0.5 = 2000. A z
            // near zero would divide by almost nothing, so the ray is unbounded then; fabs covers
            // cameras that look along negative z.
            const float distance = VornaEngine::Mathf::Approximately(0.0f, dirZ)
                                       ? INFINITY
                                       : std::fabs((camera->farClipPlane() - camera->nearClipPlane()) / dirZ);
            // A layer must be both drawn and enabled for events. With a culling mask of 15 and an
            // event mask of 7 the common bits are 7, and removing bit 4 leaves 3, that is layers 0
            // and 1.
            const int32_t mask = camera->cullingMask() & eventMask & ~kIgnoreRaycastLayerBit;
            const int32_t clearFlags = camera->clearFlags();
            const bool clears = clearFlags == kClearSkybox || clearFlags == kClearSolidColor;

            VornaEngine::RaycastHit hit3D{};
            HitInfo& slot3D = Slot(statics->m_CurrentHit, k3DSlot);
            if (Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(
                    ray, &hit3D, distance + 1.0f, mask))
            {
                slot3D.camera = camera;
                VornaEngine::Rigidbody* body = hit3D.rigidbody();
                // A collider that belongs to a rigid body reports the body's object, so a body
                // built from several colliders acts as one target. Only a collider without a body
                // is a target itself.
                slot3D.target = Alive(body) ? body->gameObject() : hit3D.collider()->gameObject();
            }
            else if (clears)
            {
                // Reached only on a miss. A camera that does not clear its picture keeps the
                // earlier camera's hit, since that object can still be seen through it.
                slot3D = HitInfo{};
            }

            HitInfo& slot2D = Slot(statics->m_CurrentHit, k2DSlot);
            // m_Hits2D has one element, so the call can report at most one hit, and testing for
            // exactly 1 is enough.
            if (VornaEngine::Physics2D::GetRayIntersectionNonAlloc(ray, statics->m_Hits2D, distance, mask) == 1)
            {
                auto* hit2D = static_cast<VornaEngine::RaycastHit2D*>(
                    zentu::vm::ZentuArrayGetElementAddress(statics->m_Hits2D, sizeof(VornaEngine::RaycastHit2D), 0));
                slot2D.camera = camera;
                VornaEngine::Rigidbody2D* body = hit2D->rigidbody();
                slot2D.target = Alive(body) ? body->gameObject() : hit2D->collider()->gameObject();
            }
            else if (clears)
            {
                slot2D = HitInfo{};
            }
        }
    }

    for (int32_t slot = 0; slot < kSlots; ++slot)
        VornaEngine::SendMouseEvents::SendEvents(slot, Slot(statics->m_CurrentHit, slot));
}

// Works on one slot in two independent steps: first the press state (down, up, drag) against
// m_MouseDownHit, then the hover state (enter, over, exit) against m_LastHit. Only mouse button 0
// takes part.
void VornaEngine_SendMouseEvents_SendEvents_Int32_VornaEngine_SendMouseEvents_HitInfo(int32_t i_, HitInfo hit_,
                                                                                      const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_SendMouseEvents();
    const bool down = VornaEngine::Input::GetMouseButtonDown(0);
    const bool held = VornaEngine::Input::GetMouseButton(0);
    HitInfo& pressed = Slot(statics->m_MouseDownHit, i_);
    // Tested before the held state, so the pass in which the button goes down sends OnMouseDown
    // and no OnMouseDrag.
    if (down)
    {
        if (IsSet(hit_))
        {
            pressed = hit_;
            Send(pressed, "OnMouseDown");
        }
    }
    else if (!held)
    {
        if (IsSet(pressed))
        {
            // The button message requires the release to be over the same hit that was pressed,
            // and it comes before OnMouseUp. Press on A and release on B sends only OnMouseUp, and
            // sends it to A.
            if (VornaEngine_SendMouseEvents_HitInfo_t::Compare(hit_, pressed))
                Send(pressed, "OnMouseUpAsButton");
            Send(pressed, "OnMouseUp");
            // Forgetting the press makes OnMouseUp a single message; otherwise it would repeat in
            // each pass while the button stays up.
            pressed = HitInfo{};
        }
    }
    else if (IsSet(pressed))
    {
        // Goes to the object that was pressed, not the one now under the pointer, so a drag
        // continues after the pointer has left it.
        Send(pressed, "OnMouseDrag");
    }

    HitInfo& last = Slot(statics->m_LastHit, i_);
    if (VornaEngine_SendMouseEvents_HitInfo_t::Compare(hit_, last))
    {
        if (IsSet(hit_))
            Send(hit_, "OnMouseOver");
    }
    else
    {
        // Exit goes out before enter. When the pointer moves from A to B, A gets OnMouseExit, then
        // B gets OnMouseEnter and OnMouseOver; in the next pass B gets only OnMouseOver.
        if (IsSet(last))
            Send(last, "OnMouseExit");
        if (IsSet(hit_))
        {
            Send(hit_, "OnMouseEnter");
            Send(hit_, "OnMouseOver");
        }
    }
    // Stored even when the hit is empty. Without that, leaving an object for empty space would
    // send OnMouseExit again in each pass.
    last = hit_;
}
