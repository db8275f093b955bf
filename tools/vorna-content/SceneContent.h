// The content builder's values of the scene classes: components attached to their game object, transforms
// placed, cameras, lights, mesh filters and renderers, meshes made from shapes, textures painted from
// patterns and materials given textures, atlases packed from such pictures, sprites cut from the atlases and
// sprite renderers showing them. The builder asks here before its own classes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Object;

// Resolves "<local id> [file]" (the file defaults to the declaring object's) to an object, or null.
using FindDeclaredObject = std::function<Object*(const std::string& reference)>;

enum SceneValueResult
{
    kSceneValueNotHandled = -1, // not a key of these classes: the builder's own keys apply
    kSceneValueRefused = 0,
    kSceneValueSet = 1
};

SceneValueResult SetSceneValue(Object& object, const std::string& key, const std::string& value,
                               const FindDeclaredObject& find);

// The text classes' values (text meshes, GUI texts); asked by SetSceneValue first.
SceneValueResult SetTextSceneValue(Object& object, const std::string& key, const std::string& value,
                                   const FindDeclaredObject& find);

// The particle classes' values (particle systems and their renderers, the legacy particle components);
// asked by SetSceneValue first.
SceneValueResult SetParticleSceneValue(Object& object, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find);

// The skinned classes' values (a bar mesh's shape, bind poses and bone weights, skinned mesh renderers);
// asked by SetSceneValue first.
SceneValueResult SetSkinnedSceneValue(Object& object, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find);

// The native canvas classes' values (rect transforms, canvases, canvas renderers); asked by SetSceneValue
// first.
SceneValueResult SetCanvasSceneValue(Object& object, const std::string& key, const std::string& value,
                                     const FindDeclaredObject& find);
// The physics classes' values and tags and layers (colliders, rigid bodies, the physics manager's gravity
// and layer matrix, the tag manager's tags and layer names, a game object's tag and layer by name); asked
// by SetSceneValue first.
SceneValueResult SetPhysicsSceneValue(Object& object, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find);
// The procedural classes' values (archive graph, material package, textures and inputs, texture outputs);
// asked by SetSceneValue first (ProceduralContent.cpp).
SceneValueResult SetProceduralSceneValue(Object& object, const std::string& key, const std::string& value,
                                         const FindDeclaredObject& find);
// The terrain data's values (its seeded ridge, splats, painted alpha map and base-map size); asked by
// SetSceneValue first (TerrainContent.cpp).
SceneValueResult SetTerrainSceneValue(Object& object, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find);
// The terrain data's details (patches, prototypes, painted counts, waving grass) and the wind zones' values;
// asked by SetSceneValue first (TerrainDetailContent.cpp).
SceneValueResult SetTerrainDetailSceneValue(Object& object, const std::string& key, const std::string& value,
                                            const FindDeclaredObject& find);

// The navigation classes' values (a navmesh drawn as a grid with holes, the level's settings, agents,
// obstacles, off-mesh links); asked by SetSceneValue first (NavigationContent.cpp).
SceneValueResult SetNavigationSceneValue(Object& object, const std::string& key, const std::string& value,
                                         const FindDeclaredObject& find);

// The network view's values (its observed component, synchronisation mode, scene view id); asked by SetSceneValue
// first (MultiplayerContent.cpp).
SceneValueResult SetMultiplayerSceneValue(Object& object, const std::string& key, const std::string& value,
                                          const FindDeclaredObject& find);

// The interactive cloth's and the cloth renderer's values (ClothContent.cpp); asked by SetPhysicsSceneValue.
SceneValueResult SetClothSceneValue(Object& object, const std::string& key, const std::string& value,
                                    const FindDeclaredObject& find);
// The joints', the character controller's and the wheel collider's values; asked by SetPhysicsSceneValue.
SceneValueResult SetJointSceneValue(Object& object, const std::string& key, const std::string& value,
                                    const FindDeclaredObject& find);
// The process's tags, layer names and the tag manager's sorting layers, kept while a build declares its own:
// a build starts from the built-in tags and layers and gives the caller's back when it ends.
struct TagRegistryState
{
    std::vector<std::pair<int, std::string>> userTags;
    std::vector<std::string> layerNames; // 32
    struct SortingLayer
    {
        std::string name;
        uint32_t userID = 0, uniqueID = 0;
    };
    bool hadTagManager = false;
    std::vector<SortingLayer> sortingLayers;
};
TagRegistryState SaveTagRegistryState();
void RestoreTagRegistryState(const TagRegistryState& state);
// Forgets the tags and layer names declared so far (the registry's built-in ones stay).
void ResetDeclaredTagsAndLayers();

// Exactly `count` blank-separated finite numbers in the C locale.
bool ParseSceneNumbers(const std::string& text, size_t count, std::vector<float>& values);
// The first word of a value (after any blanks, in the C locale) and the rest of its line after that word, as it
// is (its leading blank kept).
void SplitSceneWord(const std::string& text, std::string& word, std::string& rest);

// Where a picture went in the atlas that packed it: its rectangle in atlas pixels (y from the bottom) and the
// scale it was drawn at, per axis (the packed size over the picture's own: 1 unless the pictures did not fit
// the atlas's largest size and the packer shrank them). Whatever names pixels of the picture (a sprite's
// rectangle, border and pixels per unit, a sprite record) follows this rectangle and scale.
struct PackedPicture
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
};
// The pictures packed into an atlas texture (instance ids, in packing order) and where each went; false when
// the texture packed none.
bool GetPackedPictures(int32_t atlasInstanceID, std::vector<int32_t>& pictures, std::vector<PackedPicture>& places);
// The scale a packed sprite's picture was drawn at in its atlas (see PackedPicture); false for a sprite that
// is not packed.
bool GetPackedSpriteScale(int32_t spriteInstanceID, float& scaleX, float& scaleY);

// Forgets what one build gathered (the atlases' pictures, the occlusion bakes); the builder calls it before
// and after a build.
void ForgetSceneContent();
