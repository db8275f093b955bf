// The managed classes and helper methods engine code needs by name, looked up once after the script
// assemblies load, and the by-name look-ups behind them.
#pragma once

#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"

// Entry kinds: a required entry logs its miss; an engine class is looked up in the first assembly only
// (GetVornaEngineClass, which logs); a first-assembly class does the same without a message.
#define VORNA_COMMON_SCRIPTING_CLASSES(CLASS, METHOD)                                                                  \
    CLASS(monoBehaviour, Required, "VornaEngine.dll", "VornaEngine", "MonoBehaviour")                                  \
    CLASS(component, Required, "VornaEngine.dll", "VornaEngine", "Component")                                          \
    CLASS(scriptableObject, Required, "VornaEngine.dll", "VornaEngine", "ScriptableObject")                            \
    CLASS(vector2, Required, "VornaEngine.dll", "VornaEngine", "Vector2")                                              \
    CLASS(vector3, Required, "VornaEngine.dll", "VornaEngine", "Vector3")                                              \
    CLASS(vector4, Required, "VornaEngine.dll", "VornaEngine", "Vector4")                                              \
    CLASS(rect, Required, "VornaEngine.dll", "VornaEngine", "Rect")                                                    \
    CLASS(rectOffset, Required, "VornaEngine.dll", "VornaEngine", "RectOffset")                                        \
    CLASS(quaternion, Required, "VornaEngine.dll", "VornaEngine", "Quaternion")                                        \
    CLASS(matrix4x4, Required, "VornaEngine.dll", "VornaEngine", "Matrix4x4")                                          \
    CLASS(bounds, Required, "VornaEngine.dll", "VornaEngine", "Bounds")                                                \
    CLASS(resolution, Required, "VornaEngine.dll", "VornaEngine", "Resolution")                                        \
    CLASS(particle, Required, "VornaEngine.dll", "VornaEngine", "Particle")                                            \
    CLASS(color, Required, "VornaEngine.dll", "VornaEngine", "Color")                                                  \
    CLASS(color32, Required, "VornaEngine.dll", "VornaEngine", "Color32")                                              \
    CLASS(raycastHit, Optional, "VornaEngine.dll", "VornaEngine", "RaycastHit")                                        \
    CLASS(raycastHit2D, Optional, "VornaEngine.dll", "VornaEngine", "RaycastHit2D")                                    \
    CLASS(animationState, Optional, "VornaEngine.dll", "VornaEngine", "AnimationState")                                \
    CLASS(collider, Optional, "VornaEngine.dll", "VornaEngine", "Collider")                                            \
    CLASS(camera, Required, "VornaEngine.dll", "VornaEngine", "Camera")                                                \
    CLASS(renderTexture, Required, "VornaEngine.dll", "VornaEngine", "RenderTexture")                                  \
    CLASS(layerMask, Required, "VornaEngine.dll", "VornaEngine", "LayerMask")                                          \
    CLASS(waitForSeconds, Required, "VornaEngine.dll", "VornaEngine", "WaitForSeconds")                                \
    CLASS(waitForFixedUpdate, Required, "VornaEngine.dll", "VornaEngine", "WaitForFixedUpdate")                        \
    CLASS(waitForEndOfFrame, Required, "VornaEngine.dll", "VornaEngine", "WaitForEndOfFrame")                          \
    CLASS(characterInfo, Required, "VornaEngine.dll", "VornaEngine", "CharacterInfo")                                  \
    METHOD(font_InvokeTextureRebuilt_Internal, Required, "VornaEngine.dll", "VornaEngine", "Font",                     \
           "InvokeTextureRebuilt_Internal")                                                                            \
    METHOD(rectTransform_SendReapplyDrivenProperties, Optional, "VornaEngine.dll", "VornaEngine", "RectTransform",     \
           "SendReapplyDrivenProperties")                                                                              \
    METHOD(canvas_SendWillRenderCanvases, Optional, "VornaEngine.dll", "VornaEngine", "Canvas",                        \
           "SendWillRenderCanvases")                                                                                   \
    CLASS(www, Optional, "VornaEngine.dll", "VornaEngine", "WWW")                                                      \
    CLASS(mesh, Optional, "VornaEngine.dll", "VornaEngine", "Mesh")                                                    \
    CLASS(coroutine, Required, "VornaEngine.dll", "VornaEngine", "Coroutine")                                          \
    CLASS(collision, Optional, "VornaEngine.dll", "VornaEngine", "Collision")                                          \
    CLASS(contactPoint, Optional, "VornaEngine.dll", "VornaEngine", "ContactPoint")                                    \
    CLASS(controllerColliderHit, Optional, "VornaEngine.dll", "VornaEngine", "ControllerColliderHit")                  \
    CLASS(collision2D, Optional, "VornaEngine.dll", "VornaEngine", "Collision2D")                                      \
    CLASS(contactPoint2D, Optional, "VornaEngine.dll", "VornaEngine", "ContactPoint2D")                                \
    CLASS(object, Required, "VornaEngine.dll", "VornaEngine", "Object")                                                \
    CLASS(event, Required, "VornaEngine.dll", "VornaEngine", "Event")                                                  \
    CLASS(serializeField, Required, "VornaEngine.dll", "VornaEngine", "SerializeField")                                \
    CLASS(serializePrivateVariables, EngineClass, "VornaEngine.dll", "VornaEngine", "SerializePrivateVariables")       \
    CLASS(hideInInspector, EngineClass, "VornaEngine.dll", "VornaEngine", "HideInInspector")                           \
    CLASS(formerlySerializedAsAttribute, FirstAssemblyClass, "VornaEngine.dll", "VornaEngine.Serialization",           \
          "FormerlySerializedAsAttribute")                                                                             \
    CLASS(iSerializationCallbackReceiver, Required, "VornaEngine.dll", "VornaEngine",                                  \
          "ISerializationCallbackReceiver")                                                                            \
    METHOD(onBeforeSerialize, Required, "VornaEngine.dll", "VornaEngine", "ISerializationCallbackReceiver",            \
           "OnBeforeSerialize")                                                                                        \
    METHOD(onAfterDeserialize, Required, "VornaEngine.dll", "VornaEngine", "ISerializationCallbackReceiver",           \
           "OnAfterDeserialize")                                                                                       \
    CLASS(rpc, Optional, "VornaEngine.dll", "VornaEngine", "RPC")                                                      \
    CLASS(hostData, Optional, "VornaEngine.dll", "VornaEngine", "HostData")                                            \
    CLASS(bitStream, Optional, "VornaEngine.dll", "VornaEngine", "BitStream")                                          \
    CLASS(networkPlayer, Optional, "VornaEngine.dll", "VornaEngine", "NetworkPlayer")                                  \
    CLASS(networkViewID, Optional, "VornaEngine.dll", "VornaEngine", "NetworkViewID")                                  \
    CLASS(networkMessageInfo, Optional, "VornaEngine.dll", "VornaEngine", "NetworkMessageInfo")                        \
    CLASS(guiStyle, Required, "VornaEngine.dll", "VornaEngine", "GUIStyle")                                            \
    CLASS(textGenerator, Required, "VornaEngine.dll", "VornaEngine", "TextGenerator")                                  \
    CLASS(animationCurve, Required, "VornaEngine.dll", "VornaEngine", "AnimationCurve")                                \
    CLASS(boneWeight, Required, "VornaEngine.dll", "VornaEngine", "BoneWeight")                                        \
    CLASS(terrain, Optional, "VornaEngine.dll", "VornaEngine", "Terrain")                                              \
    CLASS(detailPrototype, Optional, "VornaEngine.dll", "VornaEngine", "DetailPrototype")                              \
    CLASS(treePrototype, Optional, "VornaEngine.dll", "VornaEngine", "TreePrototype")                                  \
    CLASS(treeInstance, Optional, "VornaEngine.dll", "VornaEngine", "TreeInstance")                                    \
    CLASS(splatPrototype, Optional, "VornaEngine.dll", "VornaEngine", "SplatPrototype")                                \
    CLASS(animationEvent, Required, "VornaEngine.dll", "VornaEngine", "AnimationEvent")                                \
    CLASS(assetBundleRequest, Required, "VornaEngine.dll", "VornaEngine", "AssetBundleRequest")                        \
    CLASS(resourceRequest, Optional, "VornaEngine.dll", "VornaEngine", "ResourceRequest")                              \
    CLASS(asyncOperation, Required, "VornaEngine.dll", "VornaEngine", "AsyncOperation")                                \
    CLASS(assetBundleCreateRequest, Required, "VornaEngine.dll", "VornaEngine", "AssetBundleCreateRequest")            \
    CLASS(cacheIndex, Required, "VornaEngine.dll", "VornaEngine", "CacheIndex")                                        \
    CLASS(cachedFile, Optional, "VornaEngine.dll", "VornaEngine", "CachedFile")                                        \
    CLASS(keyframe, Required, "VornaEngine.dll", "VornaEngine", "Keyframe")                                            \
    CLASS(eventSecond, Required, "VornaEngine.dll", "VornaEngine", "Event")                                            \
    CLASS(imageEffectOpaque, Optional, "VornaEngine.dll", "VornaEngine", "ImageEffectOpaque")                          \
    CLASS(imageEffectTransformsToLDR, Optional, "VornaEngine.dll", "VornaEngine", "ImageEffectTransformsToLDR")        \
    CLASS(iEnumerator, Required, "mscorlib.dll", "System.Collections", "IEnumerator")                                  \
    CLASS(systemObject, Required, "mscorlib.dll", "System", "Object")                                                  \
    CLASS(systemString, Required, "mscorlib.dll", "System", "String")                                                  \
    CLASS(systemInt32, Required, "mscorlib.dll", "System", "Int32")                                                    \
    CLASS(systemInt64, Required, "mscorlib.dll", "System", "Int64")                                                    \
    CLASS(systemSingle, Required, "mscorlib.dll", "System", "Single")                                                  \
    CLASS(systemDouble, Required, "mscorlib.dll", "System", "Double")                                                  \
    CLASS(systemByte, Required, "mscorlib.dll", "System", "Byte")                                                      \
    CLASS(systemIntPtr, Required, "mscorlib.dll", "System", "IntPtr")                                                  \
    CLASS(systemUInt16, Required, "mscorlib.dll", "System", "UInt16")                                                  \
    CLASS(systemUInt32, Required, "mscorlib.dll", "System", "UInt32")                                                  \
    CLASS(systemInt16, Required, "mscorlib.dll", "System", "Int16")                                                    \
    CLASS(systemBoolean, Required, "mscorlib.dll", "System", "Boolean")                                                \
    CLASS(multicastDelegate, Required, "mscorlib.dll", "System", "MulticastDelegate")                                  \
    METHOD(getRequiredComponents, Required, "VornaEngine.dll", "VornaEngine", "AttributeHelperEngine",                 \
           "GetRequiredComponents")                                                                                    \
    METHOD(getParentTypeDisallowingMultipleInclusion, Required, "VornaEngine.dll", "VornaEngine",                      \
           "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion")                                       \
    METHOD(setupCoroutine_InvokeMember, Required, "VornaEngine.dll", "VornaEngine", "SetupCoroutine", "InvokeMember")  \
    METHOD(setupCoroutine_InvokeStatic, Required, "VornaEngine.dll", "VornaEngine", "SetupCoroutine", "InvokeStatic")  \
    METHOD(checkIsEditorScript, Required, "VornaEngine.dll", "VornaEngine", "AttributeHelperEngine",                   \
           "CheckIsEditorScript")                                                                                      \
    METHOD(extractStackTrace, Required, "VornaEngine.dll", "VornaEngine", "StackTraceUtility", "ExtractStackTrace")    \
    METHOD(extractStringFromExceptionInternal, Required, "VornaEngine.dll", "VornaEngine", "StackTraceUtility",        \
           "ExtractStringFromExceptionInternal")                                                                       \
    METHOD(postprocessStacktrace, Required, "VornaEngine.dll", "VornaEngine", "StackTraceUtility",                     \
           "PostprocessStacktrace")                                                                                    \
    METHOD(iEnumerator_MoveNext, Required, "mscorlib.dll", "System.Collections", "IEnumerator", "MoveNext")            \
    METHOD(callLogCallback, Required, "VornaEngine.dll", "VornaEngine", "Application", "CallLogCallback")              \
    METHOD(iEnumerator_get_Current, Required, "mscorlib.dll", "System.Collections", "IEnumerator", "get_Current")      \
    METHOD(iDisposable_Dispose, Required, "mscorlib.dll", "System", "IDisposable", "Dispose")                          \
    METHOD(beginGUI, Required, "VornaEngine.dll", "VornaEngine", "GUIUtility", "BeginGUI")                             \
    METHOD(endGUI, Required, "VornaEngine.dll", "VornaEngine", "GUIUtility", "EndGUI")                                 \
    METHOD(callWindowDelegate, Required, "VornaEngine.dll", "VornaEngine", "GUI", "CallWindowDelegate")                \
    METHOD(makeMasterEventCurrent, Required, "VornaEngine.dll", "VornaEngine", "Event",                                \
           "Internal_MakeMasterEventCurrent")                                                                          \
    METHOD(doSendMouseEvents, Required, "VornaEngine.dll", "VornaEngine", "SendMouseEvents", "DoSendMouseEvents")      \
    METHOD(stackTraceUtility_SetProjectFolder, Required, "VornaEngine.dll", "VornaEngine", "StackTraceUtility",        \
           "SetProjectFolder")                                                                                         \
    CLASS(systemEnum, Required, "mscorlib.dll", "System", "Enum")                                                      \
    CLASS(floatSingleArray, SingleArray, "mscorlib.dll", "System", "Single[]")                                         \
    CLASS(gradient, Required, "VornaEngine.dll", "VornaEngine", "Gradient")                                            \
    CLASS(gradientColorKey, Required, "VornaEngine.dll", "VornaEngine", "GradientColorKey")                            \
    CLASS(gradientAlphaKey, Required, "VornaEngine.dll", "VornaEngine", "GradientAlphaKey")                            \
    CLASS(proceduralPropertyDescription, Optional, "VornaEngine.dll", "VornaEngine", "ProceduralPropertyDescription")  \
    CLASS(animatorStateInfo, Required, "VornaEngine.dll", "VornaEngine", "AnimatorStateInfo")                          \
    CLASS(animatorTransitionInfo, Required, "VornaEngine.dll", "VornaEngine", "AnimatorTransitionInfo")                \
    CLASS(animationInfo, Optional, "VornaEngine.dll", "VornaEngine", "AnimationInfo")                                  \
    CLASS(skeletonBone, Required, "VornaEngine.dll", "VornaEngine", "SkeletonBone")                                    \
    CLASS(humanBone, Required, "VornaEngine.dll", "VornaEngine", "HumanBone")                                          \
    CLASS(uiVertex, Required, "VornaEngine.dll", "VornaEngine", "UIVertex")                                            \
    CLASS(uiCharInfo, Required, "VornaEngine.dll", "VornaEngine", "UICharInfo")                                        \
    CLASS(uiLineInfo, Required, "VornaEngine.dll", "VornaEngine", "UILineInfo")                                        \
    CLASS(gameCenterPlatform, Required, "VornaEngine.dll", "VornaEngine.SocialPlatforms.GameCenter",                   \
          "GameCenterPlatform")                                                                                        \
    CLASS(gcAchievementData, Required, "VornaEngine.dll", "VornaEngine.SocialPlatforms.GameCenter",                    \
          "GcAchievementData")                                                                                         \
    CLASS(gcAchievementDescriptionData, Required, "VornaEngine.dll", "VornaEngine.SocialPlatforms.GameCenter",         \
          "GcAchievementDescriptionData")                                                                              \
    CLASS(gcScoreData, Required, "VornaEngine.dll", "VornaEngine.SocialPlatforms.GameCenter", "GcScoreData")           \
    CLASS(gcUserProfileData, Required, "VornaEngine.dll", "VornaEngine.SocialPlatforms.GameCenter",                    \
          "GcUserProfileData")                                                                                         \
    CLASS(webCamDevice, Optional, "VornaEngine.dll", "VornaEngine", "WebCamDevice")                                    \
    CLASS(display, Required, "VornaEngine.dll", "VornaEngine", "Display")                                              \
    METHOD(recreateDisplayList, Required, "VornaEngine.dll", "VornaEngine", "Display", "RecreateDisplayList")          \
    METHOD(fireDisplaysUpdated, Required, "VornaEngine.dll", "VornaEngine", "Display", "FireDisplaysUpdated")          \
    CLASS(adBannerView, Optional, "VornaEngine.dll", "VornaEngine", "ADBannerView")                                    \
    CLASS(adInterstitialAd, Optional, "VornaEngine.dll", "VornaEngine", "ADInterstitialAd")                            \
    METHOD(fireBannerWasClicked, Optional, "VornaEngine.dll", "VornaEngine", "ADBannerView", "FireBannerWasClicked")   \
    METHOD(fireBannerWasLoaded, Optional, "VornaEngine.dll", "VornaEngine", "ADBannerView", "FireBannerWasLoaded")     \
    METHOD(fireInterstitialWasLoaded, Optional, "VornaEngine.dll", "VornaEngine", "ADInterstitialAd",                  \
           "FireInterstitialWasLoaded")                                                                                \
    CLASS(localNotification, Optional, "VornaEngine.dll", "VornaEngine", "LocalNotification")                          \
    CLASS(remoteNotification, Optional, "VornaEngine.dll", "VornaEngine", "RemoteNotification")

