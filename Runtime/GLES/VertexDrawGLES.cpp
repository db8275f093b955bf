// Attribute arrays and the draw calls of the OpenGL ES buffers.
//
// Rules kept: texture-generation attributes set the cache bit of the location they enable (3 + unit), so the cache
// matches the enabled arrays; an attribute whose channel the buffer lacks stays disabled on 3.0 as on 2.0.
#include "Runtime/GLES/VertexDrawGLES.h"

#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GLES/FillReportGLES.h"
#include "Runtime/Log/Log.h"

namespace
{
GLESDrawRecord gDrawRecord;
// One bit per attribute location for each API. Enable and Disable skip the GL call when the bit
// already agrees, so arrays switched by other code make this wrong until
// ResetVertexAttribCacheGLES runs.
uint32_t gEnabledAttribs[kGLESApiCount] = {0, 0};

// Target of the bindings read by each location.
const int kLocationTargets[kGLESAttribLocationCount] = {
    kVertexCompVertex, kVertexCompColor, kVertexCompNormal, 5, 6, 7, 8, 9, 10, 11, 12};
// Targets dropped on 2.0 when the buffer lacks the channel, by channel.
const int kMissingChannelTargets[kShaderChannelCount] = {kVertexCompVertex,    kVertexCompNormal,
                                                         kVertexCompColor,     kVertexCompTexCoord0,
                                                         kVertexCompTexCoord1, kVertexCompTexCoord2};

// Returns false for an unlisted format and leaves the type untouched.
bool GLTypeOfFormat(GLESApi api, uint8_t format, GLenum& type)
{
    switch (format)
    {
    case kChannelFormatFloat:
        type = GL_FLOAT;
        return true;
    case kChannelFormatFloat16:
        // The half-float extension of 2.0 and the 3.0 core use different enum values for the same
        // data, so the API picks the constant.
        type = api == kGLESApi20
                   ? GLenum(gGraphicsCaps.halfFloatType != 0 ? gGraphicsCaps.halfFloatType : GL_HALF_FLOAT_OES)
                   : GLenum(GL_HALF_FLOAT);
        return true;
    case kChannelFormatColor:
        type = GL_UNSIGNED_BYTE;
        return true;
    case kChannelFormatByte:
        type = GL_BYTE;
        return true;
    default:
        return false;
    }
}

bool Normalized(GLESApi api, int location, uint8_t format)
{
    // Location 0 takes the position, whose integer values must reach the shader unscaled;
    // normalising would turn a signed byte of 127 into 1.0.
    if (location == 0)
        return false;
    // On 2.0 location 1 asks for normalising whatever its format, and colour-format data at
    // another location arrives as 0 to 255. On 3.0 the format alone decides. GL ignores the flag
    // for float types.
    if (api == kGLESApi20)
        return location == 1 || format == kChannelFormatByte;
    return format == kChannelFormatColor || format == kChannelFormatByte;
}

// Lives for one attribute setup and keeps a reference to the source, which must outlive it. It
// remembers the last array buffer bound so that neighbouring channels in one buffer cost a single
// bind.
class AttribBinder
{
public:
    AttribBinder(GLESApi api, const GLESVertexSource& source) : m_Api(api), m_Source(source)
    {
        // Makes GL agree with m_Bound starting at 0, so a channel whose buffer is 0 needs no bind.
        // On 2.0 the binder leaves GL_ARRAY_BUFFER as the caller set it.
        if (api == kGLESApi30)
            glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // Points the location at the channel; false when it cannot (invalid format).
    bool Point(int location, int channel, bool normalizedRule)
    {
        GLenum type = GL_FLOAT;
        const uint8_t format = m_Source.formats[channel];
        if (!GLTypeOfFormat(m_Api, format, type))
        {
            ErrorString("Vertex channel has invalid type for GLES");
            return false;
        }
        // glVertexAttribPointer captures the array buffer bound at the time of the call, so the
        // bind has to come first.
        if (m_Api == kGLESApi30 && m_Source.buffers[channel] != m_Bound)
        {
            m_Bound = m_Source.buffers[channel];
            glBindBuffer(GL_ARRAY_BUFFER, m_Bound);
        }
        // The colour format is four bytes per vertex, so the stored dimension is not used for it.
        const GLint components = format == kChannelFormatColor ? 4 : m_Source.dimensions[channel];
        const GLboolean normalized = normalizedRule && Normalized(m_Api, location, format) ? GL_TRUE : GL_FALSE;
        // The pointer value is a byte offset while an array buffer is bound and a client memory
        // address when none is.
        glVertexAttribPointer(GLuint(location), components, type, normalized, GLsizei(m_Source.strides[channel]),
                              reinterpret_cast<const void*>(m_Source.pointers[channel]));
        return true;
    }

private:
    GLESApi m_Api;
    const GLESVertexSource& m_Source;
    GLuint m_Bound = 0;
};

void Enable(uint32_t& cache, int location)
{
    if (!(cache & (1u << location)))
    {
        glEnableVertexAttribArray(GLuint(location));
        cache |= 1u << location;
    }
}

void Disable(uint32_t& cache, int location)
{
    if (cache & (1u << location))
    {
        glDisableVertexAttribArray(GLuint(location));
        cache &= ~(1u << location);
    }
}

void PrepareDraw(const VertexChannelBindings& bindings, uint32_t topology)
{
    // True only when the colour target is fed by the colour channel itself, not by another channel
    // routed to it. The record is filled before BeforeDrawCall, so it already describes this draw
    // while that call runs.
    gDrawRecord.vertexColorPresent =
        bindings.IsTargetBound(kVertexCompColor) && bindings.channels[kVertexCompColor] == kShaderChannelColor;
    gDrawRecord.topology = int32_t(topology);
    GetRealGfxDevice().BeforeDrawCall(false);
}
} // namespace

GLESDrawRecord& GetGLESDrawRecord() { return gDrawRecord; }

GLenum GetGLESTopologyMode(uint32_t topology)
{
    static const GLenum kModes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};
    // Topologies past the table fall back to triangles.
    return topology < 6 ? kModes[topology] : GL_TRIANGLES;
}

