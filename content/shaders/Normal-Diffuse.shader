// Diffuse lighting per pixel. The base pass: _Color times _MainTex lit by the main directional light
// (twice its colour times the cosine between the normal and the light direction), the ambient and
// spherical-harmonics light, and with VERTEXLIGHT_ON up to four vertex lights. One additive pass per
// further per-pixel light (directional, point or spot), added to what is drawn: twice the light's colour
// times the cosine times the attenuation over the light's range (and, for a spot light, the alpha of its cookie over the cone).
// With a shadow map (SHADOWS_SCREEN for the main light, SHADOWS_DEPTH for a spot light) the light's term is
// scaled by the shadow: 1 where the map holds no nearer caster, else 1 - the light's shadow strength; a point
// light's additive pass (SHADOWS_CUBE) reads its cube map in the direction from the light. The
// "ShadowCaster" pass draws depth only, for the shadow maps, and for a point light's cube faces (SHADOWS_CUBE)
// the distance from the light in units of its range, packed into the four colour channels. For the deferred lighting loop, "PrePassBase" writes
// the world normal (x 0.5 + 0.5) and "PrePassFinal" shows _Color times _MainTex lit by the light buffer
// (exp2(-light) in low dynamic range, the light itself with HDR_LIGHT_PREPASS_ON) and the ambient and
// spherical-harmonics light. The OpenGL ES 3.0 variants that receive shadows are GLSL ES 3.00 programs:
// they read the map through its own depth comparison (SHADOWS_NATIVE).
Shader "Diffuse" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
        Pass {
            Tags { "LightMode" = "ForwardBase" }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
varying highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    highp float stored = texture2D(_ShadowMapTexture, p.xy).r;
    return p.z <= stored ? 1.0 : _LightShadowData.x;
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0) * Shadow(shadowCoord);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
out highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
out highp vec3 normal;
out mediump vec3 vlight;
out highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map
// compares the depth itself (less or equal passes).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, p));
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 normal;
in mediump vec3 vlight;
in highp vec2 uv;
void main() {
    lowp vec4 albedo = texture(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0) * Shadow(shadowCoord);
    _glesFragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 320
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_World2Shadow]
                    Vector 192 [_MainTex_ST]
                    Vector 208 [vorna_SHAr]
                    Vector 224 [vorna_SHAg]
                    Vector 240 [vorna_SHAb]
                    Vector 256 [vorna_SHBr]
                    Vector 272 [vorna_SHBg]
                    Vector 288 [vorna_SHBb]
                    Vector 304 [vorna_SHC]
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
  float4 shadowCoord;
  float3 normal;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _World2Shadow;
  float4 _MainTex_ST;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
  float4 vorna_SHBr;
  float4 vorna_SHBg;
  float4 vorna_SHBb;
  float4 vorna_SHC;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  float3 world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  _mtl_o.shadowCoord = _mtl_u._World2Shadow * float4(world, 1.0);
  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.normal = n;
  float4 n1 = float4(n, 1.0);
  float4 nb = n1.xyzz * n1.yzzx;
  _mtl_o.vlight = float3(dot(_mtl_u.vorna_SHAr, n1), dot(_mtl_u.vorna_SHAg, n1), dot(_mtl_u.vorna_SHAb, n1)) +
  float3(dot(_mtl_u.vorna_SHBr, nb), dot(_mtl_u.vorna_SHBg, nb), dot(_mtl_u.vorna_SHBb, nb)) +
  _mtl_u.vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 256
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
                    Vector 144 [vorna_SHAr]
                    Vector 160 [vorna_SHAg]
                    Vector 176 [vorna_SHAb]
                    Vector 192 [vorna_SHBr]
                    Vector 208 [vorna_SHBg]
                    Vector 224 [vorna_SHBb]
                    Vector 240 [vorna_SHC]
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
  float3 normal;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
  float4 vorna_SHBr;
  float4 vorna_SHBg;
  float4 vorna_SHBb;
  float4 vorna_SHC;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  float3 world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.normal = n;
  float4 n1 = float4(n, 1.0);
  float4 nb = n1.xyzz * n1.yzzx;
  _mtl_o.vlight = float3(dot(_mtl_u.vorna_SHAr, n1), dot(_mtl_u.vorna_SHAg, n1), dot(_mtl_u.vorna_SHAb, n1)) +
  float3(dot(_mtl_u.vorna_SHBr, nb), dot(_mtl_u.vorna_SHBg, nb), dot(_mtl_u.vorna_SHBb, nb)) +
  _mtl_u.vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "VERTEXLIGHT_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
