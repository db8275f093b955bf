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
            }
        }
    }
}
