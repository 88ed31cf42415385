/*
 * Keeps every live link in one doubly linked list. Construction pushes a link at the head and
 * destruction unlinks it. world_link_forget walks the list and clears links naming a gone object.
 */
#include "core/racing/racing_link.h"

namespace {
// Every link alive (one thread, nothing locked).
world_link_base* all_links = nullptr;
}  // namespace

world_link_base::world_link_base() {
  next_ = all_links;
  if (all_links) all_links->prev_ = this;
  all_links = this;
}

world_link_base::~world_link_base() {
  // A link with no predecessor is the head, so the head moves on to its successor.
  if (prev_)
    prev_->next_ = next_;
  else
    all_links = next_;
  if (next_) next_->prev_ = prev_;
}

void world_link_forget(obj_world* gone) {
  for (world_link_base* l = all_links; l; l = l->next_)
    if (l->target_ == gone) l->target_ = nullptr;
}
