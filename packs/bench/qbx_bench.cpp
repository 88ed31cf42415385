// The pack library against libunrar called directly in this process, on
// the same packs: finding and listing a pack, looking an entry up (the last
// one, and a name the pack does not hold), reading an entry into memory and
// extracting it into the scratch file. Three packs, made with `rar` on the
// first run and kept beside this program: 10 000 and 100 000 small entries,
// and one of a 50 MiB entry behind a few small ones.
//
// On a shared machine, compare with
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// The library's figures include its helper program, which runs UnRAR.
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
#include <vector>

#include "common/bench/bench_setup.h"
#include "packs/qbx_lib.h"
#include "packs/tests/qbx_api.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kBigSize = 50u << 20;

struct pack_kind {
  const char* folder;  // the game folder holding the pack, e.g. "p10k\"
  int entries;         // small entries, or 0 for the pack of the big entry
  const char* last;    // the entry a lookup and a read look for
};

const pack_kind kPacks[] = {
    {"p10k\\", 10000, "maps\\track9999.ms3d"},
    {"p100k\\", 100000, "maps\\track99999.ms3d"},
    {"big\\", 0, "data\\big.bin"},
};
constexpr const char* kMissing = "maps\\no_such_track.ms3d";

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

fs::path disk_path(const pack_kind& kind) {
  std::string folder = kind.folder;
  folder.pop_back();
  return fs::path(folder) / "bench.qbx";
}

// Makes the pack in `tree` unless an earlier run made it.
void make_pack(const fs::path& tree, const pack_kind& kind) {
  const fs::path pack = tree / disk_path(kind);
  if (fs::exists(pack)) return;
  std::fprintf(stderr, "making %s...\n", pack.c_str());
  const fs::path stage = tree / "stage";
  fs::remove_all(stage);
  std::string files;
  if (kind.entries == 0) {
    for (int i = 0; i < 8; ++i) {
      write(stage / "data" / ("small" + std::to_string(i) + ".txt"), "small");
      files += " data/small" + std::to_string(i) + ".txt";
    }
    write(stage / "data" / "big.bin", sample_data(kBigSize));
    files += " data/big.bin";
  } else {
    for (int i = 0; i < kind.entries; ++i)
      write(stage / "maps" / ("track" + std::to_string(i) + ".ms3d"), "entry " + std::to_string(i));
    files = " -r maps";
  }
  fs::create_directories(pack.parent_path());
  run("cd '" + stage.string() + "' && rar a -idq -ma5 -m3 '" + (pack.string() + ".part") + "'" + files + " >/dev/null");
  fs::rename(pack.string() + ".part", pack);
  fs::remove_all(stage);
}

int quiet(const char*, ...) { return 0; }

// The game tree of the three packs, beside this program, entered; the
// library set up as the core sets it up, one pack list per pack. A pack is
// made (on the first run) and found when a benchmark first needs it, so a
// run of some of the benchmarks makes only the packs they read.
struct bench_tree {
  qbx_api qbx;
  qbx_packlist lists[3]{};
  fs::path root = fs::read_symlink("/proc/self/exe").parent_path() / "packs_bench_tree";
  bool found[3] = {};

  bench_tree() {
    fs::create_directories(root);
    fs::current_path(root);
    qbx.setConsoleadd(quiet);
    qbx.setTemp("cache.tmp", "");
    qbx.setpass("");
  }
  void ready(int i) {
    if (found[i]) return;
    make_pack(root, kPacks[i]);
    find(i);
    found[i] = true;
  }
  void find(int i) {
    qbx_packlist& list = lists[i];
    std::free(list.packs);
    qbx.clearlist(&list);
    list.folder = kPacks[i].folder;
    list.extension = "qbx";
    qbx.init(&list);
  }
};

bench_tree& tree() {
  static bench_tree t;
  return t;
}

// The pack of the benchmark's argument, made and found.
void pack_ready(const benchmark::State& state) { tree().ready(static_cast<int>(state.range(0))); }

