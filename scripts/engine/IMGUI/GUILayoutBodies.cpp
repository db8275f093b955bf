// GUILayoutUtility (one layout tree per owner and per window: built in the layout event, sized at its end,
// read back in call order in the events after it) and GUILayout, the controls that take no rectangle.
#include <algorithm>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/IMGUI/GUISupport.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Entry = VornaEngine::LayoutEntry;
using Group = VornaEngine::LayoutGroup;
using Cache = VornaEngine::OwnerLayout;
using Style = VornaEngine::GUIStyle;
using Content = VornaEngine::GUIContent;
using Option = VornaEngine::LayoutOption;
using Rect = VornaEngine::Rect;
using Vector2 = VornaEngine::Vector2;
using Groups = VornaEngine::ObjectStack;

namespace
{
auto* Statics() { return Statics_VornaEngine_GUILayoutUtility(); }
// This one record is changed in place and never replaced here. It shares its groups and stack with
// the selected cache, but its root moves to whichever group is open, while the cache's root stays
// the top level of the tree.
Cache* Active() { return Statics()->active; }

void Push(Groups* stack, Group* group) { stack->Push(group); }
// The group on top; an empty stack raises its empty-stack exception, another object the invalid cast.
Group* Peek(Groups* stack) { return Cast_VornaEngine_LayoutGroup(stack->Peek()); }
void Pop(Groups* stack) { stack->Pop(); }

// Starts a fresh tree in the cache and the active record: a new top level (made by `make`), the stack
// holding only it, and a new group of windows.
template <class MakeRoot>
void FreshTree(Cache* cache, MakeRoot make)
{
    // The new top level is built before either record is written, so an exception thrown while
    // making it leaves the previous tree in place.
    Cache* active = Active();
    Group* root = make();
    cache->root = active->root = root;
    // The stack object is reused from pass to pass. Clearing it drops groups that an earlier pass
    // opened but did not close; otherwise CloseGroup could later return to a group of the old
    // tree.
    cache->openGroups->Clear();
    Push(cache->openGroups, root);
    active->openGroups = cache->openGroups;
    cache->windowGroups = active->windowGroups = New_VornaEngine_LayoutGroup();
}
// Points the active record at what the cache already holds, copying references and no groups. The
// active root goes back to the top level, even if the record was last left inside a nested group
// or on another owner's tree.
void TakeStored(Cache* cache)
{
    Cache* active = Active();
    active->root = cache->root;
    active->openGroups = cache->openGroups;
    active->windowGroups = cache->windowGroups;
}

float ScreenWidth() { return static_cast<float>(VornaEngine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(VornaEngine::Screen::height()); }

// Both width steps come before both height steps, because the height of word-wrapped text depends
// on the width it was given. Within each axis, the sizes are computed from the content first and
// the final extent is handed down afterwards.
void LayoutTopLevel(Group* root, float width, float height)
{
    root->ComputeWidth();
    root->PlaceHorizontally(0.0f, width);
    root->ComputeHeight();
    root->PlaceVertically(0.0f, height);
}

ManagedArray* OneOption(Option* option)
{
    ManagedArray* options = gui::NewOptions(1);
    gui::SetOption(options, 0, option);
    return options;
}
ManagedObject* BoxedFloat(float value) { return engine::BoxFloat(value); }
ManagedObject* BoxedInt(int32_t value) { return engine::Box(zentu::gen::kType_System_Int32, value); }

// The lower bound first, then the upper one, as Mathf.Clamp.
float MathfClamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

VornaEngine::GUISkin* Skin() { return zentu::gen::NotNull(VornaEngine::GUI::skin()); }
} // namespace

void VornaEngine_ObjectStack_ctor(VornaEngine::ObjectStack* self, const ZentuMethod*)
{
    Call_System_Collections_Stack_ctor(self);
}

// A new cache is complete from the start, with an empty top level that is already on its stack. An
// event other than layout can therefore select it first, and CloseGroup still finds the top level
// under a group opened inside it.
void VornaEngine_OwnerLayout_ctor(Cache* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->root = New_VornaEngine_LayoutGroup();
    self->windowGroups = New_VornaEngine_LayoutGroup();
    self->openGroups = New_VornaEngine_ObjectStack();
    Push(self->openGroups, self->root);
}

// Owners and windows get separate tables, so an owner with id 7 and a window with id 7 do not
// share a tree. The active record begins with groups of its own, which serve until SelectLayout
// points it at a stored cache. The 1 by 1 rectangle is what controls receive while no placed
// rectangle is read for them.
void VornaEngine_GUILayoutUtility_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUILayoutUtility();
    statics->ownerLayouts = New_System_Collections_Generic_Dictionary_2_Int32_Object();
    statics->windowLayouts = New_System_Collections_Generic_Dictionary_2_Int32_Object();
    statics->active = New_VornaEngine_OwnerLayout();
    statics->placeholderRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

Cache* VornaEngine_GUILayoutUtility_SelectLayout_Int32_Boolean(int32_t id_, bool isWindow_, const ZentuMethod*)
{
    auto* statics = Statics();
    auto* map = isWindow_ ? statics->windowLayouts : statics->ownerLayouts;
    ManagedObject* found = nullptr;
    Cache* cache = nullptr;
    // A key that is present with a null value is treated like a missing key: a new cache is made
    // and stored over it.
    if (Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(map, id_, &found))
        cache = reinterpret_cast<Cache*>(found);
    if (cache == nullptr)
    {
        cache = New_VornaEngine_OwnerLayout();
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_set_Item_TKey_TValue(map, id_, cache);
    }
    // Selecting a cache also makes it active, so the callers start at its top level whatever the
    // event. In the layout event they then replace these groups through FreshTree.
    TakeStored(cache);
    return cache;
}

void VornaEngine_GUILayoutUtility_BeginOwner_Int32(int32_t instanceID_, const ZentuMethod*)
{
    Cache* cache = VornaEngine_GUILayoutUtility_SelectLayout_Int32_Boolean(instanceID_, false, nullptr);
    // Only the layout event builds a new tree. The events after it need the groups and rectangles
    // that the layout produced, so rebuilding here in another event would throw them away before
    // they were read.
    if (gui::CurrentEventType() == gui::kLayout)
        FreshTree(cache, [] { return New_VornaEngine_LayoutGroup(); });
    else
        TakeStored(cache);
}

void VornaEngine_GUILayoutUtility_BeginWindowLayout_Int32_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    int32_t windowID_, Style* style_, ManagedArray* options_, const ZentuMethod*)
{
    Cache* cache = VornaEngine_GUILayoutUtility_SelectLayout_Int32_Boolean(windowID_, true, nullptr);
    if (gui::CurrentEventType() != gui::kLayout)
    {
        TakeStored(cache);
        return;
    }
    // The lambda captures the parameters by reference, which holds because FreshTree calls it
    // before returning and does not keep it.
    FreshTree(cache,
              [&]
              {
                  Group* root = New_VornaEngine_LayoutGroup();
                  root->set_style(style_);
                  // The id on the top level tells RunLayout that this tree belongs to a window: a
                  // root whose id is not -1 is sized by LayoutOneGroup within its own limits and
                  // not against the screen.
                  root->windowId = windowID_;
                  if (options_ != nullptr)
                      root->UseOptions(options_);
                  return root;
              });
}

