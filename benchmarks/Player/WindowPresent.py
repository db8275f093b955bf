"""The windowed player's present, timed alone: what Platform/Host's SDL back end adds to a headless frame. Both
read the frame back from a surfaceless OpenGL ES 3 context on the rasteriser, as the player does (a 32-bit
renderbuffer of the frame's size, read through a framebuffer whose rows run top-down); headless into memory as
RGBA, windowed straight into the window's own image (SDL's window surface, a shared-memory X image) in that
image's byte order, which the window then shows (SDL_UpdateWindowSurface, events pumped). The two are timed in
alternating blocks on the X server of DISPLAY; the figure is the median over the blocks of the windowed frame
less the headless one. BattleAgainstPeer.sh adds it to the headless battle frame for the windowed figure.

  WindowPresent.py [width height frames]

Prints "window present: <n> ns a frame (<w>x<h>, <frames> frames, read into the window's image and shown, less
the headless read-back of <m> ns)".
"""
import ctypes
import ctypes.util
import statistics
import sys
import time

SDL_INIT_VIDEO = 0x20
SDL_WINDOWPOS_CENTERED = 0x2FFF0000
SDL_WINDOW_SHOWN = 0x4
SDL_WINDOW_RESIZABLE = 0x20

EGL_PLATFORM_SURFACELESS_MESA = 0x31DD
EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE = 0x3040, 0x40, 0x3033, -1, 0x3038
EGL_OPENGL_ES_API, EGL_CONTEXT_MAJOR_VERSION = 0x30A0, 0x3098
GL_RENDERBUFFER, GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RGBA8 = 0x8D41, 0x8D40, 0x8CE0, 0x8058
GL_COLOR_BUFFER_BIT, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, GL_PACK_ALIGNMENT = 0x4000, 0x1908, 0x80E1, 0x1401, 0x0D05
GL_FRAMEBUFFER_FLIP_Y_MESA = 0x8BBB


class SdlPixelFormat(ctypes.Structure):
    _fields_ = [("format", ctypes.c_uint32), ("palette", ctypes.c_void_p), ("BitsPerPixel", ctypes.c_uint8),
                ("BytesPerPixel", ctypes.c_uint8), ("padding", ctypes.c_uint8 * 2), ("Rmask", ctypes.c_uint32),
                ("Gmask", ctypes.c_uint32), ("Bmask", ctypes.c_uint32), ("Amask", ctypes.c_uint32)]


class SdlSurface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.POINTER(SdlPixelFormat)), ("w", ctypes.c_int),
                ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


