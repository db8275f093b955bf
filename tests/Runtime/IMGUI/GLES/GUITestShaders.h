// What the GUI's drawing tests on the ES device share: the three GUI shaders by file name, the look-up they
// install with SetGUIShaderLookup, and the half-open rectangle test of an expected pixel.
#pragma once

#include <map>
#include <string>

class Shader;

constexpr const char* kGUITestShaderFiles[] = {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                                               "Internal-GUITextureBlit.shader"};

inline std::map<std::string, Shader*>& GUITestShaders()
{
    static std::map<std::string, Shader*> shaders;
    return shaders;
}
inline Shader* FindGUITestShader(const char* path)
{
    auto it = GUITestShaders().find(path);
    return it != GUITestShaders().end() ? it->second : nullptr;
}

// x from x0 inclusive to x1 exclusive, y likewise.
inline bool InsideRect(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