uniform highp vec4 vorna_4LightPosX0;
uniform highp vec4 vorna_4LightPosY0;
uniform highp vec4 vorna_4LightPosZ0;
uniform highp vec4 vorna_4LightAtten0;
uniform mediump vec4 vorna_LightColor0;
uniform mediump vec4 vorna_LightColor1;
uniform mediump vec4 vorna_LightColor2;
uniform mediump vec4 vorna_LightColor3;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    highp vec4 tx = vorna_4LightPosX0 - world.x;
    highp vec4 ty = vorna_4LightPosY0 - world.y;
    highp vec4 tz = vorna_4LightPosZ0 - world.z;
    highp vec4 d2 = max(tx * tx + ty * ty + tz * tz, vec4(0.000001));
    highp vec4 ndotl = max((tx * n.x + ty * n.y + tz * n.z) * inversesqrt(d2), vec4(0.0));
    highp vec4 diff = ndotl / (vec4(1.0) + d2 * vorna_4LightAtten0);
    vlight += vorna_LightColor0.rgb * diff.x + vorna_LightColor1.rgb * diff.y + vorna_LightColor2.rgb * diff.z +
              vorna_LightColor3.rgb * diff.w;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
uniform highp vec4 vorna_4LightPosX0;
uniform highp vec4 vorna_4LightPosY0;
uniform highp vec4 vorna_4LightPosZ0;
uniform highp vec4 vorna_4LightAtten0;
uniform mediump vec4 vorna_LightColor0;
uniform mediump vec4 vorna_LightColor1;
uniform mediump vec4 vorna_LightColor2;
uniform mediump vec4 vorna_LightColor3;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    highp vec4 tx = vorna_4LightPosX0 - world.x;
    highp vec4 ty = vorna_4LightPosY0 - world.y;
    highp vec4 tz = vorna_4LightPosZ0 - world.z;
    highp vec4 d2 = max(tx * tx + ty * ty + tz * tz, vec4(0.000001));
    highp vec4 ndotl = max((tx * n.x + ty * n.y + tz * n.z) * inversesqrt(d2), vec4(0.0));
    highp vec4 diff = ndotl / (vec4(1.0) + d2 * vorna_4LightAtten0);
    vlight += vorna_LightColor0.rgb * diff.x + vorna_LightColor1.rgb * diff.y + vorna_LightColor2.rgb * diff.z +
              vorna_LightColor3.rgb * diff.w;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "VERTEXLIGHT_ON" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 384
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
                    Vector 144 [vorna_SHAr]
                    Vector 160 [vorna_SHAg]
                    Vector 176 [vorna_SHAb]
                    Vector 192 [vorna_SHBr]
                    Vector 208 [vorna_SHBg]
                    Vector 224 [vorna_SHBb]
                    Vector 240 [vorna_SHC]
                    Vector 256 [vorna_4LightPosX0]
                    Vector 272 [vorna_4LightPosY0]
                    Vector 288 [vorna_4LightPosZ0]
                    Vector 304 [vorna_4LightAtten0]
                    Vector 320 [vorna_LightColor0]
                    Vector 336 [vorna_LightColor1]
                    Vector 352 [vorna_LightColor2]
                    Vector 368 [vorna_LightColor3]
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
  float3 normal;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
  float4 vorna_SHBr;
  float4 vorna_SHBg;
  float4 vorna_SHBb;
  float4 vorna_SHC;
  float4 vorna_4LightPosX0;
  float4 vorna_4LightPosY0;
  float4 vorna_4LightPosZ0;
  float4 vorna_4LightAtten0;
  float4 vorna_LightColor0;
  float4 vorna_LightColor1;
  float4 vorna_LightColor2;
  float4 vorna_LightColor3;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  float3 world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.normal = n;
  float4 n1 = float4(n, 1.0);
  float4 nb = n1.xyzz * n1.yzzx;
  _mtl_o.vlight = float3(dot(_mtl_u.vorna_SHAr, n1), dot(_mtl_u.vorna_SHAg, n1), dot(_mtl_u.vorna_SHAb, n1)) +
  float3(dot(_mtl_u.vorna_SHBr, nb), dot(_mtl_u.vorna_SHBg, nb), dot(_mtl_u.vorna_SHBb, nb)) +
  _mtl_u.vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
  float4 tx = _mtl_u.vorna_4LightPosX0 - world.x;
  float4 ty = _mtl_u.vorna_4LightPosY0 - world.y;
  float4 tz = _mtl_u.vorna_4LightPosZ0 - world.z;
  float4 d2 = max(tx * tx + ty * ty + tz * tz, float4(0.000001));
  float4 ndotl = max((tx * n.x + ty * n.y + tz * n.z) * rsqrt(d2), float4(0.0));
  float4 diff = ndotl / (float4(1.0) + d2 * _mtl_u.vorna_4LightAtten0);
  _mtl_o.vlight += _mtl_u.vorna_LightColor0.rgb * diff.x + _mtl_u.vorna_LightColor1.rgb * diff.y + _mtl_u.vorna_LightColor2.rgb * diff.z +
  _mtl_u.vorna_LightColor3.rgb * diff.w;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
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
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
varying highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    highp float stored = texture2D(_ShadowMapTexture, p.xy).r;
    return p.z <= stored ? 1.0 : _LightShadowData.x;
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0) * Shadow(shadowCoord);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
out highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
out highp vec3 normal;
out mediump vec3 vlight;
out highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map
// compares the depth itself (less or equal passes).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, p));
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 normal;
in mediump vec3 vlight;
in highp vec2 uv;
void main() {
    lowp vec4 albedo = texture(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0) * Shadow(shadowCoord);
    _glesFragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
                    ConstBuffer "$Globals" 64
                    Vector 0 [_LightShadowData]
                    Vector 16 [_Color]
                    Vector 32 [_WorldSpaceLightPos0]
                    Vector 48 [_LightColor0]
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_ShadowMapTexture] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 shadowCoord;
  float3 normal;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