// Every class and method the engine reads directly; null until LookupCommonScriptingClasses fills it.
struct CommonScriptingClasses
{
// Uses only the field name and drops the other arguments, which serve the look-up table built from
// the same list. Thus CLASS(vector2, Required, ...) becomes "ScriptingClassRecord vector2 =
// nullptr;". The null initialiser lets code that runs before the look-up test a field instead of
// reading an undefined value, and it is also what the SingleArray row sees if systemSingle has not
// been filled yet.
#define VORNA_COMMON_CLASS_FIELD(field, kind, assembly, nameSpace, name) ScriptingClassRecord field = nullptr;
// Carries no initialiser, unlike the class fields: a method handle starts in whatever state
// ScriptingMethod's own default gives it and is tested with IsNull(), not compared with nullptr.
// The parameter list must match the six arguments of a METHOD row, one more than a CLASS row has,
// because the method name follows the class name.
#define VORNA_COMMON_METHOD_FIELD(field, kind, assembly, nameSpace, klass, name) ScriptingMethod field;
    // Declares one member per row, in list order. The table in the source file expands the same
    // list, so a new row gives both the field and its look-up, and the two cannot drift apart.
    // Field names must be unique, or the struct does not compile; class names need not be: event
    // and eventSecond both look up VornaEngine.Event. When rows are moved, systemSingle has to
    // stay ahead of floatSingleArray, which is built from it during the same walk.
    VORNA_COMMON_SCRIPTING_CLASSES(VORNA_COMMON_CLASS_FIELD, VORNA_COMMON_METHOD_FIELD)
#undef VORNA_COMMON_CLASS_FIELD
#undef VORNA_COMMON_METHOD_FIELD
};

