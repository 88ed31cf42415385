/*
 * Runs file searches over a temporary tree: patterns match without regard to case and with either
 * separator, and names come back in case-blind order but spelled as on disk. Each failure sets its
 * own last error, and the search handle goes dead after FindClose.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "temp_tree.h"

namespace {

// Every name a search returns, or the error that ended it at once.
std::vector<std::string> list(const char* pattern, DWORD* first_error = nullptr) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern, &data);
  if (h == INVALID_HANDLE_VALUE) {
    if (first_error) *first_error = GetLastError();
    return names;
  }
  do names.push_back(data.cFileName);
  while (FindNextFileA(h, &data));
  // A search that has run out must leave ERROR_NO_MORE_FILES as the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return names;
}

class Win32Find : public ::testing::Test {
 protected:
  // The names vary in case and in extension so that both case-blind matching and extension edges
  // get tested.
  void SetUp() override {
    tree.make_dir("Base/Sub");
    tree.write("Base/c.qbx", "ccc");
    tree.write("Base/A.qbx", "a");
    tree.write("Base/b.QBX", "bb");
    tree.write("Base/d.qbxx", "");
    tree.write("Base/readme.txt", "hello");
    tree.write("Base/noext", "");
  }
  temp_tree tree;
};

TEST_F(Win32Find, ListsAMixedCaseFolderInNameOrder) {
  // Lowercase "base" finds the folder created as "Base", and the order A, b, c ignores case.
  EXPECT_EQ(list("base\\*.qbx"), (std::vector<std::string>{"A.qbx", "b.QBX", "c.qbx"}));
  EXPECT_EQ(list("BASE/*.QBX"), (std::vector<std::string>{"A.qbx", "b.QBX", "c.qbx"}));
  // '?' matches exactly one character, and the trailing '*' also lets d.qbxx match.
  EXPECT_EQ(list("base\\?.qbx*"), (std::vector<std::string>{"A.qbx", "b.QBX", "c.qbx", "d.qbxx"}));
  // "*.*" also matches names with no dot, such as noext, and returns "." and ".." first; Sub sorts
  // as "sub", between readme.txt and nothing after it.
  EXPECT_EQ(list("base\\*.*"), (std::vector<std::string>{".", "..", "A.qbx", "b.QBX", "c.qbx", "d.qbxx", "noext",
                                                         "readme.txt", "Sub"}));
  EXPECT_EQ(list("base\\README.TXT"), (std::vector<std::string>{"readme.txt"}));
}

TEST_F(Win32Find, ReportsSizesAndFolders) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("base\\readme.txt", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(FindNextFileA(h, &data));
  EXPECT_TRUE(FindClose(h));
  // After the handle is closed, both a second FindClose and FindNextFileA fail.
  EXPECT_FALSE(FindClose(h));  // already closed
  EXPECT_FALSE(FindNextFileA(h, &data));

  // A bare folder name finds the folder itself, with the name spelled as on disk.
  h = FindFirstFileA("base\\sub", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Sub");
  EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
}

TEST_F(Win32Find, FailuresSayWhy) {
  struct failure {
    const char* pattern;
    DWORD error;
  };
  // "base\\" with nothing after the separator counts as a missing file rather than a missing path.
  const failure cases[] = {
      {"base\\*.zip", ERROR_FILE_NOT_FOUND},
      {"nowhere\\*.qbx", ERROR_PATH_NOT_FOUND},
      {"..\\*", ERROR_PATH_NOT_FOUND},  // nothing outside the game tree
      {"/etc/*", ERROR_PATH_NOT_FOUND},
      {"base\\", ERROR_FILE_NOT_FOUND},
  };
  for (const failure& f : cases) {
    DWORD error = 0;
    EXPECT_TRUE(list(f.pattern, &error).empty()) << f.pattern;
    EXPECT_EQ(error, f.error) << f.pattern;
  }
  WIN32_FIND_DATAA data;
  // A null pattern fails with INVALID_HANDLE_VALUE.
  EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
}

}  // namespace
