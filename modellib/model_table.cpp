// The model table and the library's exports: named slots that share one
// loaded model per name for the life of the process.
#include "common/path_map.h"
#include "common/text_utils.h"
#include "modellib/model_internal.h"
#include "modellib/model_readers.h"

namespace {

constexpr unsigned kNameSize = 255;
constexpr const char* kFreeSlot = "???";

int32_t model_count = 0;
char (*model_names)[kNameSize] = nullptr;
Model** model_table = nullptr;

void free_slot(int slot) {
  str_copy_pad(kFreeSlot, model_names[slot], kNameSize);
  model_table[slot] = nullptr;
}

}  // namespace

modellib_material_proc load_material_cb = nullptr;
modellib_release_material_proc release_material_cb = nullptr;
mox23_engine* model_engine = nullptr;

extern "C" {

MOX_EXPORT unsigned int mlib_getVersion() { return 0x4D4C1403u; }

MOX_EXPORT const char* mlib_getSupportedModels() { return supported_model_extensions(); }

MOX_EXPORT void mlib_setLoadMaterial(modellib_material_proc proc) { load_material_cb = proc; }

MOX_EXPORT void mlib_setReleaseMaterial(modellib_release_material_proc proc) { release_material_cb = proc; }

MOX_EXPORT void mlib_setEngineMOX23(mox23_engine* engine) { model_engine = engine; }

MOX_EXPORT void modellib_init(long count) {
  // The table is made once; models already in it live for the whole process.
  if (model_table || count <= 0 || count > 65536) return;
  model_count = static_cast<int32_t>(count);
  model_names = new char[count][kNameSize];
  model_table = new Model*[count];
  for (int i = 0; i < model_count; ++i) free_slot(i);
}

MOX_EXPORT Model* modellib_add(const char* name, const char* file) {
  int slot = 0;
  while (slot < model_count && !str_equal_nocase(model_names[slot], kFreeSlot)) ++slot;
  if (slot == model_count) {
    msg_box("NO MATCH!");
    return nullptr;
  }
  str_copy_pad(name, model_names[slot], kNameSize);
  // A file that does not open matches no header: the load error's line, then
  // why it did not open (missing, a FIFO, a folder, a link to nothing...) on
  // a line of its own.
  const char* refusal = file_open_refusal(file);
  const model_reader* reader = refusal ? nullptr : model_reader_for_file(file);
  if (!reader) {
    mlib_log("^1Model load error!^3 Header incorrect in file^5 %s", name);
    if (refusal) mlib_log("^3%s cannot be read: %s.", name, refusal);
    else mlib_log("^3%s begins as none of the model formats read here (%s).", name, supported_model_extensions());
    // The slot is given back, so retrying a missing model cannot fill the table.
    free_slot(slot);
    return nullptr;
  }
  Model* model = reader->make(name, file);
  model_table[slot] = model;
  return model;
}

MOX_EXPORT Model* modellib_get(const char* name) {
  for (int i = 0; i < model_count; ++i)
    if (str_equal_nocase(model_names[i], name)) return model_table[i];
  return nullptr;
}

MOX_EXPORT void modellib_remove(int slot) {
  if (slot < 0 || slot >= model_count) return;
  // The destructor gives back the model's animation, arrays and engine meshes.
  delete model_table[slot];
  free_slot(slot);
}

}  // extern "C"
