#pragma once
// The four renderer names the engine answers to, with what sets their
// back-ends apart: the one list that tests and benchmarks run on every
// renderer go through.
struct backend {
  const char* name;
  bool direct3d;  // Direct3D 9 (over the layer) rather than OpenGL
  bool programs;  // Cg programs in the shader slots
};

inline const backend kBackends[] = {{"OpenGL", false, true},
                                    {"OpenGL_noshader", false, false},
                                    {"DirectX9", true, true},
                                    {"DirectX9_noshader", true, false}};
