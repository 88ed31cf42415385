// Message boxes where SDL's own box cannot show (the virtual screen has no
// core fonts and there is no dialog program, as on a plain desktop install):
// the layer's box, read back from the X server and answered with real keys
// and clicks. Each box is shown by a child process, as a game shows it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/tests/x_box_reader.h"
#include "platform/win32/win32_box_window.h"

namespace {

using picture = x_box_reader::picture;

picture expected_picture(const char* text, const std::vector<box_button_spec>& buttons, int focus) {
  const box_layout layout = box_lay_out(text, buttons);
  picture p{layout.width, layout.height, box_draw(layout, buttons, focus)};
  for (uint32_t& pixel : p.pixels) pixel &= 0xFFFFFF;
  return p;
}

// The answer of a child that shows one box: its exit status; -1 when it
// did not end within the guard (it is stopped).
int answer_of(pid_t child) {
  for (int i = 0; i < 3000; i++) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(20000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

pid_t show_box(const char* text, const char* caption, UINT type) {
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("MOX_NONINTERACTIVE");
    _exit(MessageBoxA(nullptr, text, caption, type));
  }
  return child;
}

const std::vector<box_button_spec> kOk = {{IDOK, "OK"}};
const std::vector<box_button_spec> kOkCancel = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
const std::vector<box_button_spec> kYesNo = {{IDYES, "Yes"}, {IDNO, "No"}};
const std::vector<box_button_spec> kYesNoCancel = {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
const std::vector<box_button_spec> kRetryCancel = {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};

struct box_case {
  const char* what;
  const char* text;
  UINT type;
  const std::vector<box_button_spec>& buttons;
  int focus;  // the default button's place
  // What the player does once the box shows as expected.
  std::function<void(x_box_reader&, const box_case&)> act;
  int answer;
};

const char* const kCaption = "Box test";

TEST(OwnMessageBox, ShowsItsTextAndButtonsAndTakesThePlayersAnswer) {
  x_box_reader x;
  ASSERT_TRUE(x.ready());
  const char* hungarian =
      "Hiba a Kordax ind\xEDt\xE1sa k\xF6zben!\n\nSajnos nem siker\xFClt l\xE9trehozni a DirectX9 fel\xFCletet!\n"
      "Pr\xF3\x62\xE1ld meg OpenGL m\xF3\x64\x62\x61n ind\xEDtani! A line long enough to be wrapped at its blanks, "
      "since no box should be wider than the screen it stands on, nor cut its text.";
  const box_case cases[] = {
      {"Enter takes OK", "Could not create sound buffer.", MB_OK | MB_ICONERROR, kOk, 0,
       [](x_box_reader& x, const box_case&) { x.key(XK_Return); }, IDOK},
      {"Enter takes the second button when it is the default", "Save the changes?", MB_YESNOCANCEL | MB_DEFBUTTON2,
       kYesNoCancel, 1, [](x_box_reader& x, const box_case&) { x.key(XK_Return); }, IDNO},
      {"Esc takes Cancel", "Go on?", MB_OKCANCEL, kOkCancel, 0,
       [](x_box_reader& x, const box_case&) { x.key(XK_Escape); }, IDCANCEL},
      {"Esc does nothing without Cancel; Tab moves the focus", "Quit?", MB_YESNO, kYesNo, 0,
       [](x_box_reader& x, const box_case& c) {
         x.key(XK_Escape);
         x.key(XK_Tab);
         const picture moved = expected_picture(c.text, c.buttons, 1);
         EXPECT_EQ(x.read_until(kCaption, moved), moved) << "the focus frame moves to No";
         x.key(XK_Return);
       },
       IDNO},
      {"a click takes a button", "The pack could not be read.", MB_RETRYCANCEL, kRetryCancel, 0,
       [](x_box_reader& x, const box_case& c) {
         const box_rect cancel = box_lay_out(c.text, c.buttons).buttons[1];
         x.click(kCaption, cancel.x + cancel.w / 2, cancel.y + cancel.h / 2);
       },
       IDCANCEL},
      {"long text wraps; Space takes OK", hungarian, MB_OK, kOk, 0,
       [](x_box_reader& x, const box_case&) { x.key(XK_space); }, IDOK},
  };
  for (const box_case& c : cases) {
    SCOPED_TRACE(c.what);
    const pid_t child = show_box(c.text, kCaption, c.type);
    const picture expected = expected_picture(c.text, c.buttons, c.focus);
    const picture shown = x.read_until(kCaption, expected);
    EXPECT_EQ(shown.width, expected.width);
    EXPECT_EQ(shown.height, expected.height);
    EXPECT_TRUE(shown == expected) << "the box does not show its text and buttons";
    c.act(x, c);
    EXPECT_EQ(answer_of(child), c.answer);
    EXPECT_TRUE(x.gone(kCaption));
  }
}

TEST(OwnMessageBox, LaysOutTextOfEveryShape) {
  // Every line stays inside the box; a word longer than a line is cut, never
  // drawn past the edge; blank lines and a text without words keep their place.
  const std::string long_word(400, 'W');
  const struct {
    std::string text;
    size_t lines_at_least;
  } texts[] = {{"", 1}, {"one line", 1}, {"a\n\nb", 3}, {long_word, 2}, {"a " + long_word + " b", 3}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text.substr(0, 20));
    const box_layout layout = box_lay_out(t.text.c_str(), kYesNoCancel);
    EXPECT_GE(layout.lines.size(), t.lines_at_least);
    EXPECT_LE(layout.width, 600);
    EXPECT_GE(layout.buttons[0].x, 0);
    EXPECT_LE(layout.buttons[2].x + layout.buttons[2].w, layout.width);
    EXPECT_GE(layout.buttons[0].y, layout.strip_y);
    EXPECT_LE(layout.buttons[0].y + layout.buttons[0].h, layout.height);
  }
}

}  // namespace
