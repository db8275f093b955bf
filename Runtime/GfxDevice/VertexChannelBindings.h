// Which mesh vertex channel feeds which shader input; travels whole (40 bytes) in command payloads.
#pragma once

#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum VertexComponent : int32_t
{
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4,
    kVertexCompTexCoord0 = 5, // 5-12 texture coordinates 0-7
    kVertexCompTexCoord1 = 6,
    kVertexCompTexCoord2 = 7,
    kVertexCompTexCoord7 = 12,
    kVertexCompAttrib0 = 13, // 13-28 generic attributes 0-15
    kVertexCompAttrib15 = 28,
    kVertexCompCount = 29,
};

struct VertexChannelBindings
{
    uint32_t targetMask;               // bit t = target t bound
    uint32_t sourceMask;               // bit c = vertex channel c used
    int8_t channels[kVertexCompCount]; // source channel per target, -1 unbound
    bool directlyWired;                // every bound target holds its standard channel

    VertexChannelBindings();
    // Target 0 only marks the channel as used.
    void Bind(int channel, int target);
    void Unbind(int target);
    void RecalculateDirectlyWired();
    bool IsTargetBound(int target) const { return (targetMask >> target) & 1; }

    bool operator==(const VertexChannelBindings& o) const;
};
static_assert(sizeof(VertexChannelBindings) == 40, "VertexChannelBindings is 40 bytes");

// The standard target of a vertex channel (position 1, normal 3, colour 2, uv0 5, uv1 6, tangent 7).
int StandardTargetOfChannel(int channel);
// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" (any case) -> 0-5, else -1.
int ShaderChannelFromName(const std::string& name);
// a-z turned into A-Z, every other byte unchanged.
std::string StringToUpper(const std::string& text);
