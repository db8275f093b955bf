// The native operations behind the managed rectangle-transform utility: a screen point tested against a
// rectangle, and the pixel snapping of a point and of a rectangle on pixel-perfect canvases. Main thread only.
#pragma once

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Canvas;
class RectTransform;
class Transform;

// True for a null rectangle transform; without a camera world space is screen pixels.
bool RectangleContainsScreenPoint(const Vector2f& point, RectTransform* rect, Camera* camera);
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);

// 0 inside the quad (even-odd) and on its edges; else the distance to the nearest edge.
float DistanceToQuad(const Vector3f corners[4], const Vector2f& point);
float DistancePointToSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b);
Vector3f GetAncestorPixelOffset(Transform* element, Transform* canvasTransform, float scale);
