// VornaEngine.UI.LayoutGroup, HorizontalOrVerticalLayoutGroup with its row and column, and
// GridLayoutGroup: the children that take part, the size totals reported as a layout element, the start
// offset by the child alignment, rows and columns shared by minimum, preferred and flexible size, and the
// cells of a grid.
//
// Rules kept: a grid's fixed count below 1 in stored data counts as 1; `SetProperty<T>` is a template of this file,
// not a declared generic method; vector properties compare component by component.
#include <cmath>
#include <cstdint>

#include "scripts/ui/Controls/AxisControl.h"

using ui_axis::Vec2;
using zentu::vm::ZentuMethod;

using GroupRef = VornaEngine_UI_LayoutGroup_t;
using LineRef = VornaEngine_UI_HorizontalOrVerticalLayoutGroup_t;
using RowRef = VornaEngine_UI_HorizontalLayoutGroup_t;
using ColumnRef = VornaEngine_UI_VerticalLayoutGroup_t;
using GridRef = VornaEngine_UI_GridLayoutGroup_t;
using RectRef = VornaEngine_RectTransform_t;
using RectList = System_Collections_Generic_List_1_VornaEngine_RectTransform_t;
using Offset = VornaEngine_RectOffset_t;

namespace
{
// Positions are measured from the left edge for axis 0 and from the top edge for axis 1, so
// growing positions move a child right and down.
constexpr int32_t kEdgeLeft = 0, kEdgeTop = 2;
// Values of `m_CountMode`; the grid code treats any other value as flexible, where the counts
// follow from the room and the number of children.
constexpr int32_t kFixedColumnCount = 1, kFixedRowCount = 2;

int32_t CountOf(RectList* list) { return Call_System_Collections_Generic_List_1_VornaEngine_RectTransform_get_Count(list); }
RectRef* At(RectList* list, int32_t i) { return Call_System_Collections_Generic_List_1_VornaEngine_RectTransform_get_Item_Int32(list, i); }
// The list is filled by ComputeHorizontalInput, and the sums and placements of both axes read it
// from here, so they see the children as they were at the last horizontal input.
RectList* Participants(GroupRef* self) { return zentu::gen::NotNull(self->m_Participants); }
RectRef* Own(GroupRef* self) { return Call_VornaEngine_UI_LayoutGroup_get_rectTransform(self); }
// Reads the rectangle as it is now. In a pass over the axis this is the size the parent's layout
// has already given, which is why parents have to place before their children do.
float OwnSize(GroupRef* self, int32_t axis) { return ui_axis::On(Call_VornaEngine_RectTransform_get_rect(zentu::gen::NotNull(Own(self))), axis); }

Offset* PaddingOf(GroupRef* self) { return zentu::gen::NotNull(self->m_Padding); }
// Both sides together, as taken off the room for the children: left 10 and right 10 give 20 on
// axis 0.
float PaddingSum(GroupRef* self, int32_t axis)
{
    return static_cast<float>(axis == 0 ? Call_VornaEngine_RectOffset_get_horizontal(PaddingOf(self))
                                        : Call_VornaEngine_RectOffset_get_vertical(PaddingOf(self)));
}
// The padding where positions start: the left one across, the top one down.
float LeadingPadding(GroupRef* self, int32_t axis)
{
    return static_cast<float>(axis == 0 ? Call_VornaEngine_RectOffset_get_left(PaddingOf(self)) : Call_VornaEngine_RectOffset_get_top(PaddingOf(self)));
}

void Request(GroupRef* self) { Call_VornaEngine_UI_LayoutGroup_RequestLayout(self); }

// Stores the new value and asks for a layout only when it differs.
template <typename T>
void SetProperty(GroupRef* self, T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Request(self);
}
// Either component differing is enough to store both and ask for one layout. A NaN component never
// equals itself, so such a value is stored and requested each time.
void SetVector(GroupRef* self, Vec2& field, Vec2 value)
{
    if (field.x == value.x && field.y == value.y)
        return;
    field = value;
    Request(self);
}

// What one child asks for on one axis. The values come from LayoutQuery, which drops negative
// answers and lifts preferred to at least min, so 0 <= min <= preferred can be relied on further
// down.
struct ChildSizes
{
    float min, preferred, flexible;
};
// The child's sizes on the axis, with force-expand making it at least 1 flexible.
ChildSizes SizesOf(RectRef* child, int32_t axis, bool expand)
{
    // Summing and placing both call this with the same `expand` value; if the two differed, the
    // shares handed out would no longer add up to the stored totals.
    ChildSizes s{Call_VornaEngine_UI_LayoutQuery_GetMinSize_VornaEngine_RectTransform_Int32(child, axis),
                 Call_VornaEngine_UI_LayoutQuery_GetPreferredSize_VornaEngine_RectTransform_Int32(child, axis),
                 Call_VornaEngine_UI_LayoutQuery_GetFlexibleSize_VornaEngine_RectTransform_Int32(child, axis)};
    // A flexible size of 0 becomes 1 while one of 3 stays 3, so forced children still share the
    // spare room in proportion to what they ask for.
    if (expand && s.flexible < 1)
        s.flexible = 1;
    return s;
}
// The lower bound is tested first and wins when the bounds cross: Clamp(5, 10, 8) gives 10. A
// child is therefore never cut below its minimum.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Counts of cells; no count from a quotient that is not a number (no children over no lines).
int32_t CeilCount(float v)
{
    const float c = std::ceil(v);
    // Written as a negated comparison because every comparison with NaN is false; `c < 0` would
    // let NaN through to the cast, which is undefined for it.
    if (!(c >= 0))
        return 0;
    // The float constant is 2^31, one above INT32_MAX, as a float cannot hold INT32_MAX exactly.
    // Values from there up must not reach the cast, since they do not fit into an int32.
    return c >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(c);
}
} // namespace

