"""The windowed player's present, timed alone: what Platform/Host's SDL back end does with each frame the
player has read back (a streaming RGBA texture of the frame's size updated from the pixels, the renderer
cleared, the texture copied over the window and the renderer presented), through SDL's software renderer with
the framebuffer acceleration hint off, as the back end creates them, into a window of the frame's size on the
X server of DISPLAY. BattleAgainstPeer.sh adds its mean to the headless battle frame for the windowed figure.

  WindowPresent.py [width height frames]

Prints "window present: <n> ns a frame (<w>x<h>, <frames> frames, SDL software renderer)".
"""
import ctypes
import ctypes.util
import sys
import time

SDL_INIT_VIDEO = 0x20
SDL_WINDOWPOS_CENTERED = 0x2FFF0000
SDL_RENDERER_SOFTWARE = 0x1
SDL_PIXELFORMAT_RGBA32 = 0x16762004  # ABGR8888 on a little-endian machine: bytes R, G, B, A
SDL_TEXTUREACCESS_STREAMING = 1
SDL_WINDOW_SHOWN = 0x4
SDL_WINDOW_RESIZABLE = 0x20


def main():
    width, height, frames = (int(a) for a in sys.argv[1:4]) if len(sys.argv) == 4 else (1136, 640, 300)
    name = ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0"
    sdl = ctypes.CDLL(name)
    sdl.SDL_CreateWindow.restype = ctypes.c_void_p
    sdl.SDL_CreateWindow.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint32]
    sdl.SDL_CreateRenderer.restype = ctypes.c_void_p
    sdl.SDL_CreateRenderer.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint32]
    sdl.SDL_CreateTexture.restype = ctypes.c_void_p
    sdl.SDL_CreateTexture.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_int, ctypes.c_int, ctypes.c_int]
    sdl.SDL_UpdateTexture.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
    sdl.SDL_RenderClear.argtypes = [ctypes.c_void_p]
    sdl.SDL_RenderCopy.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    sdl.SDL_RenderPresent.argtypes = [ctypes.c_void_p]
    sdl.SDL_PumpEvents.argtypes = []
    sdl.SDL_SetHint(b"SDL_FRAMEBUFFER_ACCELERATION", b"0")
    if sdl.SDL_Init(SDL_INIT_VIDEO) != 0:
        sys.exit("window present: no video (%s)" % sdl.SDL_GetError())
    window = sdl.SDL_CreateWindow(b"present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE)
    renderer = sdl.SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) if window else None
    texture = sdl.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width,
                                    height) if renderer else None
    if not texture:
        sys.exit("window present: no window, renderer or texture")
    # A frame of varied pixels, so no copy can take a short cut over equal runs.
    pixels = (ctypes.c_uint8 * (width * height * 4))()
    for i in range(0, width * height * 4, 4097):
        pixels[i] = i & 0xFF
    def present():
        sdl.SDL_UpdateTexture(texture, None, pixels, width * 4)
        sdl.SDL_RenderClear(renderer)
        sdl.SDL_RenderCopy(renderer, texture, None, None)
        sdl.SDL_RenderPresent(renderer)
        sdl.SDL_PumpEvents()
    for _ in range(30):
        present()
    start = time.perf_counter_ns()
    for _ in range(frames):
        present()
    mean = (time.perf_counter_ns() - start) // frames
    sdl.SDL_Quit()
    print("window present: %d ns a frame (%dx%d, %d frames, SDL software renderer)" % (mean, width, height, frames))


if __name__ == "__main__":
    main()
