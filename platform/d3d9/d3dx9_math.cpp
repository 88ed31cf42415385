// D3DX9 matrix functions: row-major matrices for row vectors.
#include <cmath>

#include <d3dx9.h>

namespace {

D3DXMATRIX zero_matrix() {
  D3DXMATRIX m;
  for (auto& row : m.m)
    for (float& v : row) v = 0.0f;
  return m;
}

D3DXVECTOR3 subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3 normalize(const D3DXVECTOR3& v) {
  float len = std::sqrt(dot(v, v));
  if (len == 0.0f) return {0, 0, 0};
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = zero_matrix();
  out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = m1->m[i][0] * m2->m[0][j] + m1->m[i][1] * m2->m[1][j] +
                  m1->m[i][2] * m2->m[2][j] + m1->m[i][3] * m2->m[3][j];
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  D3DXMatrixIdentity(out);
  out->_41 = x;
  out->_42 = y;
  out->_43 = z;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  float sy = std::sin(yaw), cy = std::cos(yaw);
  float sp = std::sin(pitch), cp = std::cos(pitch);
  float sr = std::sin(roll), cr = std::cos(roll);
  D3DXMATRIX rz, rx, ry;
  D3DXMatrixIdentity(&rz);
  rz._11 = cr, rz._12 = sr, rz._21 = -sr, rz._22 = cr;
  D3DXMatrixIdentity(&rx);
  rx._22 = cp, rx._23 = sp, rx._32 = -sp, rx._33 = cp;
  D3DXMatrixIdentity(&ry);
  ry._11 = cy, ry._13 = -sy, ry._31 = sy, ry._33 = cy;
  D3DXMatrixMultiply(out, &rz, &rx);
  return D3DXMatrixMultiply(out, out, &ry);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  D3DXVECTOR3 z = normalize(subtract(*eye, *at));
  D3DXVECTOR3 x = normalize(cross(*up, z));
  D3DXVECTOR3 y = cross(z, x);
  *out = zero_matrix();
  out->_11 = x.x, out->_12 = y.x, out->_13 = z.x;
  out->_21 = x.y, out->_22 = y.y, out->_23 = z.y;
  out->_31 = x.z, out->_32 = y.z, out->_33 = z.z;
  out->_41 = -dot(x, *eye), out->_42 = -dot(y, *eye), out->_43 = -dot(z, *eye);
  out->_44 = 1.0f;
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fov_y, float aspect, float znear,
                                       float zfar) {
  float c = 1.0f / std::tan(fov_y / 2.0f);
  *out = zero_matrix();
  out->_11 = c / aspect;
  out->_22 = c;
  out->_33 = zfar / (znear - zfar);
  out->_34 = -1.0f;
  out->_43 = znear * zfar / (znear - zfar);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float width, float height, float znear,
                              float zfar) {
  *out = zero_matrix();
  out->_11 = 2.0f / width;
  out->_22 = 2.0f / height;
  out->_33 = 1.0f / (znear - zfar);
  out->_43 = znear / (znear - zfar);
  out->_44 = 1.0f;
  return out;
}