int32_t GetGLESPrimitiveCount(uint32_t n, uint32_t topology)
{
    return std::max(0, GetPrimitiveCount(int(n), int(topology)));
}

uint32_t GetChunkTopologyGLES(uint32_t renderMode)
{
    switch (renderMode)
    {
    case kDrawTriangleStrip:
    case kDrawIndexedTriangleStrip:
        return kPrimitiveTriangleStrip;
    case kDrawIndexedLines:
        return kPrimitiveLines;
    case kDrawIndexedPoints:
        return kPrimitivePoints;
    // kDrawQuads lands here too, which suits the triangle list that FillQuadIndicesGLES writes.
    default:
        return kPrimitiveTriangles;
    }
}

bool ChunkModeHasIndicesGLES(uint32_t renderMode)
{
    return renderMode != kDrawTriangleStrip && renderMode != kDrawQuads;
}

// Needs room for 6 indices per quad. Quad 1 covers vertices 4 to 7 and yields 5, 6, 4, 6, 7, 4.
// Indices are 16-bit, so 16384 quads is the limit: the last one ends at vertex 65535.
void FillQuadIndicesGLES(uint16_t* out, uint32_t quads)
{
    for (uint32_t k = 0; k < quads; ++k, out += 6)
    {
        const uint16_t first = uint16_t(4 * k);
        out[0] = uint16_t(first + 1);
        out[1] = uint16_t(first + 2);
        out[2] = first;
        out[3] = uint16_t(first + 2);
        out[4] = uint16_t(first + 3);
        out[5] = first;
    }
}

