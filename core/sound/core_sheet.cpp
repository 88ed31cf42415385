#include "core/sound/core_sheet.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "common/path_map.h"
#include "common/text_utils.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_memory.h"
#include "core/core_procs.h"
#include "packs/qbx_lib.h"

namespace {

snd_sheet_entry* entries = nullptr;
int entry_count = 0;
size_t held = 0;  // bytes the entries hold in all

// The first entry of each name (names folded as str_equal_nocase compares
// them), so that a long sound list finds its names at once.
std::unordered_map<std::string, int> index_of;

// Names whose error line was printed for good (missing, too long for a
// sound, unreadable or no sound; not those the budget had no room for):
// asked for again they take no new line, an add refuses them and a fetch
// gives them "null.wav". Kept up to a bound, so a list of endless missing
// names cannot fill the memory.
std::unordered_set<std::string> refused;
constexpr size_t kRefusedKept = 4096;

// The one entry holding "null.wav" that every sound which cannot be loaded
// shares; -1 until the first such sound.
int stand_in = -1;

// A sound's bytes in a malloc'd block.
struct sound_block {
  unsigned char* data = nullptr;
  size_t size = 0;
};

// A short silent sound for when neither the sound nor "null.wav" can be read.
sound_block silent_wave() {
  const DWORD samples = 256, rate = 22050;
  sound_block w;
  w.size = 44 + samples * 2;
  w.data = static_cast<unsigned char*>(std::calloc(w.size, 1));
  if (!w.data) core_fatal("Sound load error!\nSound: null.wav");
  unsigned char* p = w.data;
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

// Reads a sound whole, from disk or from the first pack that holds it,
// taking no more than `limit` bytes: a longer one is refused on its length
// (an entry on its header) before it is read.
file_read_status read_sound(const char* path, size_t limit, sound_block& out) {
  core_note_file(path);
  file_read_status why = file_read_status::missing;
  int size = 0;
  out.data = qbx_read_sized(path, core_pack_list, limit, limit, &size, &why);
  out.size = static_cast<size_t>(size);
  return why;
}

// Gives the block to the entry once its header reads as a wave.
bool keep(snd_sheet_entry& e, sound_block& block) {
  if (block.size == 0 || block.size > UINT32_MAX ||
      FAILED(e.wave.openMemoryFile(block.data, static_cast<ULONG>(block.size))))
    return false;
  e.wave.close();  // the format has been read; the reader holds no file open
  e.size = static_cast<int32_t>(block.size);
  e.data = block.data;
  held += block.size;
  block = sound_block();
  return true;
}

// The error line for a sound that cannot be loaded; once per name when the
// refusal is for good.
void report(const char* path, const char* reason, bool for_good) {
  const std::string key = str_fold_case(path);
  if (refused.count(key)) return;
  if (for_good && refused.size() < kRefusedKept) refused.insert(key);
  if (reason[0])
    core_output("^8SND: ^1Error: %s cannot be loaded: %s.^7", path, reason);
  else
    core_output("^8SND: ^1Error: %s cannot be loaded.^7", path);
}

// Why a read came to nothing; "" for a sound that is nowhere, whose line
// says only that it cannot be loaded.
std::string reason_for(file_read_status why, size_t limit, size_t budget) {
  switch (why) {
    case file_read_status::ok: return "it is not a sound file that can be played";
    case file_read_status::missing: return "";
    case file_read_status::not_a_file: return "it is not a regular file";
    case file_read_status::failed: return "it cannot be read";
    case file_read_status::too_large: break;
  }
  if (limit == kSoundFileMaxBytes)
    return va_format("it is longer than the %zu MiB a sound may take", kSoundFileMaxBytes >> 20);
  return va_format("it does not fit in the %zu MiB left of the %zu MiB the sound sheet holds for %s", limit >> 20,
                   budget >> 20, budget == kSoundListBudget ? "the sound list" : "the game's sounds");
}

size_t room_below(size_t budget) { return budget > held ? budget - held : 0; }

// Loads the sound into the entry, keeping what the sheet holds within
// `budget`. False, with the error line printed once, when it is missing, too
// long, unreadable or no sound: the entry is left as it was.
bool load(snd_sheet_entry& e, const char* path, size_t budget) {
  // A folder, a FIFO or a device at the name, or a path out of the tree.
  if (const char* refusal = game_file_refusal(path)) {
    report(path, refusal, true);
    return false;
  }
  const size_t sheet_limit = std::min(kSoundFileMaxBytes, room_below(budget));
  const size_t race_room = core_memory_room() / kSoundHeldCopies;
  const size_t limit = std::min(sheet_limit, race_room);
  sound_block block;
  const file_read_status why = read_sound(path, limit, block);
  if (why == file_read_status::ok &&
      !core_memory_take(e.held, memory_use::sound, block.size, path, "it stays silent")) {
    std::free(block.data);
    return false;
  }
  if (why == file_read_status::ok && keep(e, block)) {
    core_output("^8SND: sound loaded: %s", path);
    return true;
  }
  e.held.reset();
  std::free(block.data);
  if (why == file_read_status::too_large && race_room < sheet_limit) {
    core_memory_refused(memory_use::sound, race_room * kSoundHeldCopies, path, "it stays silent");
    return false;
  }
  const bool no_room = why == file_read_status::too_large && limit < kSoundFileMaxBytes;
  report(path, reason_for(why, limit, budget).c_str(), !no_room);
  return false;
}

// "null.wav" in the entry; a short silence when even that cannot be read.
void load_stand_in(snd_sheet_entry& e) {
  sound_block block;
  const size_t limit = std::min(kSoundFileMaxBytes, room_below(kSoundSheetBudget));
  if (read_sound("null.wav", limit, block) == file_read_status::ok && keep(e, block)) return;
  std::free(block.data);
  report("null.wav", "", true);
  block = silent_wave();
  keep(e, block);
}

int free_entry() {
  for (int i = 0; i < entry_count; ++i)
    if (entries[i].name.empty()) return i;
  return -1;
}

void name_entry(int i, const char* path) {
  entries[i].name = path;
  index_of.emplace(str_fold_case(path), i);
}

// The shared "null.wav" entry, made on first need; -1 when no entry is free.
int stand_in_entry() {
  if (stand_in >= 0) return stand_in;
  stand_in = snd_sheet_exists("null.wav");
  if (stand_in >= 0) return stand_in;
  stand_in = free_entry();
  if (stand_in < 0) return -1;
  load_stand_in(entries[stand_in]);
  name_entry(stand_in, "null.wav");
  return stand_in;
}

// A sound that cannot be loaded gets the shared entry, so a list of missing
// names takes one entry however long it is. A name refused for good, or one
// an object fetched, finds it again by its own name (up to a bound of names).
size_t names_of_stand_in = 0;
int stand_in_for(const char* path, bool remember) {
  const int i = stand_in_entry();
  const std::string key = str_fold_case(path);
  remember = remember || refused.count(key);
  if (i >= 0 && remember && names_of_stand_in < kRefusedKept && index_of.emplace(key, i).second)
    ++names_of_stand_in;
  return i;
}

}  // namespace

void snd_sheet_create(int count) {
  if (count < 0) count = 0;
  entries = new snd_sheet_entry[count];
  entry_count = count;
  held = 0;
  stand_in = -1;
  names_of_stand_in = 0;
  index_of.clear();
  refused.clear();
}

int snd_sheet_add(const char* path) {
  // An empty name marks a free entry, so it can never be kept.
  if (!path || !*path) {
    core_output("^8SND: ^1Error: a sound without a name cannot be loaded.^7");
    return -1;
  }
  // A sound in the sheet already is not read again.
  const int known = snd_sheet_exists(path);
  if (known >= 0) return known;
  if (refused.count(str_fold_case(path))) return stand_in_for(path, false);
  const int i = free_entry();
  if (i < 0) return -1;
  if (!load(entries[i], path, kSoundListBudget)) return stand_in_for(path, false);
  name_entry(i, path);
  return i;
}

int snd_sheet_exists(const char* path) {
  if (!path || entry_count == 0) return -1;
  const auto found = index_of.find(str_fold_case(path));
  return found == index_of.end() ? -1 : found->second;
}

int snd_sheet_get(const char* path) { return snd_sheet_exists(path); }

void snd_sheet_destroy() {
  for (int i = 0; i < entry_count; ++i) {
    std::free(entries[i].data);
    entries[i].wave.close();
    entries[i].held.reset();
  }
  delete[] entries;
  entries = nullptr;
  entry_count = 0;
  held = 0;
  stand_in = -1;
  names_of_stand_in = 0;
  index_of.clear();
  refused.clear();
}

snd_sheet_entry* snd_sheet_fetch(const char* path) {
  int index = snd_sheet_get(path);
  if (index >= 0 && !entries[index].data) {  // handed over: read again
    snd_sheet_entry& e = entries[index];
    if (!load(e, path, kSoundSheetBudget)) load_stand_in(e);
  }
  if (index < 0 && path && *path) {
    index = free_entry();
    if (index >= 0) {
      if (!refused.count(str_fold_case(path)) && load(entries[index], path, kSoundSheetBudget))
        name_entry(index, path);
      else
        index = stand_in_for(path, true);
    }
  }
  if (index < 0) core_fatal(va_format("Sound load error!\nSound: %s", path ? path : ""));
  return &entries[index];
}

int snd_sheet_stands_in(const char* path) {
  if (!path || stand_in < 0 || str_fold_case(path) == "null.wav") return 0;
  return snd_sheet_exists(path) == stand_in ? 1 : 0;
}

void snd_sheet_hand_over(snd_sheet_entry* e) {
  if (!e || !e->data || static_cast<size_t>(e->size) < kSoundHeldOnceBytes) return;
  e->wave.close();
  std::free(e->data);
  e->data = nullptr;
  held -= static_cast<size_t>(e->size);
  e->size = 0;
  e->held.reset();
}

size_t snd_sheet_bytes() { return held; }
