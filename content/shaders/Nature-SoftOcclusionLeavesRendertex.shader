// The billboard picture of a tree drawn with "Nature/Soft Occlusion Leaves": the same colour and light, cut out
// where alpha times _HalfOverCutoff (0.5 over the tree's cutoff) is below one half, written opaque into the
// imposter texture, whose cleared alpha 0 marks the picture's background.
Shader "Hidden/Nature/Soft Occlusion Leaves Rendertex" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _HalfOverCutoff ("0.5 / Alpha cutoff", Float) = 1
    }
    SubShader {
        Tags { "Queue" = "AlphaTest" "RenderType" = "TreeLeaf" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    gl_Position = glstate_matrix_mvp * (bend * vec4(_glesVertex.xyz, 1.0));
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp float _HalfOverCutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    highp float alpha = c.a * _HalfOverCutoff;
    if (alpha < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * light, 1.0);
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
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    gl_Position = glstate_matrix_mvp * (bend * vec4(_glesVertex.xyz, 1.0));
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp float _HalfOverCutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    highp float alpha = c.a * _HalfOverCutoff;
    if (alpha < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    Bind "vertex" ATTR0
                    Bind "normal" ATTR1
                    Bind "texcoord" ATTR2
                    ConstBuffer "$Globals" 240
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_TerrainEngineBendTree]
                    Vector 192 [_MainTex_ST]
                    Vector 208 [_TerrainTreeLightDirections0]
                    Vector 224 [_TerrainTreeLightColors0]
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
  float3 light;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4x4 _Object2World;
  float4x4 _TerrainEngineBendTree;
  float4 _MainTex_ST;
  float4 _TerrainTreeLightDirections0;
  float4 _TerrainTreeLightColors0;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4x4 bend = _mtl_u._TerrainEngineBendTree;
  if (bend[3][3] == 0.0)
  bend = float4x4(1.0);
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * (bend * float4(_mtl_i._glesVertex.xyz, 1.0));
  float3 n = normalize((_mtl_u._Object2World * float4((bend * float4(_mtl_i._glesNormal, 0.0)).xyz, 0.0)).xyz);
  _mtl_o.light = float3(0.55) + 0.45 * max(dot(n, _mtl_u._TerrainTreeLightDirections0.xyz), 0.0) * _mtl_u._TerrainTreeLightColors0.rgb;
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
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    gl_Position = glstate_matrix_mvp * (bend * vec4(_glesVertex.xyz, 1.0));
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp float _HalfOverCutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    highp float alpha = c.a * _HalfOverCutoff;
    if (alpha < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * light, 1.0);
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
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    gl_Position = glstate_matrix_mvp * (bend * vec4(_glesVertex.xyz, 1.0));
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp float _HalfOverCutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    highp float alpha = c.a * _HalfOverCutoff;
    if (alpha < 0.5)
        discard;
    gl_FragColor = vec4(c.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 32
                    Vector 0 [_Color]
                    Vector 16 [_HalfOverCutoff] 1
                    SetTexture 0 [_MainTex] 2D 0
                    BindCB "$Globals" 0
"metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float2 uv;
  float3 light;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
  float _HalfOverCutoff;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 c = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  float alpha = c.a * _mtl_u._HalfOverCutoff;
  if (alpha < 0.5)
  discard_fragment();
  _fragColor = float4(c.rgb * _mtl_i.light, 1.0);
  _mtl_o._glesFragData_0 = half4(_fragColor);
  return _mtl_o;
}
"
                }
            }
        }
    }
}
