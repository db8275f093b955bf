// What the colour-space query needs of the player settings and the rendering capabilities.
#pragma once

// False when no PlayerSettings is loaded in slot 0 of the manager table; otherwise true with its
// active colour space.
bool QueryPlayerSettingsActiveColorSpace(int& colorSpace);
// The global rendering-capability flag under which the settings' colour space applies.
bool HasRenderingCapabilityForColorSpace();