// ---- LayoutGroup

void VornaEngine_UI_LayoutGroup_ctor(GroupRef* self, const ZentuMethod*)
{
    // Both objects are in place before the base constructor runs, the order that field
    // initialisers have in a managed class.
    self->m_Padding = New_VornaEngine_RectOffset();
    self->m_Participants = New_System_Collections_Generic_List_1_VornaEngine_RectTransform();
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}
Offset* VornaEngine_UI_LayoutGroup_get_padding(GroupRef* self, const ZentuMethod*)
{
    // The padding is made on first reading when the field is null, for example after the setter
    // stored null. PaddingOf reads the field directly and does not create one.
    if (self->m_Padding == nullptr)
        self->m_Padding = New_VornaEngine_RectOffset();
    return self->m_Padding;
}
void VornaEngine_UI_LayoutGroup_set_padding_VornaEngine_RectOffset(GroupRef* self, Offset* value_, const ZentuMethod*)
{
    if (value_ == nullptr && self->m_Padding == nullptr)
        return;
    SetProperty(self, self->m_Padding, value_);
}
int32_t VornaEngine_UI_LayoutGroup_get_childAlignment(GroupRef* self, const ZentuMethod*) { return self->m_ChildAlignment; }
void VornaEngine_UI_LayoutGroup_set_childAlignment_VornaEngine_TextAnchor(GroupRef* self, int32_t value_, const ZentuMethod*)
{
    SetProperty(self, self->m_ChildAlignment, value_);
}
// The transform is looked up once and kept in `m_Rect`; it is fetched again only when the kept
// reference is no longer live.
RectRef* VornaEngine_UI_LayoutGroup_get_rectTransform(GroupRef* self, const ZentuMethod*)
{
    if (!ui_support::Live(self->m_Rect))
        self->m_Rect = ui_axis::AsRect(Call_VornaEngine_Component_get_transform(self));
    return self->m_Rect;
}
RectList* VornaEngine_UI_LayoutGroup_get_participants(GroupRef* self, const ZentuMethod*) { return self->m_Participants; }

// The children that take part, in sibling order: rectangles active in the hierarchy whose first
// excludable component (enabled or not) does not exclude them.
void VornaEngine_UI_LayoutGroup_ComputeHorizontalInput(GroupRef* self, const ZentuMethod*)
{
    RectList* list = Participants(self);
    // The same list object is refilled on each run, so without the clearing the children of the
    // last run would be counted again.
    Call_System_Collections_Generic_List_1_VornaEngine_RectTransform_Clear(list);
    RectRef* own = zentu::gen::NotNull(Own(self));
    const int32_t children = Call_VornaEngine_Transform_get_childCount(own);
    for (int32_t i = 0; i < children; ++i)
    {
        RectRef* child = IsInst_VornaEngine_RectTransform(Call_VornaEngine_Transform_GetChild_Int32(own, i));
        // A child with a plain transform has no rectangle to size, so it takes no slot and no
        // spacing.
        if (child == nullptr)
            continue;
        ui_support::ComponentList* excluders = ui_support::ComponentsOf(child, zentu::gen::kType_VornaEngine_UI_ILayoutExcludable);
        // The count is tested first because most lookups may find nothing and element 0 would not
        // exist then. The answer is read into a bool before the list goes back, as Release empties
        // it.
        const bool excluded = ui_support::CountOf(excluders) > 0 &&
                              CallInterface_VornaEngine_UI_ILayoutExcludable_get_excludeFromLayout(ui_support::Obj(ui_support::At(excluders, 0)));
        Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(excluders);
        if (!excluded && Call_VornaEngine_GameObject_get_activeInHierarchy(Call_VornaEngine_Component_get_gameObject(child)))
            Call_System_Collections_Generic_List_1_VornaEngine_RectTransform_Add_T(list, child);
    }
    // What the last layout recorded as driven is dropped before this one places anything.
    Call_VornaEngine_RectDriveTracker_Clear(&self->m_Tracker);
}