const pack_kind& kind_of(const benchmark::State& state) { return kPacks[state.range(0)]; }
qbx_packlist& list_of(const benchmark::State& state) { return tree().lists[state.range(0)]; }

// ---- libunrar directly ----

// Entry names compared as the library compares them: ASCII case and the two
// separators alike.
bool same_name(const char* stored, const char* wanted) {
  for (;; ++stored, ++wanted) {
    char a = *stored == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(*stored)));
    char b = *wanted == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(*wanted)));
    if (a != b) return false;
    if (a == '\0') return true;
  }
}

struct direct_archive {
  HANDLE handle = nullptr;
  direct_archive(const pack_kind& kind, unsigned mode, UNRARCALLBACK callback = nullptr, void* user = nullptr) {
    std::string path = disk_path(kind).string();
    RAROpenArchiveDataEx open{};
    open.ArcName = path.data();
    open.OpenMode = mode;
    handle = RAROpenArchiveEx(&open);
    if (handle && callback) RARSetCallback(handle, callback, reinterpret_cast<LPARAM>(user));
  }
  ~direct_archive() {
    if (handle) RARCloseArchive(handle);
  }
  // Walks to the entry; false at the end.
  bool seek(const char* name, RARHeaderDataEx& header) {
    while (RARReadHeaderEx(handle, &header) == ERAR_SUCCESS) {
      if (same_name(header.FileName, name)) return true;
      RARProcessFile(handle, RAR_SKIP, nullptr, nullptr);
    }
    return false;
  }
};

struct direct_capture {
  unsigned char* buf = nullptr;
  size_t size = 0, pos = 0;
};

int CALLBACK direct_callback(UINT msg, LPARAM user, LPARAM p1, LPARAM p2) {
  auto* cap = reinterpret_cast<direct_capture*>(user);
  if (msg == UCM_PROCESSDATA && cap->pos + static_cast<size_t>(p2) <= cap->size) {
    std::memcpy(cap->buf + cap->pos, reinterpret_cast<void*>(p1), static_cast<size_t>(p2));
    cap->pos += static_cast<size_t>(p2);
  }
  return 0;
}

uint64_t unpacked_size(const RARHeaderDataEx& header) { return uint64_t{header.UnpSizeHigh} << 32 | header.UnpSize; }

// ---- listing: every entry's name and size ----

void BM_List_Library(benchmark::State& state) {
  pack_ready(state);
  for (auto _ : state) {
    tree().find(static_cast<int>(state.range(0)));
    if (list_of(state).numPacks != 1 || list_of(state).packs[0].numEntries < kind_of(state).entries)
      state.SkipWithError("wrong count");
  }
}

void BM_List_Unrar(benchmark::State& state) {
  pack_ready(state);
  static RARHeaderDataEx header;
  for (auto _ : state) {
    direct_archive arc(kind_of(state), RAR_OM_LIST);
    std::vector<std::pair<std::string, uint64_t>> entries;
    while (RARReadHeaderEx(arc.handle, &header) == ERAR_SUCCESS) {
      entries.emplace_back(header.FileName, unpacked_size(header));
      RARProcessFile(arc.handle, RAR_SKIP, nullptr, nullptr);
    }
    if (static_cast<int>(entries.size()) < kind_of(state).entries) state.SkipWithError("wrong count");
  }
}

// The menu library's file list of a pack's folder, once the packs are found.
void BM_ListingFiles_Library(benchmark::State& state) {
  pack_ready(state);
  for (auto _ : state) {
    file_listing rec{nullptr, 0, "ms3d", "maps\\"};
    tree().qbx.listingfiles(qbx_list_packs, &rec, &list_of(state));
    if (rec.count != kind_of(state).entries) state.SkipWithError("wrong count");
    std::free(rec.names);
  }
}

// ---- lookup: whether the pack holds the last entry, and a name it lacks ----

void lookup_library(benchmark::State& state, const char* name, int expected) {
  pack_ready(state);
  for (auto _ : state)
    if (tree().qbx.existsfile(name, &list_of(state)) != expected) state.SkipWithError("wrong answer");
}

