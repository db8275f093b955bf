// The native canvas classes' values: rect transforms (attached, parented and laid out by their anchors,
// anchored position, size delta and pivot), canvases and canvas renderers.
#include "SceneContent.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

namespace canvas_content
{
// A failed reference becomes refused, not "not handled". The key was recognised, and the content
// builder tries its own per-class values only after "not handled", so a bad game object ends there
// as an error.
SceneValueResult CanvasResult(bool set) { return set ? kSceneValueSet : kSceneValueRefused; }

// Exactly `count` finite numbers apart by blanks.
bool ParseCanvasNumbers(const std::string& text, size_t count, std::vector<float>& numbers)
{
    // Cleared first, so a vector may be reused. After false it can still hold the numbers read
    // before the bad word, so callers look at it only after true.
    numbers.clear();
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        char* end = nullptr;
        errno = 0;
        const double parsed = CLocaleStrtod(word.c_str(), &end);
        // The number must use up its whole word: "12px" stops at the p and is refused. The limit
        // of 1.0e9 also keeps the narrowing to float below within range.
        if (end == word.c_str() || *end != '\0' || errno != 0 || !std::isfinite(parsed) || std::fabs(parsed) > 1.0e9)
            return false;
        numbers.push_back(static_cast<float>(parsed));
    }
    // The count is compared only at the end, so "1 2 3" for two numbers is refused, and so is an
    // empty text, which gives none.
    return numbers.size() == count;
}

// Reads in base 10 only, so "010" is ten here, while the builder's ParseInt takes the base from
// the prefix and reads eight. `value` is written even when the result is false, so it counts only
// after true.
bool ParseCanvasWhole(const std::string& text, long low, long high, long& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0' && value >= low && value <= high;
}

// The link is made from the game object's side, by adding an entry to it. The cast to Component is
// unchecked: callers must pass a component, as the three classes that reach this are.
bool AttachTo(Object& component, Object* target)
{
    if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
        return false;
    static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&component));
    return true;
}

SceneValueResult SetRectTransformValue(RectTransform& rect, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find)
{
    std::vector<float> n;
    if (key == "gameObject")
        return CanvasResult(AttachTo(rect, find(value)));
    if (key == "parent")
    {
        Object* target = find(value);
        // Any Transform will do as parent, a RectTransform included, but not the rect itself.
        if (target == nullptr || !target->IsDerivedFrom(Transform::kClassID) || target == &rect)
            return kSceneValueRefused;
        Transform* parent = static_cast<Transform*>(target);
        // Both ends of the link are written here, the parent's child list and the child's parent
        // link, and they must agree. Children are appended, so siblings stand in the order their
        // "parent" lines are applied.
        parent->GetChildrenInternal().push_back(TransformLink(&rect));
        rect.SetParentLinkInternal(parent);
        return kSceneValueSet;
    }
    if (key == "scale")
    {
        if (!ParseCanvasNumbers(value, 3, n))
            return kSceneValueRefused;
        rect.SetLocalScaleWithoutNotification(Vector3f(n[0], n[1], n[2]));
        return kSceneValueSet;
    }
    // Unknown keys leave before the value is parsed, so they come back as not handled rather than
    // refused. It also means the final else below can only be "pivot"; a key added here needs its
    // own branch there.
    if (key != "anchorMin" && key != "anchorMax" && key != "anchoredPosition" && key != "sizeDelta" && key != "pivot")
        return kSceneValueNotHandled;
    if (!ParseCanvasNumbers(value, 2, n))
        return kSceneValueRefused;
    const Vector2f v(n[0], n[1]);
    if (key == "anchorMin")
        rect.SetAnchorMin(v);
    else if (key == "anchorMax")
        rect.SetAnchorMax(v);
    else if (key == "anchoredPosition")
        rect.SetAnchoredVector(v);
    else if (key == "sizeDelta")
        rect.SetSizeDelta(v);
    else
        rect.SetPivot(v);
    return kSceneValueSet;
}

