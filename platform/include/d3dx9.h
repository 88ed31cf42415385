#pragma once
// D3DX9 for Linux: the matrix functions the engine uses and texture creation
// from a TGA or DDS file held in memory.
#include <d3d9.h>

#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

struct D3DXVECTOR3 : D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float vx, float vy, float vz) {
    x = vx;
    y = vy;
    z = vz;
  }
};

struct D3DXMATRIX : D3DMATRIX {
  D3DXMATRIX() = default;
  operator float*() { return &_11; }
  operator const float*() const { return &_11; }
  float& operator()(UINT row, UINT col) { return m[row][col]; }
  float operator()(UINT row, UINT col) const { return m[row][col]; }
};

typedef D3DXMATRIX* LPD3DXMATRIX;

MOX_D3D9_API D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = m1 x m2 (m1's transform applies first); out may be m1 or m2.
MOX_D3D9_API D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1,
                                            const D3DXMATRIX* m2);
MOX_D3D9_API D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
MOX_D3D9_API D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// Roll about z, then pitch about x, then yaw about y (radians).
MOX_D3D9_API D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch,
                                                        float roll);
MOX_D3D9_API D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye,
                                            const D3DXVECTOR3* at, const D3DXVECTOR3* up);
MOX_D3D9_API D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fov_y, float aspect,
                                                    float znear, float zfar);
MOX_D3D9_API D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float width, float height,
                                           float znear, float zfar);

// Makes a managed texture from a whole TGA file (true colour, 16, 24 or 32
// bits, run-length encoded or not, either row order) or DDS file (DXT1, DXT3,
// DXT5 with its mipmap levels); the format is told from the content. TGA
// images get a full mipmap chain. D3DXERR_INVALIDDATA for anything else or
// for a damaged file.
MOX_D3D9_API HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data,
                                                       UINT size, IDirect3DTexture9** texture);
