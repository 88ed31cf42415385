#include "core/core_sheet.h"

#include <cstdint>
#include <cstring>

#include "common/file_read.h"
#include "common/path_map.h"
#include "common/text_utils.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_procs.h"

namespace {

snd_sheet_entry* entries = nullptr;
int entry_count = 0;

// A short silent sound for when neither the sound nor "null.wav" can be read.
file_bytes silent_wave() {
  const DWORD samples = 256, rate = 22050;
  file_bytes w;
  w.size = 44 + samples * 2;
  w.data.reset(new BYTE[w.size]());
  BYTE* p = w.data.get();
  auto put32 = [&](size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) p[at + i] = BYTE(v >> (8 * i));
  };
  auto put16 = [&](size_t at, WORD v) {
    p[at] = BYTE(v);
    p[at + 1] = BYTE(v >> 8);
  };
  std::memcpy(p, "RIFF", 4);
  put32(4, static_cast<DWORD>(w.size - 8));
  std::memcpy(p + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, WAVE_FORMAT_PCM);
  put16(22, 1);
  put32(24, rate);
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(p + 36, "data", 4);
  put32(40, samples * 2);
  return w;
}

// Reads a sound into `bytes`: the file of that name, or "null.wav" when
// there is none (`found` says which); false when it cannot be read. Once the
// packs are started, a file on disk (which no pack hides) is opened once.
bool read_sound(const char* path, bool& found, file_bytes& bytes) {
  if (core_pack_list) {
    if (FILE* disk = mox_fopen_regular(path)) {
      found = true;
      core_note_file(path);
      const bool read = file_read_stream(disk, bytes, kGameFileMaxBytes);
      std::fclose(disk);
      return read;
    }
  }
  found = core_existsfile(path) != 0;
  const char* real = core_resolve_file(found ? path : "null.wav", core_pack_list);
  return real && file_read_all(real, bytes, kGameFileMaxBytes);
}

// Fills an entry: the file, or "null.wav" in its place. The file is read
// once into the block the entry keeps, and its header is read in place.
void snd_sheet_load(snd_sheet_entry& e, const char* path) {
  bool found = false;
  file_bytes bytes;
  bool ok = false;
  if (read_sound(path, found, bytes) && bytes.size > 0)
    ok = SUCCEEDED(e.wave.openMemoryFile(bytes.data.get(), static_cast<ULONG>(bytes.size)));
  const char* file = found ? path : "null.wav";
  if (!ok) {
    // Not even "null.wav": a short silence keeps the sound objects working.
    core_output("^8SND: ^1Error: %s cannot be loaded.^7", file);
    bytes = silent_wave();
    e.wave.openMemoryFile(bytes.data.get(), static_cast<ULONG>(bytes.size));
  }
  // The format has been read; the reader holds no file open.
  e.wave.close();
  e.size = static_cast<int32_t>(bytes.size);
  e.data = bytes.data.release();
  if (found && ok)
    core_output("^8SND: sound loaded: %s", path);
  else
    core_output("^8SND: ^1Error: %s cannot be loaded.^7", path);
}

}  // namespace

void snd_sheet_create(int count) {
  if (count < 0) count = 0;
  entries = new snd_sheet_entry[count];
  entry_count = count;
}

int snd_sheet_add(const char* path) {
  // An empty name marks a free entry, so it can never be kept.
  if (!path || !*path) {
    core_output("^8SND: ^1Error: a sound without a name cannot be loaded.^7");
    return -1;
  }
  for (int i = 0; i < entry_count; ++i) {
    if (!entries[i].name.empty()) continue;
    entries[i].name = path;
    snd_sheet_load(entries[i], path);
    return i;
  }
  return -1;
}

int snd_sheet_exists(const char* path) {
  if (!path) return -1;
  for (int i = 0; i < entry_count; ++i)
    if (!entries[i].name.empty() && str_equal_nocase(entries[i].name.c_str(), path)) return i;
  return -1;
}

int snd_sheet_get(const char* path) { return snd_sheet_exists(path); }

void snd_sheet_destroy() {
  for (int i = 0; i < entry_count; ++i) {
    delete[] entries[i].data;
    entries[i].wave.close();
  }
  delete[] entries;
  entries = nullptr;
  entry_count = 0;
}

snd_sheet_entry* snd_sheet_fetch(const char* path) {
  int index = snd_sheet_get(path);
  if (index < 0) index = snd_sheet_add(path);
  if (index < 0) core_fatal(va_format("Sound load error!\nSound: %s", path ? path : ""));
  return &entries[index];
}
