// D3DX9 matrix functions over the shared matrix library: D3DXMATRIX holds
// the same 16 row-major floats for row vectors.
#include <d3dx9.h>

#include "common/matrix4.h"

namespace {

// Treats the matrix's members from _11 onward as one array of 16 floats in row order, the layout
// the library functions take.
float* floats(D3DXMATRIX* m) { return &m->_11; }
const float* floats(const D3DXMATRIX* m) { return &m->_11; }
// Copies the components, so the library gets its own Vector3 by value.
Vector3 vec(const D3DXVECTOR3* v) { return Vector3(v->x, v->y, v->z); }

}  // namespace

// Like every wrapper below, writes the result into out and returns out so calls can be nested as
// D3DX allows.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  mat4_identity(floats(out));
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  mat4_multiply(floats(out), floats(m1), floats(m2));
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  mat4_transpose(floats(out), floats(m));
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  mat4_translation(floats(out), x, y, z);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  mat4_rotation_yaw_pitch_roll(floats(out), yaw, pitch, roll);
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // eye, at and up are dereferenced without a null check; all three must point at vectors.
  mat4_look_at_rh(floats(out), vec(eye), vec(at), vec(up));
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fov_y, float aspect, float znear,
                                       float zfar) {
  mat4_perspective_fov_rh(floats(out), fov_y, aspect, znear, zfar);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float width, float height, float znear,
                              float zfar) {
  mat4_ortho_rh(floats(out), width, height, znear, zfar);
  return out;
}
