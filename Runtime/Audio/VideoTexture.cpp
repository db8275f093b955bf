// Video textures and the webcam texture over the shell's camera capture.
#include "Runtime/Audio/VideoTexture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Audio/CameraCaptureServices.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
// Each BaseVideoTexture is in this list from its constructor to its destructor. The list is a
// function-local static, so it exists by the time the first texture is added, whatever the order
// of static initialization.
std::vector<BaseVideoTexture*>& VideoTextureList()
{
    static std::vector<BaseVideoTexture*> list;
    return list;
}

// Smallest power of two that is not below the value: 640 gives 1024, 512 stays 512, and zero or
// less gives 0. Doubling stops at 2^30, since one more would overflow an int; a larger value comes
// back unchanged.
int NextPowerOfTwo(int value)
{
    if (value <= 0)
        return 0;
    int p = 1;
    while (p < value && p <= INT_MAX / 2)
        p *= 2;
    return p < value ? value : p;
}

void LogError(const char* message) { LogMessage(message, 0, "", 0, LogModeError, 0); }

// The texture's stored colour space counts only while the active colour space is 1; otherwise 0 is
// passed to the device.
int ColorSpaceOf(const Texture& texture) { return GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : 0; }
} // namespace

// ---- BaseVideoTexture ----

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    VideoTextureList().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    FreeImageBuffer();
    // Leaving the list here keeps the static loops from reaching a destroyed texture.
    std::erase(VideoTextureList(), this);
    if (IsGfxDevice() && m_TexID.IsValid())
        GetGfxDevice().DeleteTexture(m_TexID);
}

const std::vector<BaseVideoTexture*>& BaseVideoTexture::GetVideoTextures() { return VideoTextureList(); }

void BaseVideoTexture::UpdateAll()
{
    // The loop runs over a copy, because a texture created during an update would add to the list
    // and could invalidate its iterators.
    const std::vector<BaseVideoTexture*> list = VideoTextureList();
    for (BaseVideoTexture* texture : list)
    {
        // Cleared for paused and stopped textures too, so the flag never carries over from an
        // earlier frame; an update that finds a new picture sets it again.
        texture->m_UpdatedThisFrame = false;
        if (texture->IsPlaying())
            texture->UpdateVideoTexture();
    }
}

void BaseVideoTexture::PauseAll()
{
    const std::vector<BaseVideoTexture*> list = VideoTextureList();
    for (BaseVideoTexture* texture : list)
        texture->Pause();
}

void BaseVideoTexture::StopAll()
{
    const std::vector<BaseVideoTexture*> list = VideoTextureList();
    for (BaseVideoTexture* texture : list)
        texture->Stop();
}

