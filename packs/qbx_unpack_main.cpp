// qbx_unpack: the pack library's helper program, in which UnRAR reads packs,
// so that a damaged pack that makes it crash or run wild takes only this
// program down. The library starts it from its own folder and sends it one
// request after another on standard input; it answers each on standard
// output (qbx_unpacker.h) and ends when its input ends.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "packs/qbx_procs.h"
#include "packs/qbx_unpacker.h"

namespace {

// One field of a request: the bytes up to a zero byte. False at the end of
// the input.
bool read_field(std::string& out) {
  out.clear();
  for (int c; (c = std::getchar()) != EOF;) {
    if (c == '\0') return true;
    out += static_cast<char>(c);
  }
  return false;
}

}  // namespace

int main() {
  std::string pack, name, password;
  for (int operation; (operation = std::getchar()) != EOF;) {
    if (!read_field(pack) || !read_field(name) || !read_field(password)) break;
    qbx_setpass(password.c_str());
    std::fill(password.begin(), password.end(), '\0');
    if (!qbx_unpacker_answer(static_cast<char>(operation), pack.c_str(), name.c_str(), 1)) break;
  }
  // Ended at once: what a leak checker would add on the way out is not the
  // library's concern.
  std::_Exit(0);
}
