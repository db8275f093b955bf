// The scene the text component tests share: game objects with transforms, the camera and GUI classes, the
// mesh classes, fonts and materials registered with their message tables; a 200 x 100 window; objects made
// here are destroyed after each test. A hand-made static font: 'A' 10 and 'B' 6 pixels wide, lines 12 high.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"

// Classes are registered once per suite, since Make and Add create objects by class ID and need
// the registry. Each test then starts with its own font, material and render manager state. Make
// records the instance ID of what it creates, and TearDown works through that list backwards;
// components created through Add are not on it.
class TextSceneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterClass_Texture,
                        RegisterClass_Texture2D, RegisterClass_RenderTexture, RegisterClass_Camera,
                        RegisterClass_Mesh, RegisterClass_MeshFilter, RegisterClass_Renderer,
                        RegisterClass_MeshRenderer, RegisterClass_Material, RegisterClass_Font,
                        RegisterClass_TextMesh, RegisterClass_GUIElement, RegisterClass_GUITexture,
                        RegisterClass_GUIText, RegisterClass_GUILayer});
        FinishWithMessageTables(builder);
    }
    static void TearDownTestSuite()
    {
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }

    void SetUp() override
    {
        ClearGUIElementRegistry();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        // The glyphs and metrics are filled in before AwakeAfterLoad, which works on the stored
        // fields. m_Material is not linked to this font; a test that needs a link sets it.
        m_Font = Make<Font>();
        m_Font->m_CharacterRects = {Glyph(u'A', 10), Glyph(u'B', 6)};
        m_Font->m_LineSpacing = 12;
        m_Font->m_FontSize = 10;
        m_Font->AwakeAfterLoad(0);
        m_Material = Make<Material>();
    }
    void TearDown() override
    {
        // The cache is emptied while the fonts its entries were built from still exist.
        CachedTextMesh::Flush();
        // Later objects may refer to earlier ones, so the newest goes first. Looking each ID up
        // again skips objects that are already gone, where a stored pointer would dangle.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectImmediate(object, true);
        m_Made.clear();
        ClearGUIElementRegistry();
        SetDefaultFontProvider(nullptr);
        // This comes after the objects, cameras among them, have been destroyed.
        RenderManager::Destroy();
    }

    // The quad is as wide as the advance, so a line's bounds are the sum of its widths: "ABA"
    // gives 10 + 6 + 10 = 26 pixels.
    static CharacterInfo Glyph(char16_t code, float width)
    {
        CharacterInfo info;
        info.index = code;
        info.width = width;
        info.vert = Rectf(0.0f, 0.0f, width, -10.0f);
        info.uv = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
        return info;
    }

    // T's class must be in the list registered by SetUpTestSuite, and the cast relies on kClassID
    // naming exactly T. The fixture destroys the object, so callers must not keep it beyond the
    // test.
    template <class T>
    T* Make()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Made.push_back(object->GetInstanceID());
        object->Reset();
        return object;
    }

    GameObject* MakeObject(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1), uint32_t layer = 0)
    {
        auto* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        // The transform has to be added before the position and scale can be set through
        // GetTransform.
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        go->GetTransform().SetLocalPosition(position);
        go->GetTransform().SetLocalScale(scale);
        go->SetLayer(layer);
        return go;
    }
    // The error text is dropped, so a caller that depends on the component should check the result
    // for null.
    template <class T>
    T* Add(GameObject& go)
    {
        std::string error;
        return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
    }

    Font* m_Font = nullptr;
    Material* m_Material = nullptr;
    // Instance IDs in order of creation, not pointers, because a test may destroy an object
    // itself.
    std::vector<int32_t> m_Made;
};