SceneValueResult SetCanvasValue(Canvas& canvas, const std::string& key, const std::string& value,
                                const FindDeclaredObject& find)
{
    long number = 0;
    std::vector<float> n;
    if (key == "gameObject")
        return CanvasResult(AttachTo(canvas, find(value)));
    if (key == "renderMode")
    {
        if (!ParseCanvasWhole(value, 0, 2, number))
            return kSceneValueRefused;
        canvas.SetRenderMode(static_cast<int>(number));
        return kSceneValueSet;
    }
    if (key == "camera")
    {
        // The camera may be declared later or in another file, because the builder creates every
        // object before it sets the first value.
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Camera::kClassID))
            return kSceneValueRefused;
        canvas.SetCamera(static_cast<Camera*>(target));
        return kSceneValueSet;
    }
    if (key == "planeDistance")
    {
        if (!ParseCanvasNumbers(value, 1, n))
            return kSceneValueRefused;
        canvas.SetPlaneDistance(n[0]);
        return kSceneValueSet;
    }
    if (key == "sortingOrder")
    {
        // The limits are those of int16_t, so the cast below cannot wrap: 40000 would otherwise be
        // stored as -25536.
        if (!ParseCanvasWhole(value, -32768, 32767, number))
            return kSceneValueRefused;
        canvas.SetSortingOrder(static_cast<int16_t>(number));
        return kSceneValueSet;
    }
    if (key == "pixelPerfect")
    {
        if (!ParseCanvasWhole(value, 0, 1, number))
            return kSceneValueRefused;
        canvas.SetPixelPerfect(number != 0);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
} // namespace canvas_content

SceneValueResult SetCanvasSceneValue(Object& object, const std::string& key, const std::string& value,
                                     const FindDeclaredObject& find)
{
    using namespace canvas_content;
    // Matches the exact class, not its bases, so each cast below fits its object, and a class
    // derived from one of these falls to the default.
    switch (object.GetClassID())
    {
    case RectTransform::kClassID:
        return SetRectTransformValue(static_cast<RectTransform&>(object), key, value, find);
    case Canvas::kClassID:
        return SetCanvasValue(static_cast<Canvas&>(object), key, value, find);
    case Sprite::kClassID:
    {
        // "border <left> <bottom> <right> <top>": the slice borders in pixels of the sprite's picture, which a
        // sliced or tiled image keeps unscaled; none negative, and each pair no wider than the sprite's
        // rectangle. A packed sprite whose picture the atlas shrank has its borders shrunk with it, so that
        // they cut the picture at the same places (its pixels per unit shrank by the same scale).
        if (key != "border")
            return kSceneValueNotHandled;
        std::vector<float> n;
        Sprite& sprite = static_cast<Sprite&>(object);
        if (!ParseCanvasNumbers(value, 4, n) || n[0] < 0.0f || n[1] < 0.0f || n[2] < 0.0f || n[3] < 0.0f)
            return kSceneValueRefused;
        float scaleX = 1.0f, scaleY = 1.0f;
        // Scaled before the width test, so the shrunk borders are what is compared and stored.
        // With a scale of 0.5 both ways, "8 4 8 4" becomes 4 2 4 2 and needs a rectangle at least
        // 8 wide and 4 high.
        if (GetPackedSpriteScale(sprite.GetInstanceID(), scaleX, scaleY))
        {
            n[0] *= scaleX, n[2] *= scaleX;
            n[1] *= scaleY, n[3] *= scaleY;
        }
        // Borders that exactly fill the rectangle pass and leave no middle. The rectangle is read
        // as it stands now, so it must be set before the "border" line.
        if (n[0] + n[2] > sprite.m_Rect.width || n[1] + n[3] > sprite.m_Rect.height)
            return kSceneValueRefused;
        sprite.m_Border = Vector4f(n[0], n[1], n[2], n[3]);
        return kSceneValueSet;
    }
    case CanvasRenderer::kClassID:
        if (key == "gameObject")
            return CanvasResult(AttachTo(object, find(value)));
        return kSceneValueNotHandled;
    default:
        return kSceneValueNotHandled;
    }
}