// These getters hand out the totals stored by StoreAxisTotals, x for widths and y for heights. A
// parent group reads them through LayoutQuery, so they are current only after this group's input
// for that axis has been computed.
float VornaEngine_UI_LayoutGroup_get_minWidth(GroupRef* self, const ZentuMethod*) { return self->m_TotalMin.x; }
float VornaEngine_UI_LayoutGroup_get_preferredWidth(GroupRef* self, const ZentuMethod*) { return self->m_TotalPreferred.x; }
float VornaEngine_UI_LayoutGroup_get_flexibleWidth(GroupRef* self, const ZentuMethod*) { return self->m_TotalFlexible.x; }
float VornaEngine_UI_LayoutGroup_get_minHeight(GroupRef* self, const ZentuMethod*) { return self->m_TotalMin.y; }
float VornaEngine_UI_LayoutGroup_get_preferredHeight(GroupRef* self, const ZentuMethod*) { return self->m_TotalPreferred.y; }
float VornaEngine_UI_LayoutGroup_get_flexibleHeight(GroupRef* self, const ZentuMethod*) { return self->m_TotalFlexible.y; }
// Another sized component on the same object with a priority above 0 overrides the group's numbers
// in LayoutQuery; one that also has 0 competes by the larger value.
int32_t VornaEngine_UI_LayoutGroup_get_layoutPriority(GroupRef*, const ZentuMethod*) { return 0; }
float VornaEngine_UI_LayoutGroup_TotalMin_Int32(GroupRef* self, int32_t axis_, const ZentuMethod*) { return ui_axis::On(self->m_TotalMin, axis_); }
float VornaEngine_UI_LayoutGroup_TotalPreferred_Int32(GroupRef* self, int32_t axis_, const ZentuMethod*)
{
    return ui_axis::On(self->m_TotalPreferred, axis_);
}
float VornaEngine_UI_LayoutGroup_TotalFlexible_Int32(GroupRef* self, int32_t axis_, const ZentuMethod*)
{
    return ui_axis::On(self->m_TotalFlexible, axis_);
}
void VornaEngine_UI_LayoutGroup_StoreAxisTotals_Single_Single_Single_Int32(GroupRef* self, float totalMin_, float totalPreferred_,
                                                                           float totalFlexible_, int32_t axis_, const ZentuMethod*)
{
    // `ui_axis::On` gives a reference to the x or y component here, so each assignment changes one
    // axis and leaves the other axis's total alone. The min and preferred totals include the
    // padding, and PlaceChildren counts on that.
    ui_axis::On(self->m_TotalMin, axis_) = totalMin_;
    ui_axis::On(self->m_TotalPreferred, axis_) = totalPreferred_;
    ui_axis::On(self->m_TotalFlexible, axis_) = totalFlexible_;
}

// From the left (across) or top (down) edge: the leading padding plus the alignment's share of the
// room left over.
float VornaEngine_UI_LayoutGroup_AlignedStart_Int32_Single(GroupRef* self, int32_t axis_, float required_, const ZentuMethod*)
{
    // `required_` comes without padding, which is added here. With size 100, padding 10 on both
    // sides and 60 required, 20 are left over. When the content is too large the surplus is
    // negative, and a centred block then sticks out equally at both ends.
    const float surplus = OwnSize(self, axis_) - (required_ + PaddingSum(self, axis_));
    const int32_t anchor = self->m_ChildAlignment;
    // The anchor counts row by row through a three by three field, so the remainder is the column
    // and the quotient the row. Anchor 7 gives 7 % 3 = 1, or 0.5 across, and 7 / 3 = 2, or 1.0
    // down: bottom centre. With the 20 left over from above the horizontal start is 10 + 20 * 0.5
    // = 20.
    const float alignment = static_cast<float>(axis_ == 0 ? anchor % 3 : anchor / 3) * 0.5f;
    return LeadingPadding(self, axis_) + surplus * alignment;
}

void VornaEngine_UI_LayoutGroup_PlaceChild_VornaEngine_RectTransform_Int32_Single_Single(GroupRef*, RectRef* rect_, int32_t axis_, float pos_,
                                                                                          float size_, const ZentuMethod*)
{
    // A null child is passed over quietly, so a caller's loop goes on with the next one.
    if (rect_ == nullptr)
        return;
    // One call sets both the inset from the edge and the size on this axis; the other axis is left
    // for its own pass.
    Call_VornaEngine_RectTransform_SetInsetAndSizeFromParentEdge_Int32_Single_Single(rect_, axis_ == 0 ? kEdgeLeft : kEdgeTop, pos_, size_);
}

// No parent, or a parent without any child driver (enabled or not).
bool VornaEngine_UI_LayoutGroup_get_isOutermostGroup(GroupRef* self, const ZentuMethod*)
{
    // Only the direct parent is asked. Drivers that are switched off count here too, unlike in the
    // rebuilder's walk to the root, which looks at active ones only.
    VornaEngine_Transform_t* parent = Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(self));
    if (parent == nullptr)
        return true;
    ui_support::ComponentList* drivers = ui_support::ComponentsOf(parent, zentu::gen::kType_VornaEngine_UI_ILayoutChildDriver);
    // The count has to be taken before the release, because releasing clears the list.
    const bool none = ui_support::CountOf(drivers) == 0;
    Call_VornaEngine_UI_ComponentListCache_Release_System_Collections_Generic_List_1_VornaEngine_Component(drivers);
    return none;
}

