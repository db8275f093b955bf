// VornaEngine.UserAuthorizationDialog's start: the window rectangle centred on the screen, or an error
// and an immediate denial when the screen cannot hold the window.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Dialog = VornaEngine_UserAuthorizationDialog_t;

namespace
{
constexpr int32_t kWidth = 385;
constexpr int32_t kHeight = 155;
} // namespace

void VornaEngine_UserAuthorizationDialog_Start(Dialog* self, const ZentuMethod*)
{
    const int32_t width = Call_VornaEngine_Screen_get_width();
    const int32_t height = Call_VornaEngine_Screen_get_height();
    if (width < kWidth || height < kHeight)
    {
        Call_VornaEngine_Debug_LogError_Object(reinterpret_cast<System_Object_t*>(zentu::vm::ZentuStringNewFromCString(
            "The screen is too small to show the user authorization dialog; the request is denied.")));
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean(false);
    }
    // Halves truncated toward zero.
    self->windowRect.m_XMin = static_cast<float>(width / 2 - 192);
    self->windowRect.m_YMin = static_cast<float>(height / 2 - 77);
    self->windowRect.m_Width = static_cast<float>(kWidth);
    self->windowRect.m_Height = static_cast<float>(kHeight);
}
