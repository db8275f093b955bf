// The layout records: plain entries, rows and columns (LayoutGroup), scroll groups and word-wrapped
// entries, and the size algorithm over them. One axis routine serves both directions: the width pass sums
// along a row and takes the widest child of a column, the height pass sums along a column.
#include <algorithm>
#include <cmath>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/IMGUI/GUISupport.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Entry = VornaEngine::LayoutEntry;
using Group = VornaEngine::LayoutGroup;
using Scroll = VornaEngine::ScrollLayoutGroup;
using Wrapping = VornaEngine::WrappingLayoutEntry;
using Style = VornaEngine::GUIStyle;
using Offset = VornaEngine::RectOffset;
using Option = VornaEngine::LayoutOption;

namespace
{
// Codes without a case in a switch over them are passed over: plain entries ignore kGap, which
// only groups read.
constexpr int32_t kFixedWidth = 0, kFixedHeight = 1, kMinWidth = 2, kMaxWidth = 3, kMinHeight = 4, kMaxHeight = 5,
                  kStretchWidth = 6, kStretchHeight = 7, kGap = 13;

Style* NoStyle() { return VornaEngine::GUIStyle::none(); }

// Entries styled with the layout utility's space style take part in sizes and stretch, never in margins.
bool IsSpace(Entry* entry)
{
    // The style is compared by identity, so an equal copy does not count. While no spacer style
    // exists, no entry is a space.
    Style* spacer = Statics_VornaEngine_GUILayoutUtility()->s_SpacerStyle;
    return spacer != nullptr && entry->m_Style == spacer;
}

// The value of an option: a boxed float or a boxed int, anything else the invalid-cast exception.
template <class T>
T Unbox(ManagedObject* value, int32_t typeIndex)
{
    // The class must match exactly: a boxed int given as a width raises the exception instead of
    // being converted, and so does null.
    if (value == nullptr || zentu::vm::ZentuObjectGetClass(value) != engine::ClassOf(typeIndex))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast("Specified cast is not valid."));
    return *static_cast<T*>(zentu::vm::ZentuUnbox(value));
}
// Sizes must be boxed floats; stretch weights and the gap must be boxed ints.
float FloatValue(Option* option) { return Unbox<float>(option->value, zentu::gen::kType_System_Single); }
int32_t IntValue(Option* option) { return Unbox<int32_t>(option->value, zentu::gen::kType_System_Int32); }

// Nearest integer of the value taken as a double, a half going to the even neighbour.
float RoundEven(float value)
{
    // With 2.5 the floor is 2, which is even, so the result is 2; with 3.5 the floor is 3, which
    // is odd, so it is 4. The floor also serves negatives: -1.5 has floor -2 and fraction 0.5 and
    // stays at -2.
    const double v = value;
    const double floor = std::floor(v);
    const double fraction = v - floor;
    double result = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1.0;
    return static_cast<float>(result);
}
float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

// The four sides of an offset record.
struct Sides
{
    int32_t left, right, top, bottom;
};
Sides SidesOf(Offset* offset) { return Sides{offset->left(), offset->right(), offset->top(), offset->bottom()}; }
Sides MarginOf(Entry* entry) { return SidesOf(entry->margin()); }

// One direction of the algorithm: the entry's fields and the style's settings of that axis.
struct Axis
{
    bool horizontal;
    // The field accessors return references, so assigning through them writes the entry or group
    // itself.
    float& Min(Entry* e) const { return horizontal ? e->minWidth : e->minHeight; }
    float& Max(Entry* e) const { return horizontal ? e->maxWidth : e->maxHeight; }
    int32_t& Stretch(Entry* e) const { return horizontal ? e->stretchWidth : e->stretchHeight; }
    float& ContentMin(Group* g) const { return horizontal ? g->contentMinWidth : g->contentMinHeight; }
    float& ContentMax(Group* g) const { return horizontal ? g->contentMaxWidth : g->contentMaxHeight; }
    int32_t& StretchSum(Group* g) const { return horizontal ? g->stretchSumX : g->stretchSumY; }
    int32_t Lead(const Sides& s) const { return horizontal ? s.left : s.top; }
    int32_t Trail(const Sides& s) const { return horizontal ? s.right : s.bottom; }
    // Whether the group's children follow each other along this axis (a row for the width).
    bool Along(Group* g) const { return horizontal ? !g->vertical : g->vertical; }
    // The option of the other axis that makes an unstyled group keep its own padding.
    bool OtherOptionGiven(Group* g) const { return horizontal ? g->heightOptionGiven : g->widthOptionGiven; }
    float Fixed(Style* s) const { return horizontal ? s->fixedWidth() : s->fixedHeight(); }
    bool StretchFlag(Style* s) const { return horizontal ? s->stretchWidth() : s->stretchHeight(); }
    // ComputeGroup calls this on a child before reading its sizes, so nested groups are measured
    // from the inside out.
    void Compute(Entry* e) const
    {
        if (horizontal)
            e->ComputeWidth();
        else
            e->ComputeHeight();
    }
    void Place(Entry* e, float position, float size) const
    {
        if (horizontal)
            e->PlaceHorizontally(position, size);
        else
            e->PlaceVertically(position, size);
    }
    void SetGroupMargin(Group* g, int32_t lead, int32_t trail) const
    {
        if (horizontal)
        {
            g->groupMargin->set_left(lead);
            g->groupMargin->set_right(trail);
        }
        else
        {
            g->groupMargin->set_top(lead);
            g->groupMargin->set_bottom(trail);
        }
    }
    // Touches one direction only; the position and size of the other axis stay as the other pass
    // left them.
    void SetRect(Entry* e, float position, float size) const
    {
        if (horizontal)
        {
            e->rect.m_XMin = position;
            e->rect.m_Width = size;
        }
        else
        {
            e->rect.m_YMin = position;
            e->rect.m_Height = size;
        }
    }
};

