// The networking demonstration scene's cube path.
#include <cstdint>
#include <string>

#include "VornaDemos.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/utils/Unicode.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace network_demo
{
// Two decimals, rounded half away from zero, without the process locale.
std::string Fixed2(float value)
{
    // The sign is split off first so that adding 0.5 and truncating rounds both signs alike:
    // -1.239 becomes 123.9, then 124.4, then 124, and the text is "-1.24".
    const bool negative = value < 0.0f;
    const int64_t hundredths = int64_t((negative ? -value : value) * 100.0f + 0.5f);
    std::string text = std::to_string(hundredths / 100) + ".";
    // The two digits are written one by one to keep a leading zero: 305 hundredths leave a rest of
    // 5, which gives "3.05" and not "3.5".
    const int64_t rest = hundredths % 100;
    text += char('0' + rest / 10);
    text += char('0' + rest % 10);
    // A negative value that rounds to nothing loses its sign: -0.004 gives 0 hundredths and reads
    // "0.00", not "-0.00".
    return negative && hundredths != 0 ? "-" + text : text;
}

// Takes an untyped pointer so that both cube scripts can pass their own self. The pointer must be
// that of a component, as the cast checks nothing.
VornaEngine_Transform_t* CubeTransform(void* self)
{
    return Call_VornaEngine_Component_get_transform(static_cast<VornaEngine_Component_t*>(self));
}

void LogAt(const char* lead, const VornaEngine_Vector3_t& at)
{
    const std::string line = std::string(lead) + "(" + Fixed2(at.x) + ", " + Fixed2(at.y) + ", " + Fixed2(at.z) + ")";
    ManagedString* text = zentu::vm::ZentuStringNewFromCString(line.c_str());
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<ManagedObject*>(text));
}
// The point `moved` of `travel` steps along the straight line from `from` to `to`, placed on the cube.
VornaEngine_Vector3_t PlaceOnPath(void* self, const VornaEngine_Vector3_t& from, const VornaEngine_Vector3_t& to,
                                  int32_t moved, int32_t travel)
{
    // The casts avoid integer division, and a travel of zero or less puts the cube at `to` instead
    // of dividing by zero. With moved 50 of travel 200, f is 0.25, so a path from x -2 to x 2
    // gives x -1.
    const float f = travel > 0 ? float(moved) / float(travel) : 1.0f;
    VornaEngine_Vector3_t at = from;
    at.x += (to.x - from.x) * f;
    at.y += (to.y - from.y) * f;
    at.z += (to.z - from.z) * f;
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(CubeTransform(self), at);
    // The position goes back to the caller so that the log and the caption show the same point
    // that was just set.
    return at;
}
// The caption's status: this player's role, the setting it was started with, what it moves and follows, and
// where the server's cube is ("|" between lines).
void ShowRole(const std::string& role, const std::string& carried, const VornaEngine_Vector3_t& at)
{
    ManagedString* setting = Call_System_Environment_GetEnvironmentVariable_String(zentu::vm::ZentuStringNewFromCString("VORNA_NETWORK"));
    std::string line = role;
    // An unset or empty variable adds no line to the caption.
    if (setting != nullptr && setting->length > 0)
        line += "|VORNA_NETWORK=" + zentu::utils::ZentuUtf16ToUtf8(setting->chars, setting->length);
    line += "|" + carried + "|the server's cube at (" + Fixed2(at.x) + ", " + Fixed2(at.y) + ", " + Fixed2(at.z) + ")";
    Call_VornaDemos_DemoCaption_Say_String(zentu::vm::ZentuStringNewFromCString(line.c_str()));
}
} // namespace network_demo

using namespace network_demo;

