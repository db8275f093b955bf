// The terrain's tree mesh shader: _MainTex times _Color, cut out below _Cutoff, lit by the tree drawer's first
// light (_TerrainTreeLightDirections0 and _TerrainTreeLightColors0) over a fixed ambient part. The drawer
// scales the mesh by _Scale, bends it by _TerrainEngineBendTree (identity when none is set) and squashes it
// towards the plane _SquashPlaneNormal by 1 - _SquashAmount as the tree nears its billboard. Its billboard
// pictures are drawn with its "BillboardShader" dependency.
Shader "Nature/Soft Occlusion Leaves" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Float) = 0.3
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
        _SquashAmount ("Squash", Float) = 1
    }
    Dependency "BillboardShader" = "Hidden/Nature/Soft Occlusion Leaves Rendertex"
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
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    highp vec4 p = bend * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    highp vec3 squashed = p.xyz - (dot(_SquashPlaneNormal.xyz, p.xyz) + _SquashPlaneNormal.w) * _SquashPlaneNormal.xyz;
    p.xyz = mix(squashed, p.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * p;
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    if (c.a < _Cutoff)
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
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    highp vec4 p = bend * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    highp vec3 squashed = p.xyz - (dot(_SquashPlaneNormal.xyz, p.xyz) + _SquashPlaneNormal.w) * _SquashPlaneNormal.xyz;
    p.xyz = mix(squashed, p.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * p;
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    if (c.a < _Cutoff)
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
                    ConstBuffer "$Globals" 288
                    Matrix 0 [glstate_matrix_mvp]
                    Matrix 64 [_Object2World]
                    Matrix 128 [_TerrainEngineBendTree]
                    Vector 192 [_Scale]
                    Vector 208 [_SquashPlaneNormal]
                    Vector 224 [_SquashAmount] 1
                    Vector 240 [_MainTex_ST]
                    Vector 256 [_TerrainTreeLightDirections0]
                    Vector 272 [_TerrainTreeLightColors0]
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
  float4 _Scale;
  float4 _SquashPlaneNormal;
  float _SquashAmount;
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
  float4 p = bend * float4(_mtl_i._glesVertex.xyz * _mtl_u._Scale.xyz, 1.0);
  float3 n = normalize((_mtl_u._Object2World * float4((bend * float4(_mtl_i._glesNormal, 0.0)).xyz, 0.0)).xyz);
  float3 squashed = p.xyz - (dot(_mtl_u._SquashPlaneNormal.xyz, p.xyz) + _mtl_u._SquashPlaneNormal.w) * _mtl_u._SquashPlaneNormal.xyz;
  p.xyz = mix(squashed, p.xyz, _mtl_u._SquashAmount);
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * p;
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
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    highp vec4 p = bend * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    highp vec3 squashed = p.xyz - (dot(_SquashPlaneNormal.xyz, p.xyz) + _SquashPlaneNormal.w) * _SquashPlaneNormal.xyz;
    p.xyz = mix(squashed, p.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * p;
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    if (c.a < _Cutoff)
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
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform mediump vec4 _TerrainTreeLightColors0;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    highp mat4 bend = _TerrainEngineBendTree;
    if (bend[3][3] == 0.0)
        bend = mat4(1.0);
    highp vec4 p = bend * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    highp vec3 n = normalize((_Object2World * vec4((bend * vec4(_glesNormal, 0.0)).xyz, 0.0)).xyz);
    highp vec3 squashed = p.xyz - (dot(_SquashPlaneNormal.xyz, p.xyz) + _SquashPlaneNormal.w) * _SquashPlaneNormal.xyz;
    p.xyz = mix(squashed, p.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * p;
    light = vec3(0.55) + 0.45 * max(dot(n, _TerrainTreeLightDirections0.xyz), 0.0) * _TerrainTreeLightColors0.rgb;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec2 uv;
varying mediump vec3 light;
void main() {
    lowp vec4 c = texture2D(_MainTex, uv) * _Color;
    if (c.a < _Cutoff)
        discard;
    gl_FragColor = vec4(c.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "metal " {
                    ConstBuffer "$Globals" 32
                    Vector 0 [_Color]
                    Vector 16 [_Cutoff] 1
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
  float _Cutoff;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 _fragColor;
  float4 c = _MainTex.sample(_mtlsmp__MainTex,  _mtl_i.uv) * _mtl_u._Color;
  if (c.a < _mtl_u._Cutoff)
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
