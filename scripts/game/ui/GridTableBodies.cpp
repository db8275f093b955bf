// Game.Grid and Game.Table (with Game.WidgetContainer): children laid out on fixed cells, or in rows and
// columns as wide and tall as their widest and tallest cells, once at start and again on request.
//
// Rules kept: names are sorted with the base library's culture-aware comparison by an insertion sort (equal names
// keep their order).
#include <vector>

#include "scripts/game/ui/ScrollSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using GridT = Game::Grid;
using TableT = Game::Table;

namespace grid_table_bodies
{
// Only the zero values are named because the layout code tests two ways: any other value of the
// grid's layout or the table's direction takes the second form.
constexpr int32_t kGridHorizontal = 0;
constexpr int32_t kTableDown = 0;

// The children of the transform in child order, leaving out destroyed ones and, when asked, inactive ones.
void ChildrenInto(Transform* own, TransformList* list, bool skipInactive)
{
    // Appends without clearing first, so callers pass a list that is already empty.
    const int32_t n = own->childCount();
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* child = own->GetChild(i);
        if (Alive(child) && (!skipInactive || ActiveInHierarchy(GameObjectOf(child))))
            Append(list, child);
    }
}
int32_t CompareNames(Transform* a, Transform* b)
{
    // The first name must exist, while the second is handed to CompareTo as it is. A positive
    // result means that a belongs after b.
    ManagedString* na = GameObjectOf(a)->name();
    ManagedString* nb = GameObjectOf(b)->name();
    // The base library's culture-aware comparison, not an ordinal one.
    return reinterpret_cast<System::String*>(zentu::gen::NotNull(na))->CompareTo(nb);
}
// Sorted by name in place. Any order of equal names is allowed; an insertion sort keeps theirs.
void SortByName(TransformList* list)
{
    const int32_t n = Count(list);
    // Entries before i are already sorted. For C, A, B: A moves C up and takes slot 0, giving A,
    // C, B; then B moves C up, stops at A and takes slot 1. The strict "> 0" stops at an equal
    // name, which is what keeps equal names in order.
    for (int32_t i = 1; i < n; ++i)
    {
        Transform* item = Item(list, i);
        int32_t j = i - 1;
        for (; j >= 0 && CompareNames(Item(list, j), item) > 0; --j)
            SetItem(list, j + 1, Item(list, j));
        SetItem(list, j + 1, item);
    }
}
// A box of zero size at the origin, not a box without a position. Everything encapsulated into it
// therefore still includes the origin: a cell reaching from x = 10 to 30 gives a column reaching
// from 0 to 30.
Bounds GridTableEmpty() { return Bounds{V3{0, 0, 0}, V3{0, 0, 0}}; }
} // namespace grid_table_bodies

using namespace grid_table_bodies;

