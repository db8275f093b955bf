// The engine value types' managed layouts equal the engine's native structs field for field, and the
// engine object's two fields sit right after the object header, as native code reads them in place.
#include <cstddef>

#include "EngineScriptFixture.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_layout_tests
{

using namespace zentu::vm;

namespace
{

// The name is the managed field's, and the offset counts from the start of the native struct, with
// no object header in it.
struct FieldAt
{
    const char* name;
    size_t nativeOffset;
};
// One managed type paired with its native struct. The index finds the runtime class, the name
// serves the failure messages, and the field list may be partial, as it is for the matrix.
struct LayoutCase
{
    const char* type;
    int32_t typeIndex;
    size_t nativeSize;
    std::vector<FieldAt> fields;
};

// Managed and native code can share these values in place just as long as size and offsets agree,
// so a field added or moved on either side has to be matched on the other. The table holds the
// native numbers, and the loop compares them with what the runtime reports.
TEST_F(EngineScriptTest, ValueTypesLayOutAsTheEngineStructs)
{
    const AABB box;
    // The extent is reached through its accessor, so its offset is the byte distance between the
    // box and the member referred to. This relies on GetExtent returning a reference into the box.
    const size_t extentOffset = reinterpret_cast<const char*>(&box.GetExtent()) - reinterpret_cast<const char*>(&box);
    // The two sides may name a field differently, such as m_XMin and x, so each row pairs them by
    // meaning. The matrix is stored column by column, with an offset of 4 * (row + 4 * column):
    // m10 is at 4, m01 at 16 and m13 at 4 * (1 + 12) = 52. Listing both m10 and m01 catches a
    // row-by-row layout.
    const LayoutCase cases[] = {
        {"Vector2",
         zentu::gen::kType_VornaEngine_Vector2,
         sizeof(Vector2f),
         {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}}},
        {"Vector3",
         zentu::gen::kType_VornaEngine_Vector3,
         sizeof(Vector3f),
         {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}}},
        {"Vector4",
         zentu::gen::kType_VornaEngine_Vector4,
         sizeof(Vector4f),
         {{"x", offsetof(Vector4f, x)},
          {"y", offsetof(Vector4f, y)},
          {"z", offsetof(Vector4f, z)},
          {"w", offsetof(Vector4f, w)}}},
        {"Quaternion",
         zentu::gen::kType_VornaEngine_Quaternion,
         sizeof(Quaternionf),
         {{"x", offsetof(Quaternionf, x)},
          {"y", offsetof(Quaternionf, y)},
          {"z", offsetof(Quaternionf, z)},
          {"w", offsetof(Quaternionf, w)}}},
        {"Color",
         zentu::gen::kType_VornaEngine_Color,
         sizeof(ColorRGBAf),
         {{"r", offsetof(ColorRGBAf, r)},
          {"g", offsetof(ColorRGBAf, g)},
          {"b", offsetof(ColorRGBAf, b)},
          {"a", offsetof(ColorRGBAf, a)}}},
        {"Color32",
         zentu::gen::kType_VornaEngine_Color32,
         sizeof(ColorRGBA32),
         {{"r", offsetof(ColorRGBA32, r)},
          {"g", offsetof(ColorRGBA32, g)},
          {"b", offsetof(ColorRGBA32, b)},
          {"a", offsetof(ColorRGBA32, a)}}},
        {"Rect",
         zentu::gen::kType_VornaEngine_Rect,
         sizeof(Rectf),
         {{"m_XMin", offsetof(Rectf, x)},
          {"m_YMin", offsetof(Rectf, y)},
          {"m_Width", offsetof(Rectf, width)},
          {"m_Height", offsetof(Rectf, height)}}},
        {"Bounds", zentu::gen::kType_VornaEngine_Bounds, sizeof(AABB), {{"m_Center", 0}, {"m_Extents", extentOffset}}},
        {"Ray",
         zentu::gen::kType_VornaEngine_Ray,
         sizeof(Ray),
         {{"m_Origin", offsetof(Ray, origin)}, {"m_Direction", offsetof(Ray, direction)}}},
        {"Plane",
         zentu::gen::kType_VornaEngine_Plane,
         sizeof(Plane),
         {{"m_Normal", offsetof(Plane, normal)}, {"m_Distance", offsetof(Plane, distance)}}},
        {"Matrix4x4",
         zentu::gen::kType_VornaEngine_Matrix4x4,
         sizeof(Matrix4x4f),
         {{"m00", 0},
          {"m10", 4},
          {"m20", 8},
          {"m30", 12},
          {"m01", 16},
          {"m11", 20},
          {"m03", 48},
          {"m13", 52},
          {"m23", 56},
          {"m33", 60}}},
    };
    for (const LayoutCase& c : cases)
    {
        ManagedClass* klass = ZentuTypeFromIndex(c.typeIndex);
        // The size call fills this in as well; the alignment is not compared.
        uint32_t alignment = 0;
        // This size leaves out the boxed header, unlike the field offsets below, so it compares
        // directly with sizeof.
        EXPECT_EQ(static_cast<size_t>(ZentuApiClassValueSize(klass, &alignment)), c.nativeSize) << c.type;
        for (const FieldAt& field : c.fields)
        {
            // The lookup goes by managed name, so renaming a field there calls for the same change
            // in the table.
            const ZentuField* record = ZentuApiClassGetFieldFromName(klass, field.name);
            // A missing field ends the test here, since the next check reads the record. A wrong
            // size or offset is merely noted, so one run can list several mismatches. For m10 the
            // runtime has to report 20, which less 16 gives the native 4.
            ASSERT_NE(record, nullptr) << c.type << "." << field.name;
            // A value type's field offsets count the boxed value's 16-byte header.
            EXPECT_EQ(static_cast<size_t>(ZentuApiFieldGetOffset(record)) - sizeof(ManagedObject), field.nativeOffset)
                << c.type << "." << field.name;
        }
    }
}

// These are reference types, whose instances carry the header themselves, so the offsets are
// compared as reported, without taking 16 off.
TEST_F(EngineScriptTest, EngineObjectFieldsFollowTheHeader)
{
    ManagedClass* object = ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Object);
    EXPECT_EQ(ZentuApiFieldGetOffset(ZentuApiClassGetFieldFromName(object, "instanceId")), 16);
    EXPECT_EQ(ZentuApiFieldGetOffset(ZentuApiClassGetFieldFromName(object, "cachedNativeObject")), 24);
    // The second field starts at 24 and the instance ends at 32, which leaves no room for another
    // eight-byte field after it.
    EXPECT_EQ(ZentuApiClassInstanceSize(object), 32);
    // The managed object and the bridge agree on where the engine reads them.
    auto* managed = New_VornaEngine_Object();
    // The value is written through the generated struct and read back through the bridge, so an
    // offset differing between the two would return something other than 1234.
    managed->instanceId = 1234;
    EXPECT_EQ(ScriptingObjectGetInstanceID(reinterpret_cast<ManagedObject*>(managed)), 1234);
    ManagedClass* gradient = ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Gradient);
    // The pointer comes straight after the header. A class derived from the engine object would
    // have that object's fields at 16 and 24, so this also shows that the gradient does not carry
    // them.
    EXPECT_EQ(ZentuApiFieldGetOffset(ZentuApiClassGetFieldFromName(gradient, "m_Ptr")), 16);
}

} // namespace

} // namespace engine_layout_tests
