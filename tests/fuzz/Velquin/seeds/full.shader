Shader "Seed/Full" {
Properties {
  [HideInInspector] [Toggle(A1)] _Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
  _MainTex ("Base", 2D) = "white" { TexGen SphereMap Matrix [_M] }
  _Cube ("Cube", Cube) = "" {}
  _Cut ("Cutoff", Range(0, 1)) = 0.5
  _F ("F", Float) = -1.5
  _V ("V", Vector) = (1, 2, 3, 4)
}
Category {
  ZWrite Off Cull Back
  SubShader {
    Tags { "Queue" = "Transparent" RenderType = Opaque }
    LOD 100
    Pass {
      Name "forwardBase"
      Blend SrcAlpha OneMinusSrcAlpha, One Zero
      BlendOp Add, Max
      ZTest LEqual AlphaTest Greater [_Cut] ColorMask RGB Offset -1, -1
      Lighting On SeparateSpecular Off ColorMaterial AmbientAndDiffuse
      Material { Diffuse [_Color] Ambient (1,1,1) Shininess 0.5 }
      Fog { Mode Exp2 Color (0,0,0,1) Density 0.1 Range 0, 100 }
      Stencil { Ref 1 ReadMask 255 Comp Always Pass Replace ZFailBack DecrWrap }
      BindChannels { Bind "Vertex", vertex Bind "texcoord", texcoord0 }
      Program "vp" {
        SubProgram "opengl " { Keywords { "A_ON" "B_ON" } Bind "vertex" Vertex
          Matrix 0 [_Object2World] Vector 4 [_Color] Float 5 [_F] VectorInt 6 [_I] 3
          ConstBuffer "VornaPerDraw" 64 Matrix 0 [glstate_matrix_mvp] BindCB "VornaPerDraw" 0
          SetBuffer 1 [_Buf] SetTexture 0 [_MainTex] 2D 0 SetTexture [_Cube] CUBE
          "!!GLSL void main() {}" }
        SubProgram "gles " { "gles text" }
      }
      Program "fp" { SubProgram { "frag" } }
      SetTexture [_MainTex] { constantColor (1,1,1,1) combine texture * primary DOUBLE, texture }
      SetTexture [_MainTex] { Matrix [_M] combine previous lerp(texture) constant }
      SetTexture [_MainTex] { combine texture * one - constant +- previous quad }
    }
    UsePass "Other/FORWARDBASE"
    GrabPass { "_Grab" Name "grab" Tags { A = B } }
  }
}
/* nested /* comment */ */
#warning seed warning
#line 10
Fallback "Diffuse", 1
Dependency "Base" = "Other"
CustomEditor "Editor"
}
