// Diffuse lighting per vertex: _Color times _MainTex times twice the sum of the ambient light (the
// device's, half the scene's) and, for each of the first four fixed-function lights, its colour times the
// cosine between the normal and the light direction times its attenuation.
Shader "VertexLit" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
        Pass {
            Tags { "LightMode" = "Vertex" }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 vorna_LightPosition0;
uniform mediump vec4 vorna_LightColor0;
uniform highp vec4 vorna_LightAtten0;
uniform highp vec4 vorna_SpotDirection0;
uniform highp vec4 vorna_LightPosition1;
uniform mediump vec4 vorna_LightColor1;
uniform highp vec4 vorna_LightAtten1;
uniform highp vec4 vorna_SpotDirection1;
uniform highp vec4 vorna_LightPosition2;
uniform mediump vec4 vorna_LightColor2;
uniform highp vec4 vorna_LightAtten2;
uniform highp vec4 vorna_SpotDirection2;
uniform highp vec4 vorna_LightPosition3;
uniform mediump vec4 vorna_LightColor3;
uniform highp vec4 vorna_LightAtten3;
uniform highp vec4 vorna_SpotDirection3;
varying mediump vec3 light;
varying highp vec2 uv;
// One fixed-function light in view space: w = 0 a direction toward the light, else a position; attenuation
// (cos half angle, 1 / (cos quarter angle - cos half angle), quadratic factor, squared range), none past the
// range of a positional light.
mediump vec3 Shade(highp vec3 viewPos, highp vec3 viewN, highp vec4 pos, mediump vec4 color, highp vec4 atten,
                   highp vec4 spotDir) {
    highp vec3 toLight = pos.xyz - viewPos * pos.w;
    highp float d2 = max(dot(toLight, toLight), 0.000001);
    toLight *= inversesqrt(d2);
    highp float a = 1.0 / (1.0 + d2 * atten.z);
    if (pos.w != 0.0 && d2 > atten.w)
        a = 0.0;
    a *= clamp((max(dot(toLight, spotDir.xyz), 0.0) - atten.x) * atten.y, 0.0, 1.0);
    return color.rgb * (max(dot(viewN, toLight), 0.0) * a);
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 viewN = normalize((glstate_matrix_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    light = glstate_lightmodel_ambient.rgb;
    light += Shade(viewPos, viewN, vorna_LightPosition0, vorna_LightColor0, vorna_LightAtten0, vorna_SpotDirection0);
    light += Shade(viewPos, viewN, vorna_LightPosition1, vorna_LightColor1, vorna_LightAtten1, vorna_SpotDirection1);
    light += Shade(viewPos, viewN, vorna_LightPosition2, vorna_LightColor2, vorna_LightAtten2, vorna_SpotDirection2);
    light += Shade(viewPos, viewN, vorna_LightPosition3, vorna_LightColor3, vorna_LightAtten3, vorna_SpotDirection3);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light * 2.0, base.a); }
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
uniform highp mat4 glstate_matrix_modelview0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 vorna_LightPosition0;
uniform mediump vec4 vorna_LightColor0;
uniform highp vec4 vorna_LightAtten0;
uniform highp vec4 vorna_SpotDirection0;
uniform highp vec4 vorna_LightPosition1;
uniform mediump vec4 vorna_LightColor1;
uniform highp vec4 vorna_LightAtten1;
uniform highp vec4 vorna_SpotDirection1;
uniform highp vec4 vorna_LightPosition2;
uniform mediump vec4 vorna_LightColor2;
uniform highp vec4 vorna_LightAtten2;
uniform highp vec4 vorna_SpotDirection2;
uniform highp vec4 vorna_LightPosition3;
uniform mediump vec4 vorna_LightColor3;
uniform highp vec4 vorna_LightAtten3;
uniform highp vec4 vorna_SpotDirection3;
varying mediump vec3 light;
varying highp vec2 uv;
// One fixed-function light in view space: w = 0 a direction toward the light, else a position; attenuation
// (cos half angle, 1 / (cos quarter angle - cos half angle), quadratic factor, squared range), none past the
// range of a positional light.
mediump vec3 Shade(highp vec3 viewPos, highp vec3 viewN, highp vec4 pos, mediump vec4 color, highp vec4 atten,
                   highp vec4 spotDir) {
    highp vec3 toLight = pos.xyz - viewPos * pos.w;
    highp float d2 = max(dot(toLight, toLight), 0.000001);
    toLight *= inversesqrt(d2);
    highp float a = 1.0 / (1.0 + d2 * atten.z);
    if (pos.w != 0.0 && d2 > atten.w)
        a = 0.0;
    a *= clamp((max(dot(toLight, spotDir.xyz), 0.0) - atten.x) * atten.y, 0.0, 1.0);
    return color.rgb * (max(dot(viewN, toLight), 0.0) * a);
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 viewN = normalize((glstate_matrix_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    light = glstate_lightmodel_ambient.rgb;
    light += Shade(viewPos, viewN, vorna_LightPosition0, vorna_LightColor0, vorna_LightAtten0, vorna_SpotDirection0);
    light += Shade(viewPos, viewN, vorna_LightPosition1, vorna_LightColor1, vorna_LightAtten1, vorna_SpotDirection1);
    light += Shade(viewPos, viewN, vorna_LightPosition2, vorna_LightColor2, vorna_LightAtten2, vorna_SpotDirection2);
    light += Shade(viewPos, viewN, vorna_LightPosition3, vorna_LightColor3, vorna_LightAtten3, vorna_SpotDirection3);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light * 2.0, base.a); }
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 416
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [glstate_matrix_modelview0]
                    Vector 128 [glstate_lightmodel_ambient]
                    Vector 144 [_MainTex_ST]
                    Vector 160 [vorna_LightPosition0]
                    Vector 176 [vorna_LightColor0]
                    Vector 192 [vorna_LightAtten0]
                    Vector 208 [vorna_SpotDirection0]
                    Vector 224 [vorna_LightPosition1]
                    Vector 240 [vorna_LightColor1]
                    Vector 256 [vorna_LightAtten1]
                    Vector 272 [vorna_SpotDirection1]
                    Vector 288 [vorna_LightPosition2]
                    Vector 304 [vorna_LightColor2]
                    Vector 320 [vorna_LightAtten2]
                    Vector 336 [vorna_SpotDirection2]
                    Vector 352 [vorna_LightPosition3]
                    Vector 368 [vorna_LightColor3]
                    Vector 384 [vorna_LightAtten3]
                    Vector 400 [vorna_SpotDirection3]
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
  float3 light;
  float2 uv;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 glstate_matrix_modelview0;
  float4 glstate_lightmodel_ambient;
  float4 _MainTex_ST;
  float4 vorna_LightPosition0;
  float4 vorna_LightColor0;
  float4 vorna_LightAtten0;
  float4 vorna_SpotDirection0;
  float4 vorna_LightPosition1;
  float4 vorna_LightColor1;
  float4 vorna_LightAtten1;
  float4 vorna_SpotDirection1;
  float4 vorna_LightPosition2;
  float4 vorna_LightColor2;
  float4 vorna_LightAtten2;
  float4 vorna_SpotDirection2;
  float4 vorna_LightPosition3;
  float4 vorna_LightColor3;
  float4 vorna_LightAtten3;
  float4 vorna_SpotDirection3;
};
float3 Shade(float3 viewPos, float3 viewN, float4 pos, float4 color, float4 atten,
                   float4 spotDir, constant xlatMtlShaderUniform& _mtl_u) {
    float3 toLight = pos.xyz - viewPos * pos.w;
    float d2 = max(dot(toLight, toLight), 0.000001);
    toLight *= rsqrt(d2);
    float a = 1.0 / (1.0 + d2 * atten.z);
    if (pos.w != 0.0 && d2 > atten.w)
        a = 0.0;
    a *= clamp((max(dot(toLight, spotDir.xyz), 0.0) - atten.x) * atten.y, 0.0, 1.0);
    return color.rgb * (max(dot(viewN, toLight), 0.0) * a);
}
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  float3 viewPos = (_mtl_u.glstate_matrix_modelview0 * _mtl_i._glesVertex).xyz;
  float3 viewN = normalize((_mtl_u.glstate_matrix_modelview0 * float4(_mtl_i._glesNormal, 0.0)).xyz);
  _mtl_o.light = _mtl_u.glstate_lightmodel_ambient.rgb;
  _mtl_o.light += Shade(viewPos, viewN, _mtl_u.vorna_LightPosition0, _mtl_u.vorna_LightColor0, _mtl_u.vorna_LightAtten0, _mtl_u.vorna_SpotDirection0, _mtl_u);
  _mtl_o.light += Shade(viewPos, viewN, _mtl_u.vorna_LightPosition1, _mtl_u.vorna_LightColor1, _mtl_u.vorna_LightAtten1, _mtl_u.vorna_SpotDirection1, _mtl_u);
  _mtl_o.light += Shade(viewPos, viewN, _mtl_u.vorna_LightPosition2, _mtl_u.vorna_LightColor2, _mtl_u.vorna_LightAtten2, _mtl_u.vorna_SpotDirection2, _mtl_u);
  _mtl_o.light += Shade(viewPos, viewN, _mtl_u.vorna_LightPosition3, _mtl_u.vorna_LightColor3, _mtl_u.vorna_LightAtten3, _mtl_u.vorna_SpotDirection3, _mtl_u);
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
uniform highp mat4 glstate_matrix_modelview0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 vorna_LightPosition0;
uniform mediump vec4 vorna_LightColor0;
uniform highp vec4 vorna_LightAtten0;
uniform highp vec4 vorna_SpotDirection0;
uniform highp vec4 vorna_LightPosition1;
uniform mediump vec4 vorna_LightColor1;
uniform highp vec4 vorna_LightAtten1;
uniform highp vec4 vorna_SpotDirection1;
uniform highp vec4 vorna_LightPosition2;
uniform mediump vec4 vorna_LightColor2;
uniform highp vec4 vorna_LightAtten2;
uniform highp vec4 vorna_SpotDirection2;
uniform highp vec4 vorna_LightPosition3;
uniform mediump vec4 vorna_LightColor3;
uniform highp vec4 vorna_LightAtten3;
uniform highp vec4 vorna_SpotDirection3;
varying mediump vec3 light;
varying highp vec2 uv;
// One fixed-function light in view space: w = 0 a direction toward the light, else a position; attenuation
// (cos half angle, 1 / (cos quarter angle - cos half angle), quadratic factor, squared range), none past the
// range of a positional light.
mediump vec3 Shade(highp vec3 viewPos, highp vec3 viewN, highp vec4 pos, mediump vec4 color, highp vec4 atten,
                   highp vec4 spotDir) {
    highp vec3 toLight = pos.xyz - viewPos * pos.w;
    highp float d2 = max(dot(toLight, toLight), 0.000001);
    toLight *= inversesqrt(d2);
    highp float a = 1.0 / (1.0 + d2 * atten.z);
    if (pos.w != 0.0 && d2 > atten.w)
        a = 0.0;
    a *= clamp((max(dot(toLight, spotDir.xyz), 0.0) - atten.x) * atten.y, 0.0, 1.0);
    return color.rgb * (max(dot(viewN, toLight), 0.0) * a);
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 viewN = normalize((glstate_matrix_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    light = glstate_lightmodel_ambient.rgb;
    light += Shade(viewPos, viewN, vorna_LightPosition0, vorna_LightColor0, vorna_LightAtten0, vorna_SpotDirection0);
    light += Shade(viewPos, viewN, vorna_LightPosition1, vorna_LightColor1, vorna_LightAtten1, vorna_SpotDirection1);
    light += Shade(viewPos, viewN, vorna_LightPosition2, vorna_LightColor2, vorna_LightAtten2, vorna_SpotDirection2);
    light += Shade(viewPos, viewN, vorna_LightPosition3, vorna_LightColor3, vorna_LightAtten3, vorna_SpotDirection3);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light * 2.0, base.a); }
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
uniform highp mat4 glstate_matrix_modelview0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 vorna_LightPosition0;
uniform mediump vec4 vorna_LightColor0;
uniform highp vec4 vorna_LightAtten0;
uniform highp vec4 vorna_SpotDirection0;
uniform highp vec4 vorna_LightPosition1;
uniform mediump vec4 vorna_LightColor1;
uniform highp vec4 vorna_LightAtten1;
uniform highp vec4 vorna_SpotDirection1;
uniform highp vec4 vorna_LightPosition2;
uniform mediump vec4 vorna_LightColor2;
uniform highp vec4 vorna_LightAtten2;
uniform highp vec4 vorna_SpotDirection2;
uniform highp vec4 vorna_LightPosition3;
uniform mediump vec4 vorna_LightColor3;
uniform highp vec4 vorna_LightAtten3;
uniform highp vec4 vorna_SpotDirection3;
varying mediump vec3 light;
varying highp vec2 uv;
// One fixed-function light in view space: w = 0 a direction toward the light, else a position; attenuation
// (cos half angle, 1 / (cos quarter angle - cos half angle), quadratic factor, squared range), none past the
// range of a positional light.
mediump vec3 Shade(highp vec3 viewPos, highp vec3 viewN, highp vec4 pos, mediump vec4 color, highp vec4 atten,
                   highp vec4 spotDir) {
    highp vec3 toLight = pos.xyz - viewPos * pos.w;
    highp float d2 = max(dot(toLight, toLight), 0.000001);
    toLight *= inversesqrt(d2);
    highp float a = 1.0 / (1.0 + d2 * atten.z);
    if (pos.w != 0.0 && d2 > atten.w)
        a = 0.0;
    a *= clamp((max(dot(toLight, spotDir.xyz), 0.0) - atten.x) * atten.y, 0.0, 1.0);
    return color.rgb * (max(dot(viewN, toLight), 0.0) * a);
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 viewN = normalize((glstate_matrix_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    light = glstate_lightmodel_ambient.rgb;
    light += Shade(viewPos, viewN, vorna_LightPosition0, vorna_LightColor0, vorna_LightAtten0, vorna_SpotDirection0);
    light += Shade(viewPos, viewN, vorna_LightPosition1, vorna_LightColor1, vorna_LightAtten1, vorna_SpotDirection1);
    light += Shade(viewPos, viewN, vorna_LightPosition2, vorna_LightColor2, vorna_LightAtten2, vorna_SpotDirection2);
    light += Shade(viewPos, viewN, vorna_LightPosition3, vorna_LightColor3, vorna_LightAtten3, vorna_SpotDirection3);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light * 2.0, base.a); }
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 16
                    Vector 0 [_Color]
                    SetTexture 0 [_MainTex] 2D 0
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float3 light;
  float2 uv;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 base = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color; _fragColor = float4(base.rgb * _mtl_i.light * 2.0, base.a);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
    }
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
        Pass {
            Tags { "LightMode" = "Vertex" }
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary }
        }
    }
    Fallback Off
}
