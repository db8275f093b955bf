// The full-screen movie drawn over the game: the movie's frames read in order up to the movie player's time and
// shown as one textured quad over the main display's system buffer.
#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/Vorna/DisplayManager.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/Vorna/VideoPlayer.h"
#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/Frame.h"

namespace
{
struct Overlay
{
    const HostMoviePlayerController* controller = nullptr;
    GlesContext* context = nullptr;
    std::unique_ptr<HostAssetReader> reader;
    std::unique_ptr<HostAssetReaderTrackOutput> output;
    // The frame on show and the next one read (not yet due).
    std::unique_ptr<HostTimedSampleBuffer> shown;
    std::unique_ptr<HostTimedSampleBuffer> next;
    bool shownUploaded = false;
    GLuint texture = 0;
    GLuint program = 0;
    bool programTried = false;
};

Overlay& State()
{
    static Overlay overlay;
    return overlay;
}

GLuint QuadProgram(Overlay& overlay)
{
    if (overlay.programTried)
        return overlay.program;
    overlay.programTried = true;
    // Rows arrive top first: the texture's first row is the quad's top.
    const char* vertex = "attribute vec2 p; varying vec2 uv; void main() { uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5); "
                         "gl_Position = vec4(p, 0.0, 1.0); }";
    overlay.program = CompileTexturedQuadProgram(vertex);
    return overlay.program;
}

// The reader over the controller's movie, from its start; false when the movie has no readable frames.
bool OpenReader(Overlay& overlay, const HostMoviePlayerController& controller)
{
    const std::shared_ptr<HostURLAsset>& asset = controller.Asset();
    if (asset == nullptr)
        return false;
    const std::vector<HostAssetTrack> tracks = asset->TracksWithMediaType(kHostMediaTypeVideoName);
    if (tracks.empty())
        return false;
    HostMediaError error;
    overlay.reader = HostAssetReader::Make(asset, &error);
    if (overlay.reader == nullptr)
        return false;
    overlay.reader->SetTimeRange(kCMTimeZero, asset->Duration());
    overlay.output = std::make_unique<HostAssetReaderTrackOutput>(tracks.front(), kHostPixelFormatBGRA);
    if (!overlay.reader->CanAddOutput(overlay.output.get()))
        return false;
    overlay.reader->AddOutput(overlay.output.get());
    return overlay.reader->StartReading();
}

// The frames up to `now`: the last one due is shown.
void AdvanceTo(Overlay& overlay, CMTime now)
{
    for (;;)
    {
        if (overlay.next == nullptr && overlay.reader != nullptr &&
            overlay.reader->Status() == kHostAssetReaderStatusReading)
            overlay.next = overlay.reader->CopyNextSampleBuffer();
        if (overlay.next == nullptr || CMTimeCompare(overlay.next->presentationTime, now) > 0)
        {
            // The first frame shows from the start, however late it is stamped.
            if (overlay.shown == nullptr && overlay.next != nullptr)
            {
                overlay.shown = std::move(overlay.next);
                overlay.shownUploaded = false;
            }
            return;
        }
        overlay.shown = std::move(overlay.next);
        overlay.shownUploaded = false;
    }
}

void Upload(Overlay& overlay)
{
    const HostSampleBuffer& frame = overlay.shown->buffer;
    if (overlay.texture == 0)
    {
        glGenTextures(1, &overlay.texture);
        glBindTexture(GL_TEXTURE_2D, overlay.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // OpenGL ES takes RGBA: the BGRA rows are swapped on the way.
    std::vector<uint8_t> rgba(frame.bytes.size());
    for (size_t i = 0; i + 3 < frame.bytes.size(); i += 4)
    {
        rgba[i] = frame.bytes[i + 2];
        rgba[i + 1] = frame.bytes[i + 1];
        rgba[i + 2] = frame.bytes[i];
        rgba[i + 3] = frame.bytes[i + 3];
    }
    glBindTexture(GL_TEXTURE_2D, overlay.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    overlay.shownUploaded = true;
}

struct Placement
{
    int x, y, width, height;
};

// The movie's rectangle on a screen of w x h pixels for the scaling mode.
Placement Place(int64_t mode, int movieWidth, int movieHeight, int w, int h)
{
    if (mode == 3 || movieWidth <= 0 || movieHeight <= 0)
        return {0, 0, w, h};
    double scale = 1.0;
    const double fitX = double(w) / movieWidth, fitY = double(h) / movieHeight;
    if (mode == 1)
        scale = std::min(fitX, fitY);
    else if (mode == 2)
        scale = std::max(fitX, fitY);
    const int width = int(movieWidth * scale + 0.5), height = int(movieHeight * scale + 0.5);
    return {(w - width) / 2, (h - height) / 2, width, height};
}
} // namespace

void VornaReleaseFullScreenMovieFrames()
{
    Overlay& overlay = State();
    if (overlay.context != nullptr && (overlay.texture != 0 || overlay.program != 0))
    {
        ContextScope scope(overlay.context);
        if (overlay.texture != 0)
            glDeleteTextures(1, &overlay.texture);
        if (overlay.program != 0)
            glDeleteProgram(overlay.program);
    }
    overlay = Overlay();
}

bool VornaDrawFullScreenMovie()
{
    MoviePlayerContext* movie = MoviePlayerContext::currentPlayingContext();
    HostMoviePlayerController* controller = movie != nullptr ? movie->moviePlayer.get() : nullptr;
    DisplayManager* displays = DisplayManager::Existing();
    DisplayConnection* main = displays != nullptr ? displays->mainDisplay() : nullptr;
    VornaDisplaySurfaceGLES* surface = main != nullptr ? main->surfaceGLES() : nullptr;
    Overlay& overlay = State();
    if (controller == nullptr || movie->movieHolderView == nullptr || surface == nullptr || surface->context == nullptr ||
        surface->systemFramebuffer == 0)
    {
        if (overlay.controller != nullptr)
            VornaReleaseFullScreenMovieFrames();
        return false;
    }
    if (overlay.controller != controller || overlay.context != surface->context)
    {
        VornaReleaseFullScreenMovieFrames();
        overlay.controller = controller;
        overlay.context = surface->context;
        OpenReader(overlay, *controller);
    }
    ContextScope scope(surface);
    const HostPlayer* player = controller->Player();
    AdvanceTo(overlay, player != nullptr ? player->CurrentTime() : kCMTimeZero);

    const int width = (int)surface->systemWidth, height = (int)surface->systemHeight;
    // The movie draws over the system buffer outside the engine's frames: a present still waiting for its
    // read-back is read first.
    HostFinishPresentedFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const ColorRGBAf& background = movie->backgroundColor;
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLuint program = QuadProgram(overlay);
    if (overlay.shown != nullptr && program != 0)
    {
        if (!overlay.shownUploaded)
            Upload(overlay);
        const Placement at =
            Place(movie->scalingMode, overlay.shown->buffer.width, overlay.shown->buffer.height, width, height);
        glViewport(at.x, at.y, at.width, at.height);
        DrawTexturedQuad(program, overlay.texture);
        glViewport(0, 0, width, height);
    }
    PresentGLES(surface);
    return true;
}
