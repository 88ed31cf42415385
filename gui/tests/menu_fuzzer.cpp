// Any bytes as a menu file: parsed behind the recording host, then drawn and
// clicked on a few levels and cursor positions. Nothing may read or write
// outside the library's fields, the settings lists or the listing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/tests/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host = fake_host{};
  host.files = {"one", "two", "three"};
  install_fake_host();
  const gui_procs gui = gui_procs::bind();

  // The root block and the menu file both come from the input, split after
  // the first closing brace line.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find("}\n");
  menu_file root(split == std::string::npos ? std::string() : text.substr(0, split + 2));
  menu_file menu(split == std::string::npos ? text : text.substr(split + 2));
  gui.init(&root.file);
  gui.addmenu(&menu.file);

  const int cursors[][2] = {{0, 0}, {100, 100}, {512, 384}, {-5, 2000}};
  for (int level : {-1, 0, 1, 2}) {
    gui.setmenulevel(level, level == 2 ? 1 : -1);
    for (const auto& c : cursors) {
      gui.updatecursor(c[0], c[1]);
      host.blink = c[0] & 1;
      gui.draw();
      gui.menuproc(0);
      gui.menuproc(1);
      host.clear_records();
    }
  }
  return 0;
}
