#pragma once
// Field tables: one row for each value a world object takes from its data
// file or answers as an attribute, so that a key, its attribute id and its
// range are written once. The same rows read the file and answer the six
// attribute slots:
//
//   const obj_fields<obj_npc> kFields{
//       {.key = "name", .attr = ATTR_NAME, .value = &obj_npc::name},
//       {.key = "speed", .value = &obj_npc::speed},
//       {.attr = ATTR_RADIUS, .value = obj_computed<obj_npc>{[](obj_npc& n) { return obj_model_radius(n.model); }}},
//   };
//   float obj_npc::getFloat(int id) { return kFields.get_float(*this, id); }
//
// Keys are compared without regard to case; a line whose key no row has is
// ignored, and every row of a key runs, in table order. An id no row answers
// reads as null, 0 or 0.0 and is ignored by the setters.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include "common/parse_line.h"
#include "common/text_utils.h"
#include "common/vector3.h"
#include "core/world/obj_data_file.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_values.h"
#include "core/world/obj_world.h"

class Model;

constexpr int kNoAttr = -1;
constexpr int kObjLevels = 3;  // values given per level: "health 50 60 70"

// Where a row's value lives, beside plain members (float, int, uint8_t, a
// 255-byte text, a Model* loaded by name):
template <class T>
struct obj_height {  // the y of a vector: "head 1.7" gives (0, 1.7, 0)
  Vector3 T::* member;
};
template <class T>
struct obj_point {  // three numbers: "wheel_lf x y z"
  Vector3 T::* member;
};
template <class T>
struct obj_per_level {  // one number per level, from argument `first` on
  float (T::* member)[kObjLevels];
  int first = 0;
};
template <class T>
struct obj_int_per_level {
  int (T::* member)[kObjLevels];
};
template <class T>
struct obj_level_model {  // "model1 name": the model of level 2
  Model* (T::* member)[kObjLevels];
  int level;
};
template <class T>
struct obj_reader {  // a line read in a way of its own
  void (*read)(T& obj, const char* path, const parsed_line& line);
};
template <class T>
struct obj_computed {  // a float attribute worked out when asked
  float (*get)(T& obj);
};
template <class T>
struct obj_computed_int {
  int (*get)(T& obj);
};
template <class T>
struct obj_computed_text {
  const char* (*get)(T& obj);
};

template <class T>
using obj_value = std::variant<std::monostate, float T::*, int T::*, uint8_t T::*, char (T::*)[255], Model* T::*,
                               obj_height<T>, obj_point<T>, obj_per_level<T>, obj_int_per_level<T>,
                               obj_level_model<T>, obj_reader<T>, obj_computed<T>, obj_computed_int<T>,
                               obj_computed_text<T>>;

// The numbers a file may give for a row. Without bounds a number that is not
// finite is refused (obj_file_real); with bounds the whole text must be a
// number within them (checked_float). Either way the value is kept.
struct obj_range {
  float lo = -std::numeric_limits<float>::infinity();
  float hi = std::numeric_limits<float>::infinity();
  bool bounded() const { return lo > -std::numeric_limits<float>::infinity() || hi < std::numeric_limits<float>::infinity(); }
};

// Number of a data file, `keep` when the row's range refuses it.
MOX_EXPORT float obj_read_number(const char* path, const parsed_line& line, int arg, float keep, obj_range range);

template <class T>
struct obj_field {
  const char* key = nullptr;  // data-file key; null when the file does not give it
  int attr = kNoAttr;         // attribute id the getter answers with the value
  obj_value<T> value{};
  bool settable = false;                // the attribute's setter writes the value
  void (*setter)(T&, float) = nullptr;  // a float setter of its own (it moves more than the value)
  int arg = 0;                          // the argument of the line a single value takes
  obj_range range{};
};

// What a table's float setters take: anything, or finite numbers only (a
// peer or a script may send any bits).
enum class obj_setters { any, finite };

template <class T>
class obj_fields {
 public:
  obj_fields(std::initializer_list<obj_field<T>> rows, obj_setters setters = obj_setters::any)
      : rows_(rows), setters_(setters) {}
  // Rows several classes share, then the class's own.
  obj_fields(std::vector<obj_field<T>> shared, std::initializer_list<obj_field<T>> own,
             obj_setters setters = obj_setters::any)
      : rows_(std::move(shared)), setters_(setters) {
    rows_.insert(rows_.end(), own.begin(), own.end());
  }

  // Reads "<folder>\<name><extension>" into obj (obj_read_data); false when
  // the file is missing.
  bool read(T& obj, const char* folder, const char* name, const char* extension, const char* what,
            obj_missing missing) const {
    return obj_read_data(folder, name, extension, what, missing,
                         [&](const char* path, const parsed_line& line) { read_line(obj, path, line); });
  }

  void read_line(T& obj, const char* path, const parsed_line& line) const {
    for (const obj_field<T>& row : rows_)
      if (row.key && str_equal_nocase(row.key, line.name)) read_row(obj, path, line, row);
  }

