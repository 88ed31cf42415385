#pragma once
// What both fuzzers do with an input that a reader accepted: build the
// engine meshes and draw and animate the model through the recording engine.
#include <cstddef>
#include <cstdint>

#include <memory>

#include "modellib/model_internal.h"
#include "modellib/model_readers.h"
#include "engine/tests/support/fake_engine.h"

// An empty model of the reader's format to read into.
inline std::unique_ptr<Model> empty_model(const model_reader& reader) {
  return std::unique_ptr<Model>(reader.make("fuzz", ""));  // no such file
}

inline void exercise_model(Model& m, bool log_empty) {
  static fake::engine engine;
  mlib_setEngineMOX23(&engine.record);
  build_engine_meshes(m, log_empty);
  m.draw();
  for (int key : {-1, 0, 1, 39, 1000}) m.drawFrame(key, key + 1, 0.5f);
  for (float time : {-2.0f, 0.0f, 1.75f, 39.5f, 1e9f}) m.animate(time, 3, 1);
  fake::calls().clear();
  fake::log_lines().clear();
}

// The same, one draw of each kind: for models of tens of thousands of meshes.
inline void exercise_model_once(Model& m, bool log_empty) {
  static fake::engine engine;
  mlib_setEngineMOX23(&engine.record);
  build_engine_meshes(m, log_empty);
  m.draw();
  m.drawFrame(0, 1, 0.5f);
  m.animate(1.75f, 3, 1);
  fake::calls().clear();
  fake::log_lines().clear();
}
