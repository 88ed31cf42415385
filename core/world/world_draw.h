#pragma once
// Drawing the world list.
#include "common/export.h"
#include "common/vector3.h"

class obj_world;
class mox23_render;
class mox23_texture;

// Draws the list from `first` along the next links in two passes through the
// core's engine: the objects whose ATTR_TRANSPARENT is 0, then, with the alpha
// test on, those whose value is 1. Objects with any other value are not
// drawn. Texturing is on for both passes and off afterwards.
MOX_EXPORT void core_render_blend(obj_world* first);

// The same two passes through the interfaces given.
MOX_EXPORT void world_draw_passes(mox23_render* render, mox23_texture* texture, obj_world* first);

// 1 when the point lies in front of the core camera, allowing `margin` units
// behind it: dot(point - camera position, camera direction) > -margin.
MOX_EXPORT int cam_in_front(Vector3 point, float margin);
