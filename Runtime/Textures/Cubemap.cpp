// The cube map: face checks, the cube upload and the faces' mip chains.
#include "Runtime/Textures/Cubemap.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Textures/MipMap.h"

namespace
{
bool IsPowerOfTwoSide(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }
} // namespace

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(6) {}

bool Cubemap::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t,
                          intptr_t nativeTexture)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
    {
        ErrorString("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorString("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, 6, nativeTexture);
}

void Cubemap::UploadTexture(bool fullUpload)
{
    if (m_Data.empty())
    {
        ErrorString("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (!IsGfxDevice() || m_TexID.m_ID == 0)
        return;
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6)
        ErrorString("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
    // The device reads six faces: a stored cube map with fewer images is not sent past its data.
    if (uint64_t(m_CompleteImageSize) * 6u > m_Data.size())
        return;
    const int32_t colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    GetGfxDevice().UploadTextureCube(m_TexID, m_Data.data(), 6 * m_CompleteImageSize, m_CompleteImageSize,
                                     GetGLWidth(), m_TextureFormat, CountMipmaps(),
                                     (fullUpload || !m_Uploaded) ? 1u : 0u, colorSpace);
    AddTextureIdMapEntry(m_TexID, this);
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_Uploaded = true;
    if (!m_IsReadable)
    {
        std::vector<uint8_t>().swap(m_Data);
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (m_Data.empty() || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != 6)
    {
        ErrorString("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    for (int32_t face = 0; face < 6; ++face)
        CreateMipMap(m_Data.data() + size_t(face) * size_t(m_CompleteImageSize), m_Width, m_Width, 1,
                     m_TextureFormat);
}

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Texture2D::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Cubemap)
VORNA_REGISTER_CLASS(Cubemap, Texture2D, kConcrete)
