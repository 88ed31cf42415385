#pragma once
// Counts of the work the libraries do that a cost is judged by: the vertices
// of the meshes made, the meshes drawn, the shader texts compiled. Kept in the memory ledger's
// shared library (libmox_memory.so), so that every library adds to the one
// count and a test or benchmark reads it wherever the work was done. A cost
// judged by what was done gives the same answer on a busy machine as on a
// quiet one, which time does not.
#include <cstdint>

#include "common/export.h"

enum class work_kind { mesh_vertices_made, meshes_drawn, shader_compiles, count };

extern "C" {
// Adds `amount` to the count of `kind` (cheap: one atomic add).
MOX_EXPORT void work_add(work_kind kind, uint64_t amount);
// What has been counted of `kind` since the process started.
MOX_EXPORT uint64_t work_done(work_kind kind);
}
