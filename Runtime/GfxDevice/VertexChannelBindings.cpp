// Channel-to-input bindings of a GPU program and the channel names of the shader language.
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstring>

namespace
{
// Records which mesh channel feeds each shader input, with one mask of bound inputs and one of
// used channels. Bind and Unbind also maintain a flag that says whether each bound input has its
// standard channel, looked up in this table by channel number. Names from shader source are turned
// into the same channel numbers.
const int kStandardTargets[6] = {kVertexCompVertex,    kVertexCompNormal,    kVertexCompColor,
                                 kVertexCompTexCoord0, kVertexCompTexCoord1, kVertexCompTexCoord2};
}

int StandardTargetOfChannel(int channel) { return channel >= 0 && channel < 6 ? kStandardTargets[channel] : -1; }

VertexChannelBindings::VertexChannelBindings() : targetMask(0), sourceMask(0), directlyWired(true)
{
    std::memset(channels, -1, sizeof(channels));
}

void VertexChannelBindings::Bind(int channel, int target)
{
    if (target < 0 || target >= kVertexCompCount || channel < 0 || channel >= 6)
        return;
    if (target != kVertexCompNone)
    {
        channels[target] = int8_t(channel);
        targetMask |= 1u << target;
    }
    sourceMask |= 1u << channel;
    // The flag can only fall here. Bind(3, 5) keeps it, Bind(3, 6) clears it because channel 3
    // belongs to target 5, and only RecalculateDirectlyWired raises it again.
    if (directlyWired)
        directlyWired = StandardTargetOfChannel(channel) == target;
}

void VertexChannelBindings::Unbind(int target)
{
    if (target < 0 || target >= kVertexCompCount)
        return;
    // sourceMask keeps its bit, since another target may use the same channel.
    targetMask &= ~(1u << target);
    channels[target] = -1;
    RecalculateDirectlyWired();
}

void VertexChannelBindings::RecalculateDirectlyWired()
{
    directlyWired = true;
    for (int t = 0; t < kVertexCompCount; ++t)
    {
        if (!IsTargetBound(t))
            continue;
        if (StandardTargetOfChannel(channels[t]) != t)
        {
            directlyWired = false;
            return;
        }
    }
}

bool VertexChannelBindings::operator==(const VertexChannelBindings& o) const
{
    // Compared field by field because the fields fill 38 of the 40 bytes; the two padding bytes
    // may differ between equal bindings.
    return targetMask == o.targetMask && sourceMask == o.sourceMask && directlyWired == o.directlyWired &&
           std::memcmp(channels, o.channels, sizeof(channels)) == 0;
}

std::string StringToUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

int ShaderChannelFromName(const std::string& name)
{
    // The position in the list is the channel number. "texcoord1" gives 4, while "TEXCOORD0" is
    // not listed and gives -1.
    static const char* const kNames[6] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    const std::string upper = StringToUpper(name);
    for (int i = 0; i < 6; ++i)
        if (upper == kNames[i])
            return i;
    return -1;
}
