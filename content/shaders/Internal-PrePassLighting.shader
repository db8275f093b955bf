// The light of one light into the light buffer, drawn over the pixels the light may reach (a screen quad or
// the light's volume mesh; the loop sets culling, depth test and stencil): each pixel's surface is rebuilt
// from the camera depth texture and the normals buffer, and lit by twice the light's colour (in
// _LightColor) times the cosine, the attenuation over the range and, for a spot light, its cookie. Pass 0
// (low dynamic range) multiplies exp2(-light) into a buffer cleared to white, so that the buffer holds
// exp2(-sum of the lights); pass 1 (HDR) adds the light itself into a buffer cleared to black. With a shadow
// the light is scaled by it: SHADOWS_SCREEN reads the collected screen-space texture (red), SHADOWS_DEPTH a
// spot light's map through _World2Shadow, SHADOWS_CUBE a point light's cube map of packed distances; the
// shadow fades to none toward the shadow range by _LightShadowData.zw. A directional light's cookie
// (DIRECTIONAL_COOKIE) scales its light by the cookie's alpha at the surface's place in the light's space, a
// point light's cube cookie (POINT_COOKIE) by its alpha in the direction from the light. A spot light (SPOT)
// is shaped by its cookie: the light is scaled by the cookie's alpha where _LightMatrix0 projects the surface
// (the light's own cookie, else the scene's default soft cookie), and nothing lies behind the light.
Shader "Hidden/Internal-PrePassLighting" {
    SubShader {
        Pass {
            ZWrite Off
            Blend DstColor Zero
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" "SHADOWS_CUBE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#define SPOT 1

#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
out highp vec4 clipPos;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map compares
// the depth itself (less or equal passes).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec4 clipPos;
in highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    _glesFragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
            }
            Program "fp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _CameraNormalsTexture [[texture(1)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] 2D 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xy).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                    ConstBuffer "$Globals" 224
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_ProjectionParams]
                    Matrix 48 [_CameraToWorld]
                    Vector 112 [_LightPos]
                    Vector 128 [_LightDir]
                    Vector 144 [_LightColor]
                    Matrix 160 [_LightMatrix0]
                    SetTexture 0 [_ShadowMapTexture] 2D 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _ShadowMapTexture [[texture(0)]], sampler _mtlsmp__ShadowMapTexture [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  atten *= FadeShadow(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  uv).r, world, eye, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
                    ConstBuffer "$Globals" 224
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_ProjectionParams]
                    Matrix 48 [_CameraToWorld]
                    Vector 112 [_LightPos]
                    Vector 128 [_LightDir]
                    Vector 144 [_LightColor]
                    Matrix 160 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] 2D 0
                    SetTexture 1 [_ShadowMapTexture] 2D 1
                    SetTexture 2 [_CameraDepthTexture] 2D 2
                    SetTexture 3 [_CameraNormalsTexture] 2D 3
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texture2d<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]], texture2d<float> _CameraDepthTexture [[texture(2)]], sampler _mtlsmp__CameraDepthTexture [[sampler(2)]], texture2d<float> _CameraNormalsTexture [[texture(3)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(3)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  atten *= FadeShadow(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  uv).r, world, eye, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xy).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _CameraNormalsTexture [[texture(1)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] CUBE 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texturecube<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xyz).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" "SHADOWS_CUBE" }
                    ConstBuffer "$Globals" 240
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_LightPositionRange]
                    Vector 48 [_ProjectionParams]
                    Matrix 64 [_CameraToWorld]
                    Vector 128 [_LightPos]
                    Vector 144 [_LightDir]
                    Vector 160 [_LightColor]
                    Matrix 176 [_LightMatrix0]
                    SetTexture 0 [_ShadowMapTexture] CUBE 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _LightPositionRange;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float CubeShadow(float3 fromLight, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float mine = length(fromLight) * _mtl_u._LightPositionRange.w * 0.97;
    float stored = dot(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  fromLight), float4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _mtl_u._LightShadowData.x;
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texturecube<float> _ShadowMapTexture [[texture(0)]], sampler _mtlsmp__ShadowMapTexture [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= FadeShadow(CubeShadow(world - _mtl_u._LightPositionRange.xyz, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture), world, eye, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
                    ConstBuffer "$Globals" 240
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_LightPositionRange]
                    Vector 48 [_ProjectionParams]
                    Matrix 64 [_CameraToWorld]
                    Vector 128 [_LightPos]
                    Vector 144 [_LightDir]
                    Vector 160 [_LightColor]
                    Matrix 176 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] CUBE 0
                    SetTexture 1 [_ShadowMapTexture] CUBE 1
                    SetTexture 2 [_CameraDepthTexture] 2D 2
                    SetTexture 3 [_CameraNormalsTexture] 2D 3
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _LightPositionRange;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float CubeShadow(float3 fromLight, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float mine = length(fromLight) * _mtl_u._LightPositionRange.w * 0.97;
    float stored = dot(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  fromLight), float4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _mtl_u._LightShadowData.x;
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texturecube<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texturecube<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]], texture2d<float> _CameraDepthTexture [[texture(2)]], sampler _mtlsmp__CameraDepthTexture [[sampler(2)]], texture2d<float> _CameraNormalsTexture [[texture(3)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(3)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= FadeShadow(CubeShadow(world - _mtl_u._LightPositionRange.xyz, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture), world, eye, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xyz).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
                    SetTexture 2 [_LightTexture0] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _CameraNormalsTexture [[texture(1)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(1)]], texture2d<float> _LightTexture0 [[texture(2)]], sampler _mtlsmp__LightTexture0 [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0);
  float4 lc = _mtl_u._LightMatrix0 * float4(world, 1.0);
  atten *= dot(toLight, _mtl_u._LightDir.xyz) < 0.0 ? _LightTexture0.sample(_mtlsmp__LightTexture0,  lc.xy / lc.w).a : 0.0;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#define SPOT 1

#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
out highp vec4 clipPos;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map compares
// the depth itself (less or equal passes).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec4 clipPos;
in highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    _glesFragColor = exp2(-vec4(light, 0.0));
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                    ConstBuffer "$Globals" 288
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Matrix 32 [_World2Shadow]
                    Vector 96 [_ProjectionParams]
                    Matrix 112 [_CameraToWorld]
                    Vector 176 [_LightPos]
                    Vector 192 [_LightDir]
                    Vector 208 [_LightColor]
                    Matrix 224 [_LightMatrix0]
                    SetTexture 0 [_ShadowMapTexture] 2D 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    SetTexture 3 [_LightTexture0] 2D 3
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4x4 _World2Shadow;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float MapShadow(float3 world, constant xlatMtlShaderUniform& _mtl_u, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float4 coord = _mtl_u._World2Shadow * float4(world, 1.0);
    return mix(_mtl_u._LightShadowData.x, 1.0, _ShadowMapTexture.sample_compare(_mtlsmp__ShadowMapTexture, (coord.xyz / coord.w).xy, (coord.xyz / coord.w).z));
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], depth2d<float> _ShadowMapTexture [[texture(0)]], sampler _mtlsmp__ShadowMapTexture [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]], texture2d<float> _LightTexture0 [[texture(3)]], sampler _mtlsmp__LightTexture0 [[sampler(3)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0);
  float4 lc = _mtl_u._LightMatrix0 * float4(world, 1.0);
  atten *= dot(toLight, _mtl_u._LightDir.xyz) < 0.0 ? _LightTexture0.sample(_mtlsmp__LightTexture0,  lc.xy / lc.w).a : 0.0;
  atten *= FadeShadow(MapShadow(world, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0), world, eye, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = exp2(-float4(light, 0.0));
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
        Pass {
            ZWrite Off
            Blend One One
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" "SHADOWS_CUBE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#define SPOT 1

#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
out highp vec4 clipPos;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map compares
// the depth itself (less or equal passes).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec4 clipPos;
in highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_WorldToCamera]
                    Vector 192 [_LightAsQuad]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _WorldToCamera;
  float4 _LightAsQuad;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 viewRay = (_mtl_u._WorldToCamera * (_mtl_u._Object2World * _mtl_i._glesVertex)).xyz;
  _mtl_o.ray = mix(viewRay, _mtl_i._glesNormal, _mtl_u._LightAsQuad.x);
  return _mtl_o;
}
"
                }
            }
            Program "fp" {
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _CameraNormalsTexture [[texture(1)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] 2D 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xy).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
                    ConstBuffer "$Globals" 224
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_ProjectionParams]
                    Matrix 48 [_CameraToWorld]
                    Vector 112 [_LightPos]
                    Vector 128 [_LightDir]
                    Vector 144 [_LightColor]
                    Matrix 160 [_LightMatrix0]
                    SetTexture 0 [_ShadowMapTexture] 2D 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _ShadowMapTexture [[texture(0)]], sampler _mtlsmp__ShadowMapTexture [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  atten *= FadeShadow(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  uv).r, world, eye, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES3
#define DIRECTIONAL 1
#define DIRECTIONAL_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(texture2D(_ShadowMapTexture, uv).r, world, eye);
    // The cookie's alpha where the light's space puts the surface (the light matrix tiles it by the cookie size).
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
                    ConstBuffer "$Globals" 224
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_ProjectionParams]
                    Matrix 48 [_CameraToWorld]
                    Vector 112 [_LightPos]
                    Vector 128 [_LightDir]
                    Vector 144 [_LightColor]
                    Matrix 160 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] 2D 0
                    SetTexture 1 [_ShadowMapTexture] 2D 1
                    SetTexture 2 [_CameraDepthTexture] 2D 2
                    SetTexture 3 [_CameraNormalsTexture] 2D 3
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texture2d<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]], texture2d<float> _CameraDepthTexture [[texture(2)]], sampler _mtlsmp__CameraDepthTexture [[sampler(2)]], texture2d<float> _CameraNormalsTexture [[texture(3)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(3)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 toLight = -_mtl_u._LightDir.xyz;
  float atten = 1.0;
  atten *= FadeShadow(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  uv).r, world, eye, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xy).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _CameraNormalsTexture [[texture(1)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] CUBE 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texturecube<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xyz).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" "SHADOWS_CUBE" }
                    ConstBuffer "$Globals" 240
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_LightPositionRange]
                    Vector 48 [_ProjectionParams]
                    Matrix 64 [_CameraToWorld]
                    Vector 128 [_LightPos]
                    Vector 144 [_LightDir]
                    Vector 160 [_LightColor]
                    Matrix 176 [_LightMatrix0]
                    SetTexture 0 [_ShadowMapTexture] CUBE 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _LightPositionRange;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float CubeShadow(float3 fromLight, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float mine = length(fromLight) * _mtl_u._LightPositionRange.w * 0.97;
    float stored = dot(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  fromLight), float4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _mtl_u._LightShadowData.x;
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texturecube<float> _ShadowMapTexture [[texture(0)]], sampler _mtlsmp__ShadowMapTexture [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= FadeShadow(CubeShadow(world - _mtl_u._LightPositionRange.xyz, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture), world, eye, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES3
#define POINT 1
#define POINT_COOKIE 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cone: full light out to half its radius, fading to none at its rim; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    highp float rim = 2.0 * length(lc.xy / lc.w - vec2(0.5));
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? clamp((1.0 - rim) * 2.0, 0.0, 1.0) : 0.0;
#endif
    atten *= FadeShadow(CubeShadow(world - _LightPositionRange.xyz), world, eye);
    // The cube cookie's alpha in the direction from the light, in the light's space.
    atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).a;
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
                    ConstBuffer "$Globals" 240
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Vector 32 [_LightPositionRange]
                    Vector 48 [_ProjectionParams]
                    Matrix 64 [_CameraToWorld]
                    Vector 128 [_LightPos]
                    Vector 144 [_LightDir]
                    Vector 160 [_LightColor]
                    Matrix 176 [_LightMatrix0]
                    SetTexture 0 [_LightTexture0] CUBE 0
                    SetTexture 1 [_ShadowMapTexture] CUBE 1
                    SetTexture 2 [_CameraDepthTexture] 2D 2
                    SetTexture 3 [_CameraNormalsTexture] 2D 3
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4 _LightPositionRange;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float CubeShadow(float3 fromLight, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float mine = length(fromLight) * _mtl_u._LightPositionRange.w * 0.97;
    float stored = dot(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  fromLight), float4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _mtl_u._LightShadowData.x;
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texturecube<float> _LightTexture0, sampler _mtlsmp__LightTexture0, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texturecube<float> _LightTexture0 [[texture(0)]], sampler _mtlsmp__LightTexture0 [[sampler(0)]], texturecube<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]], texture2d<float> _CameraDepthTexture [[texture(2)]], sampler _mtlsmp__CameraDepthTexture [[sampler(2)]], texture2d<float> _CameraNormalsTexture [[texture(3)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(3)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= FadeShadow(CubeShadow(world - _mtl_u._LightPositionRange.xyz, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture), world, eye, _mtl_u, _LightTexture0, _mtlsmp__LightTexture0, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture);
  atten *= _LightTexture0.sample(_mtlsmp__LightTexture0,  (_mtl_u._LightMatrix0 * float4(world, 1.0)).xyz).a;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#define SPOT 1

#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
varying highp vec4 clipPos;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 clipPos;
varying highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture2D(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" }
                    ConstBuffer "$Globals" 192
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Vector 80 [_LightPos]
                    Vector 96 [_LightDir]
                    Vector 112 [_LightColor]
                    Matrix 128 [_LightMatrix0]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
                    SetTexture 2 [_LightTexture0] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _CameraNormalsTexture [[texture(1)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(1)]], texture2d<float> _LightTexture0 [[texture(2)]], sampler _mtlsmp__LightTexture0 [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0);
  float4 lc = _mtl_u._LightMatrix0 * float4(world, 1.0);
  atten *= dot(toLight, _mtl_u._LightDir.xyz) < 0.0 ? _LightTexture0.sample(_mtlsmp__LightTexture0,  lc.xy / lc.w).a : 0.0;
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#define SPOT 1

#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _LightAsQuad;
out highp vec4 clipPos;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    // The view ray in camera space (z forward): through the volume's vertex, or given by the quad's corner.
    highp vec3 viewRay = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;
    ray = mix(viewRay, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 vorna_ShadowFadeCenterAndType;
// Shadows fade out toward the shadow range: by the distance from the fade centre (stable fit) or the view
// depth, scaled and offset by _LightShadowData.zw.
highp float FadeShadow(highp float shadow, highp vec3 world, highp float eye) {
    highp float t = vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 1.0);
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map compares
// the depth itself (less or equal passes).
highp float MapShadow(highp vec3 world) {
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec4 clipPos;
in highp vec3 ray;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    highp vec2 uv = clipPos.xy / clipPos.w * 0.5 + 0.5;
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 d = _LightPos.xyz - world;
    highp vec3 toLight = normalize(d);
    highp float atten = Attenuation(dot(d, d) * _LightPos.w);
#endif
#ifdef SPOT
    // The cookie's alpha where the light projects the surface (the scene's soft default cookie when the light
    // has none of its own) shapes the cone; nothing behind the light.
    highp vec4 lc = _LightMatrix0 * vec4(world, 1.0);
    atten *= dot(toLight, _LightDir.xyz) < 0.0 ? texture(_LightTexture0, lc.xy / lc.w).a : 0.0;
#endif
    atten *= FadeShadow(MapShadow(world), world, eye);
    highp vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                    ConstBuffer "$Globals" 288
                    Vector 0 [_LightShadowData]
                    Vector 16 [vorna_ShadowFadeCenterAndType]
                    Matrix 32 [_World2Shadow]
                    Vector 96 [_ProjectionParams]
                    Matrix 112 [_CameraToWorld]
                    Vector 176 [_LightPos]
                    Vector 192 [_LightDir]
                    Vector 208 [_LightColor]
                    Matrix 224 [_LightMatrix0]
                    SetTexture 0 [_ShadowMapTexture] 2D 0
                    SetTexture 1 [_CameraDepthTexture] 2D 1
                    SetTexture 2 [_CameraNormalsTexture] 2D 2
                    SetTexture 3 [_LightTexture0] 2D 3
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 vorna_ShadowFadeCenterAndType;
  float4x4 _World2Shadow;
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4 _LightPos;
  float4 _LightDir;
  float4 _LightColor;
  float4x4 _LightMatrix0;
};
float FadeShadow(float shadow, float3 world, float eye, constant xlatMtlShaderUniform& _mtl_u, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float t = _mtl_u.vorna_ShadowFadeCenterAndType.w > 0.0 ? distance(world, _mtl_u.vorna_ShadowFadeCenterAndType.xyz) : eye;
    return min(shadow + clamp(t * _mtl_u._LightShadowData.z + _mtl_u._LightShadowData.w, 0.0, 1.0), 1.0);
}
float MapShadow(float3 world, constant xlatMtlShaderUniform& _mtl_u, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float4 coord = _mtl_u._World2Shadow * float4(world, 1.0);
    return mix(_mtl_u._LightShadowData.x, 1.0, _ShadowMapTexture.sample_compare(_mtlsmp__ShadowMapTexture, (coord.xyz / coord.w).xy, (coord.xyz / coord.w).z));
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _CameraNormalsTexture, sampler _mtlsmp__CameraNormalsTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], depth2d<float> _ShadowMapTexture [[texture(0)]], sampler _mtlsmp__ShadowMapTexture [[sampler(0)]], texture2d<float> _CameraDepthTexture [[texture(1)]], sampler _mtlsmp__CameraDepthTexture [[sampler(1)]], texture2d<float> _CameraNormalsTexture [[texture(2)]], sampler _mtlsmp__CameraNormalsTexture [[sampler(2)]], texture2d<float> _LightTexture0 [[texture(3)]], sampler _mtlsmp__LightTexture0 [[sampler(3)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float2 uv = _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float3 normal = normalize(_CameraNormalsTexture.sample(_mtlsmp__CameraNormalsTexture,  uv).xyz * 2.0 - 1.0);
  float3 d = _mtl_u._LightPos.xyz - world;
  float3 toLight = normalize(d);
  float atten = Attenuation(dot(d, d) * _mtl_u._LightPos.w, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0);
  float4 lc = _mtl_u._LightMatrix0 * float4(world, 1.0);
  atten *= dot(toLight, _mtl_u._LightDir.xyz) < 0.0 ? _LightTexture0.sample(_mtlsmp__LightTexture0,  lc.xy / lc.w).a : 0.0;
  atten *= FadeShadow(MapShadow(world, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0), world, eye, _mtl_u, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _CameraNormalsTexture, _mtlsmp__CameraNormalsTexture, _LightTexture0, _mtlsmp__LightTexture0);
  float3 light = _mtl_u._LightColor.rgb * (max(dot(normal, toLight), 0.0) * atten);
  _fragColor = float4(light, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
    }
    Fallback Off
}