void VornaEngine_GUILayoutUtility_RunLayout(const ZentuMethod*)
{
    Group* root = Active()->root;
    // An owner's top level starts at 0,0 and takes the smaller of the screen and its own maximum.
    // On a screen 800 wide, a root whose computed maximum is 300 gets 300, and one whose maximum
    // is 1200 gets 800. The maximum is read only after ComputeWidth or ComputeHeight has run for
    // that axis.
    if (root->windowId == -1)
    {
        root->ComputeWidth();
        root->PlaceHorizontally(0.0f, std::min(ScreenWidth(), root->maxWidth));
        root->ComputeHeight();
        root->PlaceVertically(0.0f, std::min(ScreenHeight(), root->maxHeight));
    }
    else
        VornaEngine::GUILayoutUtility::LayoutOneGroup(root);
    VornaEngine::GUILayoutUtility::LayoutWindowGroups(Active()->windowGroups);
}

// Unlike RunLayout, this gives the top level the full screen without looking at its own maximum: a
// root with a maximum of 300 on a screen 800 wide is still handed 800. The window groups follow in
// the same way.
void VornaEngine_GUILayoutUtility_RunScreenLayout(const ZentuMethod*)
{
    LayoutTopLevel(Active()->root, ScreenWidth(), ScreenHeight());
    VornaEngine::GUILayoutUtility::LayoutWindowGroups(Active()->windowGroups);
}

