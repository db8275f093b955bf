// GPU skinning on OpenGL ES 3.0: a vertex shader made for the mesh's layout and bone count blends up to four
// bone matrices per vertex and transform feedback writes the results into the destination GLES3VBO's
// stream 0, with rasterisation off. Bone matrices reach the shader as a uniform array, a pooled uniform
// buffer or a floating-point texture, chosen by the bone count and the limits. The program cache and the
// passes queued for the frame are process-wide. The thread owning the GL context only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"

class DataBufferGLES30;

enum TFMethodKind : int32_t
{
    kTFMethodUniform = 0,
    kTFMethodUniformBuffer = 1,
    kTFMethodTexture = 2,
};

// How bone matrices reach the skinning shader: three rows of each bone as three vec4, 12 floats per bone.
class TFMethod
{
public:
    explicit TFMethod(int32_t kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    virtual float* BeginBoneUpdate(int32_t floatCount) = 0;
    virtual void EndBoneUpdate() = 0;
    virtual void BindBones(int32_t location) = 0;
    virtual void AfterSkinningPass() = 0;
    virtual bool SupportsBoneCount(int32_t count) const = 0;
    // After a context loss: the GL objects are dropped without GL calls on them.
    virtual void ForgetGLObjects() {}
    int32_t GetKind() const { return m_Kind; }

private:
    int32_t m_Kind;
};

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kTFMethodUniform) {}
    float* BeginBoneUpdate(int32_t floatCount) override;
    void EndBoneUpdate() override {}
    void BindBones(int32_t location) override;
    void AfterSkinningPass() override {}
    bool SupportsBoneCount(int32_t count) const override;

private:
    std::vector<float> m_Bones;
};

class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* BeginBoneUpdate(int32_t floatCount) override;
    void EndBoneUpdate() override;
    void BindBones(int32_t location) override;
    void AfterSkinningPass() override;
    bool SupportsBoneCount(int32_t count) const override;
    void ForgetGLObjects() override;

private:
    DataBufferGLES30* m_Buffer = nullptr;
    int32_t m_FloatCount = 0;
    bool m_Mapped = false;
};

class TextureTFMethod : public TFMethod
{
public:
    TextureTFMethod();
    ~TextureTFMethod() override;
    float* BeginBoneUpdate(int32_t floatCount) override;
    void EndBoneUpdate() override;
    void BindBones(int32_t location) override;
    void AfterSkinningPass() override;
    bool SupportsBoneCount(int32_t count) const override;
    void ForgetGLObjects() override;

private:
    uint32_t m_Textures[3] = {0, 0, 0};
    int32_t m_Heights[3] = {0, 0, 0};
    int32_t m_Current = 0;
    int32_t m_BoneCount = 0;
};

// One cached skinning program: per (channels, bones per vertex, method, aligned bone count).
struct TFProgramGLES30
{
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    int32_t bonesLocation = -1; // uniform location, or the block index of the uniform-buffer method
    int32_t attribVertex = -1, attribNormal = -1, attribTangent = -1, attribBoneIndices = -1, attribBoneWeights = -1;
};

class TransformFeedbackSkinningInfo : public GPUSkinningInfo
{
public:
    TransformFeedbackSkinningInfo();
    ~TransformFeedbackSkinningInfo() override;
    TransformFeedbackSkinningInfo(const TransformFeedbackSkinningInfo&) = delete;
    TransformFeedbackSkinningInfo& operator=(const TransformFeedbackSkinningInfo&) = delete;

    void UpdateSourceData(const void* vertices, const void* boneInfluences, bool dirty) override;
    void UpdateBonePoses(int32_t boneCount, const float* poses) override;
    void SkinOnGPU(bool lastThisFrame) override;

    // Runs one queued pass (the batch of SkinOnGPU with lastThisFrame).
    void RunPass();
    // 4-byte units of one source record.
    int32_t RecordUnits() const;
    TFMethod* GetMethod() const { return m_Method; }
    int32_t GetAlignedBoneCount() const { return m_BoneCount; }
    const TFProgramGLES30* GetProgram() const { return m_Program; }
    uint32_t GetSourceBuffer() const { return m_SourceBuffer; }

    // After a context loss: every GL object (source buffer, vertex array, transform feedback, the bone method's
    // buffers) is dropped without GL calls; the next bone update makes them again, the source from the kept copy.
    void ForgetGLObjects();

private:
    void EnsureProgramAndVertexArray();
    void UploadSourceRecords();

    uint32_t m_SourceBuffer = 0;
    int32_t m_SourceCapacity = 0;
    // The last source records uploaded, kept to make the source buffer again after a context loss (the
    // renderer hands the source over only when the mesh changes).
    std::vector<uint32_t> m_SourceRecords;
    TFMethod* m_Method = nullptr; // owned
    int32_t m_BoneCount = 0;
    uint32_t m_VertexArray = 0;
    uint32_t m_TransformFeedback = 0;
    const TFProgramGLES30* m_Program = nullptr;
};

// The text of the skinning vertex shader for a layout (channel mask), bones per vertex, method and aligned
// bone count.
std::string GenerateSkinningVertexShaderGLES30(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                               int32_t boneCount);
// Passes queued and not yet run (tests, diagnostics).
int32_t PendingSkinningPassCountGLES30();
size_t CachedSkinningProgramCountGLES30();
// Deletes every cached program and vertex shader and the shared fragment shader (device shut-down); after a
// context loss the names are forgotten without GL calls.
void ShutdownTransformFeedbackSkinningGLES30(bool deleteGLObjects = true);
// After a context loss: every skinning info forgets its GL objects and the program cache and queued passes are
// dropped, all without GL calls; programs are made again on the next bone update.
void ForgetTransformFeedbackSkinningGLES30();
