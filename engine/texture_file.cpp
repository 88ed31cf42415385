/*
 * Reads a texture's image file only when both the image header check and the texture budget accept
 * it, and logs why otherwise. image_file_plan picks the DDS or TGA check by the head's DDS test.
 * read_texture_file wraps the given plan in a check that also sizes the texture and asks the
 * budget, then hands it to file_read_planned with a head of kDdsHeaderSize bytes.
 */
#include "engine/texture_file.h"

#include "common/dds.h"
#include "common/memory/memory_refusal.h"
#include "common/tga.h"
#include "engine/mox23.h"

bool image_file_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why) {
  return dds_is_dds(head, size) ? dds_file_plan(head, size, file_length, most, why)
                                : tga_file_plan(head, size, file_length, most, why);
}

bool read_texture_file(mox23_engine* engine, const texture_budget& budget, uint32_t id, const char* path,
                       const file_plan_fn& plan, const char* kind, texture_file& out) {
  bool over_budget = false;
  // The plan runs before the texture is sized, so texture_bytes comes only from a head the plan
  // accepted; over_budget tells a budget refusal apart from a bad or missing file once the read
  // fails.
  const auto within_budget = [&](const unsigned char* head, size_t size, size_t length, size_t& most,
                                 const char** why) {
    if (!plan(head, size, length, most, why)) return false;
    out.texture_bytes = texture_bytes_of_image(head, size);
    over_budget = !budget.fits(id, out.texture_bytes);
    return !over_budget;
  };
  const char* why = "";
  if (file_read_planned(path, kDdsHeaderSize, within_budget, out.bytes, &why)) return true;
  // With no engine or no log there is nowhere to report, so the failure is silent.
  if (!engine || !engine->log) return false;
  // A budget refusal for which within_textures still holds becomes a memory refusal line;
  // otherwise the line gives sizes in MiB, limit() shifted down by 20 bits, e.g. 536870912 bytes
  // to 512.
  if (over_budget && budget.within_textures(id, out.texture_bytes)) {
    char line[kMemoryRefusalSize];
    memory_refusal(line, sizeof line, memory_use::image, path, out.texture_bytes, false, "the texture is left out");
    engine->log("^1%s", line);
  } else if (over_budget) {
    engine->log("^1Error:^7 Texture %s refused: it would take %zu MiB, and the textures already hold %zu of the "
                "%zu MiB all images may take.",
                path, mib_rounded_up(out.texture_bytes), mib_rounded_up(budget.held()), budget.limit() >> 20);
  } else {
    // The plan failed or the file could not be read, so why holds the reader's reason.
    log_bad_image(engine, kind, path, why);
  }
  return false;
}

void log_bad_image(mox23_engine* engine, const char* kind, const char* path, const char* why) {
  if (engine && engine->log) engine->log("^1Error:^7 %s file is missing or bad: %s: %s", kind, path, why);
}