void VornaEngine_GUILayoutUtility_LayoutWindowGroups_VornaEngine_LayoutGroup(Group* group_, const ZentuMethod*)
{
    Group* group = zentu::gen::NotNull(group_);
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_LayoutEntry_get_Count(group->entries);
    // Each entry here has to be a layout group; another kind of entry raises the invalid cast.
    for (int32_t i = 0; i < count; ++i)
        VornaEngine::GUILayoutUtility::LayoutOneGroup(Cast_VornaEngine_LayoutGroup(
            Call_System_Collections_Generic_List_1_VornaEngine_LayoutEntry_get_Item_Int32(group->entries, i)));
    // Going back to the first entry lets the events after layout read the window groups in the
    // order in which they were added.
    group->Rewind();
}

void VornaEngine_GUILayoutUtility_LayoutOneGroup_VornaEngine_LayoutGroup(Group* group_, const ZentuMethod*)
{
    Group* group = zentu::gen::NotNull(group_);
    // The limits are saved before ComputeWidth, which works out new ones from the content. The
    // computed maximum is then held inside the saved range: with limits 100 to 200, a computed 350
    // becomes 200 and a computed 60 becomes 100. The group keeps its position, since its own left
    // edge is passed back in. The height follows the same pattern, after the width is settled.
    const float minWidth = group->minWidth, maxWidth = group->maxWidth;
    group->ComputeWidth();
    group->PlaceHorizontally(group->rect.m_XMin, MathfClamp(group->maxWidth, minWidth, maxWidth));
    const float minHeight = group->minHeight, maxHeight = group->maxHeight;
    group->ComputeHeight();
    group->PlaceVertically(group->rect.m_YMin, MathfClamp(group->maxHeight, minHeight, maxHeight));
}

// Makes a group the open one, so that controls called next are added to it or read from it. A
// group must be opened at the same point of the call order in each event as it was in the layout
// event, and each call needs one CloseGroup.
Group* VornaEngine_GUILayoutUtility_OpenGroup_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray_System_Type(
    Style* style_, ManagedArray* options_, System::Type* groupType_, const ZentuMethod*)
{
    Cache* active = Active();
    const int32_t type = gui::CurrentEventType();
    Group* group = nullptr;
    // A used event also gets a new group, so opening one there neither advances the parent's read
    // position nor can fail on a mismatch.
    if (type == gui::kLayout || type == gui::kUsed)
    {
        group = VornaEngine::GUILayoutUtility::CreateGroup(groupType_);
        group->set_style(style_);
        if (options_ != nullptr)
            group->UseOptions(options_);
        // The group is added while the active root is still its parent. Once the root has been
        // switched below, it would be added to itself.
        active->root->Add(group);
    }
    else
    {
        // The parent's next entry should be the group that the layout event recorded here. If the
        // calls differ between events, for example a label in the layout and a group now, the cast
        // yields null and the mismatch is raised with the name of the current event.
        Entry* next = active->root->NextEntry();
        group = IsInst_VornaEngine_LayoutGroup(next);
        if (group == nullptr)
            gui::RaiseArgument(engine::FormatBoxed(
                "GUILayout: Mismatched LayoutGroup.{0}",
                {engine::Box(zentu::gen::kType_VornaEngine_EventType, VornaEngine::Event::current()->type())}));
        // The children are read from the first one again, since an earlier event may already have
        // gone through this group.
        group->Rewind();
    }
    Push(active->openGroups, group);
    active->root = group;
    return group;
}

