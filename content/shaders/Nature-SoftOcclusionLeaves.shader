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
            }
        }
    }
}