float Shadow(float4 coord, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture) {
    float3 p = coord.xyz / coord.w;
    return mix(_mtl_u._LightShadowData.x, 1.0, _ShadowMapTexture.sample_compare(_mtlsmp__ShadowMapTexture, (p).xy, (p).z));
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], depth2d<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float ndotl = max(dot(normalize(_mtl_i.normal), _mtl_u._WorldSpaceLightPos0.xyz), 0.0) * Shadow(_mtl_i.shadowCoord, _mtl_u, _MainTex, _mtlsmp__MainTex, _ShadowMapTexture, _mtlsmp__ShadowMapTexture);
  _fragColor = float4(albedo.rgb * (_mtl_u._LightColor0.rgb * (ndotl * 2.0) + _mtl_i.vlight), albedo.a);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 48
                    Vector 0 [_Color]
                    Vector 16 [_WorldSpaceLightPos0]
                    Vector 32 [_LightColor0]
                    SetTexture 0 [_MainTex] 2D 0
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float ndotl = max(dot(normalize(_mtl_i.normal), _mtl_u._WorldSpaceLightPos0.xyz), 0.0);
  _fragColor = float4(albedo.rgb * (_mtl_u._LightColor0.rgb * (ndotl * 2.0) + _mtl_i.vlight), albedo.a);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "VERTEXLIGHT_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
uniform highp vec4 vorna_4LightPosX0;
uniform highp vec4 vorna_4LightPosY0;
uniform highp vec4 vorna_4LightPosZ0;
uniform highp vec4 vorna_4LightAtten0;
uniform mediump vec4 vorna_LightColor0;
uniform mediump vec4 vorna_LightColor1;
uniform mediump vec4 vorna_LightColor2;
uniform mediump vec4 vorna_LightColor3;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    highp vec4 tx = vorna_4LightPosX0 - world.x;
    highp vec4 ty = vorna_4LightPosY0 - world.y;
    highp vec4 tz = vorna_4LightPosZ0 - world.z;
    highp vec4 d2 = max(tx * tx + ty * ty + tz * tz, vec4(0.000001));
    highp vec4 ndotl = max((tx * n.x + ty * n.y + tz * n.z) * inversesqrt(d2), vec4(0.0));
    highp vec4 diff = ndotl / (vec4(1.0) + d2 * vorna_4LightAtten0);
    vlight += vorna_LightColor0.rgb * diff.x + vorna_LightColor1.rgb * diff.y + vorna_LightColor2.rgb * diff.z +
              vorna_LightColor3.rgb * diff.w;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
