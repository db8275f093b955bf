// The canvas module's registration: its four classes on the engine's class list, in the order
// CanvasRenderer, CanvasGroup, RectTransform, Canvas. Main thread, start-up.
#pragma once

void RegisterUIModuleClasses();
