// RenderTexture (ClassID 84): a texture that cameras draw into. So far only its size, which a camera's
// pixel rectangle follows; no device surface is made and nothing is drawn into it (docs/stand-ins.md).
// Main thread.
#pragma once

#include <cstdint>

#include "Runtime/Textures/Texture.h"

class RenderTexture : public Texture
{
public:
    static constexpr int kClassID = 84;

    RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int VirtualGetClassID() const override { return kClassID; }
    int GetDimension() const override { return 2; }
    // No pixels are kept: there is nothing to extract.
    bool ExtractImage(ImageView*, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    // A negative size is stored as 0.
    void SetWidth(int32_t width) { m_Width = width < 0 ? 0 : width; }
    void SetHeight(int32_t height) { m_Height = height < 0 ? 0 : height; }

    static void RegisterClass();

private:
    int32_t m_Width = 256;
    int32_t m_Height = 256;
};

void RegisterClass_RenderTexture();
