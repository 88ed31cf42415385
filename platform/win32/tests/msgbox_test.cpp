/*
 * Checks MessageBoxA in non-interactive mode: with MOX_NONINTERACTIVE set to 1 by the fixture, it
 * returns the default button at once and writes the caption and the text to standard error,
 * turning code page 1250 text into UTF-8.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  // The last argument 1 overwrites any value already in the environment.
  void SetUp() override { setenv("MOX_NONINTERACTIVE", "1", 1); }
};

TEST_F(MessageBoxTest, NeverWaitsAndWritesCaptionAndTextToStandardError) {
  ::testing::internal::CaptureStderr();
  // "indítása" in code page 1250 (í = 0xED) reaches the terminal as UTF-8.
  int answer = MessageBoxA(nullptr, "Hiba a Kordax ind\xEDt\xE1sa k\xF6zben!", "Kordax", MB_OK);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, IDOK);
  EXPECT_NE(err.find("Kordax"), std::string::npos);
  EXPECT_NE(err.find("Hiba a Kordax ind\xC3\xADt\xC3\xA1sa k\xC3\xB6zben!"), std::string::npos);
}

TEST_F(MessageBoxTest, AnswersWithTheDefaultButton) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "q", "c", MB_YESNO), IDYES);
  // MB_DEFBUTTON2 makes the second button, No, the answer.
  EXPECT_EQ(MessageBoxA(nullptr, "q", "c", MB_YESNO | MB_DEFBUTTON2), IDNO);
  // Null text and caption are accepted.
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OKCANCEL | MB_ICONERROR), IDOK);
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
