// The capability set-ups of the OpenGL ES devices: the entry points, the multisample path, driver
// detection and every field of the capabilities record the device sets. Run once per device creation, with
// its context current, on the thread that creates the device.
#pragma once

#include "Runtime/GfxDevice/GraphicsCaps.h"

void InitCapsGLES20(GraphicsCaps& caps);
void InitCapsGLES30(GraphicsCaps& caps);

// The multisampled render-to-texture extension of OpenGL ES 3.0: the IMG one when present, else the EXT
// one; its two entry points go into gGLES30Functions (null without either) and maxSamplesQuery becomes
// its maximum-samples query (0 without either). available: an extension was chosen.
void ChooseMultisampleExtension(bool& available, uint32_t& maxSamplesQuery);
// The first part of the 3.0 set-up: the entry points (the core 3.0 ones for queries, program binaries,
// uniform blocks and buffer mapping), multisampling (always; resolve on store by the extension above),
// driver detection, at most 11 vertex attributes, GL_HALF_FLOAT, the binary cache, uniform blocks for the
// generated programs and high fragment precision.
void InitGLES30BaseCaps(GraphicsCaps& caps);

// The APPLE, then IMG or EXT multisample entry points of OpenGL ES 2.0 (table gGLES20Functions).
void InitMSAAEntryPointsGLES20(GraphicsCaps& caps);

// The rules of both set-ups that read only the extension query (IsGLExtensionSupported) and the vendor
// classes already in `caps`: texture and render-texture format support without the render test, depth
// and stencil, npot, blending, half floats and the vendor work-arounds.
void SetGLES20ExtensionCaps(GraphicsCaps& caps);
void SetGLES30ExtensionCaps(GraphicsCaps& caps);

// GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS as the record keeps it: clamped to 1..32.
int32_t ClampTextureUnitCount(int32_t queried);
