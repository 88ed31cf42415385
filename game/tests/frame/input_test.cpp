// The per-frame input step driving the player's car from the action keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/free_camera.h"
#include "core/world/obj_world.h"
#include "game/frame/input_step.h"
#include "game/shared/gui_bindings.h"
#include "game/tests/support/engine_tree.h"
#include "game/world/world_list.h"

namespace {

// A car that records what the input step asks of it.
struct recording_car : obj_world {
  std::vector<std::string> calls;
  recording_car() : obj_world(Vector3(0, 0, 0)) {}
  int getType() override { return OBJ_KDX_CAR; }
  void move(float v) override { calls.push_back("move " + std::to_string(static_cast<int>(v))); }
  void turn(float v) override { calls.push_back("turn " + std::to_string(static_cast<int>(v))); }
  void command(int code) override { calls.push_back("command " + std::to_string(code)); }
};

// A race under way: the menus away, the player's car in the race.
class Input : public EngineTree {
 protected:
  void SetUp() override {
    EngineTree::SetUp();
    screen.menu_active = 0;
    current_race.race_loaded = 1;
    current_race.player_car = &car_;
    for (const char* line : {"bind W _forward", "bind S _backward", "bind A _steerleft", "bind D _steerright",
                             "bind R _return", "bind E _shiftup", "bind Q _shiftdown", "bind C _cameranext",
                             "bind X _cameraprev"})
      _console_process(line);
  }
  void TearDown() override {
    gui = {};
    EngineTree::TearDown();
  }
  std::vector<std::string> frame() {
    car_.calls.clear();
    game_input_proc();
    return car_.calls;
  }