void VornaDemos_NetworkCubePath_ctor(VornaDemos_NetworkCubePath_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_NetworkCubePath_Update(VornaDemos_NetworkCubePath_t* self, const ZentuMethod*)
{
    // Counting comes before the test, so with every = 30 the periodic line is logged on updates
    // 30, 60 and so on. An `every` of zero or less turns it off, and testing that first keeps the
    // modulo from dividing by zero.
    ++self->seen;
    const bool logNow = self->every > 0 && self->seen % self->every == 0;
    if (Call_VornaEngine_Network_get_isServer())
    {
        // The path runs on this player's frames once a client is there to see it.
        if (self->moved < self->travel && Call_VornaEngine_Network_get_connectionCount() > 0 &&
            ++self->waited >= self->pace)
        {
            // Frames count towards `pace` just while a client is connected and steps are left,
            // since the conditions are tested in that order. With pace 10 the cube takes one step
            // on each tenth such frame; a pace of 1 or less steps on each of them.
            self->waited = 0;
            ++self->moved;
        }
        // Set on each server frame, also when no step was taken, so the cube rests at `from` until
        // a client comes and at `to` once moved reaches travel.
        const VornaEngine_Vector3_t at = PlaceOnPath(self, self->from, self->to, self->moved, self->travel);
        if (logNow)
            LogAt("NetworkDemo: server moved its cube to ", at);
        ShowRole("server, " + std::to_string(Call_VornaEngine_Network_get_connectionCount()) + " client(s)", "moves the orange cube, follows the green", at);
    }
    else if (Call_VornaEngine_Network_get_isClient())
    {
        // A client never places this cube here. It reads where the transform is now and compares
        // that with the last frame's reading.
        const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(CubeTransform(self));
        // An exact comparison: the smallest change in a coordinate counts as a move and is logged,
        // besides the periodic line for a cube at rest.
        const bool moved = at.x != self->last.x || at.y != self->last.y || at.z != self->last.z;
        self->last = at;
        if (moved || logNow)
            LogAt("NetworkDemo: client sees the server's cube at ", at);
        // Player 1 is the one client that drives the green cube, the same test as in
        // NetworkClientCube's Update, so the two have to change together.
        const int32_t player = Call_VornaEngine_Network_get_player().index;
        ShowRole("client, player " + std::to_string(player), player == 1 ? "moves the green cube, follows the orange" : "follows both cubes", at);
    }
    else
        ShowRole("no network: start two players, one", "VORNA_NETWORK=server:<port>, one|VORNA_NETWORK=client:127.0.0.1:<port>",
                 Call_VornaEngine_Transform_get_position(CubeTransform(self)));
}

namespace network_demo
{
// Modes for SendClaim: a client sends its claim with kServerOnly, and the server passes an
// accepted one on with kOthersBuffered.
constexpr int32_t kServerOnly = 0;
constexpr int32_t kOthersBuffered = 5;
// The sender index a client demands of a claim before it applies it.
constexpr int32_t kServerPlayer = 0;

// Finds the network view on the same object as the given component. To reach another object's
// view, callers pass that object's transform. The result can be null, and each caller tests it.
VornaEngine_NetworkView_t* ViewOf(void* self)
{
    System_Type_t* type = reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_NetworkView)->byvalType));
    return reinterpret_cast<VornaEngine_NetworkView_t*>(
        Call_VornaEngine_Component_GetComponent_System_Type(static_cast<VornaEngine_Component_t*>(self), type));
}

std::string Fixed2Triple(const VornaEngine_Vector3_t& v)
{
    return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ", " + Fixed2(v.z) + ")";
}

// The field c picks the form: {a 0, b 7, c 1} reads "SceneID: 7 Level Prefix: 0", and with another
// c just b is written. The casts make the digits unsigned.
std::string ViewIDText(const VornaEngine_NetworkViewID_t& id)
{
    if (id.c == 1)
        return "SceneID: " + std::to_string(uint32_t(id.b)) + " Level Prefix: " + std::to_string(uint32_t(id.a));
    return "AllocatedID: " + std::to_string(uint32_t(id.b));
}

void LogLine(const std::string& line)
{
    ManagedString* text = zentu::vm::ZentuStringNewFromCString(line.c_str());
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<ManagedObject*>(text));
}

VornaEngine_GameObject_t* NamedObject(const char* name)
{
    return Call_VornaEngine_GameObject_Find_String(zentu::vm::ZentuStringNewFromCString(name));
}

// The value parameter is a local copy whose address is handed to the box call. The type index must
// name the managed type that matches T, as nothing here compares the two.
template <class T>
ManagedObject* Boxed(int typeIndex, T value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(typeIndex), &value);
}