void VornaEngine_UI_LayoutGroup_RequestLayout(GroupRef* self, const ZentuMethod*)
{
    // A change made while the group is inactive is stored but queues nothing; OnEnable asks for
    // the layout later, so the new value is still picked up.
    if (CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(Own(self));
}
void VornaEngine_UI_LayoutGroup_OnEnable(GroupRef* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    Request(self);
}
// The parent layout updates without this group.
void VornaEngine_UI_LayoutGroup_OnDisable(GroupRef* self, const ZentuMethod*)
{
    // The group lets go of its children before the rebuild is queued. The call goes straight to
    // MarkForLayout because RequestLayout is gated by IsActive and could drop the request of a
    // group that is being switched off.
    Call_VornaEngine_RectDriveTracker_Clear(&self->m_Tracker);
    Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(Own(self));
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
}
// Animation writes the fields directly and so passes by the setters; this callback is what asks
// for the layout in that case.
void VornaEngine_UI_LayoutGroup_OnDidApplyAnimationProperties(GroupRef* self, const ZentuMethod*) { Request(self); }
void VornaEngine_UI_LayoutGroup_OnTransformChildrenChanged(GroupRef* self, const ZentuMethod*) { Request(self); }
// A nested group's size is set by its parent's layout, which is already being rebuilt.
void VornaEngine_UI_LayoutGroup_OnRectTransformDimensionsChange(GroupRef* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnRectTransformDimensionsChange(self);
    // Without this test a group resized by its parent's layout would queue another layout for a
    // change that the running one has made itself.
    if (Call_VornaEngine_UI_LayoutGroup_get_isOutermostGroup(self))
        Request(self);
}

// ---- HorizontalOrVerticalLayoutGroup

void VornaEngine_UI_HorizontalOrVerticalLayoutGroup_ctor(LineRef* self, const ZentuMethod*)
{
    // With both flags on, each child counts as at least 1 flexible, so a new row or column
    // stretches its children over the whole inner size until the flags are turned off.
    self->m_ExpandChildWidth = true;
    self->m_ExpandChildHeight = true;
    Call_VornaEngine_UI_LayoutGroup_ctor(self);
}
float VornaEngine_UI_HorizontalOrVerticalLayoutGroup_get_spacing(LineRef* self, const ZentuMethod*) { return self->m_Spacing; }
void VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_spacing_Single(LineRef* self, float value_, const ZentuMethod*)
{
    SetProperty(self, self->m_Spacing, value_);
}
bool VornaEngine_UI_HorizontalOrVerticalLayoutGroup_get_expandChildWidth(LineRef* self, const ZentuMethod*) { return self->m_ExpandChildWidth; }
void VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_expandChildWidth_Boolean(LineRef* self, bool value_, const ZentuMethod*)
{
    SetProperty(self, self->m_ExpandChildWidth, value_);
}
bool VornaEngine_UI_HorizontalOrVerticalLayoutGroup_get_expandChildHeight(LineRef* self, const ZentuMethod*) { return self->m_ExpandChildHeight; }
void VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_expandChildHeight_Boolean(LineRef* self, bool value_, const ZentuMethod*)
{
    SetProperty(self, self->m_ExpandChildHeight, value_);
}

// Along the line (the main axis) the sizes add up with the spacing between; across it the largest child
// with the padding decides.
void VornaEngine_UI_HorizontalOrVerticalLayoutGroup_SumChildSizes_Int32_Boolean(LineRef* self, int32_t axis_, bool isVertical_,
                                                                                 const ZentuMethod*)
{
    // Starting from the padding means that a group without children still reports its padding as
    // min and preferred size.
    const float padding = PaddingSum(self, axis_);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True for a row on axis 0 and for a column on axis 1: a row has `isVertical_` false and
    // `axis_ == 1` false, and the two being equal marks the main axis.
    const bool main = isVertical_ == (axis_ == 1);
    const bool expand = axis_ == 0 ? self->m_ExpandChildWidth : self->m_ExpandChildHeight;
    RectList* list = Participants(self);
    const int32_t n = CountOf(list);
    for (int32_t i = 0; i < n; ++i)
    {
        const ChildSizes s = SizesOf(At(list, i), axis_, expand);
        if (main)
        {
            // Each child adds one gap behind it. In a row with padding 5 and 5, spacing 4 and
            // minimums 20 and 30 this gives 10 + 24 + 34 = 68; the gap after the last child is
            // taken off below, which leaves 64.
            totalMin += s.min + self->m_Spacing;
            totalPreferred += s.preferred + self->m_Spacing;
            totalFlexible += s.flexible;
        }
        else
        {
            // The padding is added per child so that the comparison is between complete sizes: the
            // group must hold its largest child and the padding, not the sum of all children.
            totalMin = std::fmax(s.min + padding, totalMin);
            totalPreferred = std::fmax(s.preferred + padding, totalPreferred);
            totalFlexible = std::fmax(s.flexible, totalFlexible);
        }
    }
    // Without children no gap was added, so none may be removed; otherwise an empty group would
    // report less than its padding.
    if (main && n > 0)
    {
        totalMin -= self->m_Spacing;
        totalPreferred -= self->m_Spacing;
    }
    // PlaceChildren divides by preferred minus min, and this keeps that difference from being
    // negative.
    totalPreferred = std::fmax(totalMin, totalPreferred);
    Call_VornaEngine_UI_LayoutGroup_StoreAxisTotals_Single_Single_Single_Int32(self, totalMin, totalPreferred, totalFlexible, axis_);
}

// Across the line each child fills the inner size within its own range and is aligned; along it every
// child gets the same fraction of its min-to-preferred range, and room beyond the preferred total goes by
// flexibility.
void VornaEngine_UI_HorizontalOrVerticalLayoutGroup_PlaceChildren_Int32_Boolean(LineRef* self, int32_t axis_, bool isVertical_,
                                                                                 const ZentuMethod*)
{
    const float size = OwnSize(self, axis_);
    const bool main = isVertical_ == (axis_ == 1);
    const bool expand = axis_ == 0 ? self->m_ExpandChildWidth : self->m_ExpandChildHeight;
    RectList* list = Participants(self);
    const int32_t n = CountOf(list);
    if (!main)
    {
        // The room inside the padding. Each child is handled alone here, as the children do not
        // compete for space across the line.
        const float inner = size - PaddingSum(self, axis_);
        for (int32_t i = 0; i < n; ++i)
        {
            RectRef* child = At(list, i);
            const ChildSizes s = SizesOf(child, axis_, expand);
            // With size 100 and padding 20 the inner size is 80. A child with min 20 and preferred
            // 50 gets 50, or 80 if it is flexible, and one with min 90 gets 90 and reaches into
            // the padding. The upper bound `size` only lifts the preferred limit, as the value
            // being clamped is already the inner size.
            const float childSize = Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = Call_VornaEngine_UI_LayoutGroup_AlignedStart_Int32_Single(self, axis_, childSize);
            Call_VornaEngine_UI_LayoutGroup_PlaceChild_VornaEngine_RectTransform_Int32_Single_Single(self, child, axis_, start, childSize);
        }
        return;
    }
    // These totals were stored by SumChildSizes for the same axis, so the input pass must have run
    // since the children last changed. They include the padding, and can therefore be compared
    // with `size` directly.
    const float totalMin = ui_axis::On(self->m_TotalMin, axis_);
    const float totalPreferred = ui_axis::On(self->m_TotalPreferred, axis_);
    const float totalFlexible = ui_axis::On(self->m_TotalFlexible, axis_);
    float pos = LeadingPadding(self, axis_);
    // Alignment matters only if room stays unused. With flexible children the spare room is handed
    // out, and with too little room there is none, so both cases start at the leading padding. The
    // padding is subtracted because AlignedStart adds it again.
    if (totalFlexible == 0 && totalPreferred < size)
        pos = Call_VornaEngine_UI_LayoutGroup_AlignedStart_Int32_Single(self, axis_, totalPreferred - PaddingSum(self, axis_));
    float lerp = 0;
    // Equal totals would divide by zero. Leaving the fraction at 0 is then enough, since min and
    // preferred agree. With min 64, preferred 104 and size 84 the fraction is 20 / 40 = 0.5; a
    // size below the minimum is held at 0, and the children overflow.
    if (totalMin != totalPreferred)
        lerp = Clamp((size - totalMin) / (totalPreferred - totalMin), 0, 1);
    float perFlexible = 0;
    // With size 124, preferred total 104 and two children of flexible 1, each unit is worth 20 / 2
    // = 10. The fraction above is 1 in this case, so the children get their preferred size plus
    // 10.
    if (size > totalPreferred && totalFlexible > 0)
        perFlexible = (size - totalPreferred) / totalFlexible;
    for (int32_t i = 0; i < n; ++i)
    {
        RectRef* child = At(list, i);
        const ChildSizes s = SizesOf(child, axis_, expand);
        // For minimums 20 and 30, preferred sizes 40 and 50 and fraction 0.5 the children become
        // 30 and 40; with padding 10 and spacing 4 that fills the size of 84 exactly.
        const float childSize = Lerp(s.min, s.preferred, lerp) + s.flexible * perFlexible;
        Call_VornaEngine_UI_LayoutGroup_PlaceChild_VornaEngine_RectTransform_Int32_Single_Single(self, child, axis_, pos, childSize);
        pos += childSize + self->m_Spacing;
    }
}

// ---- HorizontalLayoutGroup and VerticalLayoutGroup

#define UI_LINE_GROUP(CLASS, SELF, VERTICAL)                                                                                      \
    void VornaEngine_UI_##CLASS##_ctor(SELF* self, const ZentuMethod*) { Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_ctor(self); } \
    void VornaEngine_UI_##CLASS##_ComputeHorizontalInput(SELF* self, const ZentuMethod*)                                           \
    {                                                                                                                             \
        Call_VornaEngine_UI_LayoutGroup_ComputeHorizontalInput(self);                                                             \
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_SumChildSizes_Int32_Boolean(self, 0, VERTICAL);                      \
    }                                                                                                                             \
    void VornaEngine_UI_##CLASS##_ComputeVerticalInput(SELF* self, const ZentuMethod*)                                             \
    {                                                                                                                             \
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_SumChildSizes_Int32_Boolean(self, 1, VERTICAL);                      \
    }                                                                                                                             \
    void VornaEngine_UI_##CLASS##_ApplyHorizontalLayout(SELF* self, const ZentuMethod*)                                            \
    {                                                                                                                             \
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_PlaceChildren_Int32_Boolean(self, 0, VERTICAL);                      \
    }                                                                                                                             \
    void VornaEngine_UI_##CLASS##_ApplyVerticalLayout(SELF* self, const ZentuMethod*)                                              \
    {                                                                                                                             \
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_PlaceChildren_Int32_Boolean(self, 1, VERTICAL);                      \
    }

// The row and the column differ only in the flag. The passes of each must run in the order
// horizontal input, horizontal layout, vertical input, vertical layout: the first collects the
// children, and each layout needs the totals of its own input. For the column, axis 0 is the cross
// axis, so its width comes from the widest child.
UI_LINE_GROUP(HorizontalLayoutGroup, RowRef, false)
UI_LINE_GROUP(VerticalLayoutGroup, ColumnRef, true)

// ---- GridLayoutGroup

namespace
{
int32_t ChildCount(GridRef* self) { return CountOf(Participants(self)); }
// Size of a run of cells with the padding. Three cells of 100 with gap 10 and padding 20 give 20 +
// 110 * 3 - 10 = 340; the subtraction removes the gap counted after the last cell.
float GridExtent(GridRef* self, int32_t axis, int32_t cells)
{
    const float cell = ui_axis::On(self->m_CellSize, axis), gap = ui_axis::On(self->m_Spacing, axis);
    return PaddingSum(self, axis) + (cell + gap) * static_cast<float>(cells) - gap;
}
// How many cells of the axis fit into the rectangle's size with the padding off; the largest int32 when a
// cell and its gap take no room.
int32_t CellsThatFit(GridRef* self, int32_t axis, float size)
{
    const float step = ui_axis::On(self->m_CellSize, axis) + ui_axis::On(self->m_Spacing, axis);
    // Decided before the division, which could not give a useful count for a step of zero or less.
    if (step <= 0)
        return INT32_MAX;
    // One gap is added to the room because the last cell needs none behind it. For size 340,
    // padding 20, cell 100 and gap 10 this is 330.001 / 110, so 3 cells fit; the 0.001 stops a
    // rounding error just below 3 from losing a cell.
    const float fit = std::floor((size - PaddingSum(self, axis) + ui_axis::On(self->m_Spacing, axis) + 0.001f) / step);
    // At least one cell is counted even in a rectangle too small for it, so the count can serve as
    // a divisor. The negated test also turns NaN into 1, and the upper test keeps the cast within
    // int32.
    return !(fit >= 1) ? 1 : (fit >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(fit));
}
// The fixed count as the setter keeps it, at least 1, also when stored data holds less.
int32_t FixedCount(GridRef* self) { return self->m_FixedCount < 1 ? 1 : self->m_FixedCount; }
int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

void VornaEngine_UI_GridLayoutGroup_ctor(GridRef* self, const ZentuMethod*)
{
    // A new grid has cells of 100 by 100, and the count of 2 takes effect only once a fixed mode
    // is chosen.
    self->m_CellSize = Vec2{100, 100};
    self->m_FixedCount = 2;
    Call_VornaEngine_UI_LayoutGroup_ctor(self);
}
int32_t VornaEngine_UI_GridLayoutGroup_get_startCorner(GridRef* self, const ZentuMethod*) { return self->m_StartCorner; }
void VornaEngine_UI_GridLayoutGroup_set_startCorner_VornaEngine_UI_GridLayoutGroup_GridCorner(GridRef* self, int32_t value_, const ZentuMethod*)
{
    SetProperty(self, self->m_StartCorner, value_);
}
int32_t VornaEngine_UI_GridLayoutGroup_get_startAxis(GridRef* self, const ZentuMethod*) { return self->m_StartAxis; }
void VornaEngine_UI_GridLayoutGroup_set_startAxis_VornaEngine_UI_GridLayoutGroup_GridAxis(GridRef* self, int32_t value_, const ZentuMethod*)
{
    SetProperty(self, self->m_StartAxis, value_);
}
Vec2 VornaEngine_UI_GridLayoutGroup_get_cellSize(GridRef* self, const ZentuMethod*) { return self->m_CellSize; }
void VornaEngine_UI_GridLayoutGroup_set_cellSize_VornaEngine_Vector2(GridRef* self, Vec2 value_, const ZentuMethod*)
{
    SetVector(self, self->m_CellSize, value_);
}
Vec2 VornaEngine_UI_GridLayoutGroup_get_spacing(GridRef* self, const ZentuMethod*) { return self->m_Spacing; }
void VornaEngine_UI_GridLayoutGroup_set_spacing_VornaEngine_Vector2(GridRef* self, Vec2 value_, const ZentuMethod*)
{
    SetVector(self, self->m_Spacing, value_);
}
int32_t VornaEngine_UI_GridLayoutGroup_get_countMode(GridRef* self, const ZentuMethod*) { return self->m_CountMode; }
void VornaEngine_UI_GridLayoutGroup_set_countMode_VornaEngine_UI_GridLayoutGroup_GridCountMode(GridRef* self, int32_t value_, const ZentuMethod*)
{
    SetProperty(self, self->m_CountMode, value_);
}
int32_t VornaEngine_UI_GridLayoutGroup_get_fixedCount(GridRef* self, const ZentuMethod*) { return self->m_FixedCount; }
void VornaEngine_UI_GridLayoutGroup_set_fixedCount_Int32(GridRef* self, int32_t value_, const ZentuMethod*)
{
    // The value is raised to 1 before it is compared, so setting 0 or -3 on a grid that already
    // holds 1 asks for no new layout.
    SetProperty(self, self->m_FixedCount, value_ < 1 ? 1 : value_);
}

// Columns: the fixed count, enough for the children at the fixed row count, or, flexible, one at least
// and the square root's worth preferred. The 0.001 keeps exact multiples from gaining a line.
void VornaEngine_UI_GridLayoutGroup_ComputeHorizontalInput(GridRef* self, const ZentuMethod*)
{
    // Collects the children first; the count on the next line would otherwise be that of the
    // previous layout.
    Call_VornaEngine_UI_LayoutGroup_ComputeHorizontalInput(self);
    const int32_t n = ChildCount(self);
    int32_t minColumns = 1, preferredColumns = 1;
    // With 7 children and 3 fixed rows, 2.333 - 0.001 rounds up to 3 columns, and 6 children give
    // 2. In flexible mode 7 children prefer 3 columns, as the square root is about 2.65, which
    // makes a roughly square block of cells.
    if (self->m_CountMode == kFixedColumnCount)
        minColumns = preferredColumns = FixedCount(self);
    else if (self->m_CountMode == kFixedRowCount)
        minColumns = preferredColumns = CeilCount(static_cast<float>(n) / static_cast<float>(FixedCount(self)) - 0.001f);
    else
        preferredColumns = CeilCount(std::sqrt(static_cast<float>(n)));
    // The flexible total of -1 stands for no opinion: LayoutQuery skips negative values, so
    // another component may decide, or the default of 0 applies.
    Call_VornaEngine_UI_LayoutGroup_StoreAxisTotals_Single_Single_Single_Int32(self, GridExtent(self, 0, minColumns),
                                                                               GridExtent(self, 0, preferredColumns), -1, 0);
}

void VornaEngine_UI_GridLayoutGroup_ComputeVerticalInput(GridRef* self, const ZentuMethod*)
{
    const int32_t n = ChildCount(self);
    int32_t minRows;
    if (self->m_CountMode == kFixedColumnCount)
        minRows = CeilCount(static_cast<float>(n) / static_cast<float>(FixedCount(self)) - 0.001f);
    else if (self->m_CountMode == kFixedRowCount)
        minRows = FixedCount(self);
    else
    {
        // The flexible row count depends on the real width, so this must run after the horizontal
        // layout has set it. At width 340 with padding 20, cell 100 and gap 10, 3 columns fit and
        // 7 children need 3 rows.
        const float width = OwnSize(self, 0);
        const float step = self->m_CellSize.x + self->m_Spacing.x;
        float fit = std::floor((width - PaddingSum(self, 0) + self->m_Spacing.x + 0.001f) / step);
        const int32_t columns = !(fit >= 1) ? 1 : (fit >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(fit));
        minRows = CeilCount(static_cast<float>(n) / static_cast<float>(columns));
    }
    const float height = GridExtent(self, 1, minRows);
    // Min and preferred are the same, since the column count is settled by now and the rows follow
    // from it.
    Call_VornaEngine_UI_LayoutGroup_StoreAxisTotals_Single_Single_Single_Int32(self, height, height, -1, 1);
}

void VornaEngine_UI_GridLayoutGroup_ApplyHorizontalLayout(GridRef* self, const ZentuMethod*) { Call_VornaEngine_UI_GridLayoutGroup_PlaceCells_Int32(self, 0); }
void VornaEngine_UI_GridLayoutGroup_ApplyVerticalLayout(GridRef* self, const ZentuMethod*) { Call_VornaEngine_UI_GridLayoutGroup_PlaceCells_Int32(self, 1); }

// Across: every child anchored at the upper-left corner, a cell in size. Down: the cells counted, the used
// block aligned, and each child in its cell from the start corner along the start axis.
void VornaEngine_UI_GridLayoutGroup_PlaceCells_Int32(GridRef* self, int32_t axis_, const ZentuMethod*)
{
    RectList* list = Participants(self);
    const int32_t n = CountOf(list);
    // The horizontal pass only gives the children their size. Positions wait for the vertical
    // pass, because in flexible mode the cell counts need both the final width and the final
    // height of the group.
    if (axis_ == 0)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            RectRef* child = At(list, i);
            ui_axis::SetAnchors(child, Vec2{0, 1}, Vec2{0, 1});
            Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(child, self->m_CellSize);
        }
        return;
    }
    const float width = OwnSize(self, 0), height = OwnSize(self, 1);
    int32_t cellsX, cellsY;
    if (self->m_CountMode == kFixedColumnCount)
    {
        cellsX = FixedCount(self);
        cellsY = CeilCount(static_cast<float>(n) / static_cast<float>(cellsX) - 0.001f);
    }
    else if (self->m_CountMode == kFixedRowCount)
    {
        cellsY = FixedCount(self);
        cellsX = CeilCount(static_cast<float>(n) / static_cast<float>(cellsY) - 0.001f);
    }
    else
    {
        cellsX = CellsThatFit(self, 0, width);
        cellsY = CellsThatFit(self, 1, height);
    }
    // The corner number holds two choices: the remainder is 1 for the right side and the quotient
    // is 1 for the bottom, so corner 3 is the lower right.
    const int32_t cornerX = self->m_StartCorner % 2, cornerY = self->m_StartCorner / 2;
    int32_t perLine, usedX, usedY;
    if (self->m_StartAxis == 0)
    {
        // `perLine` is the number of children before the next line begins: the columns when
        // filling along rows, the rows when filling along columns.
        perLine = cellsX;
        // The used block is limited by the children there are: 2 children in room for 5 columns
        // use 2, so that alignment centres those two and not five cells that are mostly empty.
        usedX = ClampInt(cellsX, 1, n);
        usedY = ClampInt(cellsY, 1, CeilCount(static_cast<float>(n) / static_cast<float>(cellsX)));
    }
    else
    {
        perLine = cellsY;
        usedY = ClampInt(cellsY, 1, n);
        // With 3 fixed columns and 4 children there are 2 rows; filling downwards puts 2 children
        // into each column, so only 2 of the 3 columns are in use.
        usedX = ClampInt(cellsX, 1, CeilCount(static_cast<float>(n) / static_cast<float>(cellsY)));
    }
    const Vec2 cell = self->m_CellSize, gap = self->m_Spacing;
    // Cells and the gaps between them, without padding, as AlignedStart expects: 3 cells of 100
    // with gap 10 need 320.
    const float requiredX = static_cast<float>(usedX) * cell.x + static_cast<float>(usedX - 1) * gap.x;
    const float requiredY = static_cast<float>(usedY) * cell.y + static_cast<float>(usedY - 1) * gap.y;
    const float startX = Call_VornaEngine_UI_LayoutGroup_AlignedStart_Int32_Single(self, 0, requiredX);
    const float startY = Call_VornaEngine_UI_LayoutGroup_AlignedStart_Int32_Single(self, 1, requiredY);
    for (int32_t i = 0; i < n; ++i)
    {
        // Filling along rows with 3 per line, child 4 lands in column 4 % 3 = 1 and row 4 / 3 = 1.
        // Filling along columns swaps the two formulas.
        int32_t px = self->m_StartAxis == 0 ? i % perLine : i / perLine;
        int32_t py = self->m_StartAxis == 0 ? i / perLine : i % perLine;
        // A right or bottom start mirrors the index within the used block, not within all cells
        // that would fit, so the block stays where the alignment put it. With 3 used columns,
        // column 0 becomes 2 and column 2 becomes 0.
        if (cornerX == 1)
            px = usedX - 1 - px;
        if (cornerY == 1)
            py = usedY - 1 - py;
        RectRef* child = At(list, i);
        // Both axes are placed in this one pass, each with the cell size as the child's size; what
        // a child asks for itself plays no part in a grid.
        Call_VornaEngine_UI_LayoutGroup_PlaceChild_VornaEngine_RectTransform_Int32_Single_Single(
            self, child, 0, startX + (cell.x + gap.x) * static_cast<float>(px), cell.x);
        Call_VornaEngine_UI_LayoutGroup_PlaceChild_VornaEngine_RectTransform_Int32_Single_Single(
            self, child, 1, startY + (cell.y + gap.y) * static_cast<float>(py), cell.y);
    }
}
