// Texture upload for the OpenGL ES 2.0 and 3.0 back ends: the GL format of each texture format, the choice
// between uploading as is, converting to another uncompressed format or decompressing on the CPU, mip
// level order and sizes, cube maps, 3D textures, sub-rectangles and the GPU memory records. The thread
// owning the current GL context only.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/TextureFormat.h"

// The back end's texture record in the texture map: the second int32_t is the GL name.
struct GLESTextureRecord
{
    int32_t dimension;
    int32_t name;
};

// 0 when the texture has no GL name yet.
uint32_t GetGLESTextureName(TextureID texture);
// Generates and enters a GL name when the texture has none.
uint32_t EnsureGLESTextureName(TextureID texture);
// Enters a GL name made elsewhere (the shell's surfaces); the texture map entry is made or updated.
void SetGLESTextureName(TextureID texture, uint32_t name);
// Deletes the GL texture, its record and its memory record.
void DeleteGLESTexture(TextureID texture);

// OpenGL ES 2.0: what a format is uploaded as.
struct UploadFormatChoice
{
    TextureFormat uploadFormat;
    bool isCompressedUpload;
    bool mustDecompress;
};
UploadFormatChoice ChooseUploadFormat(TextureFormat format);

// colorSpace 1 or 2 selects the sRGB form of the format where it has one.
void UploadTexture2DGLES20(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize, int32_t width,
                           int32_t height, TextureFormat format, int32_t mipCount, uint32_t uploadFlags,
                           int32_t skipMipLevels, int32_t colorSpace);
void UploadTextureSubData2DGLES20(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                  int32_t y, int32_t width, int32_t height, TextureFormat format, int32_t colorSpace);
void UploadTextureCubeGLES20(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                             int32_t size, TextureFormat format, int32_t mipCount, uint32_t uploadFlags,
                             int32_t colorSpace);
void UploadTexture3DGLES20(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                           int32_t depth, TextureFormat format, int32_t mipCount, uint32_t uploadFlags);

// OpenGL ES 3.0. dimension: 2 (2D), 3 (3D) or 4 (cube) as the device's texture dimensions.
void UploadTexture2DGLES30(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize, int32_t width,
                           int32_t height, TextureFormat format, int32_t mipCount, uint32_t uploadFlags,
                           int32_t skipMipLevels, int32_t colorSpace);
void UploadTextureSubData2DGLES30(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                  int32_t y, int32_t width, int32_t height, TextureFormat format, int32_t colorSpace);
void UploadTextureCubeGLES30(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                             int32_t size, TextureFormat format, int32_t mipCount, uint32_t uploadFlags,
                             int32_t colorSpace);
void UploadTexture3DGLES30(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                           int32_t depth, TextureFormat format, int32_t mipCount, uint32_t uploadFlags);

// The 3.0 family name of a compressed format for messages ("PVRTC", "DXT", "ETC1", "ATC", "ETC2", "EAC",
// otherwise "UNKNOWN").
const char* CompressedFamilyNameGLES30(TextureFormat format);
