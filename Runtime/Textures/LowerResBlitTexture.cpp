// The lower-resolution blit texture.
#include "Runtime/Textures/LowerResBlitTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"

// Sets the size, texel size and device registration of the wrapped target in one call; negative
// sizes become 0, and a size of 0 gives texel size 1 instead of a division by zero.
void LowerResBlitTexture::SetBlitTarget(int32_t width, int32_t height, intptr_t nativeTexture, bool flipVertical)
{
    m_Width = width > 0 ? width : 0;
    m_Height = height > 0 ? height : 0;
    const float texelX = m_Width > 0 ? 1.0f / float(m_Width) : 1.0f;
    const float texelY = m_Height > 0 ? 1.0f / float(m_Height) : 1.0f;
    SetTexelSize(texelX, flipVertical ? -texelY : texelY);
    if (nativeTexture != 0 && IsGfxDevice() && m_TexID.m_ID != 0)
        GetGfxDevice().UpdateExternalTextureFromNative(m_TexID, nativeTexture);
}
