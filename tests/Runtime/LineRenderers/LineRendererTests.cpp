// Line renderers: construction and reset, scene content, the points' box in world or local space (no width),
// the stored byte form. Trail renderers: points recorded as the object moves, the minimum vertex distance,
// expiry by age frame by frame under a fixed clock, the growing trail box and autodestruct.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/LineRenderers/LineRenderer.h"
#include "Runtime/LineRenderers/TrailRenderer.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Shaders/Material.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{
class LineRendererEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_NamedObject, RegisterClass_Material, RegisterClass_Renderer,
                        RegisterClass_LineRenderer, RegisterClass_TrailRenderer, RegisterClass_GameManager,
                        RegisterClass_GlobalGameManager, RegisterClass_TimeManager, RegisterClass_DelayedCallManager});
        FinishWithMessageTables(builder);
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new LineRendererEnvironment), true);

double gClock = 0.0;
double FixedClock() { return gClock; }

template <class T>
T* Create()
{
    auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

class LineRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RendererScene::Destroy();
        RendererScene::Create();
        Renderer::ProcessUpdateList();
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectImmediate(object, true);
        Renderer::ProcessUpdateList();
        if (m_Time != nullptr)
        {
            SetManagerInTable(kTimeManager, nullptr);
            DestroyObjectImmediate(m_Time, true);
            HostSetMonotonicClockSource(nullptr);
        }
        RendererScene::Destroy();
    }
    GameObject* NewObject(const Vector3f& position)
    {
        auto* go = Create<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        go->AddComponentInternal(Create<Transform>());
        go->GetTransform().SetPosition(position);
        m_Objects.push_back(go->GetInstanceID());
        return go;
    }
    template <class T>
    T* AddRenderer(GameObject& go)
    {
        std::string error;
        auto* renderer = static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        return renderer;
    }
    // A time manager whose frames are 0.25 s apart: every frame the machine clock jumps past the longest
    // step, which is then taken at the time scale (0.02 x 12.5). The first frame holds at 0.
    void UseFixedClock()
    {
        gClock = 0.0;
        HostSetMonotonicClockSource(&FixedClock);
        m_Time = Create<TimeManager>();
        SetManagerInTable(kTimeManager, m_Time);
        m_Time->SetTimeScale(12.5f);
        m_Time->SetMaximumTimestep(0.02f);
        m_Time->AdvanceFrame();
    }
    std::vector<int32_t> m_Objects;
    TimeManager* m_Time = nullptr;
};

void ExpectVector(const Vector3f& a, const Vector3f& b, const std::string& what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
} // namespace