uniform highp vec4 vorna_4LightPosX0;
uniform highp vec4 vorna_4LightPosY0;
uniform highp vec4 vorna_4LightPosZ0;
uniform highp vec4 vorna_4LightAtten0;
uniform mediump vec4 vorna_LightColor0;
uniform mediump vec4 vorna_LightColor1;
uniform mediump vec4 vorna_LightColor2;
uniform mediump vec4 vorna_LightColor3;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 world = (_Object2World * _glesVertex).xyz;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    highp vec4 tx = vorna_4LightPosX0 - world.x;
    highp vec4 ty = vorna_4LightPosY0 - world.y;
    highp vec4 tz = vorna_4LightPosZ0 - world.z;
    highp vec4 d2 = max(tx * tx + ty * ty + tz * tz, vec4(0.000001));
    highp vec4 ndotl = max((tx * n.x + ty * n.y + tz * n.z) * inversesqrt(d2), vec4(0.0));
    highp vec4 diff = ndotl / (vec4(1.0) + d2 * vorna_4LightAtten0);
    vlight += vorna_LightColor0.rgb * diff.x + vorna_LightColor1.rgb * diff.y + vorna_LightColor2.rgb * diff.z +
              vorna_LightColor3.rgb * diff.w;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * (ndotl * 2.0) + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "VERTEXLIGHT_ON" }
                    ConstBuffer "$Globals" 48
                    Vector 0 [_Color]
                    Vector 16 [_WorldSpaceLightPos0]
                    Vector 32 [_LightColor0]
                    SetTexture 0 [_MainTex] 2D 0
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float ndotl = max(dot(normalize(_mtl_i.normal), _mtl_u._WorldSpaceLightPos0.xyz), 0.0);
  _fragColor = float4(albedo.rgb * (_mtl_u._LightColor0.rgb * (ndotl * 2.0) + _mtl_i.vlight), albedo.a);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
        Pass {
            Tags { "LightMode" = "ForwardAdd" }
            ZWrite Off
            Blend One One
            Program "vp" {
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
                    Matrix 144 [_LightMatrix0]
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
  float3 normal;
  float3 world;
  float2 uv;
  float3 lightCoord;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
  float4x4 _LightMatrix0;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  _mtl_o.normal = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.lightCoord = (_mtl_u._LightMatrix0 * float4(_mtl_o.world, 1.0)).xyz;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * CubeShadow(world - _LightPositionRange.xyz);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * CubeShadow(world - _LightPositionRange.xyz);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" "SHADOWS_CUBE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
                    Matrix 144 [_LightMatrix0]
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
  float3 normal;
  float3 world;
  float2 uv;
  float3 lightCoord;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
  float4x4 _LightMatrix0;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  _mtl_o.normal = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.lightCoord = (_mtl_u._LightMatrix0 * float4(_mtl_o.world, 1.0)).xyz;
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp float atten = 1.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp float atten = 1.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 144
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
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
  float3 normal;
  float3 world;
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  _mtl_o.normal = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
varying highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    highp float stored = texture2D(_ShadowMapTexture, p.xy).r;
    return p.z <= stored ? 1.0 : _LightShadowData.x;
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * Shadow(shadowCoord);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
out highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
out highp vec3 normal;
out highp vec3 world;
out highp vec2 uv;
out highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map
// compares the depth itself (less or equal passes).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, p));
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 normal;
in highp vec3 world;
in highp vec2 uv;
in highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * Shadow(shadowCoord);
    _glesFragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 272
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_World2Shadow]
                    Vector 192 [_MainTex_ST]
                    Matrix 208 [_LightMatrix0]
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
  float4 shadowCoord;
  float3 normal;
  float3 world;
  float2 uv;
  float4 lightCoord;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _World2Shadow;
  float4 _MainTex_ST;
  float4x4 _LightMatrix0;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  _mtl_o.shadowCoord = _mtl_u._World2Shadow * float4(_mtl_o.world, 1.0);
  _mtl_o.normal = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.lightCoord = _mtl_u._LightMatrix0 * float4(_mtl_o.world, 1.0);
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 208
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
                    Matrix 144 [_LightMatrix0]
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
  float3 normal;
  float3 world;
  float2 uv;
  float4 lightCoord;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
  float4x4 _LightMatrix0;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.world = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz;
  _mtl_o.normal = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.lightCoord = _mtl_u._LightMatrix0 * float4(_mtl_o.world, 1.0);
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
            }
            Program "fp" {
                SubProgram "gles " { Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" }
                    ConstBuffer "$Globals" 48
                    Vector 0 [_Color]
                    Vector 16 [_WorldSpaceLightPos0]
                    Vector 32 [_LightColor0]
                    SetTexture 0 [_MainTex] 2D 0
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
  float3 world;
  float2 uv;
  float3 lightCoord;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float3 toLight = normalize(_mtl_u._WorldSpaceLightPos0.xyz - _mtl_i.world);
  float atten = Attenuation(dot(_mtl_i.lightCoord, _mtl_i.lightCoord), _mtl_u, _MainTex, _mtlsmp__MainTex);
  float ndotl = max(dot(normalize(_mtl_i.normal), toLight), 0.0);
  _fragColor = float4(albedo.rgb * _mtl_u._LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * CubeShadow(world - _LightPositionRange.xyz);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec3 lightCoord;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
// The cube map holds, per direction from the light, the nearest caster's distance in units of the range,
// packed into the four 8-bit channels. 1 where nothing nearer is stored, else 1 - the shadow strength.
highp float CubeShadow(highp vec3 fromLight) {
    highp float mine = length(fromLight) * _LightPositionRange.w * 0.97;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _LightShadowData.x;
}
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord, lightCoord));
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * CubeShadow(world - _LightPositionRange.xyz);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "POINT" "SHADOWS_CUBE" }
                    ConstBuffer "$Globals" 80
                    Vector 0 [_Color]
                    Vector 16 [_WorldSpaceLightPos0]
                    Vector 32 [_LightColor0]
                    Vector 48 [_LightPositionRange]
                    Vector 64 [_LightShadowData]
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_ShadowMapTexture] CUBE 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
  float3 world;
  float2 uv;
  float3 lightCoord;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
  float4 _LightPositionRange;
  float4 _LightShadowData;
};
float CubeShadow(float3 fromLight, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture) {
    float mine = length(fromLight) * _mtl_u._LightPositionRange.w * 0.97;
    float stored = dot(_ShadowMapTexture.sample(_mtlsmp__ShadowMapTexture,  fromLight), float4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return mine <= stored ? 1.0 : _mtl_u._LightShadowData.x;
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex, texturecube<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], texturecube<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float3 toLight = normalize(_mtl_u._WorldSpaceLightPos0.xyz - _mtl_i.world);
  float atten = Attenuation(dot(_mtl_i.lightCoord, _mtl_i.lightCoord), _mtl_u, _MainTex, _mtlsmp__MainTex, _ShadowMapTexture, _mtlsmp__ShadowMapTexture);
  float ndotl = max(dot(normalize(_mtl_i.normal), toLight), 0.0) * CubeShadow(_mtl_i.world - _mtl_u._LightPositionRange.xyz, _mtl_u, _MainTex, _mtlsmp__MainTex, _ShadowMapTexture, _mtlsmp__ShadowMapTexture);
  _fragColor = float4(albedo.rgb * _mtl_u._LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp float atten = 1.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = _WorldSpaceLightPos0.xyz;
    highp float atten = 1.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "DIRECTIONAL" }
                    ConstBuffer "$Globals" 48
                    Vector 0 [_Color]
                    Vector 16 [_WorldSpaceLightPos0]
                    Vector 32 [_LightColor0]
                    SetTexture 0 [_MainTex] 2D 0
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
  float3 world;
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float3 toLight = _mtl_u._WorldSpaceLightPos0.xyz;
  float atten = 1.0;
  float ndotl = max(dot(normalize(_mtl_i.normal), toLight), 0.0);
  _fragColor = float4(albedo.rgb * _mtl_u._LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
varying highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    highp float stored = texture2D(_ShadowMapTexture, p.xy).r;
    return p.z <= stored ? 1.0 : _LightShadowData.x;
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * Shadow(shadowCoord);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
out highp vec4 shadowCoord;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
out highp vec3 normal;
out highp vec3 world;
out highp vec2 uv;
out highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    shadowCoord = _World2Shadow * vec4(world, 1.0);
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 shadowCoord;
// 1 where the map holds no nearer caster, else the light's shadow darkness (1 - strength): the map
// compares the depth itself (less or equal passes).
highp float Shadow(highp vec4 coord) {
    highp vec3 p = coord.xyz / coord.w;
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, p));
}
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 normal;
in highp vec3 world;
in highp vec2 uv;
in highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0) * Shadow(shadowCoord);
    _glesFragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
                    ConstBuffer "$Globals" 64
                    Vector 0 [_LightShadowData]
                    Vector 16 [_Color]
                    Vector 32 [_WorldSpaceLightPos0]
                    Vector 48 [_LightColor0]
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_ShadowMapTexture] 2D 1
                    SetTexture 2 [_LightTexture0] 2D 2
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 shadowCoord;
  float3 normal;
  float3 world;
  float2 uv;
  float4 lightCoord;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightShadowData;
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
float Shadow(float4 coord, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float3 p = coord.xyz / coord.w;
    return mix(_mtl_u._LightShadowData.x, 1.0, _ShadowMapTexture.sample_compare(_mtlsmp__ShadowMapTexture, (p).xy, (p).z));
}
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex, depth2d<float> _ShadowMapTexture, sampler _mtlsmp__ShadowMapTexture, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], depth2d<float> _ShadowMapTexture [[texture(1)]], sampler _mtlsmp__ShadowMapTexture [[sampler(1)]], texture2d<float> _LightTexture0 [[texture(2)]], sampler _mtlsmp__LightTexture0 [[sampler(2)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float3 toLight = normalize(_mtl_u._WorldSpaceLightPos0.xyz - _mtl_i.world);
  float atten = Attenuation(dot(_mtl_i.lightCoord.xyz, _mtl_i.lightCoord.xyz), _mtl_u, _MainTex, _mtlsmp__MainTex, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _LightTexture0, _mtlsmp__LightTexture0);
  atten *= _mtl_i.lightCoord.w > 0.0 ? _LightTexture0.sample(_mtlsmp__LightTexture0,  _mtl_i.lightCoord.xy / _mtl_i.lightCoord.w + 0.5).a : 0.0;
  float ndotl = max(dot(normalize(_mtl_i.normal), toLight), 0.0) * Shadow(_mtl_i.shadowCoord, _mtl_u, _MainTex, _mtlsmp__MainTex, _ShadowMapTexture, _mtlsmp__ShadowMapTexture, _LightTexture0, _mtlsmp__LightTexture0);
  _fragColor = float4(albedo.rgb * _mtl_u._LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _LightMatrix0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    lightCoord = _LightMatrix0 * vec4(world, 1.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying highp vec3 world;
varying highp vec2 uv;
varying highp vec4 lightCoord;
uniform sampler2D _LightTexture0;
// The attenuation curve over the squared distance in units of the range: 1 / (1 + 25 x), fading linearly
// to none from 0.64 to 1, none beyond.
highp float Attenuation(highp float x) {
    highp float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - world);
    highp float atten = Attenuation(dot(lightCoord.xyz, lightCoord.xyz));
    // The cone: the light's cookie (its own, else the scene's spot cookie) over the cone's cross-section,
    // its alpha scaling the light; nothing behind the light.
    atten *= lightCoord.w > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
    highp float ndotl = max(dot(normalize(normal), toLight), 0.0);
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SPOT" }
                    ConstBuffer "$Globals" 48
                    Vector 0 [_Color]
                    Vector 16 [_WorldSpaceLightPos0]
                    Vector 32 [_LightColor0]
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_LightTexture0] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
  float3 world;
  float2 uv;
  float4 lightCoord;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
  float4 _WorldSpaceLightPos0;
  float4 _LightColor0;
};
float Attenuation(float x, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, sampler _mtlsmp__MainTex, texture2d<float> _LightTexture0, sampler _mtlsmp__LightTexture0) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x >= 0.64)
        a *= x > 1.0 ? 0.0 : 1.0 - (x - 0.64) / 0.36;
    return a;
}
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], texture2d<float> _LightTexture0 [[texture(1)]], sampler _mtlsmp__LightTexture0 [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float3 toLight = normalize(_mtl_u._WorldSpaceLightPos0.xyz - _mtl_i.world);
  float atten = Attenuation(dot(_mtl_i.lightCoord.xyz, _mtl_i.lightCoord.xyz), _mtl_u, _MainTex, _mtlsmp__MainTex, _LightTexture0, _mtlsmp__LightTexture0);
  atten *= _mtl_i.lightCoord.w > 0.0 ? _LightTexture0.sample(_mtlsmp__LightTexture0,  _mtl_i.lightCoord.xy / _mtl_i.lightCoord.w + 0.5).a : 0.0;
  float ndotl = max(dot(normalize(_mtl_i.normal), toLight), 0.0);
  _fragColor = float4(albedo.rgb * _mtl_u._LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
        Pass {
            Name "PREPASS"
            Tags { "LightMode" = "PrePassBase" }
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
varying highp vec3 normal;
void main() { gl_FragColor = vec4(normalize(normal) * 0.5 + 0.5, 0.0); }
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
varying highp vec3 normal;
void main() { gl_FragColor = vec4(normalize(normal) * 0.5 + 0.5, 0.0); }
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    ConstBuffer "$Globals" 128
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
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
  float3 normal;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.normal = (_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz;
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
varying highp vec3 normal;
void main() { gl_FragColor = vec4(normalize(normal) * 0.5 + 0.5, 0.0); }
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
varying highp vec3 normal;
void main() { gl_FragColor = vec4(normalize(normal) * 0.5 + 0.5, 0.0); }
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 16
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 normal;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _unused;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  _fragColor = float4(normalize(_mtl_i.normal) * 0.5 + 0.5, 0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
        Pass {
            Name "PREPASS"
            Tags { "LightMode" = "PrePassFinal" }
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = -log2(max(stored, vec3(0.0001)));
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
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
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = -log2(max(stored, vec3(0.0001)));
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 256
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
                    Vector 144 [vorna_SHAr]
                    Vector 160 [vorna_SHAg]
                    Vector 176 [vorna_SHAb]
                    Vector 192 [vorna_SHBr]
                    Vector 208 [vorna_SHBg]
                    Vector 224 [vorna_SHBb]
                    Vector 240 [vorna_SHC]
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
  float4 clipPos;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
  float4 vorna_SHBr;
  float4 vorna_SHBg;
  float4 vorna_SHBb;
  float4 vorna_SHC;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  float4 n1 = float4(n, 1.0);
  float4 nb = n1.xyzz * n1.yzzx;
  _mtl_o.vlight = float3(dot(_mtl_u.vorna_SHAr, n1), dot(_mtl_u.vorna_SHAg, n1), dot(_mtl_u.vorna_SHAb, n1)) +
  float3(dot(_mtl_u.vorna_SHBr, nb), dot(_mtl_u.vorna_SHBg, nb), dot(_mtl_u.vorna_SHBb, nb)) +
  _mtl_u.vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = stored;
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = stored;
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "HDR_LIGHT_PREPASS_ON" }
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 256
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_MainTex_ST]
                    Vector 144 [vorna_SHAr]
                    Vector 160 [vorna_SHAg]
                    Vector 176 [vorna_SHAb]
                    Vector 192 [vorna_SHBr]
                    Vector 208 [vorna_SHBg]
                    Vector 224 [vorna_SHBb]
                    Vector 240 [vorna_SHC]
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
  float4 clipPos;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _MainTex_ST;
  float4 vorna_SHAr;
  float4 vorna_SHAg;
  float4 vorna_SHAb;
  float4 vorna_SHBr;
  float4 vorna_SHBg;
  float4 vorna_SHBb;
  float4 vorna_SHC;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.clipPos = _mtl_o.gl_Position;
  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);
  float4 n1 = float4(n, 1.0);
  float4 nb = n1.xyzz * n1.yzzx;
  _mtl_o.vlight = float3(dot(_mtl_u.vorna_SHAr, n1), dot(_mtl_u.vorna_SHAg, n1), dot(_mtl_u.vorna_SHAb, n1)) +
  float3(dot(_mtl_u.vorna_SHBr, nb), dot(_mtl_u.vorna_SHBg, nb), dot(_mtl_u.vorna_SHBb, nb)) +
  _mtl_u.vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
  _mtl_o.uv = _mtl_i._glesMultiTexCoord0.xy * _mtl_u._MainTex_ST.xy + _mtl_u._MainTex_ST.zw;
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
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = -log2(max(stored, vec3(0.0001)));
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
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
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = -log2(max(stored, vec3(0.0001)));
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 16
                    Vector 0 [_Color]
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_LightBuffer] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], texture2d<float> _LightBuffer [[texture(1)]], sampler _mtlsmp__LightBuffer [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float3 stored = _LightBuffer.sample(_mtlsmp__LightBuffer,  _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5).rgb;
  float3 light = -log2(max(stored, float3(0.0001)));
  _fragColor = float4(albedo.rgb * (light + _mtl_i.vlight), albedo.a);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = stored;
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
uniform mediump vec4 vorna_SHBr;
uniform mediump vec4 vorna_SHBg;
uniform mediump vec4 vorna_SHBb;
uniform mediump vec4 vorna_SHC;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    clipPos = gl_Position;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec4 n1 = vec4(n, 1.0);
    highp vec4 nb = n1.xyzz * n1.yzzx;
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1)) +
             vec3(dot(vorna_SHBr, nb), dot(vorna_SHBg, nb), dot(vorna_SHBb, nb)) +
             vorna_SHC.rgb * (n.x * n.x - n.y * n.y);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 clipPos;
