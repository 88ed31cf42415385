// A stand-in for the helper program qbx_unpack. While the file named by
// QBX_STALLS holds a number above 0, each start takes one off, takes the
// first byte of the request and then never answers (nor ends when its input
// does); otherwise it becomes the real helper named by QBX_REAL_UNPACK.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

int main(int, char** argv) {
  const char* stalls = std::getenv("QBX_STALLS");
  const char* real = std::getenv("QBX_REAL_UNPACK");
  int left = 0;
  if (stalls) std::ifstream(stalls) >> left;
  if (left > 0) {
    std::ofstream(stalls) << left - 1;
    char first;
    if (::read(0, &first, 1) < 0) return 1;
    for (;;) ::pause();
  }
  if (real) ::execv(real, argv);
  return 1;
}