int32_t Count(Group* g) { return Call_System_Collections_Generic_List_1_VornaEngine_LayoutEntry_get_Count(g->entries); }
Entry* At(Group* g, int32_t i)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_LayoutEntry_get_Item_Int32(g->entries, i);
}
Sides Padding(Group* g) { return SidesOf(g->m_Style->padding()); }

// Measures a group from its children. The content sizes and stretch sum are left in the group
// because PlaceGroup divides the space by them, so this must run before placement on the same
// axis.
void ComputeGroup(Group* g, const Axis& axis)
{
    const Sides padding = Padding(g);
    const int32_t count = Count(g);
    if (count == 0)
    {
        // An empty group is exactly as large as its padding, even where an option had set a size.
        // The content sizes, the stretch sum and the stretch keep their earlier values.
        axis.Min(g) = axis.Max(g) = static_cast<float>(axis.Lead(padding) + axis.Trail(padding));
        return;
    }
    // These refer to the group's own fields, so the sums below are stored as they grow.
    float& contentMin = axis.ContentMin(g);
    float& contentMax = axis.ContentMax(g);
    int32_t& stretchSum = axis.StretchSum(g);
    contentMin = contentMax = 0.0f;
    stretchSum = 0;
    int32_t lead = 0, trail = 0;
    if (!axis.Along(g))
    {
        // Across: the widest child; margins collapse to the smallest of the children's.
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            Entry* child = At(g, i);
            axis.Compute(child);
            const Sides margin = MarginOf(child);
            if (!IsSpace(child))
            {
                // The first child's margin is taken as it is; starting the minimum from the
                // initial 0 would always give 0.
                lead = first ? axis.Lead(margin) : std::min(lead, axis.Lead(margin));
                trail = first ? axis.Trail(margin) : std::min(trail, axis.Trail(margin));
                first = false;
                // The height of a row takes its children's bare heights.
                const float total = axis.horizontal ? static_cast<float>(axis.Lead(margin) + axis.Trail(margin)) : 0.0f;
                // Margins are included per child because the widest child with its margins
                // decides, not the widest child alone. Children of 50 (margins 4 and 4) and 60
                // (margins 10 and 2) give 58 and 72, so 72 stands.
                contentMin = std::max(axis.Min(child) + total, contentMin);
                contentMax = std::max(axis.Max(child) + total, contentMax);
            }
            // A space adds no size across the group, yet its stretch still counts towards the
            // group's own.
            stretchSum += axis.Stretch(child);
        }
        if (axis.horizontal)
        {
            // The shared margins come off again, since they are handed on as the group's margin or
            // merged with its padding. In the example above, lead is 4 and trail is 2, so 72
            // becomes 66.
            contentMin -= static_cast<float>(lead + trail);
            contentMax -= static_cast<float>(lead + trail);
        }
    }
    else
    {
        // Along: the children's sizes, gaps and collapsed margins summed.
        bool first = true;
        int32_t previousTrail = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            Entry* child = At(g, i);
            axis.Compute(child);
            const Sides margin = MarginOf(child);
            // The outer margin before the first child is kept out of the content size; it goes to
            // the padding or the group's margin below.
            if (i == 0)
                lead = axis.Lead(margin);
            if (!IsSpace(child))
            {
                // Neighbouring margins overlap instead of adding up: a trailing 4 followed by a
                // leading 8 leaves 8 between the two, not 12.
                const float m = first ? 0.0f : static_cast<float>(std::max(previousTrail, axis.Lead(margin)));
                contentMin += axis.Min(child) + g->gap + m;
                contentMax += axis.Max(child) + g->gap + m;
                previousTrail = axis.Trail(margin);
                first = false;
            }
            else
            {
                // A space adds its bare size, with no gap or margin, and leaves previousTrail
                // alone, so the entries on both sides of it still collapse their margins against
                // each other.
                contentMin += axis.Min(child);
                contentMax += axis.Max(child);
            }
            stretchSum += axis.Stretch(child);
        }
        // Each entry above brought a gap with it, one more than there are intervals. Three entries
        // of 20 with a gap of 5 and no margins sum to 75, and 70 remains.
        contentMin -= g->gap;
        contentMax -= g->gap;
        trail = previousTrail;
    }
    float padLead = 0.0f, padTrail = 0.0f;
    // Padding and the children's outer margins overlap, so the larger counts: padding 6 against a
    // margin of 10 gives 10. Otherwise the group adds nothing itself and passes those margins
    // outward, where its parent can collapse them with the margins of the group's neighbours.
    if (g->m_Style != NoStyle() || axis.OtherOptionGiven(g))
    {
        padLead = static_cast<float>(std::max(axis.Lead(padding), lead));
        padTrail = static_cast<float>(std::max(axis.Trail(padding), trail));
    }
    else
        axis.SetGroupMargin(g, lead, trail);
    float& minSize = axis.Min(g);
    float& maxSize = axis.Max(g);
    int32_t& stretch = axis.Stretch(g);
    // A minimum set earlier, by an option for instance, acts as a floor: 100 stays 100 over
    // content of 80, but grows to 120 over content of 120.
    minSize = std::max(minSize, contentMin + padLead + padTrail);
    // A maximum of 0 means that none was given. Only then does the group take its maximum from the
    // content and inherit its children's stretch; a given maximum rules stretching out.
    if (maxSize == 0.0f)
    {
        stretch += stretchSum + (axis.StretchFlag(g->m_Style) ? 1 : 0);
        maxSize = contentMax + padLead + padTrail;
    }
    else
        stretch = 0;
    // The minimum wins over a smaller maximum, so the range is never inverted.
    maxSize = std::max(maxSize, minSize);
    const float fixed = axis.Fixed(g->m_Style);
    // A fixed size in the style comes last and overrides both the content and the options.
    if (fixed != 0.0f)
    {
        minSize = maxSize = fixed;
        stretch = 0;
    }
}