varying mediump vec3 vlight;
varying highp vec2 uv;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    highp vec3 stored = texture2D(_LightBuffer, clipPos.xy / clipPos.w * 0.5 + 0.5).rgb;
    highp vec3 light = stored;
    gl_FragColor = vec4(albedo.rgb * (light + vlight), albedo.a);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "HDR_LIGHT_PREPASS_ON" }
                    ConstBuffer "$Globals" 16
                    Vector 0 [_Color]
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_LightBuffer] 2D 1
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 clipPos;
  float3 vlight;
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], texture2d<float> _LightBuffer [[texture(1)]], sampler _mtlsmp__LightBuffer [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 albedo = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float3 stored = _LightBuffer.sample(_mtlsmp__LightBuffer,  _mtl_i.clipPos.xy / _mtl_i.clipPos.w * 0.5 + 0.5).rgb;
  float3 light = stored;
  _fragColor = float4(albedo.rgb * (light + _mtl_i.vlight), albedo.a);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
        Pass {
            Name "SHADOWCASTER"
            Tags { "LightMode" = "ShadowCaster" }
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vorna_LightShadowBias;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Pushed away from the light so that a lit surface does not shadow itself: the directional bias comes in
    // clip units (y = 1), a spot light's in a fiftieth of them.
    gl_Position.z += vorna_LightShadowBias.x * mix(0.02, 1.0, vorna_LightShadowBias.y) * gl_Position.w;
}
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0); }
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vorna_LightShadowBias;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Pushed away from the light so that a lit surface does not shadow itself: the directional bias comes in
    // clip units (y = 1), a spot light's in a fiftieth of them.
    gl_Position.z += vorna_LightShadowBias.x * mix(0.02, 1.0, vorna_LightShadowBias.y) * gl_Position.w;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