  const char* get_string(T& obj, int id) const {
    for (const obj_field<T>& row : rows_) {
      if (!answers(row, id)) continue;
      if (auto* m = std::get_if<char (T::*)[255]>(&row.value)) return obj.**m;
      if (auto* c = std::get_if<obj_computed_text<T>>(&row.value)) return c->get(obj);
    }
    return nullptr;
  }

  int get_int(T& obj, int id) const {
    for (const obj_field<T>& row : rows_) {
      if (!answers(row, id)) continue;
      if (auto* m = std::get_if<int T::*>(&row.value)) return obj.**m;
      if (auto* m = std::get_if<uint8_t T::*>(&row.value)) return obj.**m;
      if (auto* c = std::get_if<obj_computed_int<T>>(&row.value)) return c->get(obj);
    }
    return 0;
  }

  float get_float(T& obj, int id) const {
    for (const obj_field<T>& row : rows_) {
      if (!answers(row, id)) continue;
      if (auto* m = std::get_if<float T::*>(&row.value)) return obj.**m;
      if (auto* h = std::get_if<obj_height<T>>(&row.value)) return (obj.*(h->member)).y;
      if (auto* c = std::get_if<obj_computed<T>>(&row.value)) return c->get(obj);
    }
    return 0.0f;
  }

  void set_string(T& obj, int id, const char* text) const {
    for (const obj_field<T>& row : rows_)
      if (auto* m = std::get_if<char (T::*)[255]>(&row.value); m && row.settable && answers(row, id)) {
        str_copy_pad(text, obj.**m, sizeof(obj.**m));
        return;
      }
  }

  // A pointer-wide value held within the range of int; a byte takes the low
  // 8 bits.
  void set_int(T& obj, int id, intptr_t value) const {
    for (const obj_field<T>& row : rows_) {
      if (!answers(row, id) || !row.settable) continue;
      if (auto* m = std::get_if<int T::*>(&row.value)) {
        obj.**m = obj_int(value);
        return;
      }
      if (auto* m = std::get_if<uint8_t T::*>(&row.value)) {
        obj.**m = static_cast<uint8_t>(value);
        return;
      }
    }
  }

  void set_float(T& obj, int id, float value) const {
    for (const obj_field<T>& row : rows_) {
      if (!answers(row, id) || (!row.settable && !row.setter)) continue;
      if (setters_ == obj_setters::finite && !obj_accepts(&obj, id, value)) return;
      if (row.setter) {
        row.setter(obj, value);
        return;
      }
      if (auto* m = std::get_if<float T::*>(&row.value)) {
        obj.**m = value;
        return;
      }
    }
  }

 private:
  static bool answers(const obj_field<T>& row, int id) { return id != kNoAttr && row.attr == id; }

  static void read_row(T& obj, const char* path, const parsed_line& line, const obj_field<T>& row) {
    const char* arg = line.arg[row.arg];
    auto number = [&](int i, float keep) { return obj_read_number(path, line, i, keep, row.range); };
    if (auto* m = std::get_if<float T::*>(&row.value)) {
      obj.**m = number(row.arg, obj.**m);
    } else if (auto* m = std::get_if<int T::*>(&row.value)) {
      obj.**m = str_to_int(arg);
    } else if (auto* m = std::get_if<uint8_t T::*>(&row.value)) {
      obj.**m = static_cast<uint8_t>(str_to_int(arg));
    } else if (auto* m = std::get_if<char (T::*)[255]>(&row.value)) {
      str_copy_pad(arg, obj.**m, sizeof(obj.**m));
    } else if (auto* m = std::get_if<Model* T::*>(&row.value)) {
      obj.**m = obj_load_model(arg);
    } else if (auto* h = std::get_if<obj_height<T>>(&row.value)) {
      Vector3& v = obj.*(h->member);
      v.y = number(row.arg, v.y);
    } else if (auto* p = std::get_if<obj_point<T>>(&row.value)) {
      Vector3& v = obj.*(p->member);
      v = Vector3(number(0, 0.0f), number(1, 0.0f), number(2, 0.0f));
    } else if (auto* l = std::get_if<obj_per_level<T>>(&row.value)) {
      float(&levels)[kObjLevels] = obj.*(l->member);
      for (int i = 0; i < kObjLevels; ++i) levels[i] = number(l->first + i, levels[i]);
    } else if (auto* l = std::get_if<obj_int_per_level<T>>(&row.value)) {
      int(&levels)[kObjLevels] = obj.*(l->member);
      for (int i = 0; i < kObjLevels; ++i) levels[i] = str_to_int(line.arg[i]);
    } else if (auto* l = std::get_if<obj_level_model<T>>(&row.value)) {
      (obj.*(l->member))[l->level] = obj_load_model(arg);
    } else if (auto* r = std::get_if<obj_reader<T>>(&row.value)) {
      r->read(obj, path, line);
    }
  }

  std::vector<obj_field<T>> rows_;
  obj_setters setters_;
};