// Hands the group's space down to its children, using the content sizes and stretch sum that
// ComputeGroup stored for this axis.
void PlaceGroup(Group* g, const Axis& axis, float position, float size)
{
    axis.SetRect(g, position, size);
    // The group's own rect keeps the position it was given; only the children are laid out from 0,
    // in the group's local coordinates.
    if (g->originAtZero)
        position = 0.0f;
    const Sides padding = Padding(g);
    const bool styled = g->m_Style != NoStyle();
    const int32_t count = Count(g);
    if (!axis.Along(g))
    {
        float start = position, extent = size;
        if (!styled)
        {
            const Sides own = SidesOf(g->groupMargin);
            // An unstyled group gave its children's smallest margins to its parent, so the area is
            // widened by them before each child's full margin comes off. At position 10 with size
            // 66 and margins 4 and 2, start is 6 and extent 72; the child with margins 10 and 2
            // then gets its 60, at 16.
            start = position - static_cast<float>(axis.Lead(own));
            extent = size + static_cast<float>(axis.Lead(own) + axis.Trail(own));
        }
        for (int32_t i = 0; i < count; ++i)
        {
            Entry* child = At(g, i);
            const Sides margin = MarginOf(child);
            float l = static_cast<float>(axis.Lead(margin)), r = static_cast<float>(axis.Trail(margin));
            if (styled)
            {
                // In a styled group a child's margin overlaps the padding: margin 4 within padding
                // 6 keeps the child 6 from the edge.
                l = static_cast<float>(std::max(axis.Lead(margin), axis.Lead(padding)));
                r = static_cast<float>(std::max(axis.Trail(margin), axis.Trail(padding)));
            }
            float childSize = extent - r - l;
            // Only children that do not stretch are held to their range; a stretching child fills
            // the extent even past its maximum.
            if (axis.Stretch(child) == 0)
                childSize = Clamp(childSize, axis.Min(child), axis.Max(child));
            axis.Place(child, start + l, childSize);
        }
        return;
    }
    if (styled)
    {
        int32_t l = axis.Lead(padding), r = axis.Trail(padding);
        if (count > 0)
        {
            // The same overlap as in ComputeGroup: the outer margins of the first and last child
            // count only as far as they exceed the padding. An unstyled group skips this, its
            // outer margins having become its own margin.
            l = std::max(l, axis.Lead(MarginOf(At(g, 0))));
            r = std::max(r, axis.Trail(MarginOf(At(g, count - 1))));
        }
        position += static_cast<float>(l);
        size -= static_cast<float>(l + r);
    }
    size -= g->gap * static_cast<float>(count - 1);
    const float contentMin = axis.ContentMin(g), contentMax = axis.ContentMax(g);
    const int32_t stretchSum = axis.StretchSum(g);
    // How far the children grow from minimum to maximum, all in the same proportion. With content
    // from 100 to 200 and a size of 150, t is 0.5, so a child of 40 to 80 gets 60. Below the
    // minimum t stays 0 and the children overflow; equal sums also give 0, which avoids dividing
    // by zero.
    const float t = contentMin != contentMax ? Clamp01((size - contentMin) / (contentMax - contentMin)) : 0.0f;
    // Space beyond the maximum is shared by stretch weight: a size of 260 over a maximum of 200
    // with a stretch sum of 3 gives 20 per unit, so a child of weight 2 gains 40. With no stretch
    // the rest stays empty at the end.
    const float extra =
        size > contentMax && stretchSum > 0 ? (size - contentMax) / static_cast<float>(stretchSum) : 0.0f;
    bool first = true;
    int32_t previousTrail = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Entry* child = At(g, i);
        const float childSize =
            Lerp(axis.Min(child), axis.Max(child), t) + extra * static_cast<float>(axis.Stretch(child));
        if (!IsSpace(child))
        {
            const Sides margin = MarginOf(child);
            // The first child's leading margin is already covered by the padding or by the group's
            // own margin.
            const int32_t m = first ? 0 : axis.Lead(margin);
            position += static_cast<float>(std::max(previousTrail, m));
            previousTrail = axis.Trail(margin);
            first = false;
        }
        // Only the values handed to the child are rounded. The running position keeps its
        // fraction, so errors do not pile up: children of 33.4 without gaps or margins start at 0,
        // 33 and 67.
        axis.Place(child, RoundEven(position), RoundEven(childSize));
        position += childSize + g->gap;
    }
}

