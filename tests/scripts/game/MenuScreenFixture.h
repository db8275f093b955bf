// The fixture of the menus' screens' tests: the scene-flow fixture (SceneFlowFixture.h), whose started game
// has the loading and story dialog screens' builders, under the name those tests use.
#pragma once

#include "SceneFlowFixture.h"

using MenuScreenTest = SceneFlowTest;