// Grid.
void Game_Grid_ctor(GridT* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->cellWidth = 200.0f;
    self->cellHeight = 200.0f;
    self->skipInactive = true;
}
// Only a request: the component is enabled so that its next Update does the layout and disables it
// again. Several requests before that Update cost one layout. Setting false doesn't cancel a
// pending request.
void Game_Grid_set_arrangeNow_Boolean(GridT* self, bool value, const ZentuMethod*)
{
    if (!value)
        return;
    self->layoutPending = true;
    SetEnabled(self, true);
}
int32_t Game_Grid_CompareByName_VornaEngine_Transform_VornaEngine_Transform(Transform* a, Transform* b,
                                                                            const ZentuMethod*)
{
    return CompareNames(a, b);
}
void Game_Grid_Initialize(GridT* self, const ZentuMethod*)
{
    self->initialized = true;
    // The panel may not be found, so Arrange tests it before use. The lookup is done once and not
    // repeated by Arrange.
    self->panel = ComponentInParent<Panel>(TransformOf(self));
}
void Game_Grid_Start(GridT* self, const ZentuMethod*)
{
    // Must come before Arrange, which would otherwise only mark the layout as pending for an
    // active grid in play.
    if (!self->initialized)
        self->Initialize();
    // The first layout is always immediate.
    const bool spring = self->springIntoPlace;
    self->springIntoPlace = false;
    self->Arrange();
    self->springIntoPlace = spring;
    // The grid stays disabled between layouts, so it costs no Update until arrangeNow enables it.
    SetEnabled(self, false);
}
void Game_Grid_Update(GridT* self, const ZentuMethod*)
{
    if (self->layoutPending)
        self->Arrange();
    SetEnabled(self, false);
}
void Game_Grid_Sort_System_Collections_Generic_List_1_VornaEngine_Transform(GridT*, TransformList* list,
                                                                            const ZentuMethod*)
{
    SortByName(zentu::gen::NotNull(list));
}
void Game_Grid_Arrange(GridT* self, const ZentuMethod*)
{
    // An active grid that hasn't started yet leaves the work to Start. Outside play, or when
    // inactive, Start can't be relied on to come, so the code below initializes the grid itself.
    if (Playing() && !self->initialized && ActiveBehaviour(self))
    {
        self->layoutPending = true;
        return;
    }
    if (!self->initialized)
        self->Initialize();
    self->layoutPending = false;
    Transform* own = TransformOf(self);
    TransformList* list = New_System_Collections_Generic_List_1_VornaEngine_Transform();
    // Sorting filters inactive children first, which saves comparing their names. The unsorted
    // branch takes them all and leaves the skipping to the loop below.
    if (self->sortByName)
    {
        ChildrenInto(own, list, self->skipInactive);
        self->Sort(list);
    }
    else
        ChildrenInto(own, list, false);
    // x counts along the current line and y counts the finished lines, in either layout. Skipped
    // children advance neither, so they leave no gap.
    int32_t x = 0, y = 0;
    const bool springs = self->springIntoPlace && Playing();
    for (int32_t i = 0; i < Count(list); ++i)
    {
        Transform* child = Item(list, i);
        if (self->skipInactive && !ActiveInHierarchy(GameObjectOf(child)))
            continue;
        const float z = LocalPosition(child).z;
        // With 200 x 200 cells and lineLength 3, the fourth child has x = 0 and y = 1: the
        // horizontal layout puts it at (0, -200), the other at (200, 0). Rows grow downwards,
        // hence the minus, and the child keeps its own z.
        const V3 target = self->layout == kGridHorizontal
                              ? V3{self->cellWidth * float(x), -self->cellHeight * float(y), z}
                              : V3{self->cellWidth * float(y), -self->cellHeight * float(x), z};
        if (springs)
            Game::SpringPosition::Begin(GameObjectOf(child), target, 15.0f);
        else
            SetLocalPosition(child, target);
        // A lineLength of zero or less never wraps, so the children form a single line.
        if (self->lineLength > 0 && x + 1 >= self->lineLength)
        {
            x = 0;
            ++y;
        }
        else
            ++x;
    }
    if (self->constrainToPanel && Alive(self->panel))
        Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_Boolean(self->panel, own, true);
    // Called last, when the targets are set and any panel constraint has been applied.
    if (self->onLaidOut != nullptr)
        Call_Game_Grid_LayoutDone_Invoke(self->onLaidOut);
}

