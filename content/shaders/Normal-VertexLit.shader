// Diffuse lighting per vertex: the ambient light plus the first light's colour times the cosine between the
// normal and the light direction (_WorldSpaceLightPos0, w = 0 for a directional light), times _Color and
// _MainTex.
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
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying lowp vec3 light;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - (_Object2World * _glesVertex).xyz * _WorldSpaceLightPos0.w);
    light = glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * max(dot(normal, toLight), 0.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light, base.a); }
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
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying lowp vec3 light;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - (_Object2World * _glesVertex).xyz * _WorldSpaceLightPos0.w);
    light = glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * max(dot(normal, toLight), 0.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light, base.a); }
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
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying lowp vec3 light;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - (_Object2World * _glesVertex).xyz * _WorldSpaceLightPos0.w);
    light = glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * max(dot(normal, toLight), 0.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light, base.a); }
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
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying lowp vec3 light;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - (_Object2World * _glesVertex).xyz * _WorldSpaceLightPos0.w);
    light = glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * max(dot(normal, toLight), 0.0);
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 light;
varying highp vec2 uv;
void main() { lowp vec4 base = texture2D(_MainTex, uv) * _Color; gl_FragColor = vec4(base.rgb * light, base.a); }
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