// Frees the allocation and not m_ImageBuffer, which may point one row into the block. Both
// pointers are nulled, so a second call, such as the base destructor's after WebCamTexture::Stop,
// does nothing.
void BaseVideoTexture::FreeImageBuffer()
{
    if (m_ImageAllocation != nullptr)
        VORNA_FREE(GetMemoryLabel(), m_ImageAllocation);
    m_ImageAllocation = nullptr;
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::ReleaseVideoMemory() { FreeImageBuffer(); }

bool BaseVideoTexture::ExtractImage(ImageView* destination, int) const
{
    if (m_ImageBuffer == nullptr || destination == nullptr)
        return false;
    // The source is as large as the video, but its stride is that of the buffer, which may be one
    // pixel wider; the extra column and row are left out of the blit.
    ImageView source(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, TextureFormat(GetBufferTextureFormat()),
                     m_ImageBuffer);
    destination->BlitImage(source, BlitExact);
    return true;
}

// Without non-power-of-two support the device size is rounded up and the buffer gets one extra
// column and row where there is room. A 640 x 480 video then has a 1024 x 512 device texture and a
// 641 x 481 buffer; with support all three are 640 x 480. A failed size check returns before the
// upload, with the new sizes stored and the old buffer already freed.
void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    if (width < 0 || height < 0)
    {
        LogError("A video texture cannot have a negative size.");
        return;
    }
    m_VideoWidth = width;
    m_VideoHeight = height;
    const bool npot = HasNPOTTextureSupport(false);
    m_PaddedWidth = npot ? width : NextPowerOfTwo(width);
    m_PaddedHeight = npot ? height : NextPowerOfTwo(height);
    m_BufferWidth = m_VideoWidth >= m_PaddedWidth ? m_PaddedWidth : m_VideoWidth + 1;
    m_BufferHeight = m_VideoHeight >= m_PaddedHeight ? m_PaddedHeight : m_VideoHeight + 1;
    if (m_IsReadable)
    {
        FreeImageBuffer();
        // The row count is increased by one as an int below, so INT_MAX has to be turned away
        // first.
        if (m_BufferHeight == INT_MAX)
        {
            LogError("integer overflow in addition");
            return;
        }
        // One row more than the buffer's height is counted, for the spare row in front: 641 x 481
        // needs 641 x 482 = 308962 pixels, or 1235848 bytes. The 64-bit product cannot wrap before
        // it is compared with the limits.
        const uint64_t pixels = uint64_t(m_BufferWidth) * uint64_t(m_BufferHeight + 1);
        if (pixels > uint64_t(std::numeric_limits<size_t>::max() / 4) || pixels > uint64_t(INT_MAX) ||
            pixels * 4 > uint64_t(INT_MAX))
        {
            LogError("integer overflow in multiplication");
            return;
        }
        if (pixels > 0)
        {
            m_ImageAllocation = VORNA_MALLOC_ALIGNED(GetMemoryLabel(), size_t(pixels) * 4, 16);
            m_ImageBuffer = static_cast<uint32_t*>(m_ImageAllocation) + m_BufferWidth;
            // In memory 255u is the bytes 255, 0, 0, 0 on a little-endian device, which is opaque
            // black in the alpha-first format 5. The spare row is not filled.
            std::fill(m_ImageBuffer, m_ImageBuffer + size_t(m_BufferWidth) * size_t(m_BufferHeight), 255u);
        }
    }
    UploadTexture();
}

void BaseVideoTexture::UploadTexture()
{
    const int colorSpace = ColorSpaceOf(*this);
    if (m_IsReadable && IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        auto upload = [&](const uint32_t* pixels)
        {
            // The device texture is deleted and uploaded anew under the same id, then the id is
            // mapped to this object again.
            device.DeleteTexture(m_TexID);
            device.UploadTexture2D(m_TexID, 2, reinterpret_cast<const uint8_t*>(pixels),
                                   m_PaddedWidth * m_PaddedHeight * 4, m_PaddedWidth, m_PaddedHeight,
                                   GetBufferTextureFormat(), 1, 1, 0, 0, colorSpace);
            AddTextureIdMapEntry(m_TexID, this);
        };
        // The buffer can be handed over directly only when its rows are exactly as long as the
        // device texture's. Otherwise, as with 641 against 1024, a black picture of the full
        // device size is uploaded instead.
        if (m_PaddedWidth == m_BufferWidth && m_PaddedHeight == m_BufferHeight)
        {
            if (m_ImageBuffer != nullptr)
                upload(m_ImageBuffer);
        }
        else
        {
            const std::vector<uint32_t> black(size_t(m_PaddedWidth) * size_t(m_PaddedHeight), 255u);
            upload(black.data());
        }
        m_UpdatedThisFrame = true;
    }
    else if (m_IsReadable)
        m_UpdatedThisFrame = true;
    if (IsGfxDevice())
        GetGfxDevice().SetTextureParams(m_TexID, 2, 1, 1, 1, false, colorSpace);
    // Scales texture coordinates to the part of the device texture the video covers: 640 x 480 in
    // 1024 x 512 gives 0.625 and 0.9375. A zero size falls back to 1 to avoid dividing by zero.
    SetUVScale(m_PaddedWidth > 0 ? float(m_VideoWidth) / float(m_PaddedWidth) : 1.0f,
               m_PaddedHeight > 0 ? float(m_VideoHeight) / float(m_PaddedHeight) : 1.0f);
}

// ---- WebCamTexture ----

WebCamTexture::~WebCamTexture()
{
    // The shell never writes into a freed frame record: the capture ends first.
    if (m_IsCreated)
        WebCamTexture::Stop();
    delete m_CaptureFrame;
    m_CaptureFrame = nullptr;
}

