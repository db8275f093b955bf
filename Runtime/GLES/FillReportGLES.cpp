// The fill report's measuring and printing (FillReportGLES.h says what it reports).
#include "Runtime/GLES/FillReportGLES.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GLES/VertexDrawGLES.h"

namespace
{
struct Point
{
    double x, y;
};

// Interval, in frames, of the detailed lines; 0 means the report is off. Unset or empty gives 0,
// "30" gives 30, and text that does not parse to a positive number, "0" included, gives 1. The
// variable is read once, so later changes to the environment have no effect.
int ReportEvery()
{
    static const int every = [] {
        const char* value = std::getenv("VORNA_FILL_REPORT");
        if (value == nullptr || *value == '\0')
            return 0;
        const int n = std::atoi(value);
        return n > 0 ? n : 1;
    }();
    return every;
}

// Totals of the frame being recorded. EndFillFrameGLES replaces the whole account and carries over
// only the frame number. The detail lines wait here so that they can be printed below the frame's
// summary.
struct FrameAccount
{
    long frame = 0;
    int draws = 0, blendedDraws = 0, unmeasured = 0, clears = 0;
    double pixels = 0, blendedPixels = 0, clearPixels = 0, screen = 0;
    std::vector<char> lines;
};
FrameAccount gFrame;

void AddLine(const char* text)
{
    // The zero test has to come first, since the remainder would otherwise divide by zero. With an
    // interval of 30, frames 0, 30 and 60 keep their lines.
    if (ReportEvery() == 0 || gFrame.frame % ReportEvery() != 0)
        return;
    gFrame.lines.insert(gFrame.lines.end(), text, text + std::strlen(text));
    gFrame.lines.push_back('\n');
}

// The rectangle draws reach: the viewport, cut by the scissor when it is on.
void DrawRectangle(double& x0, double& y0, double& x1, double& y1, GLint viewport[4])
{
    glGetIntegerv(GL_VIEWPORT, viewport);
    x0 = viewport[0], y0 = viewport[1], x1 = viewport[0] + viewport[2], y1 = viewport[1] + viewport[3];
    if (glIsEnabled(GL_SCISSOR_TEST))
    {
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        // A viewport of 800x600 at the origin with a 200x200 scissor box at 700,500 leaves 700 to
        // 800 by 500 to 600.
        x0 = std::max(x0, double(box[0])), y0 = std::max(y0, double(box[1]));
        x1 = std::min(x1, double(box[0] + box[2])), y1 = std::min(y1, double(box[1] + box[3]));
    }
}

// Sutherland-Hodgman against one edge: keeps the side where inside(p) >= 0.
template <typename Side>
void ClipEdge(std::vector<Point>& polygon, Side side)
{
    // Walks the edges from a to b, keeping each a on the inner side and adding the crossing point
    // where the edge changes sides. A polygon already clipped away stays empty, as the loop then
    // never runs.
    std::vector<Point> out;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double da = side(a), db = side(b);
        if (da >= 0)
            out.push_back(a);
        if ((da >= 0) != (db >= 0))
        {
            // Exactly one of the two distances is negative here, so the divisor cannot be zero.
            // Distances of 3 and -1 put the crossing at t = 0.75.
            const double t = da / (da - db);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    polygon.swap(out);
}

// Cuts the triangle by the four sides in turn, then takes the shoelace sum. The triangle 0,0 10,0
// 0,10 cut at x = 5 becomes 0,0 5,0 5,5 0,10, whose doubled area is 75, so 37.5 pixels. The sign
// follows the winding and is dropped, so triangles facing either way count, whatever the culling
// state.
double ClippedArea(Point a, Point b, Point c, double x0, double y0, double x1, double y1)
{
    std::vector<Point> polygon = {a, b, c};
    ClipEdge(polygon, [&](Point p) { return p.x - x0; });
    ClipEdge(polygon, [&](Point p) { return x1 - p.x; });
    ClipEdge(polygon, [&](Point p) { return p.y - y0; });
    ClipEdge(polygon, [&](Point p) { return y1 - p.y; });
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Point p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice < 0 ? -twice / 2 : twice / 2;
}

// A buffer's bytes read back (mapped for reading and copied), or the client memory at `pointer`.
bool ReadBytes(GLuint buffer, uintptr_t pointer, size_t length, std::vector<uint8_t>& out)
{
    out.resize(length);
    if (buffer == 0)
    {
        if (pointer == 0)
            return false;
        std::memcpy(out.data(), reinterpret_cast<const void*>(pointer), length);
        return true;
    }
    // The copy-read target leaves the array and element bindings of the draw alone. The range is
    // checked against the buffer's size first, because GL refuses to map past the end. Mapping for
    // reading may wait until the GPU has finished writing the buffer.
    GLint size = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    bool read = false;
    if (pointer + length <= size_t(size))
    {
        const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, GLintptr(pointer), GLsizeiptr(length), GL_MAP_READ_BIT);
        if (mapped != nullptr)
        {
            std::memcpy(out.data(), mapped, length);
            glUnmapBuffer(GL_COPY_READ_BUFFER);
            read = true;
        }
    }
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return read;
}
} // namespace

