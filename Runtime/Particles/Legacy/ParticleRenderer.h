// ParticleRenderer (ClassID 26): draws the legacy particles of its GameObject's emitter, one quad per
// particle (camera-facing, sorted, stretched forward or backward, or flat), in one dynamic-buffer chunk per
// 5,333 particles. It takes part in the renderer scene only while its emitter has particles. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"

class Camera;

enum LegacyStretchMode : int32_t
{
    kLegacyCameraFacing = 0,
    kLegacyForwardStretched = 1,
    kLegacySortedCameraFacing = 2,
    kLegacyBackwardStretched = 3,
    kLegacyFlatHorizontal = 4,
    kLegacyFlatVertical = 5,
};

// One quad corner, 36 bytes: view-space position, normal (0, 0, 1), colour, uv.
struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(LegacyParticleVertex) == 36, "a legacy particle vertex is 36 bytes");

// The constants of one draw.
struct LegacyParticleDrawParams
{
    Matrix4x4f view;                    // particle space to view space
    Vector3f cameraVelocity{0, 0, 0};   // particle space
    float limitConstant = 0.0f;         // largest size at view depth z: limitConstant + limitSlope z
    float limitSlope = 0.0f;
    Vector3f right{0, 0, 0}, up{0, 0, 0}; // flat modes, particle space
    int32_t mode = kLegacyCameraFacing;
    float lengthScale = 2.0f, velocityScale = 0.0f, cameraVelocityScale = 0.0f;
    float cycles = 1.0f;
    const Rectf* frames = nullptr; // sheet frames, null without a sheet
    int32_t frameCount = 0;
};

class ParticleRenderer : public Renderer
{
public:
    static constexpr int kClassID = 26;
    static constexpr uint32_t kChannels = 1 | 2 | 4 | 8;
    static constexpr uint64_t kMaxParticlesPerChunk = 5333;

    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;

    // The emitter's once-a-frame request: refresh the scene entry at the next scene update.
    void RequestSceneUpdate() { SetInUpdateList(true); }
    void BuildUVFrames();
    const std::vector<Rectf>& GetUVFrames() const { return m_UVFrames; }

    // The draw's constants for a camera and the emitter's particle space.
    LegacyParticleDrawParams MakeDrawParams(const Camera& camera, const Matrix4x4f& deviceView, bool worldSpace) const;
    // The four corners of every particle, in array order, into out (4 n vertices).
    static void WriteQuads(const LegacyParticleDrawParams& params, const LegacyParticleArray& particles,
                           LegacyParticleVertex* out);
    // Adjacent-swap sort, farthest first by the view depth without the view's translation.
    static void SortBackToFront(LegacyParticleArray& particles, const Matrix4x4f& view);

    int32_t m_StretchParticles = kLegacyCameraFacing;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f; // share of the viewport width
    int32_t m_XTile = 1, m_YTile = 1;
    float m_Cycles = 1.0f;
    float m_CameraVelocityScale = 0.0f;

private:
    std::vector<Rectf> m_UVFrames; // empty when the sheet has one tile
};

void RegisterClass_ParticleRenderer();

namespace legacy_particle_transfer
{
struct UVAnimationField
{
    int32_t& xTile;
    int32_t& yTile;
    float& cycles;
    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", kEditorFlag);
        transfer.Transfer(yTile, "y Tile", kEditorFlag);
        transfer.Transfer(cycles, "cycles", kEditorFlag);
    }
};
} // namespace legacy_particle_transfer

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    using namespace legacy_particle_transfer;
    Renderer::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", kEditorFlag);
    transfer.Transfer(m_LengthScale, "m_LengthScale", kEditorFlag);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    UVAnimationField sheet{m_XTile, m_YTile, m_Cycles};
    transfer.Transfer(sheet, "UV Animation");
}
