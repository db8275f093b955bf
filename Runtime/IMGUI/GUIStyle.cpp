// The process-wide font of styles that name none.
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
int32_t s_DefaultFont = 0;
} // namespace

void SetGUIStyleDefaultFont(int32_t fontInstanceID) { s_DefaultFont = fontInstanceID; }
int32_t GetGUIStyleDefaultFont() { return s_DefaultFont; }