// Made from code: no points, transparent black, unit widths, out of the scene. Reset: a unit line along z
// in world space, white, in the scene; the widths are left. One point keeps it out of the scene.
TEST_F(LineRendererTest, ConstructionResetAndContent)
{
    auto* bare = static_cast<LineRenderer*>(
        CreateObjectOfClass(LineRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    m_Objects.push_back(bare->GetInstanceID());
    EXPECT_TRUE(bare->GetPositions().empty());
    EXPECT_FALSE(bare->GetHasContent());
    EXPECT_TRUE(SameColor(bare->GetParameters().m_StartColor, ColorRGBA32(0, 0, 0, 0)));
    EXPECT_EQ(bare->GetParameters().startWidth, 1.0f);
    EXPECT_EQ(bare->GetRendererType(), kRendererLine);
    bare->SetWidth(0.25f, 3.0f);
    bare->Reset();
    EXPECT_TRUE(bare->GetHasContent());
    EXPECT_TRUE(bare->GetUseWorldSpace());
    ASSERT_EQ(bare->GetPositions().size(), 2u);
    ExpectVector(bare->GetPositions()[1], Vector3f(0, 0, 1), "second reset point");
    EXPECT_TRUE(SameColor(bare->GetParameters().m_EndColor, ColorRGBA32(255, 255, 255, 255)));
    EXPECT_EQ(bare->GetParameters().startWidth, 0.25f) << "reset leaves the widths";
    EXPECT_EQ(bare->GetParameters().endWidth, 3.0f);

    const Vector3f one(1, 2, 3);
    bare->SetPositions(&one, 1);
    EXPECT_FALSE(bare->GetHasContent());
    {
        LogCapture log;
        bare->SetPosition(5, one); // refused: out of range
        EXPECT_EQ(log.Count("index out of bounds"), 1);
    }
    EXPECT_EQ(bare->GetPositions().size(), 1u);
}

// The box of the points alone (a straight line has no extent across it), in world space as given, or in
// local space carried by the transform: moving the object moves a local line's box and not a world line's.
TEST_F(LineRendererTest, BoundsOfThePointsInWorldOrLocalSpace)
{
    struct Case
    {
        bool worldSpace;
        Vector3f worldCentre, worldExtent, localCentre;
    };
    const Case cases[] = {
        {true, Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(-9, -2, 0)},
        {false, Vector3f(11, 2, 0), Vector3f(2, 0, 0), Vector3f(1, 0, 0)},
    };
    const Vector3f points[] = {Vector3f(-1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)};
    for (const Case& c : cases)
    {
        GameObject* go = NewObject(Vector3f(10, 2, 0));
        auto* line = AddRenderer<LineRenderer>(*go);
        line->SetWidth(4.0f, 4.0f);
        line->SetUseWorldSpace(c.worldSpace);
        line->SetPositions(points, 3);
        const std::string what = c.worldSpace ? "world space" : "local space";
        const AABB world = line->GetWorldAABB();
        ExpectVector(world.GetCenter(), c.worldCentre, what + " world centre");
        ExpectVector(world.GetExtent(), c.worldExtent, what + " world extent (no width)");
        ExpectVector(line->GetTransformInfo().localAABB.GetCenter(), c.localCentre, what + " local centre");

        go->GetTransform().SetPosition(Vector3f(20, 2, 0));
        const Vector3f moved = c.worldSpace ? c.worldCentre : c.worldCentre + Vector3f(10, 0, 0);
        ExpectVector(line->GetWorldAABB().GetCenter(), moved, what + " after the move");
    }
}

// Byte form after the renderer's fields: point count, 12 bytes a point, the widths, the two colours, then
// one byte for world space, unpadded; read back into a fresh renderer it gives the same line.
TEST_F(LineRendererTest, StoredBytesAndReadingBack)
{
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    auto* line = AddRenderer<LineRenderer>(*go);
    const Vector3f points[] = {Vector3f(1, 2, 3), Vector3f(-4, 5.5f, 6)};
    line->SetPositions(points, 2);
    line->SetWidth(0.5f, 2.0f);
    line->SetColors(ColorRGBA32(1, 2, 3, 4), ColorRGBA32(250, 251, 252, 253));
    line->SetUseWorldSpace(false);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*line);

    std::vector<uint8_t> tail;
    auto put = [&tail](const void* data, size_t size)
    {
        const auto* b = static_cast<const uint8_t*>(data);
        tail.insert(tail.end(), b, b + size);
    };
    const int32_t count = 2;
    put(&count, 4);
    const float values[] = {1, 2, 3, -4, 5.5f, 6, 0.5f, 2.0f};
    put(values, sizeof(values));
    const uint8_t colours[] = {1, 2, 3, 4, 250, 251, 252, 253, 0};
    put(colours, sizeof(colours));
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - std::ptrdiff_t(tail.size())))
        << "the line's fields close the object, with no padding";

    GameObject* other = NewObject(Vector3f(0, 0, 0));
    auto* copy = AddRenderer<LineRenderer>(*other);
    ReadObjectBytes(*copy, bytes);
    copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_EQ(copy->GetPositions().size(), 2u);
    ExpectVector(copy->GetPositions()[1], points[1], "second point");
    EXPECT_EQ(copy->GetParameters().endWidth, 2.0f);
    EXPECT_TRUE(SameColor(copy->GetParameters().m_StartColor, ColorRGBA32(1, 2, 3, 4)));
    EXPECT_FALSE(copy->GetUseWorldSpace());
    EXPECT_TRUE(copy->GetHasContent());
}

// Trail defaults: white fading to transparent, five-second points, 0.1 apart; stored as the time, widths,
// five colours, distance and autodestruct byte.
TEST_F(LineRendererTest, TrailDefaultsAndStoredBytes)
{
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    auto* trail = AddRenderer<TrailRenderer>(*go);
    EXPECT_EQ(trail->GetRendererType(), kRendererTrail);
    EXPECT_EQ(trail->GetTime(), 5.0f);
    EXPECT_FLOAT_EQ(trail->GetMinVertexDistance(), 0.1f);
    EXPECT_TRUE(SameColor(trail->GetColors()[3], ColorRGBA32(255, 255, 255, 255)));
    EXPECT_TRUE(SameColor(trail->GetColors()[4], ColorRGBA32(255, 255, 255, 0)));
    trail->SetWidths(1.5f, 0.25f);
    trail->SetAutodestruct(true);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*trail);
    std::vector<uint8_t> tail;
    auto put = [&tail](const void* data, size_t size)
    {
        const auto* b = static_cast<const uint8_t*>(data);
        tail.insert(tail.end(), b, b + size);
    };
    const float head[] = {5.0f, 1.5f, 0.25f};
    put(head, sizeof(head));
    for (int k = 0; k < 4; ++k)
    {
        const uint8_t white[] = {255, 255, 255, 255};
        put(white, 4);
    }
    const uint8_t clear[] = {255, 255, 255, 0};
    put(clear, 4);
    const float distance = 0.1f;
    put(&distance, 4);
    const uint8_t autodestruct = 1;
    put(&autodestruct, 1);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - std::ptrdiff_t(tail.size())));
}

