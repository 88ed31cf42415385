/*
 * Unbounded rows go to obj_file_real; bounded ones go to checked_float, which reports refusals
 * through core_output with the path and key.
 */
#include "core/world/obj_fields.h"

#include "common/number_check.h"
#include "core/core_globals.h"

float obj_read_number(const char* path, const parsed_line& line, int arg, float keep, obj_range range) {
  if (!range.bounded()) return obj_file_real(path, line, arg, keep);
  return checked_float(line.arg[arg], range.lo, range.hi, keep, core_output, path, line.name);
}