constexpr Axis kWidth{true};
constexpr Axis kHeight{false};

// Lets callers pass null for "no style", so that m_Style is set once an entry is constructed.
Style* OrNone(Style* style) { return style != nullptr ? style : NoStyle(); }
} // namespace

// ---- Options and plain entries ----

void VornaEngine_LayoutOption_ctor_Int32_Object(Option* self, int32_t type_, ManagedObject* value_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->type = type_;
    self->value = value_;
}

void VornaEngine_LayoutEntry_ctor_Single_Single_Single_Single_VornaEngine_GUIStyle(Entry* self, float minWidth_,
                                                                                   float maxWidth_, float minHeight_,
                                                                                   float maxHeight_, Style* style_,
                                                                                   const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->minWidth = minWidth_;
    self->maxWidth = maxWidth_;
    self->minHeight = minHeight_;
    self->maxHeight = maxHeight_;
    // For a group this also fills groupMargin, which is why that record must exist before this
    // constructor runs.
    self->UseStyle(OrNone(style_));
}
void VornaEngine_LayoutEntry_ctor_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    Entry* self, float minWidth_, float maxWidth_, float minHeight_, float maxHeight_, Style* style_,
    ManagedArray* options_, const ZentuMethod*)
{
    VornaEngine_LayoutEntry_ctor_Single_Single_Single_Single_VornaEngine_GUIStyle(
        self, minWidth_, maxWidth_, minHeight_, maxHeight_, style_, nullptr);
    // Options follow the style because applying a style sets both stretch fields afresh and would
    // wipe out what the options chose.
    self->UseOptions(options_);
}
Style* VornaEngine_LayoutEntry_get_style(Entry* self, const ZentuMethod*) { return self->m_Style; }
void VornaEngine_LayoutEntry_set_style_VornaEngine_GUIStyle(Entry* self, Style* value_, const ZentuMethod*)
{
    // Minimum and maximum sizes are kept, but the stretch set by earlier options is replaced by
    // the new style's.
    self->UseStyle(OrNone(value_));
}
Offset* VornaEngine_LayoutEntry_get_margin(Entry* self, const ZentuMethod*) { return self->m_Style->margin(); }
// A plain entry has its sizes from construction and options, so neither compute pass has anything
// to measure.
void VornaEngine_LayoutEntry_ComputeWidth(Entry*, const ZentuMethod*) {}
void VornaEngine_LayoutEntry_ComputeHeight(Entry*, const ZentuMethod*) {}
void VornaEngine_LayoutEntry_PlaceHorizontally_Single_Single(Entry* self, float x_, float width_, const ZentuMethod*)
{
    kWidth.SetRect(self, x_, width_);
}
void VornaEngine_LayoutEntry_PlaceVertically_Single_Single(Entry* self, float y_, float height_, const ZentuMethod*)
{
    kHeight.SetRect(self, y_, height_);
}
void VornaEngine_LayoutEntry_UseStyle_VornaEngine_GUIStyle(Entry* self, Style* style_, const ZentuMethod*)
{
    Style* style = zentu::gen::NotNull(style_);
    // A fixed size in the style rules out stretching on that axis, whatever the style's stretch
    // flag says.
    self->stretchWidth = style->fixedWidth() == 0.0f && style->stretchWidth() ? 1 : 0;
    self->stretchHeight = style->fixedHeight() == 0.0f && style->stretchHeight() ? 1 : 0;
    self->m_Style = style;
}
void VornaEngine_LayoutEntry_UseOptions_VornaEngine_LayoutOptionArray(Entry* self, ManagedArray* options_,
                                                                      const ZentuMethod*)
{
    if (options_ == nullptr)
        return;
    // Options apply in array order and the later one wins a conflict. Minimum 200 then maximum 100
    // ends with both at 100; the reverse order ends with both at 200.
    for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(options_); ++i)
    {
        Option* option = zentu::gen::NotNull(gui::OptionAt(options_, i));
        switch (option->type)
        {
        case kFixedWidth:
            self->minWidth = self->maxWidth = FloatValue(option);
            self->stretchWidth = 0;
            break;
        case kFixedHeight:
            self->minHeight = self->maxHeight = FloatValue(option);
            self->stretchHeight = 0;
            break;
        case kMinWidth:
            self->minWidth = FloatValue(option);
            // A maximum still at 0, meaning none given, is lifted to the minimum as well. For a
            // group this counts as a given maximum, so ComputeGroup then turns its stretch off.
            if (self->minWidth > self->maxWidth)
                self->maxWidth = self->minWidth;
            break;
        case kMaxWidth:
            self->maxWidth = FloatValue(option);
            if (self->maxWidth < self->minWidth)
                self->minWidth = self->maxWidth;
            // Stretch has to go, since PlaceGroup lets a stretching child grow past its maximum.
            self->stretchWidth = 0;
            break;
        case kMinHeight:
            self->minHeight = FloatValue(option);
            if (self->minHeight > self->maxHeight)
                self->maxHeight = self->minHeight;
            break;
        case kMaxHeight:
            self->maxHeight = FloatValue(option);
            if (self->maxHeight < self->minHeight)
                self->minHeight = self->maxHeight;
            self->stretchHeight = 0;
            break;
        case kStretchWidth:
            // The number is a weight, not just a flag. Placed after a fixed or maximum width in
            // the array, it turns stretching on again.
            self->stretchWidth = IntValue(option);
            break;
        case kStretchHeight:
            self->stretchHeight = IntValue(option);
            break;
        default:
            break;
        }
    }
    // Catches a maximum passed to the constructor below its minimum. Zero is left alone because it
    // means that no maximum was given.
    if (self->maxWidth != 0.0f && self->maxWidth < self->minWidth)
        self->maxWidth = self->minWidth;
    if (self->maxHeight != 0.0f && self->maxHeight < self->minHeight)
        self->maxHeight = self->minHeight;
}