bool FillReportEnabledGLES() { return ReportEvery() != 0; }

// Adds up the triangles one by one, so pixels covered by several of them count several times: the
// result measures fill, not the visible outline.
double CoveredPixelsGLES(const float* window, uint32_t vertexCount, const uint16_t* indices, uint32_t count,
                         bool strip, const double rectangle[4], double bounds[4])
{
    // The box starts inverted so that the first point sets all four sides; without a complete
    // triangle it is returned inverted.
    double area = 0, box[4] = {1e30, 1e30, -1e30, -1e30};
    auto at = [&](uint32_t i) {
        const uint32_t v = indices != nullptr ? indices[i] : i;
        // An index past the vertices yields the origin instead of reading outside the array.
        return v < vertexCount ? Point{window[2 * v], window[2 * v + 1]} : Point{0, 0};
    };
    // Incomplete triangles at the end are ignored: 7 entries make 2 triangles as a list and 5 as a
    // strip. A strip's alternating winding needs no correction, as the area carries no sign.
    for (uint32_t i = 0; i + 2 < count; i += strip ? 1 : 3)
    {
        const Point a = at(i), b = at(i + 1), c = at(i + 2);
        area += ClippedArea(a, b, c, rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
        // The bounds take the unclipped corners, so they can reach beyond the rectangle that
        // limits the area.
        for (const Point& p : {a, b, c})
        {
            box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
            box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
        }
    }
    if (bounds != nullptr)
        std::copy(box, box + 4, bounds);
    return area;
}

// Reads the viewport, scissor, program, blending, colour mask and device matrices as they stand,
// so the draw's state must be set when this is called. Positions are transformed here on the CPU
// by the matrices alone; a shader that moves vertices in another way is not followed.
void RecordFillDrawGLES(const GLESVertexSource& source, uint32_t topology, GLuint indexBuffer, const void* indices,
                        uint32_t indexCount, uint32_t vertexCount)
{
    GLint viewport[4];
    double x0, y0, x1, y1;
    DrawRectangle(x0, y0, x1, y1, viewport);
    GLint program = 0, texture = 0, unit = 0;
    GLboolean mask[4];
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    // The texture query answers for the active unit, so unit 0 is selected for it and the draw's
    // own unit is put back afterwards.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glActiveTexture(GLenum(unit));
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const bool blended = glIsEnabled(GL_BLEND) == GL_TRUE;
    const bool writes = mask[0] || mask[1] || mask[2] || mask[3];

    ++gFrame.draws;
    const int channel = kShaderChannelVertex;
    const int dims = source.dimensions[channel];
    const bool triangles = topology == kPrimitiveTriangles || topology == kPrimitiveQuads ||
                           topology == kPrimitiveTriangleStrip;
    char line[320];
    // Only triangles with float positions of 2 to 4 components can be measured. Refusing draws
    // without indices and vertices also keeps the vertex count used below at 1 or more, so count -
    // 1 cannot wrap.
    if (!triangles || source.formats[channel] != kChannelFormatFloat || dims < 2 || dims > 4 ||
        (indexCount == 0 && vertexCount == 0))
    {
        ++gFrame.unmeasured;
        std::snprintf(line, sizeof line, "  draw program %d texture %d %s: unmeasured", program, texture,
                      blended ? "blended" : "opaque");
        AddLine(line);
        return;
    }

    std::vector<uint16_t> order;
    uint32_t count = vertexCount;
    if (indexCount != 0)
    {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(indexBuffer, reinterpret_cast<uintptr_t>(indices), indexCount * 2u, bytes))
        {
            ++gFrame.unmeasured;
            AddLine("  draw: indices unreadable");
            return;
        }
        order.resize(indexCount);
        std::memcpy(order.data(), bytes.data(), indexCount * 2u);
        // For indexed draws the count becomes the highest index plus one, so no more vertices are
        // read than needed: indices 4, 7, 5 read 8 vertices.
        count = 0;
        for (uint16_t index : order)
            count = std::max<uint32_t>(count, index + 1u);
    }
    // A stride of 0 means tightly packed floats. The last vertex needs only its position, not a
    // full stride: 8 vertices of 3 floats at stride 24 take 7 * 24 + 12 = 180 bytes, so a buffer
    // ending right there is still readable.
    const uint32_t stride = source.strides[channel] != 0 ? source.strides[channel] : uint32_t(dims * 4);
    std::vector<uint8_t> bytes;
    if (!ReadBytes(source.buffers[channel], source.pointers[channel], size_t(count - 1) * stride + size_t(dims) * 4,
                   bytes))
    {
        ++gFrame.unmeasured;
        AddLine("  draw: positions unreadable");
        return;
    }

    // Clip space = projection x view x world x position; then window space through the viewport.
    GfxDevice& device = GetRealGfxDevice();
    float viewWorld[16], mvp[16];
    const float* world = device.GetWorldMatrix();
    const float* view = device.GetViewMatrix();
    const float* projection = device.GetProjectionMatrix();
    // Matrices are column-major, element r of column c at c * 4 + r. The result applies b first
    // and then a, hence view times world before the projection.
    auto multiply = [](const float* a, const float* b, float* out) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
            {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += a[k * 4 + r] * b[c * 4 + k];
                out[c * 4 + r] = sum;
            }
    };
    multiply(view, world, viewWorld);
    multiply(projection, viewWorld, mvp);
    std::vector<float> window(size_t(count) * 2);
    for (uint32_t v = 0; v < count; ++v)
    {
        // Components the source lacks keep these defaults, so a 2D position gets z = 0 and w = 1.
        float p[4] = {0, 0, 0, 1};
        std::memcpy(p, bytes.data() + size_t(v) * stride, size_t(dims) * 4);
        float clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = mvp[r] * p[0] + mvp[4 + r] * p[1] + mvp[8 + r] * p[2] + mvp[12 + r] * p[3];
        const double w = clip[3] != 0 ? clip[3] : 1;
        // Maps -1..1 onto the viewport: x / w = 0.5 in an 800 wide viewport at 0 gives 600. Y
        // counts upwards from the bottom as in the GL scissor box, so points and rectangle share
        // one space.
        window[2 * v] = float(viewport[0] + (clip[0] / w + 1) * 0.5 * viewport[2]);
        window[2 * v + 1] = float(viewport[1] + (clip[1] / w + 1) * 0.5 * viewport[3]);
    }
    const double rectangle[4] = {x0, y0, x1, y1};
    double box[4];
    const double area = CoveredPixelsGLES(window.data(), count, indexCount != 0 ? order.data() : nullptr,
                                          indexCount != 0 ? indexCount : vertexCount,
                                          topology == kPrimitiveTriangleStrip, rectangle, box);
    const double bx0 = box[0], by0 = box[1], bx1 = box[2], by1 = box[3];
    // Draws with all colour writes masked off are counted and listed, but add neither pixels nor a
    // blended draw.
    if (writes)
    {
        gFrame.pixels += area;
        if (blended)
            gFrame.blendedPixels += area, ++gFrame.blendedDraws;
    }
    std::snprintf(line, sizeof line,
                  "  draw program %d texture %d %s%s: %u vertices, rect %.0f,%.0f-%.0f,%.0f, %.0f pixels", program,
                  texture, blended ? "blended" : "opaque", writes ? "" : " (no colour writes)", count, bx0, by0, bx1,
                  by1, area);
    AddLine(line);
}

