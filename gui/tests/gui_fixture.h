#pragma once
// A started menu library behind the recording host, with helpers that write
// menu files.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "gui/tests/fake_host.h"

// "itemDef <kind>" followed by its block, one key line per entry (each written
// with the leading space block lines have) and the closing brace.
inline std::string item_def(const std::string& kind, std::initializer_list<std::string> keys) {
  std::string text = "itemDef " + kind + "\n{\n";
  for (const std::string& key : keys) text += " " + key + "\n";
  return text + "}\n";
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = fake_host{};
    install_fake_host();
    gui = gui_procs::bind();
    // The root caption stays out of the way on a level of its own.
    menu_file root(" menuID 99\n}\n");
    gui.init(&root.file);
    gui.setmenulevel(1, -1);
    host.clear_records();
  }

  void load(const std::string& text) {
    menu_file file(text);
    gui.addmenu(&file.file);
  }

  void cursor(int x, int y) { gui.updatecursor(x, y); }

  // Draws the live items and returns the recorded texts.
  const std::vector<drawn_text>& draw() {
    host.clear_records();
    gui.draw();
    return host.texts;
  }

  // Draws and returns the slots of the rectangles drawn.
  std::vector<int> drawn_slots() {
    draw();
    std::vector<int> slots;
    for (const drawn_rect& r : host.rects) slots.push_back(r.slot);
    return slots;
  }

  void click(int button) {
    host.clear_records();
    gui.menuproc(button);
  }

  gui_procs gui{};
};
