// UI toolkit objects for the toolkit's tests: panels and flat-colour widgets on game objects, materials on
// the toolkit's shaders read from the project's content (registered by name as the player's shader list
// does), the draw calls the panels made, and their meshes read back through the engine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameScriptFixture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"
#include "tests/support/LiveObjects.h"

namespace ui_test
{
using V2 = VornaEngine_Vector2_t;
using V3 = VornaEngine_Vector3_t;
using V4 = VornaEngine_Vector4_t;
using Colour = VornaEngine_Color_t;
using PanelRef = Game_Panel_t*;
using WidgetRef = Game_Widget_t*;
using QuadRef = Game_FlatQuad_t*;
using DrawCallRef = Game_UIDrawCall_t*;
using TransformRef = VornaEngine_Transform_t*;

inline int32_t DrawCallCount(PanelRef p)
{
    return Call_System_Collections_Generic_List_1_Game_UIDrawCall_get_Count(p->drawCalls);
}
inline DrawCallRef DrawCallAt(PanelRef p, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_UIDrawCall_get_Item_Int32(p->drawCalls, i);
}
inline void SetLocal(TransformRef t, V3 p) { Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(t, p); }
inline V3 Local(TransformRef t) { return Call_VornaEngine_Transform_get_localPosition(t); }

// The screen the player's services report to the toolkit's tests: a size a test sets.
struct UITestScreen
{
    static int& Width()
    {
        static int width = 1024;
        return width;
    }
    static int& Height()
    {
        static int height = 768;
        return height;
    }
    static const PlayerScriptServices& Services()
    {
        static const PlayerScriptServices table = {[] { return 0; }, [] { return Width(); }, [] { return Height(); },
                                                   [] { return 160.0f; }, [](int) {}};
        return table;
    }
};

// The UI toolkit's ground of a test on the game's ground (GameScriptWorld), held by its fixture
// (VORNA_UI_TOOLKIT_HELPERS): the screen's size and the player's services, the script mapper the toolkit's
// shaders are registered in, the toolkit's lists started afresh, and at the end the draw calls' objects, the
// test's objects and what it owns gone.
class UIToolkitWorld
{
public:
    UIToolkitWorld(GameScriptWorld& game, ScriptComponentWorld& scripts) : m_Game(game), m_Scripts(scripts) {}
    UIToolkitWorld(const UIToolkitWorld&) = delete;
    UIToolkitWorld& operator=(const UIToolkitWorld&) = delete;

