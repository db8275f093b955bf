// The terrain's first splat pass: four splat textures, each tiled by its _SplatN_ST, blended by the four
// channels of the alpha map _Control at the patch's terrain coordinate, lit by the main directional light
// (twice its colour times the cosine) and the ambient light. Further groups of four splats are added by the
// add-pass shader; far patches use the base map with "Diffuse".
Shader "Nature/Terrain/Diffuse" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _MainTex ("BaseMap (RGB)", 2D) = "white" {}
    }
    Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
    Dependency "BaseMapShader" = "Diffuse"
    SubShader {
        Tags { "SplatCount" = "4" "Queue" = "Geometry-100" "RenderType" = "Opaque" }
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
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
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
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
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
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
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
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 vorna_SHAr;
uniform mediump vec4 vorna_SHAg;
uniform mediump vec4 vorna_SHAb;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    normal = n;
    highp vec4 n1 = vec4(n, 1.0);
    vlight = vec3(dot(vorna_SHAr, n1), dot(vorna_SHAg, n1), dot(vorna_SHAb, n1));
    highp vec2 t = _glesMultiTexCoord0.xy;
    control = t;
    uv01 = vec4(t * _Splat0_ST.xy + _Splat0_ST.zw, t * _Splat1_ST.xy + _Splat1_ST.zw);
    uv23 = vec4(t * _Splat2_ST.xy + _Splat2_ST.zw, t * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 normal;
varying mediump vec3 vlight;
varying highp vec2 control;
varying highp vec4 uv01;
varying highp vec4 uv23;
void main() {
    lowp vec4 weights = texture2D(_Control, control);
    lowp vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
    highp float ndotl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (ndotl * 2.0) + vlight), 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback "Diffuse"
}
