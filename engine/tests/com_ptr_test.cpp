// The engine's one owner of COM objects: every reference it takes over is
// given back exactly once, whether it is reset, replaced, moved or destroyed.
#include <gtest/gtest.h>

#include <utility>

#include "engine/com_ptr.h"

namespace {

// A COM-style object that counts its references.
struct counted {
  int refs = 1;
  unsigned long AddRef() { return ++refs; }
  unsigned long Release() { return --refs; }
};

TEST(ComPtrTest, EveryReferenceTakenOverIsReleasedOnce) {
  counted a, b, c;
  {
    com_ptr<counted> p(&a);
    EXPECT_EQ(p.get(), &a);
    p.reset(&b);  // replacing releases what was held
    EXPECT_EQ(a.refs, 0);
    com_ptr<counted> q(std::move(p));  // a move hands over, releases nothing
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_EQ(b.refs, 1);
    counted** out = q.put();  // a creating call's slot: the old one goes first
    EXPECT_EQ(b.refs, 0);
    *out = &c;
    EXPECT_EQ(static_cast<counted*>(q), &c);
    p = std::move(q);
    p = std::move(p);  // onto itself: nothing changes
    EXPECT_EQ(p.get(), &c);
    EXPECT_EQ(c.refs, 1);
  }
  EXPECT_EQ(c.refs, 0);  // released when the owner goes
  com_ptr<counted> d(&a);
  a.refs = 1;
  EXPECT_EQ(d.detach(), &a);
  EXPECT_EQ(a.refs, 1);  // detached: the caller holds it now
  static_assert(sizeof(com_ptr<counted>) == sizeof(counted*));
}

}  // namespace
