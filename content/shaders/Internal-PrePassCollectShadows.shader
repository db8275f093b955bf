// Collects a directional light's shadow map into screen space for the deferred lighting loop: drawn as one
// full-screen quad whose corners carry the camera-space points of the far plane, it rebuilds each pixel's
// surface from the camera depth texture, looks it up in the map through _World2Shadow and writes the shadow
// (1 where lit, else 1 - the light's strength) into red, and the view depth in units of the far distance into
// green and blue (high byte, low byte) for the soft-shadow blur.
Shader "Hidden/Internal-PrePassCollectShadows" {
    SubShader {
        Pass {
            ZTest Always
            Cull Off
            ZWrite Off
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    // The camera-space point of this corner on the far plane.
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
uniform highp sampler2D _ShadowMapTexture;
highp float MapShadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    // The view depth in units of the far distance, packed into two 8-bit channels for the blur.
    highp vec2 depth = fract(vec2(1.0, 255.0) * min(eye / f, 0.999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(MapShadow(coord), depth, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    // The camera-space point of this corner on the far plane.
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
uniform highp sampler2D _ShadowMapTexture;
highp float MapShadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    // The view depth in units of the far distance, packed into two 8-bit channels for the blur.
    highp vec2 depth = fract(vec2(1.0, 255.0) * min(eye / f, 0.999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(MapShadow(coord), depth, 0.0);
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 64
                    Matrix 0 [glstate_matrix_mvp]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
  float4 _glesMultiTexCoord0 [[attribute(2)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float2 uv;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy;
  _mtl_o.ray = _mtl_i._glesNormal;
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    // The camera-space point of this corner on the far plane.
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map compares
// the depth itself (less or equal passes).
uniform highp sampler2DShadow _ShadowMapTexture;
highp float MapShadow(highp vec4 coord) {
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
in highp vec2 uv;
in highp vec3 ray;
void main() {
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    // The view depth in units of the far distance, packed into two 8-bit channels for the blur.
    highp vec2 depth = fract(vec2(1.0, 255.0) * min(eye / f, 0.999));
    depth.x -= depth.y / 255.0;
    _glesFragColor = vec4(MapShadow(coord), depth, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SHADOWS_NATIVE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 64
                    Matrix 0 [glstate_matrix_mvp]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
  float4 _glesMultiTexCoord0 [[attribute(2)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float2 uv;
  float3 ray;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy;
  _mtl_o.ray = _mtl_i._glesNormal;
  return _mtl_o;
}
"
                }
            }
            Program "fp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    // The camera-space point of this corner on the far plane.
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
uniform highp sampler2D _ShadowMapTexture;
highp float MapShadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    // The view depth in units of the far distance, packed into two 8-bit channels for the blur.
    highp vec2 depth = fract(vec2(1.0, 255.0) * min(eye / f, 0.999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(MapShadow(coord), depth, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    // The camera-space point of this corner on the far plane.
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
uniform highp sampler2D _ShadowMapTexture;
highp float MapShadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture2D(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    // The view depth in units of the far distance, packed into two 8-bit channels for the blur.
    highp vec2 depth = fract(vec2(1.0, 255.0) * min(eye / f, 0.999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(MapShadow(coord), depth, 0.0);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 160
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Matrix 80 [_World2Shadow]
                    Vector 144 [_LightShadowData]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_ShadowMapTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float2 uv;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4x4 _World2Shadow;
  float4 _LightShadowData;
};
float MapShadow(float4 coord, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, texture2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture) {
    float3 p = coord.xyz / coord.w;
    return p.z <= _ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  p.xy).r ? 1.0 : _mtl_u._LightShadowData.x;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], texture2d<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  _mtl_i.uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float4 coord = _mtl_u._World2Shadow * float4(world, 1.0);
  float2 depth = fract(float2(1.0, 255.0) * min(eye / f, 0.999));
  depth.x -= depth.y / 255.0;
  _fragColor = float4(MapShadow(coord, _mtl_u, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _ShadowMapTexture, _mtlsmp__ShadowMapTexture), depth, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    // The camera-space point of this corner on the far plane.
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map compares
// the depth itself (less or equal passes).
uniform highp sampler2DShadow _ShadowMapTexture;
highp float MapShadow(highp vec4 coord) {
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
in highp vec2 uv;
in highp vec3 ray;
void main() {
    // The surface's camera-space position from the depth buffer: the eye distance along the ray.
    highp float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    highp float n = _ProjectionParams.y;
    highp float f = _ProjectionParams.z;
    highp float eye = 2.0 * n * f / (f + n - z * (f - n));
    highp vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    // The view depth in units of the far distance, packed into two 8-bit channels for the blur.
    highp vec2 depth = fract(vec2(1.0, 255.0) * min(eye / f, 0.999));
    depth.x -= depth.y / 255.0;
    _glesFragColor = vec4(MapShadow(coord), depth, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SHADOWS_NATIVE" }
                    ConstBuffer "$Globals" 160
                    Vector 0 [_ProjectionParams]
                    Matrix 16 [_CameraToWorld]
                    Matrix 80 [_World2Shadow]
                    Vector 144 [_LightShadowData]
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_ShadowMapTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float2 uv;
  float3 ray;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _ProjectionParams;
  float4x4 _CameraToWorld;
  float4x4 _World2Shadow;
  float4 _LightShadowData;
};
float MapShadow(float4 coord, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _CameraDepthTexture, sampler _mtlsmp__CameraDepthTexture, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture) {
    return mix(_mtl_u._LightShadowData.x, 1.0, _ShadowMapTexture.sample_compare(_mtlsmp__ShadowMapTexture, (coord.xyz / coord.w).xy, (coord.xyz / coord.w).z));
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _CameraDepthTexture [[texture(0)]], sampler _mtlsmp__CameraDepthTexture [[sampler(0)]], depth2d<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float z = _CameraDepthTexture.sample(_mtlsmp__CameraDepthTexture,  _mtl_i.uv).r * 2.0 - 1.0;
  float n = _mtl_u._ProjectionParams.y;
  float f = _mtl_u._ProjectionParams.z;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float3 world = (_mtl_u._CameraToWorld * float4(_mtl_i.ray * (eye / _mtl_i.ray.z), 1.0)).xyz;
  float4 coord = _mtl_u._World2Shadow * float4(world, 1.0);
  float2 depth = fract(float2(1.0, 255.0) * min(eye / f, 0.999));
  depth.x -= depth.y / 255.0;
  _fragColor = float4(MapShadow(coord, _mtl_u, _CameraDepthTexture, _mtlsmp__CameraDepthTexture, _ShadowMapTexture, _mtlsmp__ShadowMapTexture), depth, 0.0);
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