void RecordFillClearGLES(GLbitfield bits)
{
    // Clears of depth or stencil alone are not recorded.
    if (!(bits & GL_COLOR_BUFFER_BIT))
        return;
    GLint viewport[4];
    double x0, y0, x1, y1;
    DrawRectangle(x0, y0, x1, y1, viewport);
    // A clear is cut by the scissor only, not by the viewport; without the scissor it is taken as the viewport's
    // (the whole target in every clear the cameras issue).
    const double area = (x1 - x0) * (y1 - y0);
    ++gFrame.clears;
    gFrame.clearPixels += area;
    char line[160];
    std::snprintf(line, sizeof line, "  clear colour%s: %.0f pixels", glIsEnabled(GL_SCISSOR_TEST) ? " (scissored)" : "",
                  area);
    AddLine(line);
}

void EndFillFrameGLES()
{
    // The interval thins out only the detail lines; the summary is printed for any frame with a
    // draw or a colour clear. An idle frame prints nothing but still advances the frame number.
    if (gFrame.draws != 0 || gFrame.clears != 0)
    {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // One screen is the viewport current at this call: with 800x600, 960000 pixels read as
        // 2.00 screens. The floor of 1 avoids dividing by zero for an empty viewport.
        const double screen = std::max(1.0, double(viewport[2]) * viewport[3]);
        std::fprintf(stderr,
                     "fill: frame %ld: %d draws (%d blended, %d unmeasured), %.0f pixels drawn (%.2f screens), %.0f "
                     "blended (%.2f screens), %d clears %.0f pixels (%.2f screens)\n",
                     gFrame.frame, gFrame.draws, gFrame.blendedDraws, gFrame.unmeasured, gFrame.pixels,
                     gFrame.pixels / screen, gFrame.blendedPixels, gFrame.blendedPixels / screen, gFrame.clears,
                     gFrame.clearPixels, gFrame.clearPixels / screen);
        // The collected text has no terminating zero, so it is written by length.
        if (!gFrame.lines.empty())
            std::fwrite(gFrame.lines.data(), 1, gFrame.lines.size(), stderr);
    }
    // Saved before the reset, which sets the frame number back to 0.
    const long next = gFrame.frame + 1;
    gFrame = FrameAccount();
    gFrame.frame = next;
}