  recording_car car_;
};

using calls = std::vector<std::string>;

TEST_F(Input, HeldKeysDriveTheCarEveryFrame) {
  EXPECT_EQ(frame(), calls{});
  input.keydown['W'] = 1;
  EXPECT_EQ(frame(), calls{"move 1"});
  EXPECT_EQ(frame(), calls{"move 1"});  // held: the flag stays
  EXPECT_EQ(input.keydown['W'], 1);

  // Forward and backward together: +1 then -1 in one frame, and reversing
  // levels the camera's pitch.
  camera_.pitch = 0.7f;
  input.keydown['S'] = 1;
  EXPECT_EQ(frame(), (calls{"move 1", "move -1"}));
  EXPECT_EQ(camera_.pitch, 0.0f);

  input.keydown['W'] = input.keydown['S'] = 0;
  input.keydown['A'] = 1;
  EXPECT_EQ(frame(), calls{"turn -1"});
  input.keydown['D'] = 1;
  EXPECT_EQ(frame(), (calls{"turn -1", "turn 1"}));
  input.keydown['A'] = 0;
  EXPECT_EQ(frame(), calls{"turn 1"});
  EXPECT_EQ(input.keydown['D'], 1);
}

TEST_F(Input, OneShotActionsSendTheirCommandOncePerPress) {
  for (int key : {'R', 'E', 'Q', 'C', 'X'}) input.keydown[key] = 1;
  input.keydown['W'] = 1;
  // In order: return, gear up, gear down, camera next, camera previous, then
  // the held actions.
  EXPECT_EQ(frame(), (calls{"command " + std::to_string(CMD_CARRETURN), "command " + std::to_string(CMD_GEAR_UP),
                            "command " + std::to_string(CMD_GEAR_DOWN), "command " + std::to_string(CMD_CAMERA_NEXT),
                            "command " + std::to_string(CMD_CAMERA_PREV), "move 1"}));
  for (int key : {'R', 'E', 'Q', 'C', 'X'}) EXPECT_EQ(input.keydown[key], 0) << key;
  EXPECT_EQ(frame(), calls{"move 1"});  // the presses were taken

  // Both gear actions on one key: a press shifts up only.
  _console_process("bind E _shiftdown");
  ASSERT_EQ(action_key(ACTION_SHIFTUP), 'E');
  ASSERT_EQ(action_key(ACTION_SHIFTDOWN), 'E');
  input.keydown['W'] = 0;
  input.keydown['E'] = 1;
  EXPECT_EQ(frame(), calls{"command " + std::to_string(CMD_GEAR_UP)});
  EXPECT_EQ(frame(), calls{});
}

TEST_F(Input, NothingReachesTheCarWithoutOneOrWithTheMenuOpen) {
  // With the menu open the keys are left alone.
  screen.menu_active = 1;
  input.keydown['W'] = input.keydown['E'] = 1;
  EXPECT_EQ(frame(), calls{});
  EXPECT_EQ(input.keydown['E'], 1);

  // Without a car a one-shot press is still taken, a held key stays marked.
  screen.menu_active = 0;
  current_race.player_car = nullptr;
  camera_.pitch = 0.5f;
  input.keydown['S'] = 1;
  game_input_proc();
  EXPECT_TRUE(car_.calls.empty());
  EXPECT_EQ(input.keydown['E'], 0);
  EXPECT_EQ(input.keydown['W'], 1);
  EXPECT_EQ(camera_.pitch, 0.5f);

  // The car comes back: the held keys drive it at once, the old press is gone.
  current_race.player_car = &car_;
  EXPECT_EQ(frame(), (calls{"move 1", "move -1"}));
}

// Press and release both arrive before the frame that reads them, as a quick
// tap does at a low frame rate: the frame sees the press once, then the key
// is up.
TEST_F(Input, APressShorterThanAFrameIsSeenOnce) {
  const struct {
    int key;
    calls first_frame;
  } taps[] = {
      {'W', {"move 1"}},
      {'A', {"turn -1"}},
      {'E', {"command " + std::to_string(CMD_GEAR_UP)}},
      {'C', {"command " + std::to_string(CMD_CAMERA_NEXT)}},
  };
  for (const auto& t : taps) {
    key_event(t.key);
    key_release(t.key);
    EXPECT_EQ(frame(), t.first_frame) << char(t.key);
    EXPECT_EQ(input.keydown[t.key], 0) << char(t.key);
    EXPECT_EQ(frame(), calls{}) << char(t.key);
  }

  // A press that a frame has read ends with its release at once.
  key_event('W');
  EXPECT_EQ(frame(), calls{"move 1"});
  key_release('W');
  EXPECT_EQ(input.keydown['W'], 0);

  // Pressed again before the frame: the key is down, and stays down.
  key_event('W');
  key_release('W');
  key_event('W');
  EXPECT_EQ(frame(), calls{"move 1"});
  EXPECT_EQ(frame(), calls{"move 1"});
  key_release('W');
  EXPECT_EQ(frame(), calls{});
}

TEST_F(Input, AClickShorterThanAFrameReachesTheMenu) {
  static std::vector<int> clicks;
  clicks.clear();
  gui.menuproc = [](int button) { clicks.push_back(button); };
  screen.menu_active = 1;
  for (int button : {1, 2}) {
    key_event(button);
    key_release(button);
    frame();
    EXPECT_EQ(input.keydown[button], 0) << button;
    frame();
  }
  EXPECT_EQ(clicks, (std::vector<int>{0, 1}));

  // With the menu hidden a click is not the menu's; once released it is gone
  // and does not reach the menu when it opens.
  screen.menu_active = 0;
  key_event(1);
  key_release(1);
  frame();
  screen.menu_active = 1;
  frame();
  EXPECT_EQ(clicks.size(), 2u);
}

// The menus take a click where it was pressed, however far the pointer has
// moved before the frame that reads it; a press that came without a point
// goes where the pointer is.
TEST_F(Input, TheMenusTakeAClickWhereItWasPressed) {
  static calls seen;
  seen.clear();
  gui.updatecursor = [](int x, int y) { seen.push_back("at " + std::to_string(x) + "," + std::to_string(y)); };
  gui.menuproc = [](int button) { seen.push_back("click " + std::to_string(button)); };
  fake_engine_.sp.scale_x = fake_engine_.sp.scale_y = 0.5f;
  screen.menu_active = 1;
  mouse_press(1, 100, 50);
  key_release(1);
  frame();
  mouse_press(2, 10, 20);
  frame();
  key_release(2);
  key_event(1);
  key_release(1);
  frame();
  EXPECT_EQ(seen, (calls{"at 200,100", "click 0", "at 20,40", "click 1", "click 0"}));
}

}  // namespace
