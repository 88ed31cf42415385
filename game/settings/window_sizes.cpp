/*
 * Works out which windows a renderer can open and what the Settings page, a save and a failed
 * start tell the player about it. The display's size and modes come from the Windows display
 * settings, the modes read once. What each renderer opens is asked of the engine through the core
 * and kept per case-folded name. window_size_warning_draw shows the display warning first, and the
 * renderer's warning only when the size fits the display. window_setting_refusal and
 * start_failure_hint use the same cached engine answer.
 */
#include "game/settings/window_sizes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "common/text_utils.h"
#include "core/core_mox2.h"
#include "engine/mox23.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"

namespace {

// Eight sizes at most, four to a line, so a warning lists them on two lines at most.
constexpr size_t kSizesShown = 8;
constexpr int kSizesPerLine = 4;

// A mode matches only when width, height and refresh rate are all equal.
bool listed(const std::vector<window_mode>& modes, window_mode m) {
  return std::any_of(modes.begin(), modes.end(), [m](const window_mode& l) {
    return l.width == m.width && l.height == m.height && l.refresh == m.refresh;
  });
}

// The sizes listed at the refresh rate, the nearest to the one asked for
// first, at most kSizesShown, then smallest first.
std::vector<window_mode> nearest_sizes(const std::vector<window_mode>& modes, window_mode wanted) {
  // Only modes at exactly the wanted refresh rate count. Distance is the width gap plus the height
  // gap, and the stable sort keeps the engine's order among equal distances.
  std::vector<window_mode> sizes;
  for (const window_mode& m : modes)
    if (m.refresh == wanted.refresh) sizes.push_back(m);
  // Wanting 1366 x 768: 1360 x 768 is 6 away, 1280 x 720 is 86 + 48 = 134.
  auto distance = [wanted](const window_mode& m) { return std::abs(m.width - wanted.width) + std::abs(m.height - wanted.height); };
  std::stable_sort(sizes.begin(), sizes.end(), [&](const window_mode& a, const window_mode& b) { return distance(a) < distance(b); });
  // The list is cut after sorting by distance, so the eight kept are the nearest; the sort below
  // only reorders them, by width and then height.
  if (sizes.size() > kSizesShown) sizes.resize(kSizesShown);
  std::sort(sizes.begin(), sizes.end(), [](const window_mode& a, const window_mode& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return sizes;
}

std::string size_text(window_mode m) { return std::to_string(m.width) + " x " + std::to_string(m.height); }

}  // namespace

bool renderer_is_direct3d(const char* renderer) {
  // Only the first eight characters are compared, in any case, so "directx9_noshader" counts too.
  // A null or shorter name does not.
  constexpr size_t kFamily = 8;  // "DirectX9", with or without "_noshader" after it
  if (!renderer || strlen(renderer) < kFamily) return false;
  const std::string family(renderer, kFamily);
  return str_equal_nocase(family.c_str(), "DirectX9");
}

const char* other_renderer(const char* renderer) {
  // A null name counts as not Direct3D, so it gets "DirectX9".
  return renderer_is_direct3d(renderer) ? "OpenGL" : "DirectX9";
}

window_mode display_size() {
  DEVMODEA desktop = {};
  // This reads the desktop's stored mode. On failure 0 x 0 comes back, which window_fits_display
  // takes as nothing to go by.
  if (!EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &desktop)) return {0, 0, 0};
  return {int(desktop.dmPelsWidth), int(desktop.dmPelsHeight), int(desktop.dmDisplayFrequency)};
}

const std::vector<window_mode>& display_modes() {
  // A function-local static, so the modes are enumerated on the first call only. The loop ends at
  // the first index Windows refuses. Colour depth is not kept, so modes that differ only in depth
  // give equal entries.
  static const std::vector<window_mode> modes = [] {
    std::vector<window_mode> found;
    DEVMODEA m = {};
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &m); ++i)
      found.push_back({int(m.dmPelsWidth), int(m.dmPelsHeight), int(m.dmDisplayFrequency)});
    return found;
  }();
  return modes;
}

bool window_fits_display(window_mode wanted, bool fullscreen, window_mode display,
                         const std::vector<window_mode>& modes) {
  if (display.width <= 0 || display.height <= 0) return true;  // nothing to go by
  if (wanted.width <= display.width && wanted.height <= display.height) return true;
  // Full screen, a size larger than the desktop still fits when the display lists it at any
  // refresh rate.
  return fullscreen && std::any_of(modes.begin(), modes.end(), [wanted](const window_mode& m) {
           return m.width == wanted.width && m.height == wanted.height;
         });
}

std::vector<std::string> display_size_warning(window_mode wanted, bool fullscreen, window_mode display,
                                              const std::vector<window_mode>& modes) {
  if (window_fits_display(wanted, fullscreen, display, modes)) return {};
  // "^1" and "^7" pick the line colours. 2560 x 1440 on a 1920 x 1080 display gives "^12560 x 1440
  // is larger than the display (1920 x 1080):".
  return {"^1" + size_text(wanted) + " is larger than the display (" + size_text(display) + "):",
          "^7the game would open at " + size_text(display) + " instead."};
}