// A device's position in this list is the index that Create passes to the shell, so no entry may
// be skipped or moved, not even one without a name.
std::vector<WebCamDevice> WebCamTexture::GetDeviceList()
{
    std::vector<WebCamDevice> devices;
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    if (capture == nullptr)
        return devices;
    capture->ListDevices(&devices,
                         [](void* context, const char* name, bool front)
                         {
                             auto& list = *static_cast<std::vector<WebCamDevice>*>(context);
                             std::string unique = name != nullptr ? name : "";
                             int counter = 1;
                             // Suffixes add up on the same string: three devices called "Cam"
                             // become "Cam", "Cam 1" and "Cam 1 2".
                             while (std::any_of(list.begin(), list.end(),
                                                [&](const WebCamDevice& d) { return d.name == unique; }))
                                 unique += " " + std::to_string(counter++);
                             list.push_back(WebCamDevice{unique, front});
                         });
    return devices;
}

// The name is compared with the unique names from GetDeviceList, suffix included, and must match
// exactly.
int WebCamTexture::FindDevice(const std::string& name)
{
    const std::vector<WebCamDevice> devices = GetDeviceList();
    if (!name.empty())
    {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return int(i);
        LogError(("Cannot find webcam device " + name + ".").c_str());
        return -1;
    }
    if (!devices.empty())
        return 0;
    LogError("No available webcams are found. Either there is no webcam connected, or they are all in use by other "
             "applications (like Skype).");
    return -1;
}

// Marks the frame for two independent readers: newFrame is taken by UpdateVideoTexture, while a
// cleared bufferCurrent makes the next GetImageBuffer copy the pixels again. The picture itself is
// only bound to the texture id here, not copied.
void WebCamTexture::FrameArrived(uintptr_t nativeTexture, void* frameRecord)
{
    auto* record = static_cast<CaptureFrame*>(frameRecord);
    if (record == nullptr)
        return;
    record->nativeTexture = nativeTexture;
    record->newFrame = 1;
    record->bufferCurrent = 0;
    if (IsGfxDevice() && nativeTexture != 0)
        GetGfxDevice().UpdateExternalTextureFromNative(record->textureID, intptr_t(nativeTexture));
}

// Makes the frame record and its controller together; m_IsCreated is true only while both exist,
// which is why other methods use the record after testing that flag alone.
bool WebCamTexture::Create()
{
    // Frames come as native textures, so InitVideoMemory and UploadTexture must not make or upload
    // a CPU picture for this texture.
    m_IsReadable = false;
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    const int index = FindDevice(m_DeviceName);
    if (index < 0 || capture == nullptr)
        return false;
    capture->SetFrameCallback(&WebCamTexture::FrameArrived);
    delete m_CaptureFrame;
    m_CaptureFrame = new CaptureFrame();
    m_CaptureFrame->controller =
        capture->Create(index, m_RequestedWidth, m_RequestedHeight, int32_t(m_RequestedFPS), m_CaptureFrame);
    m_CaptureFrame->textureID = m_TexID;
    m_IsCreated = m_CaptureFrame->controller != nullptr;
    if (!m_IsCreated)
    {
        delete m_CaptureFrame; // nothing holds the record without a controller
        m_CaptureFrame = nullptr;
        BaseVideoTexture::Stop();
    }
    return m_IsCreated;
}

void WebCamTexture::Play()
{
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    if (m_IsCreated && capture != nullptr)
        capture->Start(m_CaptureFrame->controller);
    else if (Create())
        capture->Start(m_CaptureFrame->controller);
    m_IsPlaying = true;
}

// The controller and record are kept, so a later Play restarts the same capture without looking up
// the device again.
void WebCamTexture::Pause()
{
    if (m_IsCreated)
        if (const CameraCaptureServices* capture = FindCameraCaptureServices())
            capture->Pause(m_CaptureFrame->controller);
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_IsCreated)
    {
        // The shell holds the record as its user data, so the capture has to end before the record
        // is deleted.
        if (const CameraCaptureServices* capture = FindCameraCaptureServices())
            capture->Stop(m_CaptureFrame->controller);
        delete m_CaptureFrame;
        m_CaptureFrame = nullptr;
        m_IsCreated = false;
        FreeImageBuffer();
    }
    m_IsPlaying = false;
}

