// Repair of a GameObject's component list: the consistency checks, one transform per GameObject, and
// the hand-over of a discarded transform's hierarchy links.
#pragma once

class Transform;

// Gives `to` the parent slot and children of `from`; with local values also its local position,
// rotation and scale. Sends no notification.
void MoveTransformLinks(Transform& from, Transform& to, bool withLocalValues);
