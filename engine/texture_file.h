#pragma once
// Image files read for a texture under the engine's texture budget: the
// reader's header check first, then whether the texture fits beside the
// others, and only then the rest of the file. A file refused says why in the
// engine log.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/file_read.h"
#include "engine/texture_budget.h"

struct mox23_engine;

struct texture_file {
  std::vector<unsigned char> bytes;  // the file as far as its image goes
  size_t texture_bytes = 0;          // what its texture will hold
};

// Reads the file at the game path for texture `id` with the header check
// `plan` (tga_file_plan, dds_file_plan or image_file_plan). False when the
// file is missing or refused, with a log line: "^1Error:^7 <kind> file is
// missing or bad: <path>: <reason>", or the budget's refusal.
bool read_texture_file(mox23_engine* engine, const texture_budget& budget, uint32_t id, const char* path,
                       const file_plan_fn& plan, const char* kind, texture_file& out);

// The header check of whichever image a file holds: a DDS file by its magic,
// a TGA file otherwise, as the Direct3D image reader tells them apart.
bool image_file_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why);

// The log line of an image that cannot be used, with the reader's reason.
void log_bad_image(mox23_engine* engine, const char* kind, const char* path, const char* why);
