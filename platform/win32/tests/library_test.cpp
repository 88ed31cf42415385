/*
 * Tests the layer's LoadLibraryA, GetProcAddress and FreeLibrary: which names open which file, and
 * which are refused. call_answer looks up testlib_answer and calls it with 20, so the two test
 * libraries are told apart by the number they return. temp_tree makes a fresh directory the
 * working directory, so relative names resolve inside that game tree.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "temp_tree.h"

namespace {

typedef int (*answer_proc)(int);

int call_answer(HMODULE lib) {
  auto answer = reinterpret_cast<answer_proc>(GetProcAddress(lib, "testlib_answer"));
  // Returns -1 when the symbol is absent. With 20 as input, 41 is 20*2+1 and 61 is 20*3+1, one
  // result per copy of testlib.
  return answer ? answer(20) : -1;
}

TEST(Win32Library, LoadsByItsDllNameFromTheProgramFolder) {
  // The name is upper-case, uses a backslash and ends in .dll, yet it must open the library that
  // sits beside the program.
  HMODULE lib = LoadLibraryA("PLUGINS\\win32_testlib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(call_answer(lib), 41);
  EXPECT_EQ(GetProcAddress(lib, "no_such_procedure"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // A lookup by ordinal rather than by name yields null.
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_TRUE(FreeLibrary(lib));
}

TEST(Win32Library, ProgramFolderComesBeforeTheGameTree) {
  temp_tree tree;
  tree.make_dir("plugins");
  tree.make_dir("base");
  // The tree's plugins copy is the other library (answer 61), so getting 41 below proves the
  // program folder wins.
  tree.copy_in(WIN32_OTHERLIB, "plugins/win32_testlib.so");
  tree.copy_in(WIN32_OTHERLIB, "base/Copied_Lib.so");

  HMODULE beside_program = LoadLibraryA("plugins\\win32_testlib.dll");
  ASSERT_NE(beside_program, nullptr);
  EXPECT_EQ(call_answer(beside_program), 41);
  FreeLibrary(beside_program);

  // Lower case and .dll still find "Copied_Lib.so" in the tree.
  HMODULE in_tree = LoadLibraryA("base\\copied_lib.dll");
  ASSERT_NE(in_tree, nullptr);
  EXPECT_EQ(call_answer(in_tree), 61);
  FreeLibrary(in_tree);
}

TEST(Win32Library, AbsolutePathsOpenAsGiven) {
  HMODULE lib = LoadLibraryA(WIN32_OTHERLIB);
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(call_answer(lib), 61);
  FreeLibrary(lib);
}

// Nothing comes from the system's library search path, and nothing from
// outside the game tree.
TEST(Win32Library, RefusesWhatIsNotInItsFolders) {
  temp_tree tree;
  tree.write("junk.so", "not a library at all");
  // System library names, a path climbing out of the tree, a missing file and the empty name must
  // all fail with an error code set.
  const char* refused[] = {"libm.so.6", "libc", "..\\plugins\\win32_testlib.dll", "missing.dll", ""};
  for (const char* name : refused) {
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    EXPECT_NE(GetLastError(), 0u);
  }
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);

  ::testing::internal::CaptureStderr();
  // junk.so exists but is not a library; the refusal must name the file on standard error.
  EXPECT_EQ(LoadLibraryA("junk.dll"), nullptr);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("junk.dll"), std::string::npos);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
