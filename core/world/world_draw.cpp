/*
 * Draws the world list as an opaque pass and then an alpha-tested pass with texturing on around
 * both, and tests points against the core camera's facing.
 */
#include "core/world/world_draw.h"

#include "core/core_globals.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"

namespace {

void draw_pass(obj_world* first, int transparent) {
  for (obj_world* o = first; o; o = o->next)
    if (o->getInt(ATTR_TRANSPARENT) == transparent) o->draw();
}

}  // namespace

void core_render_blend(obj_world* first) {
  // Without the engine or either interface nothing is drawn and no state changes.
  if (!core_engine || !core_engine->render || !core_engine->texture) return;
  world_draw_passes(core_engine->render, core_engine->texture, first);
}

void world_draw_passes(mox23_render* render, mox23_texture* texture, obj_world* first) {
  texture->set_texturing(1);
  draw_pass(first, 0);
  render->set_alpha_test(1);
  draw_pass(first, 1);
  render->set_alpha_test(0);
  texture->set_texturing(0);
}

int cam_in_front(Vector3 point, float margin) {
  const Vector3 to_point = point - core_camera.position;
  // Example: a point 2 units behind the camera passes with margin 3, since -2 > -3.
  return to_point.dot(core_camera.direction) > -margin ? 1 : 0;
}
