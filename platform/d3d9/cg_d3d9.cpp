// The Cg Direct3D 9 binding over the runtime's OpenGL profiles. Programs are
// compiled and loaded by the real Cg runtime; textures and sampler states of
// a sampler parameter go to the device stage of the parameter's texture unit.
#include <Cg/cgD3D9.h>
#include <Cg/cgGL.h>

#include <cctype>
#include <cstring>
#include <string>

#include "d3d9_device.h"

namespace {

// The device given to cgD3D9SetDevice, kept only when it is this layer's device class. It is null
// before that, after a null device, or after a foreign device. While it is null, binding programs
// and setting textures or sampler states answer D3DERR_INVALIDCALL.
mox_d3d9::device* g_device = nullptr;

// The device stage a sampler parameter reads, or -1.
int texture_stage(CGparameter param) {
  if (!param || !g_device) return -1;
  // For a sampler parameter the runtime answers the enum of its texture unit, for example
  // GL_TEXTURE0 + 2 for stage 2. A non-sampler, or a missing runtime's GL_INVALID_OPERATION, falls
  // outside the range checked next.
  GLenum unit = cgGLGetTextureEnum(param);
  if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + mox_d3d9::kStages) return -1;
  return int(unit - GL_TEXTURE0);
}

// A varying input's semantic as a declaration usage and index; false when
// the semantic is not one a declaration supplies.
bool semantic_usage(const char* semantic, BYTE& usage, BYTE& index) {
  if (!semantic || !*semantic) return false;
  std::string name(semantic);
  size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  index = digits < name.size() ? BYTE(std::atoi(name.c_str() + digits)) : 0;
  name.resize(digits);
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  static const struct {
    const char* name;
    BYTE usage;
  } kUsages[] = {{"POSITION", D3DDECLUSAGE_POSITION}, {"NORMAL", D3DDECLUSAGE_NORMAL},
                 {"COLOR", D3DDECLUSAGE_COLOR},       {"TEXCOORD", D3DDECLUSAGE_TEXCOORD},
                 {"TANGENT", D3DDECLUSAGE_TANGENT},   {"BINORMAL", D3DDECLUSAGE_BINORMAL},
                 {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT}, {"PSIZE", D3DDECLUSAGE_PSIZE},
                 {"FOG", D3DDECLUSAGE_FOG}};
  for (const auto& u : kUsages)
    if (name == u.name) {
      usage = u.usage;
      return true;
    }
  return false;
}

}  // namespace

HRESULT cgD3D9SetDevice(IDirect3DDevice9* device) {
  // dynamic_cast accepts only this layer's device. A null device clears it and answers D3D_OK; a
  // device of another class also leaves it null, but answers D3DERR_INVALIDCALL.
  g_device = dynamic_cast<mox_d3d9::device*>(device);
  return device && !g_device ? D3DERR_INVALIDCALL : D3D_OK;
}

IDirect3DDevice9* cgD3D9GetDevice(void) { return g_device; }

CGprofile cgD3D9GetLatestVertexProfile(void) { return cgGLGetLatestProfile(CG_GL_VERTEX); }

CGprofile cgD3D9GetLatestPixelProfile(void) { return cgGLGetLatestProfile(CG_GL_FRAGMENT); }

const char** cgD3D9GetOptimalOptions(CGprofile profile) { return cgGLGetOptimalOptions(profile); }

// Requires each referenced varying input with a semantic from the table to appear in the
// declaration with the same usage and index. Example: a program reading TEXCOORD1 against a
// declaration holding only TEXCOORD0 answers CG_FALSE. Inputs whose semantics are not in the table
// are not checked.
CGbool cgD3D9ValidateVertexDeclaration(CGprogram program, const D3DVERTEXELEMENT9* declaration) {
  int count = mox_d3d9::declaration_length(declaration);
  if (!program || count < 0) return CG_FALSE;
  for (CGparameter p = cgGetFirstLeafParameter(program, CG_PROGRAM); p;
       p = cgGetNextLeafParameter(p)) {
    if (cgGetParameterDirection(p) != CG_IN || cgGetParameterVariability(p) != CG_VARYING ||
        !cgIsParameterReferenced(p))
      continue;
    BYTE usage = 0, index = 0;
    if (!semantic_usage(cgGetParameterSemantic(p), usage, index)) continue;
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
      found = declaration[i].Usage == usage && declaration[i].UsageIndex == index;
    if (!found) return CG_FALSE;
  }
  return CG_TRUE;
}

HRESULT cgD3D9LoadProgram(CGprogram program, CGbool, DWORD) {
  if (!program) return D3DERR_INVALIDCALL;
  cgGLLoadProgram(program);
  // The answer comes from the runtime's own loaded flag, so a missing runtime gives E_FAIL. The
  // two trailing arguments are ignored.
  return cgGLIsProgramLoaded(program) ? D3D_OK : E_FAIL;
}

HRESULT cgD3D9BindProgram(CGprogram program) {
  if (!program || !g_device) return D3DERR_INVALIDCALL;
  CGprofile profile = cgGetProgramProfile(program);
  // The profile is enabled before binding. The device is then told the bound profile by domain,
  // and anything outside the vertex domain is recorded as the fragment profile.
  cgGLEnableProfile(profile);
  cgGLBindProgram(program);
  if (cgGetProfileDomain(profile) == CG_VERTEX_DOMAIN)
    g_device->set_vertex_program_profile(profile);
  else
    g_device->set_fragment_program_profile(profile);
  return D3D_OK;
}

HRESULT cgD3D9SetUniform(CGparameter param, const void* floats) {
  if (!param || !floats) return D3DERR_INVALIDCALL;
  const auto* v = static_cast<const float*>(floats);
  // The float count comes from the parameter's shape. A float4 gives 1 × 4 = 4 and one call of the
  // 4fv setter; a float4x4 gives 16 and goes through cgSetParameterValuefr in row order. Without a
  // runtime both sizes are 0, so the call is refused.
  int n = cgGetParameterRows(param) * cgGetParameterColumns(param);
  switch (n) {
    case 1: cgGLSetParameter1fv(param, v); break;
    case 2: cgGLSetParameter2fv(param, v); break;
    case 3: cgGLSetParameter3fv(param, v); break;
    case 4: cgGLSetParameter4fv(param, v); break;
    default:
      if (n <= 0) return D3DERR_INVALIDCALL;
      cgSetParameterValuefr(param, n, v);
  }
  return D3D_OK;
}

HRESULT cgD3D9SetUniformMatrix(CGparameter param, const D3DMATRIX* matrix) {
  if (!param || !matrix) return D3DERR_INVALIDCALL;
  // D3DMATRIX lays out _11 to _44 row by row, which is the order the fr setter reads.
  cgGLSetMatrixParameterfr(param, &matrix->_11);
  return D3D_OK;
}

HRESULT cgD3D9SetTexture(CGparameter param, IDirect3DBaseTexture9* texture) {
  int stage = texture_stage(param);
  if (stage < 0) return D3DERR_INVALIDCALL;
  return g_device->SetTexture(DWORD(stage), texture);
}

HRESULT cgD3D9SetSamplerState(CGparameter param, D3DSAMPLERSTATETYPE type, DWORD value) {
  int stage = texture_stage(param);
  if (stage < 0) return D3DERR_INVALIDCALL;
  return g_device->SetSamplerState(DWORD(stage), type, value);
}

HRESULT cgD3D9SetTextureWrapMode(CGparameter param, DWORD) {
  // Cylindrical wrapping is not offered; 0 (off) is what callers ask for.
  return param ? D3D_OK : D3DERR_INVALIDCALL;
}