// ---- Groups ----

void VornaEngine_LayoutGroup_ctor(Group* self, const ZentuMethod*)
{
    // The fields first: the base constructor applies the style, which fills the group's margin.
    self->entries = New_System_Collections_Generic_List_1_VornaEngine_LayoutEntry();
    self->vertical = true;
    self->originAtZero = false;
    self->gap = 0.0f;
    self->uniformSize = true;
    self->windowGroup = false;
    self->windowId = -1;
    self->readIndex = 0;
    // The stretch sums and the content sizes of 100 only hold until the first compute pass over a
    // group with entries replaces them.
    self->stretchSumX = self->stretchSumY = 100;
    self->heightOptionGiven = self->widthOptionGiven = false;
    self->contentMinWidth = self->contentMaxWidth = self->contentMinHeight = self->contentMaxHeight = 100.0f;
    self->groupMargin = New_VornaEngine_RectOffset();
    // Sizes of 0 tell ComputeGroup that no option has set them yet.
    Call_VornaEngine_LayoutEntry_ctor_Single_Single_Single_Single_VornaEngine_GUIStyle(self, 0.0f, 0.0f, 0.0f, 0.0f,
                                                                                       NoStyle());
}
// A group has a margin record of its own because ComputeGroup rewrites it; writing into the
// style's margin would change every entry using that style.
Offset* VornaEngine_LayoutGroup_get_margin(Group* self, const ZentuMethod*) { return self->groupMargin; }
void VornaEngine_LayoutGroup_UseOptions_VornaEngine_LayoutOptionArray(Group* self, ManagedArray* options_,
                                                                      const ZentuMethod*)
{
    // The base applies the sizes and stretch; the second walk over the same array only notes which
    // axes were constrained and reads the gap.
    Call_VornaEngine_LayoutEntry_UseOptions_VornaEngine_LayoutOptionArray(self, options_);
    if (options_ == nullptr)
        return;
    for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(options_); ++i)
    {
        Option* option = gui::OptionAt(options_, i);
        switch (option->type)
        {
        // Stretch options are not counted here, so they never make an unstyled group keep its
        // padding on the other axis.
        case kFixedWidth:
        case kMinWidth:
        case kMaxWidth:
            self->widthOptionGiven = true;
            break;
        case kFixedHeight:
        case kMinHeight:
        case kMaxHeight:
            self->heightOptionGiven = true;
            break;
        case kGap:
            self->gap = static_cast<float>(IntValue(option));
            break;
        default:
            break;
        }
    }
}
void VornaEngine_LayoutGroup_UseStyle_VornaEngine_GUIStyle(Group* self, Style* style_, const ZentuMethod*)
{
    Call_VornaEngine_LayoutEntry_UseStyle_VornaEngine_GUIStyle(self, style_);
    // The four numbers are copied rather than the record shared, so later margin changes in the
    // group leave the style alone.
    const Sides margin = SidesOf(style_->margin());
    self->groupMargin->set_left(margin.left);
    self->groupMargin->set_right(margin.right);
    self->groupMargin->set_top(margin.top);
    self->groupMargin->set_bottom(margin.bottom);
}
void VornaEngine_LayoutGroup_Add_VornaEngine_LayoutEntry(Group* self, Entry* entry_, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_VornaEngine_LayoutEntry_Add_T(self->entries, entry_);
}
void VornaEngine_LayoutGroup_Rewind(Group* self, const ZentuMethod*) { self->readIndex = 0; }
// Hands out the entries in the order they were added, one per call, so callers must ask in that
// same order and call Rewind before starting again.
Entry* VornaEngine_LayoutGroup_NextEntry(Group* self, const ZentuMethod*)
{
    const int32_t count = Count(self);
    // With 3 entries the fourth call finds readIndex at 3 and raises, naming control 3 of 3. The
    // index does not advance, so further calls raise too until Rewind or Add.
    if (self->readIndex >= count)
    {
        ManagedObject* rawType =
            engine::Box(zentu::gen::kType_VornaEngine_EventType, VornaEngine::Event::current()->rawType());
        gui::RaiseArgument(
            engine::FormatBoxed("Getting control {0}'s position in a group with only {1} controls when doing {2}. "
                                "Aborting",
                                {engine::Box(zentu::gen::kType_System_Int32, self->readIndex),
                                 engine::Box(zentu::gen::kType_System_Int32, count), rawType}));
    }
    return At(self, self->readIndex++);
}
void VornaEngine_LayoutGroup_ComputeWidth(Group* self, const ZentuMethod*) { ComputeGroup(self, kWidth); }
void VornaEngine_LayoutGroup_ComputeHeight(Group* self, const ZentuMethod*) { ComputeGroup(self, kHeight); }
void VornaEngine_LayoutGroup_PlaceHorizontally_Single_Single(Group* self, float x_, float width_, const ZentuMethod*)
{
    PlaceGroup(self, kWidth, x_, width_);
}
void VornaEngine_LayoutGroup_PlaceVertically_Single_Single(Group* self, float y_, float height_, const ZentuMethod*)
{
    PlaceGroup(self, kHeight, y_, height_);
}