// Removes the open group and returns to the one beneath it. With the top level and one group A on
// the stack, closing A makes the top level active again. One close too many removes the top level
// itself, and Peek then raises the empty-stack exception.
void VornaEngine_GUILayoutUtility_CloseGroup(const ZentuMethod*)
{
    Cache* active = Active();
    Pop(active->openGroups);
    active->root = Peek(active->openGroups);
}

Group* VornaEngine_GUILayoutUtility_CreateGroup_System_Type(System::Type* groupType_, const ZentuMethod*)
{
    // The check is what allows the unchecked cast below: an instance of a type that passes is a
    // LayoutGroup or derives from it.
    if (!gui::TypeOf(zentu::gen::kType_VornaEngine_LayoutGroup)->IsAssignableFrom(groupType_))
        gui::RaiseArgument(zentu::vm::ZentuStringNewFromCString("A layout group must derive from LayoutGroup."));
    return reinterpret_cast<Group*>(System::Activator::CreateInstance(groupType_));
}

// This is the innermost open group and not necessarily the top level. Space and FlexibleSpace read
// its direction to decide along which axis they take up room.
Group* VornaEngine_GUILayoutUtility_get_current(const ZentuMethod*) { return Active()->root; }

Rect VornaEngine_GUILayoutUtility_ReserveRect_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    Content* content_, Style* style_, ManagedArray* options_, const ZentuMethod*)
{
    return Call_VornaEngine_GUILayoutUtility_ReserveRectFor_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        content_, style_, options_);
}

// Works in two halves across events. In the layout event it measures the content, records an entry
// and returns the placeholder; in later events it returns the rectangle worked out for the entry
// at the same place in the call order. The content is therefore measured only during layout.
Rect VornaEngine_GUILayoutUtility_ReserveRectFor_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    Content* content_, Style* style_, ManagedArray* options_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    const int32_t type = gui::CurrentEventType();
    if (type == gui::kLayout)
    {
        Style* style = zentu::gen::NotNull(style_);
        Entry* entry = nullptr;
        // A wrapping entry is used when the height is still open and the text may wrap, because
        // its height cannot be known before the width is. With a fixed height, no word wrap or
        // image position 2, the size can be measured at once.
        if (style->fixedHeight() == 0.0f && style->wordWrap() && style->imagePosition() != 2)
            entry =
                New_VornaEngine_WrappingLayoutEntry_VornaEngine_GUIStyle_VornaEngine_GUIContent_VornaEngine_LayoutOptionArray(
                    style, content_, options_);
        else
        {
            // The measured size serves as both minimum and maximum: content of 120 by 20 makes an
            // entry with widths 120 and 120 and heights 20 and 20. The options are passed along
            // with these figures.
            const VornaEngine::Vector2 size = style->CalcSize(content_);
            entry =
                New_VornaEngine_LayoutEntry_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
                    size.x, size.x, size.y, size.y, style, options_);
        }
        Active()->root->Add(entry);
        return Statics()->placeholderRect;
    }
    // A used event takes no entry, so the group's read position does not move.
    if (type == gui::kUsed)
        return Statics()->placeholderRect;
    return Active()->root->NextEntry()->rect;
}

Rect VornaEngine_GUILayoutUtility_ReserveRect_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    float width_, float height_, Style* style_, ManagedArray* options_, const ZentuMethod*)
{
    return Call_VornaEngine_GUILayoutUtility_ReserveRectFor_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        width_, width_, height_, height_, style_, options_);
}