// The link's claim call in `mode`: the view ID, its owner and the colour.
void SendClaim(VornaEngine_NetworkView_t* linkView, int32_t mode, const VornaEngine_NetworkViewID_t& id,
               const VornaEngine_NetworkPlayer_t& owner, const VornaEngine_Vector3_t& colour)
{
    // Three slots in the order of ClaimClientCube's parameters: ID, owner, colour. The handler's
    // message info is not packed here. A change to the handler's parameters needs the same change
    // in this array.
    zentu::vm::ManagedArray* args = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), 3);
    // The elements are object references, hence the pointer-sized stride and the boxing of the
    // three structs.
    auto** items = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(args, sizeof(void*), 0));
    items[0] = Boxed(zentu::gen::kType_VornaEngine_NetworkViewID, id);
    items[1] = Boxed(zentu::gen::kType_VornaEngine_NetworkPlayer, owner);
    items[2] = Boxed(zentu::gen::kType_VornaEngine_Vector3, colour);
    // The handler is found by its name at run time, so this string, the one in NetworkDemoLink's
    // Start and the method's name must stay the same.
    Call_VornaEngine_NetworkView_RPC_String_VornaEngine_RPCMode_ObjectArray(
        linkView, zentu::vm::ZentuStringNewFromCString("ClaimClientCube"), mode, args);
}
} // namespace network_demo