bool renderer_windows::opens(window_mode wanted) const { return any_size || listed(modes, wanted); }

const renderer_windows& renderer_window_modes(const char* renderer) {
  // std::map never moves its elements, so the references handed out stay valid as renderers are
  // added. unanswered keeps the default, any size.
  static std::map<std::string, renderer_windows> answered;
  static const renderer_windows unanswered;
  const std::string name = str_fold_case(renderer);
  if (const auto found = answered.find(name); found != answered.end()) return found->second;
  // A null buffer asks only for the count. A negative count means any size, but MOX23_NO_RENDERER
  // is checked first and is not cached.
  const int32_t count = core_engine_window_modes(name.c_str(), nullptr, 0);
  if (count == MOX23_NO_RENDERER) return unanswered;  // asked again once an engine answers
  renderer_windows opens;
  opens.any_size = count < 0;
  if (count > 0) {
    std::vector<mox23_window_mode> modes(static_cast<size_t>(count));
    // The second call fills at most count modes. Its result is clamped to 0..count, so a shorter
    // answer trims the list. A count of 0 gives no modes and not any_size: the renderer opens
    // nothing.
    const int32_t listed = core_engine_window_modes(name.c_str(), modes.data(), count);
    modes.resize(static_cast<size_t>(std::clamp(listed, 0, count)));
    for (const mox23_window_mode& m : modes) opens.modes.push_back({m.width, m.height, m.refresh});
  }
  return answered[name] = opens;
}

std::vector<std::string> window_size_warning(const char* renderer, window_mode wanted, const renderer_windows& opens) {
  if (opens.opens(wanted)) return {};
  std::vector<std::string> lines;
  char first[160];
  // snprintf cuts this line at 159 characters.
  snprintf(first, sizeof first, "^1%s cannot open %s at %i Hz: the game would not start.", renderer,
           size_text(wanted).c_str(), wanted.refresh);
  lines.push_back(first);
  const std::vector<window_mode> sizes = nearest_sizes(opens.modes, wanted);
  if (sizes.empty()) {
    lines.push_back("^7It opens no window at that rate here: choose OpenGL.");
    return lines;
  }
  std::string line = "^7It opens";
  // A new "^7" line starts after every fourth size, with commas between sizes and a full stop
  // after the last. Five sizes give "^7It opens A, B, C, D," and then "^7E.".
  for (size_t i = 0; i < sizes.size(); i++) {
    if (i > 0 && i % kSizesPerLine == 0) {
      lines.push_back(line);
      line = "^7";
    } else {
      line += " ";
    }
    line += size_text(sizes[i]) + (i + 1 < sizes.size() ? "," : ".");
  }
  lines.push_back(line);
  return lines;
}

std::string window_setting_refusal(const char* renderer, window_mode wanted) {
  // A renderer the engine does not answer for opens any size, so it gives "" and the save goes
  // ahead.
  if (renderer_window_modes(renderer).opens(wanted)) return "";
  return std::string(renderer) + " cannot open " + size_text(wanted) + " at " + std::to_string(wanted.refresh) +
         " Hz: the game would not start with it";
}

void window_size_warning_draw(const char* renderer, window_mode wanted, bool fullscreen) {
  // Drawn only while the menu is up at the Settings level; gui.getmenulevel may be unbound.
  if (!screen.menu_active || !gui.getmenulevel || gui.getmenulevel() != MENU_LEVEL_SETTINGS) return;
  std::vector<std::string> lines = display_size_warning(wanted, fullscreen, display_size(), display_modes());
  // The renderer's own limits, when the size fits the display.
  if (lines.empty()) lines = window_size_warning(renderer, wanted, renderer_window_modes(renderer));
  // The lines are drawn from y 556, 20 apart, at x 540.
  float y = 556;
  for (const std::string& line : lines) {
    engine->text->draw_text(1, 540, y, line.c_str(), 0);
    y += 20;
  }
}

std::string start_failure_hint(const char* renderer, window_mode wanted, const renderer_windows& opens) {
  std::string hint;
  // The first line is given only when the window size is why the start failed.
  if (!opens.opens(wanted))
    hint += std::string(renderer) + " opens no window of " + size_text(wanted) + " at " +
            std::to_string(wanted.refresh) + " Hz here.\n";
  const std::string other = other_renderer(renderer);
  hint += "To start with " + other + ", give it on the command line:\n"
          "    ./kordax_earlycut sets renderer " + other + "\n"
          "(scripts/run.sh sets renderer " + other + " from the source folder), then choose the renderer and\n"
          "the window on the Settings page and save them.\n";
  return hint;
}