// Follows the same event rules as the content version, but the caller supplies the limits, so
// nothing is measured. It does not call CheckOnGUI; Space and FlexibleSpace do that before they
// come here.
Rect VornaEngine_GUILayoutUtility_ReserveRectFor_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    float minWidth_, float maxWidth_, float minHeight_, float maxHeight_, Style* style_, ManagedArray* options_,
    const ZentuMethod*)
{
    const int32_t type = gui::CurrentEventType();
    if (type == gui::kLayout)
    {
        Active()->root->Add(
            New_VornaEngine_LayoutEntry_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
                minWidth_, maxWidth_, minHeight_, maxHeight_, style_, options_));
        return Statics()->placeholderRect;
    }
    if (type == gui::kUsed)
        return Statics()->placeholderRect;
    return Active()->root->NextEntry()->rect;
}

Style* VornaEngine_GUILayoutUtility_get_spacerStyle(const ZentuMethod*)
{
    auto* statics = Statics();
    if (statics->s_SpacerStyle == nullptr)
        statics->s_SpacerStyle = New_VornaEngine_GUIStyle();
    // The style is shared by all spacers, so the flag is set again on each request and a change
    // made by an earlier user does not carry over.
    statics->s_SpacerStyle->set_stretchWidth(false);
    return statics->s_SpacerStyle;
}

// ---- GUILayout ----

Option* VornaEngine_GUILayout_Width_Single(float width_, const ZentuMethod*)
{
    // The number tells the kinds of option apart, and the boxed type goes with it: 0 and 1 carry a
    // float, while the expand options 6 and 7 carry an int that is 1 or 0.
    return New_VornaEngine_LayoutOption_Int32_Object(0, BoxedFloat(width_));
}
Option* VornaEngine_GUILayout_Height_Single(float height_, const ZentuMethod*)
{
    return New_VornaEngine_LayoutOption_Int32_Object(1, BoxedFloat(height_));
}
Option* VornaEngine_GUILayout_ExpandWidth_Boolean(bool expand_, const ZentuMethod*)
{
    return New_VornaEngine_LayoutOption_Int32_Object(6, BoxedInt(expand_ ? 1 : 0));
}
Option* VornaEngine_GUILayout_ExpandHeight_Boolean(bool expand_, const ZentuMethod*)
{
    return New_VornaEngine_LayoutOption_Int32_Object(7, BoxedInt(expand_ ? 1 : 0));
}

void VornaEngine_GUILayout_Label_String_VornaEngine_LayoutOptionArray(ManagedString* text_, ManagedArray* options_,
                                                                      const ZentuMethod*)
{
    // The same content and style go to the reservation and to the drawing call, so the label is
    // drawn with what it was measured with. This runs in every event; during layout the drawing
    // call only receives the placeholder rectangle.
    Content* content = Call_VornaEngine_GUIContent_Temp_String(text_);
    Style* style = Skin()->label();
    const Rect rect =
        Call_VornaEngine_GUILayoutUtility_ReserveRect_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
            content, style, options_);
    Call_VornaEngine_GUI_Label_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(rect, content, style);
}
void VornaEngine_GUILayout_Label_VornaEngine_Texture_VornaEngine_LayoutOptionArray(VornaEngine::Texture* image_,
                                                                                   ManagedArray* options_,
                                                                                   const ZentuMethod*)
{
    Content* content = Call_VornaEngine_GUIContent_Temp_VornaEngine_Texture(image_);
    Style* style = Skin()->label();
    const Rect rect =
        Call_VornaEngine_GUILayoutUtility_ReserveRect_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
            content, style, options_);
    Call_VornaEngine_GUI_Label_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(rect, content, style);
}
// The result comes from the rectangle version of the button. As the rectangle is read by call
// order, the button has to be called in each event, not only when its result is of interest.
bool VornaEngine_GUILayout_Button_String_VornaEngine_LayoutOptionArray(ManagedString* text_, ManagedArray* options_,
                                                                       const ZentuMethod*)
{
    Content* content = Call_VornaEngine_GUIContent_Temp_String(text_);
    Style* style = Skin()->button();
    const Rect rect =
        Call_VornaEngine_GUILayoutUtility_ReserveRect_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
            content, style, options_);
    return Call_VornaEngine_GUI_Button_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(rect, content,
                                                                                                    style);
}
bool VornaEngine_GUILayout_Toggle_Boolean_String_VornaEngine_LayoutOptionArray(bool value_, ManagedString* text_,
                                                                               ManagedArray* options_,
                                                                               const ZentuMethod*)
{
    Content* content = Call_VornaEngine_GUIContent_Temp_String(text_);
    Style* style = Skin()->toggle();
    const Rect rect =
        Call_VornaEngine_GUILayoutUtility_ReserveRect_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
            content, style, options_);
    return Call_VornaEngine_GUI_Toggle_VornaEngine_Rect_Boolean_VornaEngine_GUIContent_VornaEngine_GUIStyle(
        rect, value_, content, style);
}