// Table.
void Game_Table_ctor(TableT* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->skipInactive = true;
    self->childList = New_System_Collections_Generic_List_1_VornaEngine_Transform();
}
void Game_Table_set_arrangeNow_Boolean(TableT* self, bool value, const ZentuMethod*)
{
    if (!value)
        return;
    self->layoutPending = true;
    SetEnabled(self, true);
}
// The list is a cache: children are gathered only while it is empty, so later additions show up
// after Arrange has cleared it. Callers get the cache itself, and changes they make to it persist
// until then.
System_Collections_Generic_List_1_VornaEngine_Transform_t* Game_Table_get_children(TableT* self, const ZentuMethod*)
{
    TransformList* list = zentu::gen::NotNull(self->childList);
    if (Count(list) == 0)
    {
        ChildrenInto(TransformOf(self), list, self->skipInactive);
        if (self->sortByName)
            self->Sort(list);
    }
    return list;
}
int32_t Game_Table_CompareByName_VornaEngine_Transform_VornaEngine_Transform(Transform* a, Transform* b,
                                                                             const ZentuMethod*)
{
    return CompareNames(a, b);
}
void Game_Table_Sort_System_Collections_Generic_List_1_VornaEngine_Transform(TableT*, TransformList* list,
                                                                             const ZentuMethod*)
{
    SortByName(zentu::gen::NotNull(list));
}
void Game_Table_Initialize(TableT* self, const ZentuMethod*)
{
    self->initialized = true;
    self->panel = ComponentInParent<Panel>(TransformOf(self));
}
void Game_Table_Start(TableT* self, const ZentuMethod*)
{
    // Sets initialized before Arrange, which would otherwise put the layout off again.
    self->Initialize();
    self->Arrange();
    SetEnabled(self, false);
}
void Game_Table_LateUpdate(TableT* self, const ZentuMethod*)
{
    // The component may also have been enabled without a request; then nothing is laid out and it
    // just disables itself.
    if (self->layoutPending)
        self->Arrange();
    SetEnabled(self, false);
}
void Game_Table_Arrange(TableT* self, const ZentuMethod*)
{
    if (Playing() && !self->initialized && ActiveBehaviour(self))
    {
        self->layoutPending = true;
        return;
    }
    if (!self->initialized)
        self->Initialize();
    self->layoutPending = false;
    // Clearing forces children() to gather and sort anew, so added, removed or renamed children
    // are taken into account.
    ClearList(zentu::gen::NotNull(self->childList));
    TransformList* list = self->children();
    if (Count(list) > 0)
        self->LayoutCells(list);
    if (self->constrainToPanel && Alive(self->panel))
    {
        // The constraint may move the table, so the scroll view's bars are refreshed after it.
        Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_Boolean(self->panel, TransformOf(self), true);
        if (auto* sv = Component<ScrollView>(GameObjectOf(self->panel)))
            sv->RefreshBars(true);
    }
    if (self->onLaidOut != nullptr)
        Call_Game_Table_LayoutDone_Invoke(self->onLaidOut);
}
void Game_Table_LayoutCells_System_Collections_Generic_List_1_VornaEngine_Transform(TableT* self, TransformList* list,
                                                                                    const ZentuMethod*)
{
    const int32_t n = Count(zentu::gen::NotNull(list));
    const int32_t columns = self->columns;
    // Without a positive column count all children share one row of n columns. Otherwise the row
    // count may be one too many: 7 children in 3 columns give 7 / 3 + 1 = 3 rows, and 6 children
    // also give 3, the last unused.
    const int32_t cols = columns > 0 ? columns : n;
    const int32_t rows = columns > 0 ? n / columns + 1 : 1;
    std::vector<Bounds> cells(static_cast<size_t>(n)), columnBounds(static_cast<size_t>(cols), GridTableEmpty()),
        rowBounds(static_cast<size_t>(rows), GridTableEmpty());
    for (int32_t i = 0, c = 0, r = 0; i < n; ++i)
    {
        Transform* child = Item(list, i);
        // Measured in the child's own space, which leaves out its scale, so the corners are
        // multiplied by the local scale to get its size in the table.
        Bounds b = Game::LayoutMath::WidgetBoundsRelative(child, child, false);
        const V3 s = LocalScale(child), lo = BoundsMin(b), hi = BoundsMax(b);
        b.SetMinMax(V3{lo.x * s.x, lo.y * s.y, lo.z * s.z}, V3{hi.x * s.x, hi.y * s.y, hi.z * s.z});
        cells[size_t(i)] = b;
        Call_VornaEngine_Bounds_Encapsulate_VornaEngine_Bounds(&columnBounds[size_t(c)], b);
        Call_VornaEngine_Bounds_Encapsulate_VornaEngine_Bounds(&rowBounds[size_t(r)], b);
        // With columns at 0 the first test is always true; the second keeps c running on through
        // the single row.
        if (++c >= columns && columns > 0)
        {
            c = 0;
            ++r;
        }
    }
    const V2 pad = self->cellPadding;
    float xOffset = 0.0f, yOffset = 0.0f;
    // A second pass is needed because a column's width and a row's height are known only once all
    // cells have been measured.
    for (int32_t i = 0, c = 0, r = 0; i < n; ++i)
    {
        Transform* child = Item(list, i);
        const Bounds& b = cells[size_t(i)];
        const Bounds& col = columnBounds[size_t(c)];
        const Bounds& row = rowBounds[size_t(r)];
        // Puts the column's left edge at xOffset plus padding. For a column from -50 to 50 with
        // padding 2, x is 52 and the next column starts at 104. Cells of one column share this x,
        // so their origins line up, not their own left edges.
        const float x = xOffset + pad.x - BoundsMin(col).x;
        const float bh = b.m_Extents.y * 2.0f, rh = row.m_Extents.y * 2.0f;
        // Centres the cell in its row. Going down with no offset or padding, a cell from -10 to 10
        // in a row 40 high gets y = -10 + (20 - 40) / 2 = -20, so it covers -30 to -10 of a row
        // reaching from 0 to -40.
        const float y = self->direction == kTableDown ? -(yOffset + pad.y) - BoundsMax(b).y + (bh - rh) * 0.5f
                                                      : yOffset + pad.y - BoundsMin(b).y - (bh - rh) * 0.5f;
        SetLocalPosition(child, V3{x, y, LocalPosition(child).z});
        xOffset += col.m_Extents.x * 2.0f + 2.0f * pad.x;
        if (++c >= columns && columns > 0)
        {
            c = 0;
            ++r;
            // Grows by the height of the row just finished. It is positive in both directions; the
            // sign is applied where y is computed.
            yOffset += rh + 2.0f * pad.y;
            xOffset = 0.0f;
        }
    }
}

void Game_WidgetContainer_ctor(Game::WidgetContainer* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
