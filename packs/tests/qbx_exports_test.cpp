/*
 * Checks the library's exported lookup: the version word and lookup under both the plain and
 * underscore-prefixed names, case-blind matching, the error box and null for unknown names, and
 * the joined list of the twenty procedure names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "packs/qbx_lib.h"

namespace {

TEST(QbxExports, VersionWordUnderBothNames) {
  EXPECT_EQ(qbx_getVersion(), qbx_version);
  EXPECT_EQ(_qbx_getVersion(), qbx_version);
}

TEST(QbxExports, LookupIgnoresCaseAndUnderscoreFormForwards) {
  qbx_proc fopen = qbx_getProcAddress("qbx_fopen");
  ASSERT_NE(fopen, nullptr);
  EXPECT_EQ(qbx_getProcAddress("QBX_FOPEN"), fopen);
  // The underscore form gives back the very pointer the plain lookup gave, so both reach one
  // table.
  EXPECT_EQ(_qbx_getProcAddress("Qbx_FOpen"), fopen);
  // The names the core binds, written as the core writes them.
  for (const char* name : {"qbx_getfilename", "qbx_existsfile", "qbx_setconsoleadd", "qbx_settemp", "qbx_clearlist",
                           "qbx_init", "qbx_setpass", "qbx_listingfiles", "qbx_fopen", "qbx_fclose", "qbx_fseek",
                           "qbx_ftell", "qbx_fsize", "qbx_freadln", "qbx_dirfiles"})
    EXPECT_NE(qbx_getProcAddress(name), nullptr) << name;
}

TEST(QbxExports, UnknownNameShowsTheBoxAndGivesNull) {
  // A trailing space, an unknown name and the empty string each miss. The box text is captured
  // from stderr.
  for (const char* name : {"qbx_fopen ", "qbx_nothing", ""}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qbx_getProcAddress(name), nullptr) << name;
    const std::string box = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find(std::string("Fatal Error!\nProcess, called '") + name + "' cannot be loaded."),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("qbx_lib.dll"), std::string::npos) << box;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(qbx_getProcAddress(nullptr), nullptr);
  ::testing::internal::GetCapturedStderr();
}

TEST(QbxExports, ProcListJoinsTheTwentyNames) {
  const std::string list = qbx_getProcList(", ");
  EXPECT_EQ(list.rfind("qbx_setTemp, qbx_setConsoleadd, qbx_init, ", 0), 0u) << list;
  // 14 is the length of ", qbx_dirfiles": 2 bytes of separator plus 12 of name.
  EXPECT_EQ(list.substr(list.size() - 14), ", qbx_dirfiles");
  size_t separators = 0;
  for (size_t at = list.find(", "); at != std::string::npos; at = list.find(", ", at + 1)) ++separators;
  // Twenty joined names have nineteen separators, so an empty separator shortens the list by 2 ×
  // 19 = 38 bytes.
  EXPECT_EQ(separators, 19u);
  EXPECT_EQ(std::string(_qbx_getProcList("")).size(), list.size() - 2 * 19);
}

TEST(QbxExports, ProcListStaysInsideItsBufferWithALongSeparator) {
  const std::string separator(1000, '#');
  const char* list = qbx_getProcList(separator.c_str());
  const size_t length = std::strlen(list);
  // Twenty names with 1000-byte separators would need about 19000 bytes, yet the list stays below
  // 4096.
  EXPECT_LT(length, 4096u);
  // Only whole names: the list ends with a name, not with a cut separator.
  EXPECT_EQ(std::string(list).rfind("qbx_", 0), 0u);
  EXPECT_NE(list[length - 1], '#');
  // A 5000-byte separator cannot fit even once before a second name, so only the first name
  // remains.
  EXPECT_EQ(std::string(qbx_getProcList(std::string(5000, '#').c_str())), "qbx_setTemp");
}

}  // namespace