void VornaEngine_GUILayout_Space_Single(float pixels_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    Style* spacer = VornaEngine::GUILayoutUtility::spacerStyle();
    // The space runs along the group's direction and has no size across it. Space(10) in a
    // vertical group reserves 0 by 10 with a height option of 10; in a horizontal one it reserves
    // 10 by 0 with a width option of 10.
    if (VornaEngine::GUILayoutUtility::current()->vertical)
        Call_VornaEngine_GUILayoutUtility_ReserveRect_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
            0.0f, pixels_, spacer, OneOption(VornaEngine::GUILayout::Height(pixels_)));
    else
        Call_VornaEngine_GUILayoutUtility_ReserveRect_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
            pixels_, 0.0f, spacer, OneOption(VornaEngine::GUILayout::Width(pixels_)));
}
void VornaEngine_GUILayout_FlexibleSpace(const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    Option* option = VornaEngine::GUILayoutUtility::current()->vertical ? VornaEngine::GUILayout::ExpandHeight(true)
                                                                        : VornaEngine::GUILayout::ExpandWidth(true);
    // Replaces the 1 that the expand option was made with, so this spacer stretches with a far
    // greater weight than an entry that merely expands. Its own size stays 0 by 0, so the room it
    // takes comes from stretching alone.
    option->value = BoxedInt(10000);
    Call_VornaEngine_GUILayoutUtility_ReserveRect_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        0.0f, 0.0f, VornaEngine::GUILayoutUtility::spacerStyle(), OneOption(option));
}

void VornaEngine_GUILayout_BeginHorizontal_VornaEngine_LayoutOptionArray(ManagedArray* options_, const ZentuMethod*)
{
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        Statics_VornaEngine_GUIContent()->none, VornaEngine::GUIStyle::none(), options_);
}
void VornaEngine_GUILayout_BeginHorizontal_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(Style* style_,
                                                                                              ManagedArray* options_,
                                                                                              const ZentuMethod*)
{
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        Statics_VornaEngine_GUIContent()->none, style_, options_);
}
void VornaEngine_GUILayout_BeginHorizontal_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    Content* content_, Style* style_, ManagedArray* options_, const ZentuMethod*)
{
    Group* group = VornaEngine::GUILayoutUtility::OpenGroup(style_, options_,
                                                            gui::TypeOf(zentu::gen::kType_VornaEngine_LayoutGroup));
    // The direction is set right after opening, before the caller can add children, since the
    // spacers inside depend on it.
    group->vertical = false;
    // Both comparisons are by reference. Only the shared none objects suppress the box; another
    // style or content object brings it up even if it is empty.
    if (style_ != VornaEngine::GUIStyle::none() || content_ != Statics_VornaEngine_GUIContent()->none)
        Call_VornaEngine_GUI_Box_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(group->rect, content_,
                                                                                              style_);
}
void VornaEngine_GUILayout_EndHorizontal(const ZentuMethod*) { VornaEngine::GUILayoutUtility::CloseGroup(); }
void VornaEngine_GUILayout_BeginVertical_VornaEngine_LayoutOptionArray(ManagedArray* options_, const ZentuMethod*)
{
    Call_VornaEngine_GUILayout_BeginVertical_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        Statics_VornaEngine_GUIContent()->none, VornaEngine::GUIStyle::none(), options_);
}
void VornaEngine_GUILayout_BeginVertical_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    Content* content_, Style* style_, ManagedArray* options_, const ZentuMethod*)
{
    Group* group = VornaEngine::GUILayoutUtility::OpenGroup(style_, options_,
                                                            gui::TypeOf(zentu::gen::kType_VornaEngine_LayoutGroup));
    group->vertical = true;
    if (style_ != VornaEngine::GUIStyle::none())
        Call_VornaEngine_GUI_Box_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(group->rect, content_,
                                                                                              style_);
}
void VornaEngine_GUILayout_EndVertical(const ZentuMethod*) { VornaEngine::GUILayoutUtility::CloseGroup(); }