def main():
    width, height, frames = (int(a) for a in sys.argv[1:4]) if len(sys.argv) == 4 else (1136, 640, 300)
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
    egl = ctypes.CDLL(ctypes.util.find_library("EGL") or "libEGL.so.1")
    gl = ctypes.CDLL(ctypes.util.find_library("GLESv2") or "libGLESv2.so.2")
    sdl.SDL_CreateWindow.restype = ctypes.c_void_p
    sdl.SDL_CreateWindow.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint32]
    sdl.SDL_GetWindowSurface.restype = ctypes.POINTER(SdlSurface)
    sdl.SDL_GetWindowSurface.argtypes = [ctypes.c_void_p]
    sdl.SDL_UpdateWindowSurface.argtypes = [ctypes.c_void_p]
    sdl.SDL_SetHint(b"SDL_FRAMEBUFFER_ACCELERATION", b"0")
    if sdl.SDL_Init(SDL_INIT_VIDEO) != 0:
        sys.exit("window present: no video (%s)" % sdl.SDL_GetError())
    window = sdl.SDL_CreateWindow(b"present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE)
    surface = sdl.SDL_GetWindowSurface(window) if window else None
    if not surface or surface.contents.w != width or surface.contents.pitch != width * 4:
        sys.exit("window present: no window image of %dx%d" % (width, height))
    # The back end reads B, G, R into a window whose red is the third byte, else R, G, B.
    bgra = surface.contents.format.contents.Rmask == 0x00FF0000

    egl.eglGetProcAddress.restype = ctypes.c_void_p
    egl.eglGetProcAddress.argtypes = [ctypes.c_char_p]
    get_display = ctypes.CFUNCTYPE(ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p, ctypes.c_void_p)(
        egl.eglGetProcAddress(b"eglGetPlatformDisplayEXT"))
    display = get_display(EGL_PLATFORM_SURFACELESS_MESA, None, None)
    egl.eglInitialize.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    if not display or not egl.eglInitialize(display, None, None):
        sys.exit("window present: no surfaceless EGL display")
    egl.eglBindAPI(EGL_OPENGL_ES_API)
    config = ctypes.c_void_p()
    count = ctypes.c_int()
    attributes = (ctypes.c_int * 5)(EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE)
    egl.eglChooseConfig.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
    egl.eglChooseConfig(display, attributes, ctypes.byref(config), 1, ctypes.byref(count))
    egl.eglCreateContext.restype = ctypes.c_void_p
    egl.eglCreateContext.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    context = egl.eglCreateContext(display, config, None, (ctypes.c_int * 3)(EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE))
    egl.eglMakeCurrent.argtypes = [ctypes.c_void_p] * 4
    if count.value < 1 or not context or not egl.eglMakeCurrent(display, None, None, context):
        sys.exit("window present: no OpenGL ES 3 context")
    names = (ctypes.c_uint * 2)()
    gl.glGenRenderbuffers(1, names)
    gl.glBindRenderbuffer(GL_RENDERBUFFER, names[0])
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height)
    gl.glGenFramebuffers(1, ctypes.byref(names, 4))
    gl.glBindFramebuffer(GL_FRAMEBUFFER, names[1])
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, names[0])
    flip = egl.eglGetProcAddress(b"glFramebufferParameteriMESA")
    if flip:
        ctypes.CFUNCTYPE(None, ctypes.c_uint, ctypes.c_uint, ctypes.c_int)(flip)(GL_FRAMEBUFFER,
                                                                               GL_FRAMEBUFFER_FLIP_Y_MESA, 1)
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1)
    gl.glClearColor.argtypes = [ctypes.c_float] * 4
    gl.glReadPixels.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_void_p]
    memory = (ctypes.c_uint8 * (width * height * 4))()
    image = surface.contents.pixels

    def frame(n, windowed):
        # A frame's colour changes every frame, so each read and show moves new pixels.
        gl.glClearColor((n % 7) / 7.0, (n % 5) / 5.0, (n % 3) / 3.0, 1.0)
        gl.glClear(GL_COLOR_BUFFER_BIT)
        if windowed:
            gl.glReadPixels(0, 0, width, height, GL_BGRA_EXT if bgra else GL_RGBA, GL_UNSIGNED_BYTE, image)
            sdl.SDL_UpdateWindowSurface(window)
        else:
            gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, memory)
        sdl.SDL_PumpEvents()

    def block(windowed, count):
        start = time.perf_counter_ns()
        for n in range(count):
            frame(n, windowed)
        return (time.perf_counter_ns() - start) / count

    block(True, 30)
    block(False, 30)
    blocks = 6
    per_block = max(1, frames // blocks)
    added, headless = [], []
    for i in range(blocks):
        if i % 2 == 0:
            w = block(True, per_block)
            h = block(False, per_block)
        else:
            h = block(False, per_block)
            w = block(True, per_block)
        added.append(w - h)
        headless.append(h)
    sdl.SDL_Quit()
    print("window present: %d ns a frame (%dx%d, %d frames, read into the window's image and shown, less the "
          "headless read-back of %d ns)" % (statistics.median(added), width, height, per_block * blocks,
                                            statistics.median(headless)))


if __name__ == "__main__":
    main()