// Fills every entry in order; missing required entries are logged and left null.
void LookupCommonScriptingClasses(CommonScriptingClasses& classes);
// The number of entries (132).
int CommonScriptingClassEntryCount();

// The assembly name only names the expected assembly in the message: classes are found with
// ScriptingFindClass. A miss logs "Unable to find type [%s]%s.%s".
ScriptingClassRecord FindRequiredScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// Any parameter count; a miss logs "Unable to find method %s in [%s]%s.%s".
ScriptingMethod FindRequiredScriptingMethod(const char* assembly, const char* nameSpace, const char* klass,
                                            const char* method);
// Without messages; null handle on a miss. Filter flags as ScriptingFindMethod's.
ScriptingMethod FindScriptingMethod(const char* assembly, const char* nameSpace, const char* klass, const char* method);
// The same search as FindScriptingMethod, which calls this with flags 0, but with the filter left
// to the caller. It finds the class by name on each call and keeps nothing, so code that needs a
// method often should store the handle, or hold the class record and use the next function.
ScriptingMethod FindScriptingMethodByName(const char* assembly, const char* nameSpace, const char* klass,
                                          const char* method, int filterFlags);
// The last step of the by-name look-ups, for a caller that already has the class record, such as a
// field of CommonScriptingClasses. Such a field may be null after a miss, and the record is handed
// on untested. The name alone selects the method, whatever its parameter count, so the caller has
// to know the signature before invoking the result.
ScriptingMethod FindScriptingMethodInClass(ScriptingClassRecord klass, const char* name, int filterFlags);
// Every method of the class in declaration order, then those of its base classes in turn, that pass
// the filter (flag 8: the class only).
void CollectScriptMethods(ScriptingClassRecord klass, std::vector<ScriptingMethod>& methods, int filterFlags);