Vector2 VornaEngine_GUILayout_BeginScrollView_VornaEngine_Vector2_VornaEngine_LayoutOptionArray(Vector2 scrollPosition_,
                                                                                                ManagedArray* options_,
                                                                                                const ZentuMethod*)
{
    VornaEngine::GUISkin* skin = Skin();
    return Call_VornaEngine_GUILayout_BeginScrollView_VornaEngine_Vector2_Boolean_Boolean_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        scrollPosition_, false, false, skin->horizontalScrollbar(), skin->verticalScrollbar(), skin->scrollView(),
        options_);
}
Vector2
VornaEngine_GUILayout_BeginScrollView_VornaEngine_Vector2_Boolean_Boolean_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
    Vector2 scrollPosition_, bool alwaysShowHorizontal_, bool alwaysShowVertical_, Style* horizontalScrollbar_,
    Style* verticalScrollbar_, Style* background_, ManagedArray* options_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    // The options are held back here, with null passed in their place, because the scroll defaults
    // set below would otherwise overwrite what they ask for.
    auto* group = reinterpret_cast<VornaEngine::ScrollLayoutGroup*>(VornaEngine::GUILayoutUtility::OpenGroup(
        background_, nullptr, gui::TypeOf(zentu::gen::kType_VornaEngine_ScrollLayoutGroup)));
    // The settings are written once, in the layout event, and stay on the group for the events
    // that read it back. The options come last so that they can override the defaults:
    // ExpandWidth(false) is applied over the stretch of 1.
    if (gui::CurrentEventType() == gui::kLayout)
    {
        group->originAtZero = true;
        group->vertical = true;
        group->stretchWidth = 1;
        group->stretchHeight = 1;
        group->horizontalBarStyle = horizontalScrollbar_;
        group->verticalBarStyle = verticalScrollbar_;
        group->showHorizontalBar = alwaysShowHorizontal_;
        group->showVerticalBar = alwaysShowVertical_;
        group->UseOptions(options_);
    }
    // The group's own rectangle is the visible area, while viewWidth and viewHeight give the
    // extent of the content that scrolls inside it, starting at 0,0.
    return Call_VornaEngine_GUI_BeginScrollView_VornaEngine_Rect_VornaEngine_Vector2_VornaEngine_Rect_Boolean_Boolean_VornaEngine_GUIStyle_VornaEngine_GUIStyle_VornaEngine_GUIStyle(
        group->rect, scrollPosition_, Rect{0.0f, 0.0f, group->viewWidth, group->viewHeight}, alwaysShowHorizontal_,
        alwaysShowVertical_, horizontalScrollbar_, verticalScrollbar_, background_);
}
void VornaEngine_GUILayout_EndScrollView(const ZentuMethod*) { Call_VornaEngine_GUILayout_EndScrollView_Boolean(true); }
void VornaEngine_GUILayout_EndScrollView_Boolean(bool handleScrollWheel_, const ZentuMethod*)
{
    // The opening call started both a layout group and a scroll view, so both have to be ended
    // here.
    VornaEngine::GUILayoutUtility::CloseGroup();
    Call_VornaEngine_GUI_EndScrollView_Boolean(handleScrollWheel_);
}
