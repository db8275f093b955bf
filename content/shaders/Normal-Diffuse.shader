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
            }
        }
    }
    Fallback Off
}
