#pragma once
// The texture interface of the OpenGL back-ends: texture names from
// glGenTextures, the TGA and DDS loaders and filters, over the shared shader
// slots. gl_texture_base is shared; gl_texture adds the Cg programs of a
// slot, gl_ns_texture (in gl_ns/) only binds a slot's colour map.
#include "engine/gl/gl_headers.h"
#include "engine/program_cache.h"
#include "engine/slot_texture.h"

class gl_texture_base : public slot_texture {
 public:
  int32_t init() override;
  void set_texturing(uint8_t on) override;
  int32_t min_filter(int32_t setting) override;
  int32_t mag_filter(int32_t setting) override;
  void alloc_textures(uint32_t* ids, int32_t count) override;
  int32_t load_texture(uint32_t* ids, const char* path, int32_t index, char type_letter) override;
  void free_textures(uint32_t* ids, int32_t count) override;

  int32_t load_tga_texture(uint32_t* ids, const char* path, int32_t index);
  int32_t load_dds_texture(uint32_t* ids, const char* path, int32_t index);

  compressed_tex_image_2d_proc compressed_upload = nullptr;

 protected:
  // Binds ids[index] and gives it the configured filters.
  void bind_with_filters(uint32_t id);
};

class gl_texture : public gl_texture_base {
 public:
  void free_shader(int32_t slot) override;
  int32_t bind_shader_params(int32_t slot) override;
  int32_t load_shader_program(int32_t slot, const char* path, int32_t kind) override;
  void set_shader_radii(int32_t slot, float a, float b, float c, float d) override;
  void begin_shader(int32_t slot) override;
  void end_shader(int32_t slot) override;

  // The slots' programs, compiled once per text and shared.
  program_cache programs;
};
