// The built-in class list: the registration thunk of every engine class the modules define. A ClassID no
// module defines stays unregistered (a manager slot of such a class answers -1).
#include "Runtime/ClassRegistration/RegisterAllClasses.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/ShaderAssets/CGProgram.h"
#include "Runtime/ShaderAssets/ComputeShader.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Substance/SubstanceArchive.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/WindZone/WindZone.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Pipeline.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Resources/PreloadData.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/GraphicsSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/LineRenderers/LineRenderer.h"
#include "Runtime/LineRenderers/TrailRenderer.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/OcclusionComponents.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/RenderLoops/Projector.h"
#include "Runtime/Mesh/LODGroup.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/UI/UIModule.h"

// Registers the engine's built-in classes by calling one registration function after another,
// unconditionally and without checking a result. Most calls cover one class, three stand for a
// module's group of classes, and the last hands over to CallModuleClassRegistrations once the
// built-in list is done. A class whose registration function is defined but not called here still
// compiles and links, yet this function does not register it. A new built-in class therefore needs
// both a declaration from the includes and a call in this list.
void RegisterAllClasses()
{
    // Object goes first. Material, Renderer and LightmapSettings, which the skybox and lightmap
    // code reach by casting from an Object, all derive from it.
    RegisterClass_Object();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_LevelGameManager();
    RegisterClass_Transform();
    RegisterClass_TimeManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_GameManager();
    // Behaviour is the base class named in Skybox's own registration macro, and it is registered
    // here well before Skybox.
    RegisterClass_Behaviour();
    RegisterClass_InputManager();
    RegisterClass_EditorExtension();
    RegisterClass_Rigidbody();
    RegisterClass_PhysicsManager();
    RegisterClass_AudioManager();
    RegisterClass_AudioListener();
    RegisterClass_AudioSource();
    RegisterClass_AudioClip();
    RegisterClass_AudioBehaviour();
    RegisterClass_AudioReverbFilter();
    RegisterClass_AudioHighPassFilter();
    RegisterClass_AudioChorusFilter();
    RegisterClass_AudioReverbZone();
    // No included header carries this class's name, so its declaration comes in through another
    // one. The same holds for several calls below, such as the joints; an include that seems to
    // match no call may still be needed.
    RegisterClass_WebCamTexture();
    RegisterClass_AudioEchoFilter();
    RegisterClass_AudioLowPassFilter();
    RegisterClass_AudioDistortionFilter();
    RegisterClass_AudioFilter();
    RegisterClass_Collider();
    RegisterClass_AnimationClip();
    RegisterClass_Animation();
    RegisterClass_TagManager();
    RegisterClass_Avatar();
    RegisterClass_AnimatorController();
    RegisterClass_RuntimeAnimatorController();
    RegisterClass_AnimatorOverrideController();
    RegisterClass_Animator();
    RegisterClass_DelayedCallManager();
    RegisterClass_NamedObject();
    RegisterClass_PhysicMaterial();
    RegisterClass_BoxCollider();
    RegisterClass_ConstantForce();
    RegisterClass_Cloth();
    RegisterClass_InteractiveCloth();
    RegisterClass_ClothRenderer();
    RegisterClass_SkinnedCloth();
    RegisterClass_Joint();
    RegisterClass_FixedJoint();
    RegisterClass_HingeJoint();
    RegisterClass_SpringJoint();
    RegisterClass_CharacterJoint();
    RegisterClass_ConfigurableJoint();
    RegisterClass_CharacterController();
    RegisterClass_WheelCollider();
    RegisterClass_SphereCollider();
    RegisterClass_CapsuleCollider();
    RegisterClass_RaycastCollider();
    RegisterClass_MeshCollider();
    RegisterClass_Mesh();
    RegisterClass_MeshFilter();
    RegisterClass_Pipeline();
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterClass_RenderTexture();
    RegisterClass_Cubemap();
    RegisterClass_Texture3D();
    RegisterClass_SparseTexture();
    RegisterClass_Sprite();
    RegisterClass_Font();
    RegisterClass_PlayerSettings();
    RegisterClass_BuildSettings();
    RegisterClass_GraphicsSettings();
    RegisterClass_QualitySettings();
    RegisterClass_ResourceManager();
    RegisterClass_PreloadData();
    RegisterClass_AssetBundle();
    RegisterClass_ParticleSystem();
    RegisterClass_ParticleEmitter();
    RegisterClass_EllipsoidParticleEmitter();
    RegisterClass_MeshParticleEmitter();
    RegisterClass_ParticleAnimator();
    RegisterClass_WorldParticleCollider();
    RegisterClass_Motion();
    // One call for the navigation module's classes, which have no calls of their own in this list.
    // A class added to that group belongs in this function rather than here.
    RegisterNavigationClasses();
    RegisterClass_SubstanceArchive();
    RegisterClass_TerrainData();
    RegisterClass_TerrainCollider();
    RegisterClass_Tree();
    RegisterClass_ProceduralMaterial();
    RegisterClass_ProceduralTexture();
    RegisterClass_NetworkView();
    RegisterClass_NetworkManager();
    RegisterClass_MasterServerInterface();
    RegisterClass_MonoBehaviour();
    RegisterClass_MonoScript();
    RegisterClass_MonoManager();
    RegisterClass_TextAsset();
    RegisterClass_CGProgram();
    RegisterClass_Shader();
    RegisterClass_ComputeShader();
    RegisterClass_ScriptMapper();
    // The 2-D physics classes are likewise registered as a group, by the function their module
    // provides.
    RegisterPhysics2DClasses();
    // Skybox::GetMaterial compares against this class's ID before it casts a resolved object.
    RegisterClass_Material();
    // The lightmap merge uses this class's ID to pick the renderers out of a level's object list,
    // derived renderer classes included.
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
    RegisterClass_SkinnedMeshRenderer();
    RegisterClass_ParticleSystemRenderer();
    RegisterClass_ParticleRenderer();
    RegisterClass_SpriteRenderer();
    RegisterClass_LineRenderer();
    RegisterClass_TrailRenderer();
    RegisterClass_LODGroup();
    RegisterClass_Camera();
    RegisterClass_RenderSettings();
    // Defined through VORNA_REGISTER_CLASS in Skybox.cpp, which names the class, its base and its
    // kind; the header only declares the function. A call here without such a definition would
    // fail at link time.
    RegisterClass_Skybox();
    RegisterClass_Flare();
    RegisterClass_LensFlare();
    RegisterClass_FlareLayer();
    RegisterClass_Halo();
    RegisterClass_HaloLayer();
    RegisterClass_HaloManager();
    RegisterClass_Projector();
    RegisterClass_SceneSettings();
    RegisterClass_OcclusionArea();
    RegisterClass_OcclusionPortal();
    RegisterClass_Light();
    RegisterClass_WindZone();
    RegisterClass_LightProbes();
    RegisterClass_LightmapSettings();
    RegisterClass_LightProbeGroup();
    RegisterClass_GUIElement();
    RegisterClass_GUITexture();
    RegisterClass_GUIText();
    RegisterClass_GUILayer();
    RegisterClass_TextMesh();
    // The UI module's classes come as a group too, the last of the built-in ones.
    RegisterUIModuleClasses();
    // Runs after the whole built-in list, so registrations made from here can count on the calls
    // above having been made. A built-in class added below this line would lose that order.
    CallModuleClassRegistrations();
}