// ---- Scroll groups ----

namespace
{
// The room a vertical bar takes from the content: its fixed width plus the margin on its left, so
// a bar of 15 with a margin of 1 takes 16.
float BarWidth(Scroll* self)
{
    Style* bar = zentu::gen::NotNull(self->verticalBarStyle);
    return bar->fixedWidth() + static_cast<float>(bar->margin()->left());
}
float BarHeight(Scroll* self)
{
    Style* bar = zentu::gen::NotNull(self->horizontalBarStyle);
    return bar->fixedHeight() + static_cast<float>(bar->margin()->top());
}

// The group rule on the axis with the content's natural sizes recorded; a scrolling axis reports at most
// 32 (or the sizes its options gave) to its parent.
void ComputeScroll(Scroll* self, const Axis& axis)
{
    const bool scrolls = axis.horizontal ? self->scrollsHorizontally : self->scrollsVertically;
    // Saved before the reset below, because these may be sizes the options gave.
    const float oldMin = axis.Min(self), oldMax = axis.Max(self);
    // With both at 0, ComputeGroup measures the content free of earlier limits, which makes the
    // result usable as the natural size.
    if (scrolls)
        axis.Min(self) = axis.Max(self) = 0.0f;
    ComputeGroup(self, axis);
    (axis.horizontal ? self->naturalMinWidth : self->naturalMinHeight) = axis.Min(self);
    (axis.horizontal ? self->naturalMaxWidth : self->naturalMaxHeight) = axis.Max(self);
    // The bar is added after the natural height is recorded, so that stays the height of the
    // content alone. The flag is set by PlaceHorizontally, so the widths must be placed before the
    // heights are computed.
    if (!axis.horizontal && self->showHorizontalBar)
    {
        const float bar = BarHeight(self);
        self->minHeight += bar;
        self->maxHeight += bar;
    }
    if (!scrolls)
        return;
    // Lets the parent shrink the group well below its content: content of 500 reports a minimum of
    // 32 but keeps its maximum of 500.
    if (axis.Min(self) > 32.0f)
        axis.Min(self) = 32.0f;
    // Sizes that were set before the pass take precedence over the measured ones, even above 32.
    if (oldMin != 0.0f)
        axis.Min(self) = oldMin;
    if (oldMax != 0.0f)
    {
        axis.Max(self) = oldMax;
        axis.Stretch(self) = 0;
    }
}
} // namespace

