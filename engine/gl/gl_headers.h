#pragma once
// OpenGL 1.1, GLU and the extension names the OpenGL back-ends use.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include <GL/gl.h>
#include <GL/glu.h>

#ifndef GL_TEXTURE_COMPRESSION_HINT_ARB
#define GL_TEXTURE_COMPRESSION_HINT_ARB 0x84EF
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
#ifndef GL_TEXTURE_MAX_LEVEL
#define GL_TEXTURE_MAX_LEVEL 0x813D
#endif

// The OpenGL name of a texture id: MOX23_NO_TEXTURE binds none.
inline GLuint gl_texture_name(uint32_t id) { return id == 0xFFFFFFFFu ? 0 : GLuint(id); }

// glCompressedTexImage2DARB, fetched at run time.
typedef void(APIENTRY* compressed_tex_image_2d_proc)(GLenum target, GLint level, GLenum format,
                                                     GLsizei width, GLsizei height, GLint border,
                                                     GLsizei size, const void* data);
// Vertex buffer objects (OpenGL 1.5), fetched at run time.
typedef void(APIENTRY* gen_buffers_proc)(GLsizei count, GLuint* names);
typedef void(APIENTRY* bind_buffer_proc)(GLenum target, GLuint name);
typedef void(APIENTRY* buffer_data_proc)(GLenum target, ptrdiff_t size, const void* data,
                                         GLenum usage);
typedef void(APIENTRY* delete_buffers_proc)(GLsizei count, const GLuint* names);
// wglSwapIntervalEXT.
typedef BOOL(APIENTRY* swap_interval_proc)(int interval);
