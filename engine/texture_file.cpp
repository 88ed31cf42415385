#include "engine/texture_file.h"

#include "common/dds.h"
#include "common/memory/memory_ledger.h"
#include "common/tga.h"
#include "engine/mox23.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

size_t in_mib(size_t bytes) { return (bytes + kMiB - 1) / kMiB; }

}  // namespace

bool image_file_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why) {
  return dds_is_dds(head, size) ? dds_file_plan(head, size, file_length, most, why)
                                : tga_file_plan(head, size, file_length, most, why);
}

bool read_texture_file(mox23_engine* engine, const texture_budget& budget, uint32_t id, const char* path,
                       const file_plan_fn& plan, const char* kind, texture_file& out) {
  bool over_budget = false;
  const auto within_budget = [&](const unsigned char* head, size_t size, size_t length, size_t& most,
                                 const char** why) {
    if (!plan(head, size, length, most, why)) return false;
    out.texture_bytes = texture_bytes_of_image(head, size);
    over_budget = !budget.fits(id, out.texture_bytes);
    return !over_budget;
  };
  const char* why = "";
  if (file_read_planned(path, kDdsHeaderSize, within_budget, out.bytes, &why)) return true;
  if (!engine || !engine->log) return false;
  if (over_budget && budget.within_textures(id, out.texture_bytes))
    engine->log("^1Error:^7 Texture %s refused: it would take %zu MiB, and a race's data already take %zu of the "
                "%zu MiB they may take (%s: %zu MiB).",
                path, in_mib(out.texture_bytes), in_mib(memory_held()), memory_limit() / kMiB,
                memory_use_name(memory_use::image), in_mib(memory_held_by(memory_use::image)));
  else if (over_budget)
    engine->log("^1Error:^7 Texture %s refused: it would take %zu MiB, and the textures already hold %zu of the "
                "%zu MiB all images may take.",
                path, in_mib(out.texture_bytes), in_mib(budget.held()), budget.limit() / kMiB);
  else
    log_bad_image(engine, kind, path, why);
  return false;
}

void log_bad_image(mox23_engine* engine, const char* kind, const char* path, const char* why) {
  if (engine && engine->log) engine->log("^1Error:^7 %s file is missing or bad: %s: %s", kind, path, why);
}