    // The classes every toolkit test registers.
    static void RegisterClasses()
    {
        RegisterClass_Mesh();
        RegisterClass_MeshFilter();
        RegisterClass_Texture();
        RegisterClass_Shader();
        RegisterClass_ScriptMapper();
        RegisterClass_Material();
        RegisterClass_Renderer();
        RegisterClass_MeshRenderer();
        RegisterClass_Rigidbody();
    }
    // The toolkit's start around the game's, whose extra classes are these and the fixture's own.
    void Start(const std::function<void()>& registerExtraClasses)
    {
        UITestScreen::Width() = 1024;
        UITestScreen::Height() = 768;
        InstallPlayerScriptServicesTable(&UITestScreen::Services());
        m_Game.Start(registerExtraClasses);
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ScriptMapper::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kScriptMapper, m_Mapper);
        // The toolkit starts afresh: a test of another fixture may have left panels and roots behind in the
        // toolkit's lists (a battle's popups, whose destroyed panels would end the frame pass before it gives
        // this test's panels their render queues) and the frame number its pass last ran at.
        Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
        Call_System_Collections_Generic_List_1_Game_Root_Clear(Statics_Game_Root()->allRoots);
        Statics_Game_Panel()->processedFrame = -1;
    }
    void Stop()
    {
        // The draw calls' objects (pooled or active) and the clock's are the toolkit's own: gone first.
        auto* s = Statics_Game_UIDrawCall();
        for (auto* list : {s->activeList, s->idleList})
        {
            for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_UIDrawCall_get_Count(list); ++i)
            {
                DrawCallRef dc = Call_System_Collections_Generic_List_1_Game_UIDrawCall_get_Item_Int32(list, i);
                if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(dc))
                    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(dc));
            }
            Call_System_Collections_Generic_List_1_Game_UIDrawCall_Clear(list);
        }
        {
            LogCapture quiet;
            for (GameObject* object : m_Scripts.m_GameObjects)
                if (IsLiveObject(object))
                    DestroyGameObjectHierarchy(*object);
            m_Scripts.m_GameObjects.clear();
        }
        Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
        Call_System_Collections_Generic_List_1_Game_Root_Clear(Statics_Game_Root()->allRoots);
        Statics_Game_Panel()->processedFrame = -1;
        if (auto* clock = Statics_Game_UnscaledClock()->clock; Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(clock))
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(clock));
        Statics_Game_UnscaledClock()->clock = nullptr;
        for (Object* object : m_Owned)
            if (IsLiveObject(object))
                DeleteObject(object);
        SetManagerInTable(kScriptMapper, nullptr);
        DeleteObject(m_Mapper);
        m_Game.Stop();
        InstallPlayerScriptServicesTable(nullptr);
    }

    // A toolkit shader from the content folder, registered by its name.
    Shader* ToolkitShader(const char* file)
    {
        std::string text;
        EXPECT_TRUE(ReadTextFile(text, JoinPath(std::string(VORNA_GAME_CONTENT_DIR) + "/shaders", file))) << file;
        auto* shader = static_cast<Shader*>(
            CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        shader->Reset();
        {
            LogCapture quiet; // without a device the programs are not compiled
            shader->SetScript(text);
        }
        m_Mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        m_Owned.push_back(shader);
        return shader;
    }
    void LoadToolkitShaders()
    {
        m_Plain = ToolkitShader("Mivu-TransparentColored.shader");
        ToolkitShader("Mivu-TransparentColored-AlphaClip.shader");
        ToolkitShader("Mivu-TransparentColored-SoftClip.shader");
    }
    Material* NewMaterial(const char* name)
    {
        if (m_Plain == nullptr)
            LoadToolkitShaders();
        auto* material = static_cast<Material*>(
            CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        material->Reset();
        material->SetName(name);
        material->SetShader(m_Plain);
        material->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Owned.push_back(material);
        return material;
    }

    static TransformRef TransformOf(GameObject& object)
    {
        return Call_VornaEngine_GameObject_get_transform(GameScriptWorld::Wrap<VornaEngine_GameObject_t>(&object));
    }
    GameObject& Child(GameObject* parent, V3 local = V3{0, 0, 0})
    {
        GameObject& object = m_Scripts.NewGameObject();
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform());
        // Parenting keeps the world pose; a child of a scaled panel gets its own scale of one back.
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(object), V3{1, 1, 1});
        SetLocal(TransformOf(object), local);
        return object;
    }
    template <typename T>
    T* Add(GameObject& object, const char* className)
    {
        return GameScriptWorld::Wrap<T>(m_Scripts.AddScript(object, className));
    }
    PanelRef NewPanel(GameObject* parent = nullptr, int32_t clipMode = 0, V4 clipArea = V4{0, 0, 300, 200})
    {
        GameObject& object = Child(parent);
        PanelRef panel = Add<Game_Panel_t>(object, "Panel");
        Call_Game_Panel_set_clipMode_Game_UIDrawCall_ClipMode(panel, clipMode);
        panel->clipArea = clipArea;
        return panel;
    }
    // A flat quad of the size and colour at a local position under the object, drawn with the material.
    QuadRef NewQuad(GameObject& parent, Material* material, int32_t depth, V3 position, int32_t width = 100,
                    int32_t height = 100, Colour colour = Colour{1, 1, 1, 1})
    {
        GameObject& object = Child(&parent, position);
        QuadRef quad = Add<Game_FlatQuad_t>(object, "FlatQuad");
        quad->materialField = GameScriptWorld::Wrap<VornaEngine_Material_t>(material);
        quad->depthField = depth;
        quad->widthField = width;
        quad->heightField = height;
        quad->colorField = colour;
        return quad;
    }
    static GameObject& ObjectOf(void* component)
    {
        return *ScriptingObjectToNative<GameObject>(
            reinterpret_cast<ScriptingObjectPtr>(Call_VornaEngine_Component_get_gameObject(
                reinterpret_cast<VornaEngine_Component_t*>(component))));
    }
    template <typename T>
    static T* NativeOf(void* wrapper)
    {
        return ScriptingObjectToNative<T>(reinterpret_cast<ScriptingObjectPtr>(wrapper));
    }
    static Mesh* MeshOf(DrawCallRef dc) { return NativeOf<Mesh>(dc->mesh); }
    static Material* SourceOf(DrawCallRef dc) { return NativeOf<Material>(dc->sourceMaterialField); }

    ScriptMapper* m_Mapper = nullptr;
    Shader* m_Plain = nullptr;
    std::vector<Object*> m_Owned;