// Works out which channels the buffer has, points or disables each location through the binder,
// then lets texture-coordinate generation override the texture locations. Leaves the enabled
// arrays and the cache in step for the draw that follows.
void SetupVertexAttribsGLES(GLESApi api, const VertexChannelBindings& bindings, const GLESVertexSource& source)
{
    uint32_t present = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (source.dimensions[c] != 0)
            present |= 1u << c;
    uint32_t targets = bindings.targetMask;
    // Channels the bindings read but the buffer lacks. Each one clears the target paired with it
    // in the table; other targets fed by that channel fail the present test further down.
    const uint32_t missing = bindings.sourceMask & ~present;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (missing & (1u << c))
            targets &= ~(1u << kMissingChannelTargets[c]);

    uint32_t& cache = gEnabledAttribs[api];
    AttribBinder binder(api, source);
    for (int location = 0; location < kGLESAttribLocationCount; ++location)
    {
        const int target = kLocationTargets[location];
        const int channel = bindings.channels[target];
        // The range test on the channel precedes the shift, so an unbound target with a negative
        // channel never reaches it.
        const bool wanted =
            (targets & (1u << target)) && channel >= 0 && channel < kShaderChannelCount && (present & (1u << channel));
        // The array is enabled only once its pointer is set. If the format is refused the location
        // is disabled, so no draw reads through a pointer left from an earlier buffer.
        if (wanted && binder.Point(location, channel, true))
            Enable(cache, location);
        else
            Disable(cache, location);
    }

    // Texture-coordinate generation from positions, then from normals (a unit needing both gets normals).
    GfxDevice& device = GetRealGfxDevice();
    // Eight units use locations 3 to 10, the last of those listed in kLocationTargets.
    const int units = std::min(api == kGLESApi20 ? gGraphicsCaps.maxTexUnits : gGraphicsCaps.maxTexCoords, 8);
    struct TexGenSource
    {
        bool any;
        int channel;
        bool (GfxDevice::*required)(int32_t) const;
    };
    // Normals come second so that their pointer replaces the position pointer at a shared
    // location.
    const TexGenSource sources[2] = {
        {device.IsPositionRequiredForTexGenAny(), kShaderChannelVertex, &GfxDevice::IsPositionRequiredForTexGen},
        {device.IsNormalRequiredForTexGenAny(), kShaderChannelNormal, &GfxDevice::IsNormalRequiredForTexGen}};
    for (const TexGenSource& texGen : sources)
    {
        if (!texGen.any || !(bindings.sourceMask & (1u << texGen.channel)) || !(present & (1u << texGen.channel)))
            continue;
        // Must follow the main loop, which would otherwise repoint or disable these locations.
        // Unit 2 uses location 5. When generation stops, the main loop of the next setup restores
        // the location.
        for (int unit = 0; unit < units; ++unit)
            if ((device.*texGen.required)(unit) && binder.Point(3 + unit, texGen.channel, false))
                Enable(cache, 3 + unit);
    }
}

void ResetVertexAttribCacheGLES(GLESApi api, int32_t maxVertexAttribs)
{
    // Calls GL for each location without consulting the cache, because this is the way back when
    // the cache can't be relied on.
    for (int location = 0; location < maxVertexAttribs; ++location)
        glDisableVertexAttribArray(GLuint(location));
    gEnabledAttribs[api] = 0;
}

uint32_t GetEnabledVertexAttribMaskGLES(GLESApi api) { return gEnabledAttribs[api]; }

void DrawIndexedGLES(GLESApi api, const VertexChannelBindings& bindings, const GLESVertexSource& source,
                     uint32_t topology, GLuint indexBuffer, const void* indices, uint32_t indexCount,
                     uint32_t statVertices)
{
    PrepareDraw(bindings, topology);
    SetupVertexAttribsGLES(api, bindings, source);
    // With a non-zero index buffer the indices argument is a byte offset into it; with 0 it is a
    // client memory address.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glDrawElements(GetGLESTopologyMode(topology), GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    if (FillReportEnabledGLES())
        RecordFillDrawGLES(source, topology, indexBuffer, indices, indexCount, 0);
    GfxDeviceStats& stats = GetRealGfxDevice().GetFrameStats();
    // Quads reach here converted to triangle indices.
    const int32_t primitives =
        topology == kPrimitiveQuads ? int32_t(indexCount / 3) : GetGLESPrimitiveCount(indexCount, topology);
    // Two quads arrive as 12 indices and count as 4 primitives. statVertices feeds only the
    // statistics and does not affect the draw.
    stats.AddDrawCall(primitives, int32_t(statVertices));
}

void DrawArraysGLES(GLESApi api, const VertexChannelBindings& bindings, const GLESVertexSource& source,
                    uint32_t topology, uint32_t vertexCount)
{
    PrepareDraw(bindings, topology);
    SetupVertexAttribsGLES(api, bindings, source);
    // The draw starts at vertex 0, so any starting offset must already be in the source pointers.
    glDrawArrays(GetGLESTopologyMode(topology), 0, GLsizei(vertexCount));
    if (FillReportEnabledGLES())
        RecordFillDrawGLES(source, topology, 0, nullptr, 0, vertexCount);
    GfxDeviceStats& stats = GetRealGfxDevice().GetFrameStats();
    stats.AddDrawCall(GetGLESPrimitiveCount(vertexCount, topology), int32_t(vertexCount));
}
