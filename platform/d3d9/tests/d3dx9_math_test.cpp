// D3DX matrix functions: the numbers the engine's conventions rely on.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

D3DXVECTOR3 transform(const D3DXMATRIX& m, float x, float y, float z) {
  return {x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
          x * m._13 + y * m._23 + z * m._33 + m._43};
}

void expect_point(const D3DXVECTOR3& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, 1e-5f);
  EXPECT_NEAR(p.y, y, 1e-5f);
  EXPECT_NEAR(p.z, z, 1e-5f);
}

TEST(D3DXMath, PerspectiveFovRH) {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovRH(&p, 45.0f * 0.017453292f, 4.0f / 3.0f, 0.1f, 10000.0f);
  EXPECT_NEAR(p._22, 2.4142f, 1e-4f);
  EXPECT_NEAR(p._11, 2.4142f * 0.75f, 1e-4f);
  EXPECT_NEAR(p._33, -1.00001f, 1e-5f);
  EXPECT_EQ(p._34, -1.0f);
  EXPECT_NEAR(p._43, -0.100001f, 1e-6f);
  EXPECT_EQ(p._44, 0.0f);
}

TEST(D3DXMath, RotationsTurnAboutZThenXThenY) {
  D3DXMATRIX r, t, world;
  D3DXMatrixRotationYawPitchRoll(&r, 90.0f * 0.017453292f, 0, 0);
  expect_point(transform(r, 1, 0, 0), 0, 0, -1);
  D3DXMatrixTranslation(&t, 1, 0, 0);
  D3DXMatrixMultiply(&world, &r, &t);
  expect_point(transform(world, 1, 0, 0), 1, 0, -1);
  // Roll 90 then yaw 90: +x goes to +y by the roll and stays there.
  D3DXMatrixRotationYawPitchRoll(&r, 90.0f * 0.017453292f, 0, 90.0f * 0.017453292f);
  expect_point(transform(r, 1, 0, 0), 0, 1, 0);
  // The product may be written over an operand.
  D3DXMatrixMultiply(&t, &t, &t);
  EXPECT_EQ(t._41, 2.0f);
  D3DXMatrixTranspose(&t, &t);
  EXPECT_EQ(t._14, 2.0f);
}

TEST(D3DXMath, LookAtAndOrthoRH) {
  D3DXMATRIX v;
  D3DXVECTOR3 eye(0, 0, 5), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtRH(&v, &eye, &at, &up);
  expect_point(transform(v, 0, 0, 0), 0, 0, -5);  // in front of the eye is -z
  expect_point(transform(v, 1, 2, 0), 1, 2, -5);
  D3DXMATRIX o;
  D3DXMatrixOrthoRH(&o, 800, 600, 0.1f, 100.0f);
  EXPECT_FLOAT_EQ(o._11, 2.0f / 800);
  EXPECT_FLOAT_EQ(o._22, 2.0f / 600);
  EXPECT_FLOAT_EQ(o._33, 1.0f / (0.1f - 100.0f));
  EXPECT_FLOAT_EQ(o._43, 0.1f / (0.1f - 100.0f));
  EXPECT_EQ(o._44, 1.0f);
}

}  // namespace
