// The content builder's values of the animator classes: generic animation clips, animator controllers,
// generic avatars and the animator component. Their blobs are made once every object has its values.
#pragma once

#include <string>

#include "SceneContent.h"

// Asked by SetSceneValue first.
SceneValueResult SetAnimatorSceneValue(Object& object, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find);

// Makes the staged clips', avatars' and controllers' blobs (after every object has its values, before the
// files are written). False with a message naming the asset on the first problem.
bool FinishAnimatorContent(std::string& error);

// Forgets what one build staged; the builder calls it before and after a build.
void ForgetAnimatorContent();
