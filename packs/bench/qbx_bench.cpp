// Reading a 16 MiB entry through qbx_fopen against libunrar used directly,
// and listing a pack of 10 000 small entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unrar/dll.hpp>

#include "packs/qbx_lib.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t big_size = 16u << 20;

// Text-like data: compresses, but not to nothing.
std::string sample_data(size_t size) {
  static const char* words[] = {"vertex ", "0.125 ", "texture ", "wheel\r\n", "-42 ", "mesh ", "alpha ", "1 "};
  std::string data;
  data.reserve(size + 16);
  uint32_t seed = 12345;
  while (data.size() < size) {
    seed = seed * 1664525u + 1013904223u;
    data += words[seed >> 29];
    data += static_cast<char>('a' + (seed >> 8) % 26);
  }
  data.resize(size);
  return data;
}

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s (is `rar` installed?)\n", command.c_str());
    std::exit(1);
  }
}

// The game tree with base\big.qbx (one 16 MiB entry behind a few small ones)
// and base\many.qbx (10 000 small entries), made once and entered.
struct bench_tree {
  fs::path root = fs::temp_directory_path() / ("mox_packs_bench_" + std::to_string(::getpid()));
  qbx_packlist list{};
  template <typename P>
  static P proc(const char* name) {
    return reinterpret_cast<P>(qbx_getProcAddress(name));
  }

  bench_tree() {
    fs::remove_all(root);
    fs::create_directories(root / "base");
    const fs::path stage = root / "stage";
    for (int i = 0; i < 8; ++i) write(stage / "big" / "data" / ("small" + std::to_string(i) + ".txt"), "small");
    write(stage / "big" / "data" / "big.bin", sample_data(big_size));
    run("cd '" + (stage / "big").string() + "' && rar a -idq -ma5 -m3 '" + (root / "base" / "big.qbx").string() +
        "' data/small0.txt data/small1.txt data/small2.txt data/small3.txt data/small4.txt data/small5.txt "
        "data/small6.txt data/small7.txt data/big.bin >/dev/null");
    for (int i = 0; i < 10000; ++i)
      write(stage / "many" / "maps" / ("track" + std::to_string(i) + ".ms3d"), "entry " + std::to_string(i));
    run("cd '" + (stage / "many").string() + "' && rar a -idq -ma5 -m3 -r '" + (root / "base" / "many.qbx").string() +
        "' maps >/dev/null");
    fs::remove_all(stage);
    fs::current_path(root);
    proc<qbx_clearlist_proc>("qbx_clearlist")(&list);
    list.folder = "base\\";
    list.extension = "qbx";
    proc<qbx_init_proc>("qbx_init")(&list);
  }
  ~bench_tree() {
    fs::current_path("/");
    fs::remove_all(root);
  }
};

bench_tree& tree() {
  static bench_tree t;
  return t;
}

void BM_QbxFopen16MiB(benchmark::State& state) {
  auto fopen = bench_tree::proc<qbx_fopen_proc>("qbx_fopen");
  auto fclose = bench_tree::proc<qbx_fclose_proc>("qbx_fclose");
  tree();  // made before the clock runs
  for (auto _ : state) {
    qbx_file* f = fopen("data\\big.bin", &tree().list);
    if (f->size != static_cast<int>(big_size)) state.SkipWithError("entry not read");
    benchmark::DoNotOptimize(f->data);
    fclose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big_size));
}

struct direct_capture {
  unsigned char* buf;
  size_t size, pos;
};

int CALLBACK direct_callback(UINT msg, LPARAM user, LPARAM p1, LPARAM p2) {
  auto* cap = reinterpret_cast<direct_capture*>(user);
  if (msg == UCM_PROCESSDATA && cap->pos + static_cast<size_t>(p2) <= cap->size) {
    std::memcpy(cap->buf + cap->pos, reinterpret_cast<void*>(p1), static_cast<size_t>(p2));
    cap->pos += static_cast<size_t>(p2);
  }
  return 0;
}

// The same entry extracted to memory with libunrar and nothing else.
void BM_UnrarDirect16MiB(benchmark::State& state) {
  tree();
  std::string path = "base/big.qbx";
  for (auto _ : state) {
    RAROpenArchiveDataEx open{};
    open.ArcName = path.data();
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchiveEx(&open);
    direct_capture cap{nullptr, 0, 0};
    RARSetCallback(h, direct_callback, reinterpret_cast<LPARAM>(&cap));
    RARHeaderData header{};
    while (RARReadHeader(h, &header) == ERAR_SUCCESS) {
      if (std::strcmp(header.FileName, "data/big.bin") == 0) {
        cap.size = header.UnpSize;
        cap.buf = static_cast<unsigned char*>(std::malloc(cap.size));
        RARProcessFile(h, RAR_TEST, nullptr, nullptr);
        break;
      }
      RARProcessFile(h, RAR_SKIP, nullptr, nullptr);
    }
    RARCloseArchive(h);
    if (cap.pos != big_size) state.SkipWithError("entry not read");
    benchmark::DoNotOptimize(cap.buf);
    std::free(cap.buf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big_size));
}

void BM_ListingPackOf10000(benchmark::State& state) {
  auto listing = bench_tree::proc<qbx_listingfiles_proc>("qbx_listingfiles");
  tree();
  for (auto _ : state) {
    file_listing rec{nullptr, 0, "ms3d", "maps\\"};
    listing(qbx_list_packs, &rec, &tree().list);
    if (rec.count != 10000) state.SkipWithError("wrong count");
    std::free(rec.names);
  }
}

void BM_CountPackOf10000(benchmark::State& state) {
  auto getfiles = bench_tree::proc<qbx_getfiles_proc>("qbx_getfiles");
  auto init = bench_tree::proc<qbx_init_proc>("qbx_init");
  tree();
  for (auto _ : state) {
    init(&tree().list);
    if (getfiles(&tree().list, 1) != 10001) state.SkipWithError("wrong count");  // and the folder entry
  }
}

BENCHMARK(BM_QbxFopen16MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnrarDirect16MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingPackOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPackOf10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
