// The runtime is loaded when a program first needs it, not with the library
// that passes its procedures on; once loaded, the procedures are the
// runtime's own.
#include <Cg/cg.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

bool runtime_loaded() {
  void* h = dlopen(MOX_CG_RUNTIME_FILE, RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

TEST(CgRuntime, LoadedWhenFirstNeeded) {
  EXPECT_FALSE(runtime_loaded());
  EXPECT_EQ(cgGetProfile("arbvp1"), CG_PROFILE_ARBVP1);
  EXPECT_TRUE(runtime_loaded());
  EXPECT_STREQ(cgGetProfileString(CG_PROFILE_ARBFP1), "arbfp1");
  CGcontext context = cgCreateContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(cgGetFirstProgram(context), nullptr);
  EXPECT_EQ(cgGetError(), CG_NO_ERROR);
  cgDestroyContext(context);
}

}  // namespace