void lookup_unrar(benchmark::State& state, const char* name, bool expected) {
  pack_ready(state);
  static RARHeaderDataEx header;
  for (auto _ : state) {
    direct_archive arc(kind_of(state), RAR_OM_LIST);
    if (arc.seek(name, header) != expected) state.SkipWithError("wrong answer");
  }
}

void BM_Lookup_Library(benchmark::State& state) { lookup_library(state, kind_of(state).last, 1); }
void BM_Lookup_Unrar(benchmark::State& state) { lookup_unrar(state, kind_of(state).last, true); }
void BM_Miss_Library(benchmark::State& state) { lookup_library(state, kMissing, 0); }
void BM_Miss_Unrar(benchmark::State& state) { lookup_unrar(state, kMissing, false); }

// ---- reading the last entry into memory ----

int64_t entry_size(const pack_kind& kind) { return kind.entries == 0 ? kBigSize : 0; }

void BM_Read_Library(benchmark::State& state) {
  pack_ready(state);
  const char* name = kind_of(state).last;
  for (auto _ : state) {
    qbx_file* f = tree().qbx.fopen(name, &list_of(state));
    if (f->state != qbx_state_open || (entry_size(kind_of(state)) && f->size != entry_size(kind_of(state))))
      state.SkipWithError("entry not read");
    benchmark::DoNotOptimize(f->data);
    tree().qbx.fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * entry_size(kind_of(state)));
}

void BM_Read_Unrar(benchmark::State& state) {
  pack_ready(state);
  static RARHeaderDataEx header;
  for (auto _ : state) {
    direct_capture cap;
    direct_archive arc(kind_of(state), RAR_OM_EXTRACT, direct_callback, &cap);
    if (arc.seek(kind_of(state).last, header)) {
      cap.size = unpacked_size(header);
      cap.buf = static_cast<unsigned char*>(std::malloc(cap.size ? cap.size : 1));
      RARProcessFile(arc.handle, RAR_TEST, nullptr, nullptr);
    }
    if (!cap.buf || cap.pos != cap.size) state.SkipWithError("entry not read");
    benchmark::DoNotOptimize(cap.buf);
    std::free(cap.buf);
  }
  state.SetBytesProcessed(state.iterations() * entry_size(kind_of(state)));
}

// ---- extracting the last entry into the scratch file ----

void BM_Extract_Library(benchmark::State& state) {
  pack_ready(state);
  for (auto _ : state)
    if (std::strcmp(tree().qbx.getfilename(kind_of(state).last, &list_of(state)), "cache.tmp") != 0)
      state.SkipWithError("not extracted");
  state.SetBytesProcessed(state.iterations() * entry_size(kind_of(state)));
}

void BM_Extract_Unrar(benchmark::State& state) {
  pack_ready(state);
  static RARHeaderDataEx header;
  char target[] = "cache.tmp";
  for (auto _ : state) {
    direct_archive arc(kind_of(state), RAR_OM_EXTRACT);
    if (!arc.seek(kind_of(state).last, header) ||
        RARProcessFile(arc.handle, RAR_EXTRACT, nullptr, target) != ERAR_SUCCESS)
      state.SkipWithError("not extracted");
  }
  state.SetBytesProcessed(state.iterations() * entry_size(kind_of(state)));
}

#define ON_EVERY_PACK(bm) BENCHMARK(bm)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
#define ON_SMALL_PACKS(bm) BENCHMARK(bm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

ON_SMALL_PACKS(BM_List_Library);
ON_SMALL_PACKS(BM_List_Unrar);
ON_SMALL_PACKS(BM_ListingFiles_Library);
BENCHMARK(BM_Lookup_Library)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
ON_EVERY_PACK(BM_Lookup_Unrar);
BENCHMARK(BM_Miss_Library)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
ON_EVERY_PACK(BM_Miss_Unrar);
ON_EVERY_PACK(BM_Read_Library);
ON_EVERY_PACK(BM_Read_Unrar);
ON_EVERY_PACK(BM_Extract_Library);
ON_EVERY_PACK(BM_Extract_Unrar);

}  // namespace

MOX_BENCHMARK_MAIN()