void main() { _glesFragColor = vec4(0.0); }
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    ConstBuffer "$Globals" 80
                    Matrix 0 [glstate_matrix_mvp]
                    Vector 64 [vorna_LightShadowBias]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4 vorna_LightShadowBias;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.gl_Position.z += _mtl_u.vorna_LightShadowBias.x * mix(0.02, 1.0, _mtl_u.vorna_LightShadowBias.y) * _mtl_o.gl_Position.w;
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    fromLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
// A point light's cube face: the distance from the light in units of its range, packed into four 8-bit
// channels (kept below 1 so that the top channel does not wrap).
void main() {
    highp float d = min(length(fromLight) * _LightPositionRange.w, 0.999);
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * d);
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    fromLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
// A point light's cube face: the distance from the light in units of its range, packed into four 8-bit
// channels (kept below 1 so that the top channel does not wrap).
void main() {
    highp float d = min(length(fromLight) * _LightPositionRange.w, 0.999);
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * d);
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SHADOWS_CUBE" }
                    Bind "vertex" ATTR0
                    ConstBuffer "$Globals" 144
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Vector 128 [_LightPositionRange]
                    BindCB "$Globals" 0
"metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float3 fromLight;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4 _LightPositionRange;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.fromLight = (_mtl_u._Object2World * _mtl_i._glesVertex).xyz - _mtl_u._LightPositionRange.xyz;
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vorna_LightShadowBias;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Pushed away from the light so that a lit surface does not shadow itself: the directional bias comes in
    // clip units (y = 1), a spot light's in a fiftieth of them.
    gl_Position.z += vorna_LightShadowBias.x * mix(0.02, 1.0, vorna_LightShadowBias.y) * gl_Position.w;
}
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0); }
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vorna_LightShadowBias;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Pushed away from the light so that a lit surface does not shadow itself: the directional bias comes in
    // clip units (y = 1), a spot light's in a fiftieth of them.
    gl_Position.z += vorna_LightShadowBias.x * mix(0.02, 1.0, vorna_LightShadowBias.y) * gl_Position.w;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragColor;
void main() { _glesFragColor = vec4(0.0); }
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 16
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _unused;
};
fragment xlatMtlShaderOutput xlatMtlMain (constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  _fragColor = float4(0.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
                SubProgram "gles " { Keywords { "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    fromLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
// A point light's cube face: the distance from the light in units of its range, packed into four 8-bit
// channels (kept below 1 so that the top channel does not wrap).
void main() {
    highp float d = min(length(fromLight) * _LightPositionRange.w, 0.999);
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * d);
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    fromLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
// A point light's cube face: the distance from the light in units of its range, packed into four 8-bit
// channels (kept below 1 so that the top channel does not wrap).
void main() {
    highp float d = min(length(fromLight) * _LightPositionRange.w, 0.999);
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * d);
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
                }
                SubProgram "metal " { Keywords { "SHADOWS_CUBE" }
                    ConstBuffer "$Globals" 16
                    Vector 0 [_LightPositionRange]
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 fromLight;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _LightPositionRange;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float d = min(length(_mtl_i.fromLight) * _mtl_u._LightPositionRange.w, 0.999);
  float4 enc = fract(float4(1.0, 255.0, 65025.0, 16581375.0) * d);
  _fragColor = enc - enc.yzww * float4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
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
