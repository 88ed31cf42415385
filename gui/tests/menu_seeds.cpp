// Writes the starting corpus of gui_menu_fuzzer into the folder given: menu
// files with every item kind and key, and broken ones.
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Starts with a root block up to its first "}\n", which the fuzzer hands to init, then uses every
// item kind and key, defines, a percent sign in showMessage, and an item after #end that is never
// read.
const char* const kFullMenu =
    " menuID 0\n pos 0 0\n size 1024 32\n caption \"Kordax %.0f\" wnd_width\n}\n"
    "// the main menu\n"
    "#define TEX_BACK 1\n#define MENU_MAIN 1\n"
    "showMessage \"^3menu loaded 100%\"\n"
    "itemDef background\n{\n menuID MENU_MAIN\n pos 0 0\n size 1024 768\n backNormal TEX_BACK\n backSel 2\n}\n"
    "itemDef caption\n{\n menuID MENU_MAIN\n pos 100 100\n size 200 30\n font 0\n align center\n"
    " caption \"Volume %.2f %g\" snd_volume aa_lines\n btnLeft \"/seta aa_lines 1\" /savecfg\n"
    " btnLeft_open 2\n btnRight_open 5 popup\n enparam snd_menu 1 3\n enparam_op OP_EQUAL\n"
    " backch 4 aa_lines 1 snd_volume 0.5\n backch_op OP_GEQUAL OP_LESS\n backNormal 1\n backSel 2\n}\n"
    "itemDef text\n{\n menuID 1\n pos 100 140\n size 200 30\n strid player_name\n mask \"Name: %s\"\n"
    " btnRight_open 0 close_popup\n}\n"
    "itemDef keyinput\n{\n menuID 1\n pos 100 180\n size 200 30\n cKey GAMEKEY_FORWARD\n mask \"%s\"\n}\n"
    "itemDef textinput\n{\n menuID 1\n pos 100 220\n size 200 30\n strID player_name\n maxLength 20\n"
    " mask \"%-10s\"\n}\n"
    "itemDef gauge\n{\n menuID 2\n pos 100 100\n size 200 20\n optID snd_volume\n gaugeMin 0\n gaugeMax 1\n"
    " gaugeBase 0.5\n mask \"%.2f\"\n click /apply\n click_open 1\n backNormal 1\n backSel 2\n}\n"
    "itemDef filelist\n{\n menuID 2\n pos 100 150\n size 300 200\n strID lastrace\n filesPerPage 2\n"
    " itemHeight 20 4\n scrollWidth 16\n filelist_params races\\ dat\n filetype both\n backNormal 1\n"
    " backSel 2\n backScrollNormal 3\n backScrollSel 4\n click /loadrace\n}\n"
    "#undef\n#end\nitemDef caption\n{\n menuID 1\n}\n";

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the corpus folder, is taken; otherwise the usage line is printed and the
  // exit status is 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // A copy of kFullMenu with each "\n" turned into "\r\n"; it holds no "}\n", so the fuzzer gives
  // it an empty root and reads all of it as the menu.
  std::string crlf;
  for (const char* p = kFullMenu; *p; ++p) crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
  // Each seed after the first two opens with " menuID 1\n}\n" as its root, then seeds one broken
  // shape: no closing brace, a 400-byte mask, a quoted setting name, zero or negative sizes, or an
  // unknown kind with incomplete defines.
  const std::vector<std::string> seeds = {
      kFullMenu,
      crlf,
      " menuID 1\n}\nitemDef caption\n{\n menuID 1\n caption \"%f %f %f %f %f\"\n",  // no closing brace
      " menuID 1\n}\nitemDef text\n{\n  pos  1  2\n mask \"" + std::string(400, 'x') + "\"\n}\n",
      " menuID 1\n}\nitemDef gauge\n{\n menuID 1\n optID \"a b\"\n size 0 0\n gaugeMax 0\n}\n",
      " menuID 1\n}\nitemDef filelist\n{\n menuID 1\n filesPerPage -3\n itemHeight 0 0\n size 10 10\n}\n",
      " menuID 1\n}\nitemDef unknown\n{\n menuID 1\n}\n#define A\n#define\n",
  };
  int n = 0;
  for (const std::string& seed : seeds) {
    // Files are named menu_0.gui to menu_6.gui in the order of the list.
    const std::string path = std::string(argv[1]) + "/menu_" + std::to_string(n++) + ".gui";
    // Binary mode keeps "\r\n" bytes unchanged on every platform.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      std::perror(path.c_str());
      // Files already written stay in the folder.
      return 1;
    }
    std::fwrite(seed.data(), 1, seed.size(), f);
    std::fclose(f);
  }
  return 0;
}
