#pragma once
// The models of the demo races: the car with four levels of detail, its
// wheels, and the props of the course. Each names its textures; the regions
// below tell the painter of a texture where each part of a model looks.
//
// Axes: y up; the car faces +z with its left side toward +x, the way the
// game turns a model by its heading. Wheels turn about x, their outer face
// toward -x.
#include "tools/modelgen/shapes.h"

namespace modelgen {

// car_body.tga, 256 x 256.
namespace car_atlas {
constexpr region top{0.0f, 0.0f, 0.5f, 0.5f};       // hood, roof, boot: paint with two stripes along
constexpr region side{0.5f, 0.0f, 1.0f, 0.25f};     // flanks: paint over a dark sill
constexpr region window{0.5f, 0.25f, 1.0f, 0.5f};   // side windows in their frame
constexpr region glass{0.0f, 0.5f, 0.5f, 0.75f};    // windscreen and rear window
constexpr region front{0.5f, 0.5f, 1.0f, 0.75f};    // grille and headlights
constexpr region rear{0.0f, 0.75f, 0.5f, 1.0f};     // tail lights and number plate
constexpr region dark{0.5f, 0.75f, 1.0f, 1.0f};     // underside
}  // namespace car_atlas

// car_wheel.tga, 128 x 64.
namespace wheel_atlas {
constexpr region rim{0.0f, 0.0f, 0.5f, 1.0f};    // the outer face: tyre ring, rim and spokes
constexpr region tread{0.5f, 0.0f, 1.0f, 1.0f};  // the tread, grooves across
}  // namespace wheel_atlas

// Two-part prop textures: the first region the main surface, the second the
// rest (cone.tga: stripes | base; tree.tga: leaves | bark; gate.tga and
// gate_finish.tga: banner | posts).
namespace prop_atlas {
constexpr region first{0.0f, 0.0f, 1.0f, 0.5f};
constexpr region second{0.0f, 0.5f, 1.0f, 1.0f};
}  // namespace prop_atlas

// Level of detail 0 (near) to 3 (far); level 2 is also the car's collision
// model and stays a closed hull.
Ms3dModel car_body_model(int lod);
Ms3dModel car_wheel_model(int lod, float radius, float width);

// A traffic cone about 0.7 high on a square foot (cone.tga).
Ms3dModel cone_model();
// A fir about 6 high and a round leafy tree about 5 high (tree.tga).
Ms3dModel fir_model();
Ms3dModel leafy_tree_model(uint32_t seed);
// A concrete barrier 4 long along x, 0.8 high (barrier.tga).
Ms3dModel barrier_model();
// A gate that a car drives through along z: two posts 0.36 thick whose inner
// faces stand `half_opening` either side of x = 0, and a banner over them
// (gate.tga, or gate_finish.tga for the finish).
Ms3dModel gate_model(bool finish, float half_opening);
// A boulder about 2 across (rock.tga).
Ms3dModel rock_model(uint32_t seed);
// A striped tent about 3 across (tent.tga).
Ms3dModel tent_model();

}  // namespace modelgen
