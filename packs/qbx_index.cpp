/*
 * Keeps entry names packed end to end in names_, each ending in a zero byte and starting at its
 * offsets_ value, with sizes_ alongside. slots_ is an open-addressing table holding index plus
 * one, where zero means empty. Its power-of-two size stays at least twice the entry count, so
 * probing always meets an empty slot.
 */
#include "packs/qbx_index.h"

#include "packs/qbx_names.h"

void qbx_index::clear() {
  names_.clear();
  offsets_.clear();
  sizes_.clear();
  slots_.clear();
}

size_t qbx_index::find(const char* name) const {
  if (slots_.empty()) return npos;
  const size_t mask = slots_.size() - 1;
  for (size_t s = qbx_name_hash(name) & mask;; s = (s + 1) & mask) {
    if (slots_[s] == 0) return npos;
    const size_t i = slots_[s] - 1;
    if (qbx_name_equal(this->name(i), name)) return i;
  }
}

void qbx_index::add(uint64_t size, std::string_view name) {
  offsets_.push_back(names_.size());
  // A name is cut at its first zero byte, so lookups see only that part.
  names_.append(name.substr(0, name.find('\0'))).push_back('\0');
  sizes_.push_back(size);
  const size_t i = count() - 1;
  if (find(this->name(i)) != npos) return;  // listed, but a lookup finds the first of its name
  if (count() * 2 > slots_.size())
    grow();
  else
    place(i);
}

void qbx_index::place(size_t i) {
  const size_t mask = slots_.size() - 1;
  size_t s = qbx_name_hash(name(i)) & mask;
  while (slots_[s] != 0) s = (s + 1) & mask;
  slots_[s] = static_cast<uint32_t>(i + 1);
}

void qbx_index::grow() {
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
  for (size_t i = 0; i < count(); ++i)
    if (find(name(i)) == npos) place(i);
}
