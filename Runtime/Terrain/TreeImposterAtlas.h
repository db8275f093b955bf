// TreeImposterAtlas: the billboard pictures of a terrain's tree prototypes. Every prototype is drawn once, as
// seen from the current viewing angles, into its strip of a render texture by a hidden orthographic camera.
// While the view turns the pictures go into a texture without mipmaps; once the view has been still for 16
// refreshes they are drawn once more into a mipmapped texture, used until the view turns again. Owned by a
// tree drawer; main thread, called inside a camera's cull (it restores that camera as the current one).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Terrain/TreeStore.h"

class Camera;
class RenderTexture;

class TreeImposterAtlas
{
public:
    static constexpr int kHeight = 256;
    static constexpr int kLargestWidth = 2048;
    static constexpr int kSteadyRefreshes = 16;

    explicit TreeImposterAtlas(const TreeStore* store);
    ~TreeImposterAtlas();
    TreeImposterAtlas(const TreeImposterAtlas&) = delete;
    TreeImposterAtlas& operator=(const TreeImposterAtlas&) = delete;

    // For the camera being drawn: redraws the pictures when its angles changed (or they settled); true
    // when the current texture changed, so that the billboard material must take it.
    bool RefreshImposters(Camera& viewingCamera);
    // Draws the prototype into the rectangle (normalised) of the current texture.
    void RenderPrototypeImposter(const Rectf& rect, const TreeStore::PrototypeRecord& prototype);
    // The billboards' pitch factors from the last pitch.
    void GetPitchFactors(float& f1, float& f2) const;
    static RenderTexture* CreateImposterTexture(int width, int height, bool mipmaps);

    // The texture width for these prototype aspect ratios, with each prototype's rectangle.
    static int LayoutAtlas(const std::vector<float>& aspects, std::vector<Rectf>& rectangles);

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetCurrentTexture() const { return m_UsingB ? m_TextureB : m_TextureA; }
    bool IsUsingMipmappedTexture() const { return m_UsingB; }
    const std::vector<Rectf>& GetPrototypeRectangles() const { return m_Rectangles; }
    const Matrix4x4f& GetCameraToWorldMatrix() const { return m_CameraToWorld; }
    Camera* GetImposterCamera() const { return m_Camera; }
    int GetSteadyCount() const { return m_SteadyCount; }
    int GetWidth() const { return m_Width; }

private:
    void SetTarget(RenderTexture* texture);

    const TreeStore* m_Store; // not owned
    std::vector<Rectf> m_Rectangles;
    Camera* m_Camera = nullptr;         // the hidden "Imposter Camera"'s; its game object is owned
    RenderTexture* m_TextureA = nullptr; // owned, no mipmaps
    RenderTexture* m_TextureB = nullptr; // owned, mipmaps
    // The ids of what the atlas made, to delete only what still exists.
    int32_t m_CameraObjectID = 0;
    int32_t m_TextureAID = 0;
    int32_t m_TextureBID = 0;
    bool m_Supported = false;
    float m_LastPitch;
    float m_LastYaw;
    bool m_UsingB = true;
    int m_SteadyCount = 0;
    int m_Width = 0;
    Matrix4x4f m_CameraToWorld;
};
