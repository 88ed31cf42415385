#pragma once
// The Cg runtime's Direct3D 9 binding for Linux: programs compiled for the
// OpenGL profiles of the real runtime and bound to the Direct3D device.
#include <Cg/cg.h>
#include <d3d9.h>

MOX_D3D9_API HRESULT cgD3D9SetDevice(IDirect3DDevice9* device);
MOX_D3D9_API IDirect3DDevice9* cgD3D9GetDevice(void);
MOX_D3D9_API CGprofile cgD3D9GetLatestVertexProfile(void);
MOX_D3D9_API CGprofile cgD3D9GetLatestPixelProfile(void);
MOX_D3D9_API const char** cgD3D9GetOptimalOptions(CGprofile profile);
MOX_D3D9_API CGbool cgD3D9ValidateVertexDeclaration(CGprogram program,
                                                     const D3DVERTEXELEMENT9* declaration);
MOX_D3D9_API HRESULT cgD3D9LoadProgram(CGprogram program, CGbool parameter_shadowing,
                                       DWORD assembly_flags);
MOX_D3D9_API HRESULT cgD3D9BindProgram(CGprogram program);
// Four floats (or as many as the parameter holds).
MOX_D3D9_API HRESULT cgD3D9SetUniform(CGparameter param, const void* floats);
// The matrix's rows become the parameter's rows.
MOX_D3D9_API HRESULT cgD3D9SetUniformMatrix(CGparameter param, const D3DMATRIX* matrix);
MOX_D3D9_API HRESULT cgD3D9SetTexture(CGparameter param, IDirect3DBaseTexture9* texture);
MOX_D3D9_API HRESULT cgD3D9SetSamplerState(CGparameter param, D3DSAMPLERSTATETYPE type,
                                           DWORD value);
MOX_D3D9_API HRESULT cgD3D9SetTextureWrapMode(CGparameter param, DWORD value);
