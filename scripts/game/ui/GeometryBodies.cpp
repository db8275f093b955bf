// Game.ItemListVector3/2/4/Color32/Color/Float/Int (the growable vertex, colour and width lists) and Game.WidgetGeometry (a widget's
// vertices in its own space and their copy in its panel's space).
#include "scripts/game/ui/UISupport.h"

#include <cstring>

using namespace ui;
using game::ElementsOf;
using zentu::vm::ZentuMethod;

namespace
{

// Add: a missing or full array is replaced by one of max(2 x old length, 32) holding the old entries
// (ExtendValueList by one).
template <typename L, typename T>
void AddTo(L* self, T item, int32_t elementType)
{
    *ExtendValueList<L, T>(self, 1, elementType) = item;
}
// ToArray: null for an empty list; else the backing array trimmed to exactly `size` entries.
template <typename L, typename T>
ManagedArray* ExactArray(L* self, int32_t elementType)
{
    if (self->size == 0)
    {
        // The backing array is dropped too, so the next add after ToArray on an empty list starts
        // again with a new array of 32 entries.
        self->buffer = nullptr;
        return nullptr;
    }
    // Only a longer array needs trimming. With 5 entries in an array of 32, a new array of 5 is
    // filled and becomes the list's own; with 32 entries in 32 the array is returned as it is.
    // Either way the caller receives the list's own storage and not a copy: after Clear, the next
    // adds write into that same array.
    if (Length(self->buffer) > self->size)
    {
        ManagedArray* exact = NewArray(elementType, self->size);
        for (int32_t i = 0; i < self->size; ++i)
            At<T>(exact, i) = At<T>(self->buffer, i);
        // Keeping the trimmed array means a second ToArray without changes returns it without
        // allocating. It is now full, so the next add has to replace it.
        self->buffer = exact;
    }
    return self->buffer;
}

// n entries copied; a quad's four (most widgets) by a copy of known size, which needs no call.
template <typename T>
void CopyEntries(T* to, const T* from, int32_t n)
{
    // Both branches copy the same bytes. As memcpy requires, the two ranges must not overlap;
    // AppendTo passes the freshly added tail of a caller's list as the target.
    if (n == 4)
        std::memcpy(to, from, sizeof(T) * 4);
    else
        std::memcpy(to, from, sizeof(T) * size_t(n));
}

} // namespace

// Type is pasted into both the name of the Add method and the element type constant used for new
// arrays, while T is the native type the entries are read and written as. The macro can't check
// that the two match, so each use below must pair them correctly.
#define UI_VALUE_LIST_BODIES(Name, T, Type)                                                                            \
    void Game_##Name##_ctor(Game_##Name##_t* self, const ZentuMethod*) { Call_System_Object_ctor(self); }              \
    void Game_##Name##_Add_##Type(Game_##Name##_t* self, T item, const ZentuMethod*)                                   \
    {                                                                                                                  \
        AddTo<Game_##Name##_t, T>(self, item, zentu::gen::kType_##Type);                                               \
    }                                                                                                                  \
    void Game_##Name##_Clear(Game_##Name##_t* self, const ZentuMethod*) { self->size = 0; }                            \
    ManagedArray* Game_##Name##_ToArray(Game_##Name##_t* self, const ZentuMethod*)                                     \
    {                                                                                                                  \
        return ExactArray<Game_##Name##_t, T>(self, zentu::gen::kType_##Type);                                         \
    }

// This line, for example, gives Game_ItemListVector3_Add_VornaEngine_Vector3, which allocates with
// kType_VornaEngine_Vector3 and stores V3 entries.
UI_VALUE_LIST_BODIES(ItemListVector3, V3, VornaEngine_Vector3)
UI_VALUE_LIST_BODIES(ItemListVector2, V2, VornaEngine_Vector2)
UI_VALUE_LIST_BODIES(ItemListVector4, V4, VornaEngine_Vector4)
UI_VALUE_LIST_BODIES(ItemListColor32, Colour32, VornaEngine_Color32)
UI_VALUE_LIST_BODIES(ItemListColor, Colour, VornaEngine_Color)

