#pragma once
// 3DS models (a chunked scene, drawn one mesh per material): the reader of a
// file's bytes and the model class the reader table makes.
#include <cstddef>
#include <cstdint>

#include "modellib/modellib.h"

// From a buffer to the model's arrays (no engine needed). On failure the
// model keeps nothing and `why` says what was wrong.
bool tds_read(Model& m, const uint8_t* data, size_t size, char* why, size_t why_size);

// Loads the file when made; a failed load leaves a model without meshes.
class Model3DS : public Model {
 public:
  Model3DS(const char* name, const char* file);
  int typeID() override { return 1; }
  void draw() override;
  void drawFrame(int keyA, int keyB, float t) override;
  void animate(float, int, int) override {}
  void prepare() override {}
  bool load(const char* file);
};
