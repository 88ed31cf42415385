#pragma once
// A game tree (test_tree.h) drawing into the recording engine: the fake
// engine and a camera are the game's, the clock is the test's, and the say
// lines start and end empty.
#include "core/free_camera.h"
#include "engine/tests/support/fake_engine.h"
#include "game/console/say_lines.h"
#include "game/tests/support/test_tree.h"

class EngineTree : public GameTree {
 protected:
  void SetUp() override {
    GameTree::SetUp();
    engine = &fake_engine_.record;
    camera = &camera_;
    sayline_init(&say_head, "sayline_t->root", 666, 1);
  }
  void TearDown() override {
    while (sayline_t* gone = say_head.next) {
      say_head.next = gone->next;
      delete gone;
    }
    engine = nullptr;
    camera = nullptr;
    GameTree::TearDown();
  }

  ::fake::engine fake_engine_;
  free_camera camera_;
};