void VornaEngine_ScrollLayoutGroup_ctor(Scroll* self, const ZentuMethod*)
{
    VornaEngine_LayoutGroup_ctor(self, nullptr);
    self->scrollsHorizontally = true;
    self->scrollsVertically = true;
}
void VornaEngine_ScrollLayoutGroup_ComputeWidth(Scroll* self, const ZentuMethod*) { ComputeScroll(self, kWidth); }
void VornaEngine_ScrollLayoutGroup_ComputeHeight(Scroll* self, const ZentuMethod*) { ComputeScroll(self, kHeight); }
void VornaEngine_ScrollLayoutGroup_PlaceHorizontally_Single_Single(Scroll* self, float x_, float width_,
                                                                   const ZentuMethod*)
{
    float contentWidth = width_;
    if (self->showVerticalBar)
        contentWidth -= BarWidth(self);
    // The content does not fit, so it is laid out at its natural minimum and the horizontal bar
    // shown. Given 200 with no vertical bar and a natural minimum of 300, the children share 300
    // while the group's rect stays 200 wide.
    if (self->scrollsHorizontally && contentWidth < self->naturalMinWidth)
    {
        self->showHorizontalBar = true;
        self->minWidth = self->naturalMinWidth;
        self->maxWidth = self->naturalMaxWidth;
        PlaceGroup(self, kWidth, x_, self->naturalMinWidth);
        // PlaceGroup has just written the content's width into the rect; the group itself occupies
        // only what its parent gave.
        self->rect.m_Width = width_;
        self->viewWidth = self->naturalMinWidth;
        return;
    }
    // Must be cleared as well as set, because the height passes reserve room for the bar by this
    // flag.
    self->showHorizontalBar = false;
    if (self->scrollsHorizontally)
    {
        self->minWidth = self->naturalMinWidth;
        self->maxWidth = self->naturalMaxWidth;
    }
    PlaceGroup(self, kWidth, x_, contentWidth);
    self->rect.m_Width = width_;
    self->viewWidth = contentWidth;
}
void VornaEngine_ScrollLayoutGroup_PlaceVertically_Single_Single(Scroll* self, float y_, float height_,
                                                                 const ZentuMethod*)
{
    float available = height_;
    // Relies on the flag from the latest PlaceHorizontally, so the horizontal pass has to come
    // first.
    if (self->showHorizontalBar)
        available -= BarHeight(self);
    if (self->scrollsVertically && available < self->naturalMinHeight)
    {
        if (!self->showHorizontalBar && !self->showVerticalBar)
        {
            // Room for a vertical bar: the content narrows, and so may grow taller.
            self->viewWidth = std::max(self->rect.m_Width - BarWidth(self), self->naturalMinWidth);
            // The nested horizontal placement overwrites the rect's width with the narrower one,
            // so the full width is kept and put back afterwards.
            const float width = self->rect.m_Width;
            // With a rect of 200, a bar of 16 and a natural minimum of 100, the content is placed
            // again at 184. Since viewWidth is never below the natural minimum, this call cannot
            // turn the horizontal bar on.
            VornaEngine_ScrollLayoutGroup_PlaceHorizontally_Single_Single(self, self->rect.m_XMin, self->viewWidth,
                                                                          nullptr);
            // Wrapped text depends on the width just placed, so the natural height is measured
            // again before it is used below. Reported heights that are not 0 come back unchanged.
            VornaEngine_ScrollLayoutGroup_ComputeHeight(self, nullptr);
            self->rect.m_Width = width;
        }
        const float minHeight = self->minHeight, maxHeight = self->maxHeight;
        self->minHeight = self->naturalMinHeight;
        self->maxHeight = self->naturalMaxHeight;
        PlaceGroup(self, kHeight, y_, self->naturalMinHeight);
        // The natural heights apply only during the placement; afterwards the group carries the
        // limits it reported to its parent again.
        self->minHeight = minHeight;
        self->maxHeight = maxHeight;
        // As with the width, the rect shows the visible height while viewHeight holds the full
        // height of the content.
        self->rect.m_Height = height_;
        self->viewHeight = self->naturalMinHeight;
        return;
    }
    if (self->scrollsVertically)
    {
        self->minHeight = self->naturalMinHeight;
        self->maxHeight = self->naturalMaxHeight;
    }
    PlaceGroup(self, kHeight, y_, available);
    self->rect.m_Height = height_;
    self->viewHeight = available;
}

// ---- Word-wrapped entries ----

