#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "collision/tests/model_fixtures.h"

namespace {

// Models made in a test are freed at its end.
struct models {
  std::vector<CollisionModel3D*> all;
  CollisionModel3D* keep(CollisionModel3D* m) {
    all.push_back(m);
    return m;
  }
  ~models() {
    for (auto* m : all) m->destroy(1);
  }
};

bool collide(CollisionModel3D* a, const row_matrix& pa, CollisionModel3D* b, const row_matrix& pb) {
  a->set_transform(pa.data());
  b->set_transform(pb.data());
  const bool ab = a->collides_with(b, -1, 0, nullptr);
  EXPECT_EQ(ab, b->collides_with(a, -1, 0, nullptr)) << "the test must be symmetric";
  return ab;
}

struct box_case {
  const char* what;
  row_matrix second;  // the first unit cube (half size 0.5) stays at the origin
  bool hit;
};

TEST(CollisionModel, UnitCubesUnderTranslationsAndRotations) {
  const box_case cases[] = {
      {"apart along x", place(1.5f, 0, 0), false},
      {"apart along y", place(0, -1.01f, 0), false},
      {"overlapping", place(0.7f, 0.2f, -0.3f), true},
      {"faces touching", place(1.0f, 0, 0), true},
      {"edges touching", place(1.0f, 1.0f, 0), true},
      {"corners touching", place(1.0f, 1.0f, 1.0f), true},
      {"same place", place(0, 0, 0), true},
      // Turned 45 degrees about y the cube reaches 0.707 from its centre.
      {"turned, corner cuts in", place(1.15f, 0, 0, 45), true},
      {"turned, corner short", place(1.25f, 0, 0, 45), false},
      {"turned about x", place(0, 1.15f, 0, 0, 45), true},
      {"turned about z", place(1.15f, 0, 0, 0, 0, 45), true},
      {"turned about all, apart", place(1.9f, 0, 0, 30, 40, 50), false},
  };
  models m;
  CollisionModel3D* a = m.keep(make_box(0.5f, 0.5f, 0.5f));
  CollisionModel3D* b = m.keep(make_box(0.5f, 0.5f, 0.5f));
  for (const auto& c : cases) EXPECT_EQ(collide(a, place(0, 0, 0), b, c.second), c.hit) << c.what;
}

TEST(CollisionModel, OnlySurfacesCount) {
  // A small box wholly inside a big one: no triangles cross, so no contact.
  models m;
  CollisionModel3D* big = m.keep(make_box(5, 5, 5));
  CollisionModel3D* small = m.keep(make_box(1, 1, 1));
  EXPECT_FALSE(collide(big, place(0, 0, 0), small, place(1, 1, 1)));
  EXPECT_TRUE(collide(big, place(0, 0, 0), small, place(4.5f, 0, 0)));
}

TEST(CollisionModel, MatrixIsRowMajorWithRowVectors) {
  // A rod along +x from 0 to 4. Turned by yaw 90 the engine's rotation takes
  // +x to -z, and the translation sits in elements 12 to 14.
  models m;
  CollisionModel3D* rod = newCollisionModel3D(false);
  m.keep(rod);
  add_box(rod, 0, -0.1f, -0.1f, 4, 0.1f, 0.1f);
  rod->finalise();
  CollisionModel3D* probe = m.keep(make_box(0.2f, 0.2f, 0.2f));

  EXPECT_TRUE(collide(rod, place(0, 0, 0, 90), probe, place(0, 0, -3)));
  EXPECT_FALSE(collide(rod, place(0, 0, 0, 90), probe, place(0, 0, 3)));
  EXPECT_FALSE(collide(rod, place(0, 0, 0, 90), probe, place(3, 0, 0)));
  // Roll 90 takes +x to +y.
  EXPECT_TRUE(collide(rod, place(0, 0, 0, 0, 0, 90), probe, place(0, 3, 0)));
  EXPECT_FALSE(collide(rod, place(0, 0, 0, 0, 0, 90), probe, place(0, -3, 0)));
  // Rotation first, then the move: the turned rod is carried to (10, 0, 0).
  EXPECT_TRUE(collide(rod, place(10, 0, 0, 90), probe, place(10, 0, -3)));

  // Whatever sits in the last column (a column-major translation) is not a move.
  row_matrix odd = place(0, 0, 0);
  odd[3] = 50, odd[7] = 50, odd[11] = 50;
  EXPECT_TRUE(collide(rod, odd, probe, place(2, 0, 0)));
}

TEST(CollisionModel, ModelAgainstItselfAndItsCopyMoved) {
  models m;
  CollisionModel3D* box = m.keep(make_box(1, 1, 1));
  box->set_transform(place(3, 4, 5, 10).data());
  EXPECT_TRUE(box->collides_with(box, -1, 0, nullptr));

  CollisionModel3D* copy = m.keep(make_box(1, 1, 1));
  EXPECT_TRUE(collide(box, place(3, 4, 5, 10), copy, place(3, 4, 5, 10)));
  EXPECT_TRUE(collide(box, place(3, 4, 5), copy, place(4.5f, 4, 5)));
  EXPECT_FALSE(collide(box, place(3, 4, 5), copy, place(5.5f, 4, 5)));
  EXPECT_FALSE(collide(box, place(3, 4, 5), copy, place(3, 4, 5 + 2.1f)));
}

TEST(CollisionModel, TrianglesWithoutSurfaceAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  models m;
  CollisionModel3D* target = m.keep(make_box(1, 1, 1));

  // A needle (collinear corners), a point and non-finite corners, all placed
  // right through the box: none of them has a surface to touch.
  CollisionModel3D* junk = m.keep(newCollisionModel3D(false));
  junk->add_triangle_coords(-3, 0, 0, 0, 0, 0, 3, 0, 0);
  junk->add_triangle_coords(0.9f, 0, 0, 0.9f, 0, 0, 0.9f, 0, 0);
  junk->add_triangle_coords(-3, -3, 0, 3, -3, 0, nan, 3, 0);
  junk->add_triangle_coords(-3, -3, 0, 3, -3, 0, 0, inf, 0);
  junk->finalise();
  EXPECT_FALSE(collide(target, place(0, 0, 0), junk, place(0, 0, 0)));

  // Mixed with one real triangle, the model behaves as that triangle alone.
  CollisionModel3D* mixed = m.keep(newCollisionModel3D(false));
  mixed->add_triangle_coords(-3, 0, 0, 0, 0, 0, 3, 0, 0);
  mixed->add_triangle_coords(-3, -3, 0.5f, 3, -3, 0.5f, 0, 3, 0.5f);
  mixed->add_triangle_coords(0, 0, 0, 0, 0, 0, 0, 0, 0);
  mixed->finalise();
  EXPECT_TRUE(collide(target, place(0, 0, 0), mixed, place(0, 0, 0)));
  EXPECT_FALSE(collide(target, place(0, 0, 0), mixed, place(0, 0, 2)));
}

TEST(CollisionModel, EmptyUnfinishedAndMissingModelsNeverCollide) {
  models m;
  CollisionModel3D* box = m.keep(make_box(1, 1, 1));
  CollisionModel3D* empty = m.keep(newCollisionModel3D(false));
  empty->finalise();
  EXPECT_FALSE(collide(box, place(0, 0, 0), empty, place(0, 0, 0)));
  EXPECT_FALSE(empty->collides_with(empty, -1, 0, nullptr));

  CollisionModel3D* unfinished = m.keep(newCollisionModel3D(false));
  add_box(unfinished, -1, -1, -1, 1, 1, 1);
  EXPECT_FALSE(collide(box, place(0, 0, 0), unfinished, place(0, 0, 0)));

  EXPECT_FALSE(box->collides_with(nullptr, -1, 0, nullptr));
}

// Models of the same triangles may share what the triangles decide; each
// still stands where its own matrix puts it, and outlives the others.
TEST(CollisionModel, ModelsOfTheSameTrianglesStandApart) {
  models m;
  CollisionModel3D* first = make_box(0.5f, 0.5f, 0.5f);
  CollisionModel3D* second = m.keep(make_box(0.5f, 0.5f, 0.5f));
  CollisionModel3D* third = m.keep(make_box(0.5f, 0.5f, 0.5f));
  CollisionModel3D* wider = m.keep(make_box(0.6f, 0.5f, 0.5f));
  EXPECT_TRUE(collide(first, place(0, 0, 0), second, place(0.9f, 0, 0)));
  EXPECT_FALSE(collide(first, place(0, 0, 0), third, place(1.1f, 0, 0)));
  first->destroy(1);
  EXPECT_TRUE(collide(second, place(5, 0, 0), third, place(5.95f, 0, 0, 30)));
  EXPECT_FALSE(collide(second, place(5, 0, 0), third, place(6.1f, 0, 0)));
  EXPECT_TRUE(collide(third, place(6.1f, 0, 0), wider, place(5, 0, 0)));
  CollisionModel3D* again = m.keep(make_box(0.5f, 0.5f, 0.5f));  // made after the first went
  EXPECT_TRUE(collide(again, place(0, 0, 0), second, place(0.9f, 0.9f, 0)));
}

// A model made again while one of the same first triangle lives follows that
// one's shape as its triangles come in; one that parts from it on the way,
// stops short or runs on stands by its own triangles. Rows of unit boxes
// along x, box i from x = 2i to 2i + 1; probes across the top of box 199, of
// box 199 raised by ten, of box 200 and of box 0.
TEST(CollisionModel, ModelsMadeAgainFollowTheShapeBeforeOrLeaveIt) {
  auto row = [](int boxes, float last_raised) {
    CollisionModel3D* r = newCollisionModel3D(false);
    for (int i = 0; i < boxes; ++i) {
      const float y = i == boxes - 1 ? last_raised : 0;
      add_box(r, 2.0f * i, y, 0, 2.0f * i + 1, y + 1, 1);
    }
    r->finalise();
    return r;
  };
  models m;
  m.keep(row(200, 0));
  CollisionModel3D* probe = m.keep(make_box(0.2f, 0.2f, 0.2f));
  const struct {
    const char* name;
    int boxes;
    float last_raised;
    bool at_199, raised_199, at_200;
  } cases[] = {
      {"the same boxes", 200, 0, true, false, false},
      {"the last box raised", 200, 10, false, true, false},
      {"one box short", 199, 0, false, false, false},
      {"one box more", 201, 0, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionModel3D* again = m.keep(row(c.boxes, c.last_raised));
    EXPECT_EQ(collide(again, place(0, 0, 0), probe, place(398.5f, 1, 0.5f)), c.at_199);
    EXPECT_EQ(collide(again, place(0, 0, 0), probe, place(398.5f, 11, 0.5f)), c.raised_199);
    EXPECT_EQ(collide(again, place(0, 0, 0), probe, place(400.5f, 1, 0.5f)), c.at_200);
    EXPECT_TRUE(collide(again, place(0, 0, 0), probe, place(0.5f, 1, 0.5f)));
  }
}

TEST(CollisionModel, FinaliseFreezesTheTriangles) {
  models m;
  CollisionModel3D* box = m.keep(make_box(1, 1, 1));
  box->add_triangle_coords(9, -1, -1, 11, -1, -1, 10, 1, 0);  // after finalise: ignored
  box->finalise();                                          // a second call changes nothing
  CollisionModel3D* probe = m.keep(make_box(0.5f, 0.5f, 0.5f));
  EXPECT_FALSE(collide(box, place(0, 0, 0), probe, place(10, 0, 0)));
  EXPECT_TRUE(collide(box, place(0, 0, 0), probe, place(1.2f, 0, 0)));
}

// Two height fields of 2 x 80 x 80 = 12 800 triangles each, the triangles of one
// in shuffled order and winding: a gentle wave against a flat sheet.
CollisionModel3D* make_sheet(float (*height)(float, float), unsigned shuffle_seed) {
  struct tri {
    float c[3][3];
  };
  std::vector<tri> tris;
  const int n = 80;
  const float step = 0.25f;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float x0 = i * step - 10, z0 = j * step - 10, x1 = x0 + step, z1 = z0 + step;
      const tri a = {{{x0, height(x0, z0), z0}, {x1, height(x1, z0), z0}, {x1, height(x1, z1), z1}}};
      const tri b = {{{x0, height(x0, z0), z0}, {x1, height(x1, z1), z1}, {x0, height(x0, z1), z1}}};
      tris.push_back(a);
      tris.push_back(b);
    }
  if (shuffle_seed) {
    std::mt19937 rng(shuffle_seed);
    std::shuffle(tris.begin(), tris.end(), rng);
    for (size_t k = 0; k < tris.size(); k += 2) std::swap(tris[k].c[0], tris[k].c[1]);
  }
  CollisionModel3D* m = newCollisionModel3D(false);
  for (const auto& t : tris) m->add_triangle(t.c[0], t.c[1], t.c[2]);
  m->finalise();
  return m;
}

TEST(CollisionModel, LargeModelsInAnyTriangleOrder) {
  models m;
  CollisionModel3D* flat = m.keep(make_sheet([](float, float) { return 0.0f; }, 0));
  // Peaks of 0.3 at x = 2.5 only: everywhere else the wave stays below 0.
  CollisionModel3D* bump = m.keep(make_sheet(
      [](float x, float z) { return std::max(0.0f, 0.3f - (x - 2.5f) * (x - 2.5f) - z * z) - 0.1f; },
      7));
  EXPECT_TRUE(collide(flat, place(0, 0, 0), bump, place(0, 0, 0)));
  EXPECT_FALSE(collide(flat, place(0, 0.25f, 0), bump, place(0, 0, 0)));
  EXPECT_TRUE(collide(flat, place(0, 0.15f, 0), bump, place(0, 0, 0)));
  // Moved so the peak lies beyond the flat sheet's edge at x = 10.
  EXPECT_FALSE(collide(flat, place(-8, 0, 0), bump, place(0, 0, 0)));
  // Tilted about z the flat sheet cuts the wave far from the peak.
  EXPECT_TRUE(collide(flat, place(0, 0, 0, 0, 0, 5), bump, place(0, 0, 0)));
}

// Models at rest are asked the same question every frame and may be given
// the answer they had; any move, a model made in a freed one's place, or one
// of several partners asked in turn gets a fresh one.
TEST(CollisionModel, AnswersFollowEveryMove) {
  models m;
  CollisionModel3D* a = m.keep(make_box(0.5f, 0.5f, 0.5f));
  CollisionModel3D* partners[20];  // half of them touching: more than a model keeps answers for
  for (auto*& p : partners) p = m.keep(make_box(0.5f, 0.5f, 0.5f));
  const row_matrix touching = place(0.9f, 0, 0), apart = place(0, 1.3f, 0, 10), near_miss = place(1.05f, 0, 0);
  const struct {
    const row_matrix* where;
    bool hit;
  } moves[] = {{&touching, true}, {&touching, true}, {&apart, false}, {&apart, false}, {&touching, true},
               {&near_miss, false}, {&touching, true}};
  for (const auto& move : moves)
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(collide(a, place(0, 0, 0), partners[i], i % 2 ? *move.where : apart), i % 2 ? move.hit : false);
    }
  // Freed and made again, likely at the same address, now touching.
  partners[1]->destroy(1);
  m.all.erase(std::find(m.all.begin(), m.all.end(), partners[1]));
  CollisionModel3D* again = m.keep(make_box(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(collide(a, place(0, 0, 0), again, touching));
  EXPECT_FALSE(collide(a, place(0, 0, 0), again, apart));
}

// A model turned to and fro (a mark nudged by its neighbours) comes back to
// placements it had lately; each answer must be the one for where it is
// now, over more placements than a model recalls.
TEST(CollisionModel, ToAndFroAnswersFollowThePlacement) {
  models m;
  CollisionModel3D* a = m.keep(make_box(0.5f, 0.5f, 0.5f));
  CollisionModel3D* b = m.keep(make_box(0.5f, 0.5f, 0.5f));
  const box_case turns[] = {
      {"corner cuts in", place(1.15f, 0, 0, 45), true}, {"square on, short", place(1.15f, 0, 0), false},
      {"corner short", place(1.25f, 0, 0, 45), false},  {"faces touching", place(1.0f, 0, 0), true},
      {"turned about z", place(1.15f, 0, 0, 0, 0, 45), true}, {"far", place(0, 3, 0, 10), false},
  };
  for (int round = 0; round < 3; ++round)
    for (size_t period : {size_t{2}, size_t{6}})
      for (size_t i = 0; i < 2 * period; ++i) {
        const box_case& c = turns[i % period];
        EXPECT_EQ(collide(a, c.second, b, place(0, 0, 0)), c.hit) << c.what << ", round " << round;
      }
}

}  // namespace

namespace {

// The shapes of the comparison below, made afresh for each reference test.
CollisionModel3D* make_shape(int kind) {
  switch (kind) {
    case 0: return make_frustum(0.26f, 0.05f, 0.72f, 8);    // a cone
    case 1: return make_box(0.26f, 0.36f, 0.26f);           // a post
    case 2: return make_sphere(0.4f, 5, 7);                 // a ball
    default: return make_frustum(0.6f, 0.6f, 0.3f, 5);      // a flat drum
  }
}

struct lcg {
  uint32_t state;
  float unit() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float range(float a, float b) { return a + (b - a) * unit(); }
};

}  // namespace

// Models kept from frame to frame answer from what they remember (an answer
// for where both stand, or the two triangles that touched last): every
// answer must be the one a fresh pair of models gives where they stand now.
// A heap of shapes nudged a little each frame, some still, some jumping,
// some turned back to where they stood, each pair asked both ways.
TEST(CollisionModel, RememberedAnswersAreThoseOfAFreshTest) {
  constexpr int kModels = 14, kFrames = 300;
  struct pose {
    float x, y, z, yaw, pitch, roll;
    row_matrix matrix() const { return place(x, y, z, yaw, pitch, roll); }
  };
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    lcg rnd{seed};
    models m;
    std::vector<CollisionModel3D*> kept;
    std::vector<int> kind;
    std::vector<pose> at, before;
    for (int i = 0; i < kModels; ++i) {
      kind.push_back(i % 4);
      kept.push_back(m.keep(make_shape(kind.back())));
      at.push_back({rnd.range(-0.8f, 0.8f), rnd.range(-0.1f, 0.1f), rnd.range(-0.8f, 0.8f), rnd.range(0, 360), 0, 0});
    }
    before = at;
    int hits = 0, misses = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      for (int i = 0; i < kModels; ++i) {
        const float how = rnd.unit();
        const pose was = at[i];
        if (how < 0.2f) {
          // still
        } else if (how < 0.3f) {
          at[i] = before[i];  // back where it stood
        } else if (how < 0.33f) {
          at[i] = {rnd.range(-0.8f, 0.8f), 0, rnd.range(-0.8f, 0.8f), rnd.range(0, 360), rnd.range(-90, 90), 0};
        } else {
          at[i].x += rnd.range(-0.03f, 0.03f);
          at[i].z += rnd.range(-0.03f, 0.03f);
          at[i].yaw += rnd.range(-3, 3);
          at[i].pitch += rnd.range(-2, 2);
        }
        before[i] = was;
        kept[i]->set_transform(at[i].matrix().data());
      }
      // The reference: fresh models, each pair asked once, so every answer
      // is a full test.
      models fresh;
      std::vector<CollisionModel3D*> ref;
      for (int i = 0; i < kModels; ++i) {
        ref.push_back(fresh.keep(make_shape(kind[i])));
        ref.back()->set_transform(at[i].matrix().data());
      }
      std::vector<std::vector<bool>> expected(kModels, std::vector<bool>(kModels));
      for (int a = 0; a < kModels; ++a)
        for (int b = a; b < kModels; ++b) expected[a][b] = expected[b][a] = ref[a]->collides_with(ref[b], -1, 0, nullptr);
      for (int i = 0; i < kModels; ++i)
        for (int j = 0; j < kModels; ++j) {
          const int a = (i + frame) % kModels, b = (j * 5 + frame) % kModels;  // varying order
          ASSERT_EQ(kept[a]->collides_with(kept[b], -1, 0, nullptr), expected[a][b])
              << "frame " << frame << ", models " << a << " and " << b;
          (expected[a][b] ? hits : misses)++;
        }
    }
    // Both answers came often, with the spheres about the models overlapping.
    EXPECT_GT(hits, kFrames * kModels);
    EXPECT_GT(misses, kFrames * kModels);
  }
}
