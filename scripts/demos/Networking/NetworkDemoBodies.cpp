// The networking demonstration scene's cube path.
#include <cstdint>
#include <string>

#include "VornaDemos.gen.h"
#include "libzentu/vm/Class.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace network_demo
{
// Two decimals, rounded half away from zero, without the process locale.
std::string Fixed2(float value)
{
    const bool negative = value < 0.0f;
    const int64_t hundredths = int64_t((negative ? -value : value) * 100.0f + 0.5f);
    std::string text = std::to_string(hundredths / 100) + ".";
    const int64_t rest = hundredths % 100;
    text += char('0' + rest / 10);
    text += char('0' + rest % 10);
    return negative && hundredths != 0 ? "-" + text : text;
}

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
} // namespace network_demo

using namespace network_demo;

void VornaDemos_NetworkCubePath_ctor(VornaDemos_NetworkCubePath_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_NetworkCubePath_Update(VornaDemos_NetworkCubePath_t* self, const ZentuMethod*)
{
    ++self->seen;
    const bool logNow = self->every > 0 && self->seen % self->every == 0;
    if (Call_VornaEngine_Network_get_isServer())
    {
        // The path runs on this player's frames once a client is there to see it.
        if (self->moved < self->travel && Call_VornaEngine_Network_get_connectionCount() > 0 &&
            ++self->waited >= self->pace)
        {
            self->waited = 0;
            ++self->moved;
        }
        const float f = self->travel > 0 ? float(self->moved) / float(self->travel) : 1.0f;
        VornaEngine_Vector3_t at = self->from;
        at.x += (self->to.x - self->from.x) * f;
        at.y += (self->to.y - self->from.y) * f;
        at.z += (self->to.z - self->from.z) * f;
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(CubeTransform(self), at);
        if (logNow)
            LogAt("NetworkDemo: server moved its cube to ", at);
    }
    else if (Call_VornaEngine_Network_get_isClient())
    {
        const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(CubeTransform(self));
        const bool moved = at.x != self->last.x || at.y != self->last.y || at.z != self->last.z;
        self->last = at;
        if (moved || logNow)
            LogAt("NetworkDemo: client sees the server's cube at ", at);
    }
}
