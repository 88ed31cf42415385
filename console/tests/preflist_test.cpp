/*
 * Tests of the settings-list helpers. They cover finding an entry by name in any case or by an
 * in-range decimal index, setters that ignore indexes outside the list, the readonly flag blocking
 * numeric writes, and string fields held to 254 characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/preflist.h"

namespace {

// The game keeps its lists for the whole run; the tests give theirs back.
struct owned_list {
  preflist list{};
  // Gives back the name and value arrays that preflist_create allocates with calloc.
  ~owned_list() {
    free(list.names);
    free(list.values);
  }
};

// Three entries, so the valid indexes are 0 to 2 and the number 3 is already outside.
void make_numeric(preflist& p) {
  preflist_create(p, 3);
  preflist_set(p, 0, "wnd_width", 640);
  preflist_set(p, 1, "wnd_height", 480);
  preflist_set(p, 2, "alphatest", 1);
}

TEST(Preflist, IndexByNameOrInRangeNumber) {
  owned_list owned;
  preflist& p = owned.list;
  make_numeric(p);
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"wnd_width", 0}, {"WND_HEIGHT", 1}, {"alphatest", 2}, {"2", 2}, {"0", 0},
      {"foo", -1},      {"3", -1},         {"-1", -1},       {"1x", -1}, {"", -1},
  };
  // "1x" fails because strtol stops at x, "" because nothing is read, and "3" and "-1" because
  // they fall outside the list.
  for (const auto& c : cases) EXPECT_EQ(preflist_index(p, c.name), c.index) << c.name;
  EXPECT_EQ(preflist_value_by_name(p, "ALPHATEST"), 1.0f);
  EXPECT_EQ(preflist_value_by_name(p, "foo"), -1.0f);
}

TEST(Preflist, SettersStayInsideTheList) {
  owned_list owned;
  preflist& p = owned.list;
  make_numeric(p);
  // "foo" gives index -1, which the setter rejects just as it rejects index 3.
  preflist_set_value(p, preflist_index(p, "foo"), 5);  // not a setting: nothing
  preflist_set_value(p, 3, 5);
  EXPECT_EQ(preflist_value(p, 0), 640.0f);
  preflist_set_value(p, 0, 800);
  EXPECT_EQ(preflist_value(p, 0), 800.0f);
  // A read outside the list gives 0.
  EXPECT_EQ(preflist_value(p, 99), 0.0f);
  p.readonly = 1;
  preflist_set_value(p, 0, 1);
  EXPECT_EQ(preflist_value(p, 0), 800.0f);
  char name[255];
  preflist_name(p, 1, name);
  EXPECT_STREQ(name, "wnd_height");
}

// Each field holds 255 bytes, so text of 400 characters is cut to 254 plus the terminator, and
// appending to a full field leaves it unchanged.
TEST(Preflist, StringValuesAreBoundedFields) {
  owned_list owned;
  preflist& s = owned.list;
  preflist_create_strings(s, 2);
  preflist_define_string(s, 0, "player_name", "default");
  preflist_define_string(s, 1, "renderer", "DirectX9");
  preflist_set_string(s, 1, std::string(400, 'r').c_str());
  EXPECT_EQ(strlen(preflist_string(s, 1)), 254u);
  for (int i = 0; i < 10; i++) preflist_string_append(s, 1, 'x');
  EXPECT_EQ(strlen(preflist_string(s, 1)), 254u);
  preflist_string_backspace(s, 0);
  EXPECT_STREQ(preflist_string(s, 0), "defaul");
  preflist_string_append(s, 0, 't');
  EXPECT_STREQ(preflist_string(s, 0), "default");
  // Index 2 equals the count, so the write is ignored and the read gives "".
  preflist_set_string(s, 2, "outside");
  EXPECT_STREQ(preflist_string(s, 2), "");
  EXPECT_EQ(preflist_index(s, "RENDERER"), 1);
}

}  // namespace