void WebCamTexture::UpdateVideoTexture()
{
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    // Without a new frame the method leaves m_UpdatedThisFrame as UpdateAll cleared it.
    if (!m_IsCreated || m_CaptureFrame == nullptr || m_CaptureFrame->newFrame == 0 || capture == nullptr)
        return;
    uint32_t width = 0, height = 0;
    capture->GetExtents(m_CaptureFrame->controller, &width, &height);
    m_VideoWidth = int(std::min<uint32_t>(width, INT_MAX));
    m_VideoHeight = int(std::min<uint32_t>(height, INT_MAX));
    // The first frame gives the buffer and device sizes when nothing has set them yet; after that
    // only the video size follows the frame here.
    if (m_BufferWidth == 0 || m_BufferHeight == 0)
    {
        m_BufferWidth = m_PaddedWidth = m_VideoWidth;
        m_BufferHeight = m_PaddedHeight = m_VideoHeight;
    }
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        device.SetTexture(2, 0, 0, m_TexID, 2, std::numeric_limits<float>::infinity());
        device.SetTextureParams(m_TexID, 2, 1, 1, 1, false, 0);
    }
    m_UpdatedThisFrame = true;
    m_CaptureFrame->newFrame = 0;
}

// The frame's size is checked against the buffer before every copy: a buffer of another size is made anew.
uint32_t* WebCamTexture::GetImageBuffer()
{
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    // A frame is copied at most once: until FrameArrived clears bufferCurrent, repeated calls
    // return the same buffer. Without a running capture the result is whatever buffer exists,
    // possibly null.
    if (!m_IsCreated || m_CaptureFrame == nullptr || capture == nullptr || m_CaptureFrame->bufferCurrent != 0)
        return m_ImageBuffer;
    uint32_t width = 0, height = 0;
    capture->GetExtents(m_CaptureFrame->controller, &width, &height);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    // Before the first frame the extents are 0 x 0, so this path logs and returns null;
    // bufferCurrent stays 0 and the next call tries again. With width and height both limited to
    // INT_MAX, the 64-bit byte count cannot have wrapped. A 1920 x 1080 frame needs 8294400 bytes.
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX || bytes > uint64_t(INT_MAX))
    {
        LogError("The webcam frame has no size that an image buffer can hold.");
        return nullptr;
    }
    m_VideoWidth = int(width);
    m_VideoHeight = int(height);
    const bool fits = m_ImageBuffer != nullptr && m_PaddedWidth == m_VideoWidth && m_PaddedHeight == m_VideoHeight &&
                      m_BufferWidth == m_VideoWidth && m_BufferHeight == m_VideoHeight;
    if (!fits)
    {
        m_BufferWidth = m_PaddedWidth = m_VideoWidth;
        m_BufferHeight = m_PaddedHeight = m_VideoHeight;
        FreeImageBuffer();
        m_ImageAllocation = VORNA_MALLOC_ALIGNED(GetMemoryLabel(), size_t(bytes), 16);
        // There is no spare row in this block, so the buffer starts at the allocation itself.
        m_ImageBuffer = static_cast<uint32_t*>(m_ImageAllocation);
    }
    capture->ReadToMemory(m_CaptureFrame->controller, m_ImageBuffer, m_VideoWidth, m_VideoHeight);
    m_CaptureFrame->bufferCurrent = 1;
    return m_ImageBuffer;
}

int WebCamTexture::GetVideoRotationAngle() const
{
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    return m_IsCreated && capture != nullptr ? capture->VideoRotationDeg(m_CaptureFrame->controller) : 0;
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    return m_IsCreated && capture != nullptr && capture->IsFlipped(m_CaptureFrame->controller);
}

// Becoming readable is allowed whenever the texture is not playing; giving up readability also
// needs the shell's texture cache.
bool WebCamTexture::CanSetReadable(bool readable) const
{
    if (IsPlaying())
    {
        LogError("Can't change readable state while already playing.");
        return false;
    }
    const CameraCaptureServices* capture = FindCameraCaptureServices();
    if (readable || (capture != nullptr && capture->IsTextureCacheSupported()))
        return true;
    LogMessage("Can't change readable state because CVOpenGLESTextureCache is not supported.", 0, "", 0,
               LogModeWarning, 0);
    return false;
}

// The class is recorded directly under Texture: the two base classes in between declare no ClassID
// or RegisterClass of their own.
VORNA_REGISTER_CLASS(WebCamTexture, Texture, kConcrete)
