// The capability set-ups of the OpenGL ES devices: the entry points, the multisample path, driver
// detection and every field of the capabilities record the device sets. Run once per device creation, with
// its context current, on the thread that creates the device.
#pragma once

#include "Runtime/GfxDevice/GraphicsCaps.h"

void InitCapsGLES20(GraphicsCaps& caps);
void InitCapsGLES30(GraphicsCaps& caps);

// The APPLE, then IMG or EXT multisample entry points of OpenGL ES 2.0 (table gGLES20Functions).
void InitMSAAEntryPointsGLES20(GraphicsCaps& caps);

// The rules of both set-ups that read only the extension query (IsGLExtensionSupported) and the vendor
// classes already in `caps`: texture and render-texture format support without the render test, depth
// and stencil, npot, blending, half floats and the vendor work-arounds.
void SetGLES20ExtensionCaps(GraphicsCaps& caps);
void SetGLES30ExtensionCaps(GraphicsCaps& caps);

// GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS as the record keeps it: clamped to 1..32.
int32_t ClampTextureUnitCount(int32_t queried);