// Frames 0.25 s apart, points living one second, 0.5 apart at least. Each row: where the object is moved
// to (or left), then the points expected newest first. A move of exactly the minimum distance adds none;
// a point of time t goes only once the time is past t + 1.
TEST_F(LineRendererTest, TrailPointsAgeOutFrameByFrame)
{
    UseFixedClock();
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    auto* trail = AddRenderer<TrailRenderer>(*go);
    trail->SetTime(1.0f);
    trail->SetMinVertexDistance(0.5f);
    trail->SetWidths(1.0f, 0.5f);
    struct Frame
    {
        bool move;
        float x;
        std::vector<float> points; // x of each point, newest first
    };
    const Frame frames[] = {
        {true, 1, {1}},
        {true, 2, {2, 1}},
        {true, 3, {3, 2, 1}},
        {true, 4, {4, 3, 2, 1}},
        {true, 4.5f, {4, 3, 2, 1}}, // moved exactly 0.5; the first point (0.25 s) is exactly one second old
        {false, 0, {4, 3, 2}},
        {false, 0, {4, 3}},
        {false, 0, {4}},
        {false, 0, {}},
    };
    int index = 0;
    for (const Frame& frame : frames)
    {
        ++index;
        gClock += 10.0;
        m_Time->AdvanceFrame();
        ASSERT_DOUBLE_EQ(m_Time->GetCurTime(), 0.25 * index) << "the fixed clock";
        if (frame.move)
            go->GetTransform().SetPosition(Vector3f(frame.x, 0, 0));
        Renderer::ProcessUpdateList();
        std::vector<float> xs;
        for (const Vector3f& p : trail->GetPoints())
            xs.push_back(p.x);
        EXPECT_EQ(xs, frame.points) << "frame " << index;
        EXPECT_EQ(trail->GetPointTimes().size(), trail->GetPoints().size());
    }
    EXPECT_TRUE(trail->HasTrailStarted());
    // The trail box grows from the zero box by the half of the larger width about each new point.
    ExpectVector(trail->GetTrailBounds().m_Min, Vector3f(0, -0.5f, -0.5f), "trail box minimum");
    ExpectVector(trail->GetTrailBounds().m_Max, Vector3f(4.5f, 0.5f, 0.5f), "trail box maximum");
    ExpectVector(trail->GetWorldAABB().GetCenter(), Vector3f(2.25f, 0, 0), "world box from the trail box");
}

// Autodestruct only after the trail had two points and ran out, and only in play mode (the player's).
TEST_F(LineRendererTest, TrailAutodestructAfterItRunsOut)
{
    UseFixedClock();
    auto* delayed = Create<DelayedCallManager>();
    SetManagerInTable(kDelayedCallManager, delayed);
    GameObject* go = NewObject(Vector3f(0, 0, 0));
    auto* trail = AddRenderer<TrailRenderer>(*go);
    trail->SetTime(0.3f);
    trail->SetAutodestruct(true);
    auto frame = [&](const Vector3f* moveTo)
    {
        gClock += 10.0;
        m_Time->AdvanceFrame();
        if (moveTo != nullptr)
            go->GetTransform().SetPosition(*moveTo);
        Renderer::ProcessUpdateList();
    };
    frame(nullptr);
    EXPECT_EQ(delayed->GetRecordCount(), 0u) << "one point, never started";
    const Vector3f there(1, 0, 0);
    frame(&there);
    EXPECT_TRUE(trail->HasTrailStarted());
    EXPECT_EQ(delayed->GetRecordCount(), 0u);
    frame(nullptr); // the first point is 0.5 s old: one left
    ASSERT_EQ(trail->GetPoints().size(), 1u);
    EXPECT_EQ(delayed->GetRecordCount(), IsPlayMode() ? 1u : 0u);
    SetManagerInTable(kDelayedCallManager, nullptr);
    DestroyObjectImmediate(delayed, true);
}
