// The seam through which the settings module answers the colour-space query: this library sits below
// the settings, so PlayerSettings installs its query at class registration.
#pragma once

// False when no PlayerSettings is loaded in slot 0 of the manager table; otherwise true with the
// settings' colour space where the rendering capability allows it (else 0).
using PlayerSettingsColorSpaceQuery = bool (*)(int& colorSpace);

// Installs the query (null removes it; GetActiveColorSpace then answers -1 as before loading).
void SetPlayerSettingsColorSpaceQuery(PlayerSettingsColorSpaceQuery query);
