// The texture that wraps a lower-resolution render target so that it can be drawn onto the screen: no
// storage of its own; a 2D texture without mip maps whose size and texel size are the blit's, and whose
// device texture is the target's native texture, registered for its id. The screen manager makes one on
// first use. Main thread.
#pragma once

#include <cstdint>

#include "Runtime/Textures/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageView*, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The target's size (texel size 1 / width, 1 / height; flipVertical negates the vertical one) and its native
    // texture, registered with the device for this texture's id (0 leaves the registration alone).
    void SetBlitTarget(int32_t width, int32_t height, intptr_t nativeTexture, bool flipVertical = false);

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
