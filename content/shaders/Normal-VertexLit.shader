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
