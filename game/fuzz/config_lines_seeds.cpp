// Seeds of config_lines_fuzzer: the demo tree's configuration and scripts,
// and the default configuration with the lines /savecfg writes after a
// player typed names with quotes and rebound an action.
#include "common/fuzz/demo_seeds.h"

int main(int argc, char** argv) {
  using namespace demo_seeds;
  return run(argc, argv, [](corpus& out) {
    const bytes defaults = read(tree() / "game" / "default.cfg");
    out.put("default.cfg", defaults);
    for (const auto& f : files("scripts", ".cfg")) out.put("script_" + f.filename().string(), read(f));
    std::string saved(defaults.begin(), defaults.end());
    saved +=
        "\nsets player_name \"Jo\"\"e \"\"the\"\" driver\"\nsets r_r_name \"\"\"\"\n"
        "bind W \"_forward\"\nbind UpArrow \"_forward\"\nbind Q \"/say \"\"hi\"\"\"\n"
        "seta snd_volume 55.5\nseta wnd_width 800\ntoggle aa_lines\nunbind X\n";
    out.put("saved.cfg", text(saved));
  });
}
