// The ready panel's stage information as the stage scene holds it (the stage screen's ShowStageInfo fills
// it): the labels "StageTitle", "StageName", "TierName", "EquippedName", "EquippedLevel", "Matchup",
// "RatingA", "RatingB", the sprites "TierBadge", "StageElement", "EquippedIcon", "EquippedElement" and the
// rating bars "RatingBarA", "RatingBarB". Made through the fixture's own helpers: `label(parent, name)` a
// child with a label, `child(parent, name)` a plain child, `script(holder, className)` a script added.
#pragma once

#include "Runtime/GameObjects/GameObject.h"

namespace stage_info_parts
{

template <typename Label, typename Child, typename Script>
void Add(GameObject& ready, Label label, Child child, Script script)
{
    for (const char* name : {"StageTitle", "StageName", "TierName", "EquippedName", "EquippedLevel", "Matchup", "RatingA", "RatingB"})
        label(ready, name);
    for (const char* name : {"TierBadge", "StageElement", "EquippedIcon", "EquippedElement"})
        script(child(ready, name), "AtlasSprite");
    for (const char* name : {"RatingBarA", "RatingBarB"})
        script(child(ready, name), "ProgressBar");
}

} // namespace stage_info_parts
