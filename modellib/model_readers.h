#pragma once
// The model formats the library reads, one row each. A new format is a
// reader and a `Model` class of its own files and one row in the table
// (model_readers.cpp); the table, the header probe and the list of
// supported types follow from the rows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modellib/modellib.h"

struct model_reader {
  // The bytes every file of the format begins with, compared exactly.
  std::string_view magic;
  // The format's file extension, as mlib_getSupportedModels lists it.
  const char* extension;
  // A model loaded from the file; a failed load is logged and leaves the
  // model without meshes.
  Model* (*make)(const char* name, const char* file);
  // The file's bytes into a model's arrays; false, with the reason in `why`,
  // when they are not a model of the format.
  bool (*read)(Model& m, const uint8_t* data, size_t size, char* why, size_t why_size);
};

// The first format, in table order, whose magic the file begins with; null
// when the file cannot be opened or begins with none of them.
const model_reader* model_reader_for_file(const char* file);

// The format of an extension (".ms3d"), for loading a file as that format
// whatever it begins with; null when no format has it.
const model_reader* model_reader_named(std::string_view extension);

// Every format's extension in table order, separated by blanks (".ms3d .3ds").
const char* supported_model_extensions();