void VornaDemos_NetworkClientCube_ctor(VornaDemos_NetworkClientCube_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// One script with two parts: on player 1 it claims a view ID and then drives the cube; on the
// server and the other clients it reports where the cube is seen.
void VornaDemos_NetworkClientCube_Update(VornaDemos_NetworkClientCube_t* self, const ZentuMethod*)
{
    ++self->seen;
    const bool logNow = self->every > 0 && self->seen % self->every == 0;
    VornaEngine_NetworkView_t* view = ViewOf(self);
    // Without a network view there is nothing to claim or follow, so the frame ends here, with
    // `seen` already counted.
    if (view == nullptr)
        return;
    const int32_t player = Call_VornaEngine_Network_get_player().index;
    if (Call_VornaEngine_Network_get_isClient() && player == 1)
    {
        if (!self->claimed)
        {
            // The first client's batches come with its player id.
            const VornaEngine_NetworkViewID_t id = Call_VornaEngine_Network_AllocateViewID();
            // An all-zero ID means that none could be given yet. `claimed` is still false at this
            // point, so the next frame asks again.
            if (id.a == 0 && id.b == 0 && id.c == 0)
                return;
            // Set as soon as an ID is in hand, so that later frames neither allocate another ID
            // nor send a second claim.
            self->claimed = true;
            // This player's copy takes the ID at once; the server's and the other players' copies
            // take it when the claim reaches them.
            Call_VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(view, id);
            VornaEngine_GameObject_t* link = NamedObject("Demo Link");
            // ViewOf wants a component, so the link object is represented by its transform.
            VornaEngine_NetworkView_t* linkView =
                link != nullptr ? ViewOf(Call_VornaEngine_GameObject_get_transform(link)) : nullptr;
            if (linkView == nullptr)
                return;
            // The claim goes through the link's view, not the cube's, because the other copies of
            // the cube do not have the new ID yet.
            SendClaim(linkView, kServerOnly, id, Call_VornaEngine_Network_get_player(), self->colour);
            // The frame that claims does not move the cube; the path starts with the next update.
            return;
        }
        // True on the single frame whose step makes moved equal to travel, so the end point is
        // logged even when no periodic line is due.
        bool arrived = false;
        if (self->moved < self->travel && ++self->waited >= self->pace)
        {
            self->waited = 0;
            arrived = ++self->moved == self->travel;
        }
        const VornaEngine_Vector3_t at = PlaceOnPath(self, self->from, self->to, self->moved, self->travel);
        if (logNow || arrived)
            LogAt("NetworkDemo: client moved its cube to ", at);
        // The driving player stops here and does not log its own cube as one it sees.
        return;
    }
    // Before a connection there is no other player's cube to report. The server and every client
    // except player 1 go on from here.
    if (!Call_VornaEngine_Network_get_isServer() && !Call_VornaEngine_Network_get_isClient())
        return;
    const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(CubeTransform(self));
    const bool moved = at.x != self->last.x || at.y != self->last.y || at.z != self->last.z;
    // Stored on each frame before logging, so the next comparison is with this frame's position
    // and a resting cube goes quiet apart from the periodic line.
    self->last = at;
    if (moved || logNow)
        LogLine("NetworkDemo: player " + std::to_string(player) + " sees the client's cube at " + Fixed2Triple(at));
}

void VornaDemos_NetworkDemoLink_ctor(VornaDemos_NetworkDemoLink_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_NetworkDemoLink_Start(VornaDemos_NetworkDemoLink_t*, const ZentuMethod*)
{
    // Claims are the server's to check: whatever mode a client sends one in, it reaches the server alone.
    Call_VornaEngine_Network_SetServerChecked_String(zentu::vm::ZentuStringNewFromCString("ClaimClientCube"));
}

// Runs on the server and on clients. The server checks a claim, applies it and sends it on; a
// client applies what the server sent. The checks on sender and earlier grants come before
// anything is changed.
void VornaDemos_NetworkDemoLink_ClaimClientCube_VornaEngine_NetworkViewID_VornaEngine_NetworkPlayer_VornaEngine_Vector3_VornaEngine_NetworkMessageInfo(
    VornaDemos_NetworkDemoLink_t* self, VornaEngine_NetworkViewID_t id_, VornaEngine_NetworkPlayer_t owner_,
    VornaEngine_Vector3_t colour_, VornaEngine_NetworkMessageInfo_t info_, const ZentuMethod*)
{
    // A scene without the cube or its view drops the claim without a log line.
    VornaEngine_GameObject_t* cube = NamedObject("Client Cube");
    if (cube == nullptr)
        return;
    VornaEngine_NetworkView_t* view = ViewOf(Call_VornaEngine_GameObject_get_transform(cube));
    if (view == nullptr)
        return;
    // Read once, so that all the checks below decide by the same role.
    const bool server = Call_VornaEngine_Network_get_isServer();
    // The server knows every batch's owner: a second claim, a claim in another player's name, or of an ID
    // outside the claimant's batches, is refused, goes no further and the server's copy keeps its ID.
    if (server && self->granted)
    {
        // `granted` holds on the server from the first accepted claim on, so any later one ends
        // here whoever sent it.
        LogLine("NetworkDemo: refused a claim of player " + std::to_string(owner_.index) + " sent by player " +
                std::to_string(info_.m_Sender.index) + ": the client cube is claimed already");
        return;
    }
    // The owner is just a value in the message, while the sender comes from the message info. If
    // player 2 sends a claim naming player 1, then 2 differs from 1 and it is refused.
    if (server && info_.m_Sender.index != owner_.index)
    {
        LogLine("NetworkDemo: refused a claim of player " + std::to_string(owner_.index) + " sent by player " +
                std::to_string(info_.m_Sender.index));
        return;
    }
    // A client takes a claim only as the server sends it on.
    if (!server && info_.m_Sender.index != kServerPlayer)
    {
        LogLine("NetworkDemo: refused a claim of player " + std::to_string(owner_.index) + " sent by player " +
                std::to_string(info_.m_Sender.index) + ": only the server sends claims on");
        return;
    }
    // The ID has to be on the view before the next test, because the owner is asked of the view
    // and follows from the ID it holds.
    Call_VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(view, id_);
    if (server && Call_VornaEngine_NetworkView_get_owner(view).index != owner_.index)
    {
        LogLine("NetworkDemo: refused a claim of " + ViewIDText(id_) + ": not a view ID of player " +
                std::to_string(owner_.index));
        // The refused ID is taken off again by setting an all-zero one. `granted` stays false, so
        // a later valid claim can still pass.
        Call_VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(view, VornaEngine_NetworkViewID_t{});
        return;
    }
    // The colour is an extra: without a renderer the claim still counts and is still sent on. The
    // vector's x, y and z serve as red, green and blue, with alpha fixed at 1.
    VornaEngine_Renderer_t* renderer = Call_VornaEngine_Component_get_renderer(
        reinterpret_cast<VornaEngine_Component_t*>(Call_VornaEngine_GameObject_get_transform(cube)));
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(renderer)))
        Call_VornaEngine_Material_set_color_VornaEngine_Color(Call_VornaEngine_Renderer_get_material(renderer),
                                                              VornaEngine_Color_t{colour_.x, colour_.y, colour_.z, 1.0f});
    LogLine("NetworkDemo: the client cube is player " + std::to_string(owner_.index) + "'s, " + ViewIDText(id_) +
            ", coloured " + Fixed2Triple(colour_));
    // Clients are done once ID and colour are applied; forwarding from them too would repeat the
    // claim.
    if (!server)
        return;
    // Checked: the server sends it on itself, to the other players and to those joining later.
    self->granted = true;
    // The claim goes out from the link's own view with the server as sender, which is what the
    // clients' check asks for. The claimant is among the receivers: it sets the same ID again and
    // gets the cube's colour, which its Update does not set.
    VornaEngine_NetworkView_t* linkView = ViewOf(self);
    if (linkView != nullptr)
        SendClaim(linkView, kOthersBuffered, id_, owner_, colour_);
}
