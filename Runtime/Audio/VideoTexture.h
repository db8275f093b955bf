// Video textures: BaseVideoTexture (a Texture whose picture comes from a running video source: frame and
// device sizes, an optional CPU copy of the frame, the playing state, membership in the one list of video
// textures the audio module updates, pauses and stops) and WebCamTexture (ClassID 158), the picture of a
// device camera through the shell's camera capture (Runtime/Audio/CameraCaptureServices.h): each frame arrives as
// a native texture bound to the texture's id, and a CPU copy is made only when the image buffer is asked
// for. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Textures/Texture.h"

class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageView* destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    int GetMemoryUsage() const override { return m_PaddedWidth * m_PaddedHeight * 4; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The frame size, the device size and a cleared image buffer (when readable), then the upload.
    virtual void InitVideoMemory(int width, int height);
    virtual void ReleaseVideoMemory();
    virtual uint32_t* GetImageBuffer() { return m_ImageBuffer; }
    virtual void UpdateVideoTexture() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    // 5: bytes alpha, red, green, blue; the webcam's is 14: blue, green, red, alpha.
    virtual int GetBufferTextureFormat() const { return 5; }
    virtual bool CanSetReadable(bool readable) const { return readable; }

    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }
    bool IsReadable() const { return m_IsReadable; }
    void SetReadable(bool readable) { m_IsReadable = readable; }
    bool GetUpdatedThisFrame() const { return m_UpdatedThisFrame; }
    void SetUpdatedThisFrame(bool updated) { m_UpdatedThisFrame = updated; }

    // Every video texture, oldest first.
    static const std::vector<BaseVideoTexture*>& GetVideoTextures();
    // The audio module's per-frame update, level-load pause and quit.
    static void UpdateAll();
    static void PauseAll();
    static void StopAll();

protected:
    void UploadTexture();
    void FreeImageBuffer();

    uint32_t* m_ImageBuffer = nullptr;
    void* m_ImageAllocation = nullptr; // the block m_ImageBuffer lies in (one spare row in front, or none)
    int m_VideoWidth = 16, m_VideoHeight = 16;
    int m_PaddedWidth = 16, m_PaddedHeight = 16;
    int m_BufferWidth = 0, m_BufferHeight = 0;
    bool m_IsPlaying = false;
    bool m_UpdatedThisFrame = false;
    bool m_IsReadable = true;
};

class BaseWebCamTexture : public BaseVideoTexture
{
public:
    using BaseVideoTexture::BaseVideoTexture;
    int m_RequestedWidth = 0, m_RequestedHeight = 0;
    float m_RequestedFPS = 0;
    std::string m_DeviceName;
};

struct WebCamDevice
{
    std::string name;
    bool isFrontFacing = false;
};

class WebCamTexture : public BaseWebCamTexture
{
public:
    static constexpr int kClassID = 158;
    // What the shell's capture hands frames through.
    struct CaptureFrame
    {
        void* controller = nullptr;
        uintptr_t nativeTexture = 0;
        TextureID textureID;
        uint8_t newFrame = 0;
        uint8_t bufferCurrent = 0;
    };

    WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseWebCamTexture(label, mode) {}
    ~WebCamTexture() override;
    int VirtualGetClassID() const override { return kClassID; }

    uint32_t* GetImageBuffer() override;
    void UpdateVideoTexture() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override { return 14; }
    bool CanSetReadable(bool readable) const override;
    bool IsCreated() const { return m_IsCreated; }
    const CaptureFrame* GetCaptureFrame() const { return m_CaptureFrame; }

    // The capture devices, names made unique (" 1", " 2" ... appended while an earlier entry has the name).
    static std::vector<WebCamDevice> GetDeviceList();
    // The index of the named device (empty: the first), or -1 with the error.
    static int FindDevice(const std::string& name);
    // The shell's frame callback.
    static void FrameArrived(uintptr_t nativeTexture, void* frameRecord);

    static void RegisterClass();

private:
    bool Create();
    bool m_IsCreated = false;
    CaptureFrame* m_CaptureFrame = nullptr;
};

void RegisterClass_WebCamTexture();
