#include "engine/gl/gl_texture.h"

#include <cstring>

#include "common/tga.h"
#include "engine/dds_file.h"
#include "engine/texture_file.h"

int32_t gl_texture_base::init() {
  // The slots exist whatever happens below, so slot operations stay safe.
  const bool slots_made = make_slots_free();
  budget.clear();
  if (use_compressed) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    compressed_upload = reinterpret_cast<compressed_tex_image_2d_proc>(
        wglGetProcAddress("glCompressedTexImage2DARB"));
    if (!extensions || !std::strstr(extensions, "ARB_texture_compression") || !compressed_upload) {
      compressed_upload = nullptr;
      engine->log("^1Error:^7 OpenGL: compressed textures are not supported");
      return 0;
    }
  }
  GLfloat limit = 0;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions && std::strstr(extensions, "texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limit);
  aniso_limit = limit >= 1.0f ? int32_t(limit) : 1;
  if (aniso_level > aniso_limit) aniso_level = aniso_limit;
  return slots_made ? 1 : 0;
}

void gl_texture_base::set_texturing(uint8_t on) {
  if (on == 1) {
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else if (on == 0) {
    glDisable(GL_TEXTURE_2D);
  }
}

int32_t gl_texture_base::min_filter(int32_t setting) {
  return setting == 2 || setting == 3 ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST;
}

int32_t gl_texture_base::mag_filter(int32_t setting) {
  return setting == 2 || setting == 3 ? GL_LINEAR : GL_NEAREST;
}

void gl_texture_base::alloc_textures(uint32_t* ids, int32_t count) {
  if (ids && count > 0) glGenTextures(count, ids);
}

void gl_texture_base::free_textures(uint32_t* ids, int32_t count) {
  if (!ids || count <= 0) return;
  glDeleteTextures(count, ids);
  for (int32_t i = 0; i < count; ++i) budget.release(ids[i]);
}

int32_t gl_texture_base::load_texture(uint32_t* ids, const char* path, int32_t index,
                                      char type_letter) {
  if (!ids || index < 0 || ids[index] == MOX23_NO_TEXTURE) return 0;
  switch (type_letter) {
    case 'a': case 'A': case 'g': case 'G': case 't': case 'T':
      return load_tga_texture(ids, path, index);
    case 'd': case 'D': case 's': case 'S':
      return load_dds_texture(ids, path, index);
    default:
      return 0;
  }
}

void gl_texture_base::bind_with_filters(uint32_t id) {
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter(min_filter_mode));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter(mag_filter_mode));
  if (aniso_on == 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(aniso_level));
}

namespace {

// Levels of the mipmap chain of an image whose sides are powers of two the
// driver takes as they are (1 x 1 has one); 0 for any other size, which
// gluBuild2DMipmaps scales first.
int32_t chain_length(int32_t width, int32_t height) {
  auto power_of_two = [](int32_t n) { return n > 0 && (n & (n - 1)) == 0; };
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (!power_of_two(width) || !power_of_two(height) || width > largest || height > largest) return 0;
  int32_t levels = 1;
  for (int32_t side = width > height ? width : height; side > 1; side >>= 1) ++levels;
  return levels;
}

}  // namespace

int32_t gl_texture_base::load_tga_texture(uint32_t* ids, const char* path, int32_t index) {
  if (!path) return 0;
  texture_file file;
  if (!read_texture_file(engine, budget, ids[index], path, tga_file_plan, "TGA", file)) return 0;
  // An uncompressed true-colour file goes to the driver as it is stored
  // (blue first); any other is decoded.
  tga_image stored{};
  const unsigned char* pixels = tga_stored_pixels(file.bytes.data(), file.bytes.size(), stored);
  tga_image* decoded = pixels ? nullptr : tga_decode(file.bytes.data(), file.bytes.size(), path);
  if (!pixels && !decoded) {
    log_bad_image(engine, "TGA", path, tga_last_reason());
    return 0;
  }
  const tga_image* image = pixels ? &stored : decoded;
  glBindTexture(GL_TEXTURE_2D, ids[index]);
  // Rows of 3-byte pixels are not padded; the alignment is put back after.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = image->bytes_per_pixel == 4 ? (pixels ? GL_BGRA : GL_RGBA) : (pixels ? GL_BGR : GL_RGB);
  // An image whose sides are powers of two keeps its size, and the chain
  // ends at 1 x 1: said before the first level goes in, the driver makes room
  // for the whole chain at once instead of for the first level and then
  // again, copying it, for all of them.
  if (const int32_t levels = chain_length(image->width, image->height))
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  gluBuild2DMipmaps(GL_TEXTURE_2D, image->bytes_per_pixel, image->width, image->height, format,
                    GL_UNSIGNED_BYTE, pixels ? pixels : image->data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  bind_with_filters(ids[index]);
  tga_free(decoded);
  budget.hold(ids[index], file.texture_bytes);
  return 1;
}

int32_t gl_texture_base::load_dds_texture(uint32_t* ids, const char* path, int32_t index) {
  if (!path) return 0;
  texture_file file;
  if (!read_texture_file(engine, budget, ids[index], path, dds_file_plan, "DDS", file)) return 0;
  const char* why = "";
  dds_image* image = dds_from_bytes(file.bytes.data(), file.bytes.size(), &why);
  if (!image) {
    log_bad_image(engine, "DDS", path, why);
    return 0;
  }
  if (!compressed_upload) {
    engine->log("^1Error:^7 compressed textures are not available: %s", path);
    free_dds(image);
    return 0;
  }
  bind_with_filters(ids[index]);
  int32_t w = image->width, h = image->height;
  size_t offset = 0;
  for (int32_t level = 0; level < image->complete_levels; ++level) {
    const size_t size = dds_level_size(w, h, image->gl_format);
    compressed_upload(GL_TEXTURE_2D, level, GLenum(image->gl_format), w > 0 ? w : 1, h > 0 ? h : 1,
                      0, GLsizei(size), image->pixels + offset);
    offset += size;
    w /= 2, h /= 2;
  }
  // A chain that stops early is still complete up to its last level.
  if (image->complete_levels > 0)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, image->complete_levels - 1);
  free_dds(image);
  budget.hold(ids[index], file.texture_bytes);
  return 1;
}