void VornaEngine_WrappingLayoutEntry_ctor_VornaEngine_GUIStyle_VornaEngine_GUIContent_VornaEngine_LayoutOptionArray(
    Wrapping* self, Style* style_, VornaEngine::GUIContent* content_, ManagedArray* options_, const ZentuMethod*)
{
    Call_VornaEngine_LayoutEntry_ctor_Single_Single_Single_Single_VornaEngine_GUIStyle(self, 0.0f, 0.0f, 0.0f, 0.0f,
                                                                                       style_);
    self->content = New_VornaEngine_GUIContent_VornaEngine_GUIContent(content_);
    Call_VornaEngine_LayoutEntry_UseOptions_VornaEngine_LayoutOptionArray(self, options_);
    // Kept apart because ComputeHeight overwrites minHeight and maxHeight; without these copies a
    // height measured at an earlier width would pass for one the options gave.
    self->optionMinHeight = self->minHeight;
    self->optionMaxHeight = self->maxHeight;
}
void VornaEngine_WrappingLayoutEntry_ComputeWidth(Wrapping* self, const ZentuMethod*)
{
    // Zero marks a width still to be measured, so option widths survive and the text is measured
    // only if one of the two is missing.
    if (self->minWidth != 0.0f && self->maxWidth != 0.0f)
        return;
    float minWidth = 0.0f, maxWidth = 0.0f;
    self->m_Style->CalcMinMaxWidth(self->content, &minWidth, &maxWidth);
    if (self->minWidth == 0.0f)
        self->minWidth = minWidth;
    if (self->maxWidth == 0.0f)
        self->maxWidth = maxWidth;
}
void VornaEngine_WrappingLayoutEntry_ComputeHeight(Wrapping* self, const ZentuMethod*)
{
    if (self->optionMinHeight != 0.0f && self->optionMaxHeight != 0.0f)
        return;
    // The height follows from the width the text wraps at, so PlaceHorizontally must have set the
    // rect first.
    const float height = self->m_Style->CalcHeight(self->content, self->rect.m_Width);
    // A measured height fills only the side without an option: a maximum of 50 alone over text of
    // 30 gives 30 to 50. A minimum alone also lifts the maximum in UseOptions, so it returns above
    // without measuring.
    self->minHeight = self->optionMinHeight != 0.0f ? self->optionMinHeight : height;
    self->maxHeight = self->optionMaxHeight != 0.0f ? self->optionMaxHeight : height;
}

// ---- Debugging text ----

namespace
{
zentu::vm::ManagedString* Concat(zentu::vm::ManagedString* a, zentu::vm::ManagedString* b)
{
    return System::String::Concat(a, b);
}
zentu::vm::ManagedString* Literal(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
zentu::vm::ManagedObject* BoxFloat(float value) { return engine::BoxFloat(value); }
zentu::vm::ManagedObject* AsObject(zentu::vm::ManagedString* text)
{
    return reinterpret_cast<zentu::vm::ManagedObject*>(text);
}

zentu::vm::ManagedString* Indentation()
{
    zentu::vm::ManagedString* text = Literal("");
    // The depth is a static counter shared by all entries, one space per unit; LayoutGroup's
    // ToString raises it around its children.
    for (int32_t i = 0; i < Statics_VornaEngine_LayoutEntry()->indent; ++i)
        text = Concat(text, Literal(" "));
    return text;
}
} // namespace

zentu::vm::ManagedString* VornaEngine_LayoutEntry_ToString(Entry* self, const ZentuMethod*)
{
    zentu::vm::ManagedString* name = self->m_Style != nullptr ? self->m_Style->name() : Literal("NULL");
    auto* klass = zentu::vm::ZentuObjectGetClass(self);
    const VornaEngine::Rect& r = self->rect;
    zentu::vm::ManagedString* line = engine::FormatBoxed(
        "{0} {1} ({2} - {3}, {4} - {5}) width {6} - {7}{8}, height {9} - {10}{11}",
        {AsObject(name), AsObject(Literal(zentu::vm::ZentuApiClassGetName(klass))), BoxFloat(r.m_XMin),
         BoxFloat(r.m_XMin + r.m_Width), BoxFloat(r.m_YMin), BoxFloat(r.m_YMin + r.m_Height), BoxFloat(self->minWidth),
         BoxFloat(self->maxWidth), AsObject(Literal(self->stretchWidth != 0 ? " (stretch)" : "")),
         BoxFloat(self->minHeight), BoxFloat(self->maxHeight),
         AsObject(Literal(self->stretchHeight != 0 ? " (stretch)" : ""))});
    return Concat(Indentation(), line);
}

zentu::vm::ManagedString* VornaEngine_LayoutGroup_ToString(Group* self, const ZentuMethod*)
{
    zentu::vm::ManagedString* text =
        Concat(Call_VornaEngine_LayoutEntry_ToString(self),
               Concat(engine::FormatBoxed(" content height {0}", {BoxFloat(self->contentMinHeight)}), Literal(" {\n")));
    auto* statics = Statics_VornaEngine_LayoutEntry();
    // Raised only after the group's own line is built, so the children are indented four spaces
    // deeper than their group.
    statics->indent += 4;
    try
    {
        for (int32_t i = 0; i < Count(self); ++i)
            text = Concat(text, Concat(At(self, i)->ToString(), Literal("\n")));
    }
    catch (...)
    {
        // The counter is shared, so without this an exception from a child would leave all later
        // texts indented too far.
        statics->indent -= 4;
        throw;
    }
    // Lowered before the closing brace is written, so that it lines up with the group's first
    // line.
    statics->indent -= 4;
    return Concat(text, Concat(Indentation(), Literal("}")));
}
