// The check every polygon passes before it is handed to Box2D.
#pragma once

#include "Platform/Physics2D/Box2DAdapter.h"

// True when Box2D can build a convex polygon from the points (body space): 3 to 8 points, at least 3
// after welding points closer than 0.05, a closed gift-wrapped hull of at most 8 points with edges
// longer than the float epsilon and a finite area above 1.1920929e-07.
bool IsValidPolygonForBox2D(const b2Vec2* points, int count);