// The text engine's list of widths (its element's method names say Single, its type System.Single).
void Game_ItemListFloat_ctor(Game::ItemListFloat* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_ItemListFloat_Add_Single(Game::ItemListFloat* self, float item, const ZentuMethod*)
{
    AddTo<Game::ItemListFloat, float>(self, item, zentu::gen::kType_System_Single);
}
// Only the count goes to zero. The array stays with its old entries, so refilling to the same
// length needs no allocation, and readers must go by size and not by the array's length.
void Game_ItemListFloat_Clear(Game::ItemListFloat* self, const ZentuMethod*) { self->size = 0; }
ManagedArray* Game_ItemListFloat_ToArray(Game::ItemListFloat* self, const ZentuMethod*)
{
    return ExactArray<Game::ItemListFloat, float>(self, zentu::gen::kType_System_Single);
}

void Game_ItemListInt_ctor(Game::ItemListInt* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
// Written out because the method name says Int32 while the constant says System_Int32; the macro's
// single Type argument can't supply both.
void Game_ItemListInt_Add_Int32(Game::ItemListInt* self, int32_t item, const ZentuMethod*)
{
    AddTo<Game::ItemListInt, int32_t>(self, item, zentu::gen::kType_System_Int32);
}
void Game_ItemListInt_Clear(Game::ItemListInt* self, const ZentuMethod*) { self->size = 0; }
ManagedArray* Game_ItemListInt_ToArray(Game::ItemListInt* self, const ZentuMethod*)
{
    return ExactArray<Game::ItemListInt, int32_t>(self, zentu::gen::kType_System_Int32);
}

using Geometry = Game::WidgetGeometry;

void Game_WidgetGeometry_ctor(Geometry* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The other methods read the sizes of these lists without a null test, so all four must exist
    // from construction on.
    self->positions = New_Game_ItemListVector3();
    self->texCoords = New_Game_ItemListVector2();
    self->colors = New_Game_ItemListColor32();
    self->panelPositions = New_Game_ItemListVector3();
}
bool Game_WidgetGeometry_get_hasPositions(Geometry* self, const ZentuMethod*) { return self->positions->size > 0; }
// Compares counts only. Four positions with four panel positions count as transformed; if four
// more positions are then added, 8 against 4 gives false until TransformToPanel runs again.
// Positions changed in place leave the counts equal and aren't noticed here. An empty widget is
// never transformed.
bool Game_WidgetGeometry_get_isTransformed(Geometry* self, const ZentuMethod*)
{
    return self->panelPositions->size > 0 && self->panelPositions->size == self->positions->size;
}
// The arrays are kept for the next fill. The panel normal and tangent also keep their old values,
// but AppendTo returns early while there are no panel positions, so they aren't used before
// TransformToPanel sets them again.
void Game_WidgetGeometry_Reset(Geometry* self, const ZentuMethod*)
{
    self->positions->size = 0;
    self->texCoords->size = 0;
    self->colors->size = 0;
    self->panelPositions->size = 0;
}
void Game_WidgetGeometry_TransformToPanel_VornaEngine_Matrix4x4(Geometry* self, VornaEngine::Matrix4x4 toPanel,
                                                                const ZentuMethod*)
{
    const int32_t n = self->positions->size;
    // Emptied before the early return, so a widget without vertices doesn't keep an old panel
    // copy. It also makes the extension below start at entry 0, so that out[i] belongs to in[i].
    self->panelPositions->size = 0;
    if (n == 0)
        return;
    V3* out =
        ExtendValueList<Game::ItemListVector3, V3>(self->panelPositions, n, zentu::gen::kType_VornaEngine_Vector3);
    const V3* in = ElementsOf<V3>(self->positions->buffer);
    for (int32_t i = 0; i < n; ++i)
        out[i] = MultiplyPoint3x4(toPanel, in[i]);
    // The widget faces -z in its own space. Normal and tangent are directions, so they go through
    // MultiplyVector, which leaves out the translation, and are normalized because the matrix may
    // scale. The tangent's w is -1 whatever the matrix.
    self->panelNormal = Normalized(MultiplyVector(toPanel, V3{0, 0, -1}));
    const V3 tangent = Normalized(MultiplyVector(toPanel, V3{1, 0, 0}));
    self->panelTangent = V4{tangent.x, tangent.y, tangent.z, -1.0f};
}
void Game_WidgetGeometry_AppendTo_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32_Game_ItemListVector3_Game_ItemListVector4(
    Geometry* self, Game::ItemListVector3* p, Game::ItemListVector2* t, Game::ItemListColor32* c,
    Game::ItemListVector3* normals, Game::ItemListVector4* tangents, const ZentuMethod*)
{
    // The count comes from the panel copy, not from positions, so TransformToPanel must have run
    // first. With no panel positions the caller's lists are left untouched.
    const int32_t n = self->panelPositions->size;
    if (n == 0)
        return;
    // The sources hold at least n entries each (their reads are checked as the adds' reads were).
    (void)At<V2>(self->texCoords->buffer, n - 1);
    (void)At<Colour32>(self->colors->buffer, n - 1);
    // Tangents are required only when normals are wanted. The test stands before the first append,
    // so a missing tangent list is reported while the caller's lists still have their old lengths.
    Game::ItemListVector4* checkedTangents = normals != nullptr ? zentu::gen::NotNull(tangents) : nullptr;
    // Each list grows by the same n, so the position, coordinate and colour of a vertex share one
    // index as long as the caller's lists had equal lengths before.
    CopyEntries(
        ExtendValueList<Game::ItemListVector3, V3>(zentu::gen::NotNull(p), n, zentu::gen::kType_VornaEngine_Vector3),
        ElementsOf<V3>(self->panelPositions->buffer), n);
    CopyEntries(
        ExtendValueList<Game::ItemListVector2, V2>(zentu::gen::NotNull(t), n, zentu::gen::kType_VornaEngine_Vector2),
        ElementsOf<V2>(self->texCoords->buffer), n);
    CopyEntries(ExtendValueList<Game::ItemListColor32, Colour32>(zentu::gen::NotNull(c), n,
                                                                 zentu::gen::kType_VornaEngine_Color32),
                ElementsOf<Colour32>(self->colors->buffer), n);
    if (normals != nullptr)
    {
        V3* normal = ExtendValueList<Game::ItemListVector3, V3>(normals, n, zentu::gen::kType_VornaEngine_Vector3);
        V4* tangent =
            ExtendValueList<Game::ItemListVector4, V4>(checkedTangents, n, zentu::gen::kType_VornaEngine_Vector4);
        // The widget is flat, so one normal and one tangent, computed once in TransformToPanel,
        // serve all n vertices.
        for (int32_t i = 0; i < n; ++i)
        {
            normal[i] = self->panelNormal;
            tangent[i] = self->panelTangent;
        }
    }
}