private:
    GameScriptWorld& m_Game;
    ScriptComponentWorld& m_Scripts;
};


// A toolkit test fixture's helpers: the toolkit's ground on the game's (`m_Toolkit`, after
// VORNA_GAME_SCRIPT_HELPERS), each helper and field under its own name. A fixture holding them starts the
// toolkit in its SetUp (`m_Toolkit.Start`, which starts the game's ground) and stops it in its TearDown.
#define VORNA_UI_TOOLKIT_HELPERS                                                                                       \
    UIToolkitWorld m_Toolkit{m_Game, m_ScriptWorld};                                                                   \
    Shader* ToolkitShader(const char* file) { return m_Toolkit.ToolkitShader(file); }                                  \
    void LoadToolkitShaders() { m_Toolkit.LoadToolkitShaders(); }                                                      \
    Material* NewMaterial(const char* name) { return m_Toolkit.NewMaterial(name); }                                    \
    static TransformRef TransformOf(GameObject& object) { return UIToolkitWorld::TransformOf(object); }                \
    GameObject& Child(GameObject* parent, V3 local = V3{0, 0, 0}) { return m_Toolkit.Child(parent, local); }           \
    template <typename T>                                                                                              \
    T* Add(GameObject& object, const char* className)                                                                  \
    {                                                                                                                  \
        return m_Toolkit.Add<T>(object, className);                                                                    \
    }                                                                                                                  \
    PanelRef NewPanel(GameObject* parent = nullptr, int32_t clipMode = 0, V4 clipArea = V4{0, 0, 300, 200})            \
    {                                                                                                                  \
        return m_Toolkit.NewPanel(parent, clipMode, clipArea);                                                         \
    }                                                                                                                  \
    QuadRef NewQuad(GameObject& parent, Material* material, int32_t depth, V3 position, int32_t width = 100,           \
                    int32_t height = 100, Colour colour = Colour{1, 1, 1, 1})                                          \
    {                                                                                                                  \
        return m_Toolkit.NewQuad(parent, material, depth, position, width, height, colour);                            \
    }                                                                                                                  \
    static GameObject& ObjectOf(void* component) { return UIToolkitWorld::ObjectOf(component); }                       \
    template <typename T>                                                                                              \
    static T* NativeOf(void* wrapper)                                                                                  \
    {                                                                                                                  \
        return UIToolkitWorld::NativeOf<T>(wrapper);                                                                   \
    }                                                                                                                  \
    static Mesh* MeshOf(DrawCallRef dc) { return UIToolkitWorld::MeshOf(dc); }                                         \
    static Material* SourceOf(DrawCallRef dc) { return UIToolkitWorld::SourceOf(dc); }                                 \
    ScriptMapper*& m_Mapper = m_Toolkit.m_Mapper;                                                                      \
    Shader*& m_Plain = m_Toolkit.m_Plain;                                                                              \
    std::vector<Object*>& m_Owned = m_Toolkit.m_Owned;

// The fixture of the toolkit's tests: the game's ground and the toolkit's on it.
class UIToolkitTest : public testing::Test
{
protected:
    VORNA_GAME_SCRIPT_HELPERS
    VORNA_UI_TOOLKIT_HELPERS

    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    // The toolkit's classes; a fixture on this one adds its own after these.
    virtual void RegisterExtraClasses() { UIToolkitWorld::RegisterClasses(); }
    void SetUp() override
    {
        m_Toolkit.Start([this] { RegisterExtraClasses(); });
    }
    void TearDown() override { m_Toolkit.Stop(); }
};

} // namespace ui_test
