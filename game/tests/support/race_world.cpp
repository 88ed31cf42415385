/*
 * Builds the bench races and drives the running game for race tests. One terrain function gives
 * each heightmap pixel, and the same bilinear rule gives the ground height used to seat
 * checkpoints and props, so the written image and the placements agree. Race files are command
 * scripts of /heightmap, /skybox and /addobj lines, filled from a fixed-seed generator, so the
 * same arguments always write the same race. Once start_game and load_race have run, the stepped
 * clock, step_world and the world-list counters let a test drive frames and read the outcome.
 */
#include "game/tests/support/race_world.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/world/obj_world.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/race/race.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"
#include "game/startup/startup.h"
#include "game/world/loaded_race.h"
#include "game/world/world_list.h"
#include "tools/modelgen/modelgen.h"

namespace fs = std::filesystem;

namespace race_world {

namespace {

constexpr float kHeightScale = 12.0f;  // a red value v gives v * 12 / 256
constexpr float kCourseRadius = 45.0f;
constexpr float kFlatRadius = 90.0f;   // the course and the starting grid lie on flat ground
constexpr int kCheckpoints = 8;

// Hills rising beyond the flat middle, in world units.
uint8_t terrain_red(float x, float z) {
  // Zero inside radius 90. Beyond it the height ramps to full over 40 units and is shaped by a
  // wave in 0..1, so red never exceeds 200; at r = 110 rise is 0.5 and red is at most 100.
  const float r = std::sqrt(x * x + z * z);
  if (r < kFlatRadius) return 0;
  const float rise = std::fmin(1.0f, (r - kFlatRadius) / 40.0f);
  const float wave = 0.5f + 0.5f * std::sin(x / 17.0f) * std::cos(z / 23.0f);
  return static_cast<uint8_t>(200.0f * rise * wave);
}

// Side of the terrain in world units: 64 samples give 320.
float terrain_size(int samples) { return static_cast<float>(samples) * kCell; }

// The ground height the terrain gives at (x, z): its bilinear interpolation
// between grid points, each at i * kCell - size / 2.
float ground_height(int samples, float x, float z) {
  // Grid point i sits at i * kCell - half, so with 64 samples (half 160) x = 0 gives u = 32.
  const float half = terrain_size(samples) / 2;
  auto sample = [&](float u, float v) {
    // Points off the grid, and NaN, which fails both >= tests, read as height 0.
    if (!(u >= 0) || !(v >= 0) || u >= samples || v >= samples) return 0.0f;
    const float gx = std::trunc(u) * kCell - half, gz = std::trunc(v) * kCell - half;
    return terrain_red(gx, gz) * kHeightScale / 256.0f;
  };
  const float u = (x + half) / kCell, v = (z + half) / kCell;
  // e and g are the corners of row v, and l and m those of row v + 1; sample truncates, so u + 1
  // reads the next grid column.
  const float e = sample(u, v), g = sample(u + 1, v), l = sample(u, v + 1), m = sample(u + 1, v + 1);
  const float fu = u - std::trunc(u), fv = v - std::trunc(v);
  // Interpolates along u within each row, then between the two rows along v.
  const float o = e + (g - e) * fu;
  return o + ((l + fu * (m - l)) - o) * fv;
}

// Creates the folders first; false when the stream failed.
bool write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// The same numbers on every run.
struct lcg {
  uint32_t state = 12345;
  float next() {  // 0 to 1
    // The state advances by a multiply-add modulo 2^32; bits 16 to 30 give 0..32767, so next
    // returns 0 to 1 with both ends included.
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

template <class... A>
std::string line(const char* format, A... args) {
  // snprintf cuts output longer than 299 characters.
  char text[300];
  snprintf(text, sizeof text, format, args...);
  return text;
}

// The terrain, the sky and the course of checkpoints.
std::string course(int samples) {
  // The heightmap named here must match the bench<samples> that write_terrain writes.
  std::string race = "/heightmap bench" + std::to_string(samples) + "\n/skybox demo\n";
  for (int k = 0; k < kCheckpoints; k++) {
    // Checkpoints lie 45 degrees apart at radius 45; only k = 7 gets 1 in the second field, and
    // each stands one unit above the ground.
    const float a = k * 6.2831855f / kCheckpoints;
    const float x = kCourseRadius * std::cos(a), z = kCourseRadius * std::sin(a);
    race += line("/addobj kdx_raceorder %d %d %g %g %g\n", k, k == kCheckpoints - 1 ? 1 : 0, x,
                 ground_height(samples, x, z) + 1, z);
  }
  return race;
}

}  // namespace

std::string copy_game_tree(const char* prefix) {
  std::string templ = std::string("/tmp/") + prefix + "_XXXXXX";
  // mkdtemp replaces the X's in place, so templ becomes the folder's name.
  if (!mkdtemp(templ.data())) return "";
  const fs::path from(MOX_GAME_DIR);
  // The iterator and the copy calls throw std::filesystem errors instead of returning them.
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const fs::path to = fs::path(templ) / fs::relative(e.path(), from);
    const fs::path name = e.path().filename();
    // .so files become symlinks to the build's; config.cfg, console.log and entries that are not
    // regular files are not copied.
    if (e.is_directory()) fs::create_directories(to);
    else if (e.path().extension() == ".so") fs::create_symlink(e.path(), to);
    else if (e.is_regular_file() && name != "config.cfg" && name != "console.log") fs::copy_file(e.path(), to);
  }
  return templ;
}

void run_unattended() {
  // The first variable is always overwritten; the 0 on the second keeps a sound driver already set
  // in the environment.
  setenv("MOX_NONINTERACTIVE", "1", 1);
  setenv("ALSOFT_DRIVERS", "null", 0);
}

bool start_game(const char* renderer) {
  run_unattended();
  const std::string command = std::string("/sets renderer ") + renderer;
  // The renderer command goes in as game_init's second argument, and three frames are drawn after
  // a successful start.
  if (!game_init(nullptr, command.c_str())) return false;
  for (int i = 0; i < 3; i++) game_frame();
  return true;
}

bool write_common_files() {
  // Each later write runs only if every earlier one succeeded, so the result is false from the
  // first failure on.
  bool ok = write_text("kdx_ai/bench.dat",
                       "angle_fear 30\nangle_slow 60\nangle_down 80\n"
                       "rpm_up_percent 90\nrpm_down_percent 40\n"
                       "turn_dist_fear 20\nspeed_min 10\nspeed_max_percent 0.9\n");
  modelgen::Ms3dModel cone = modelgen::box_model(0.8f);
  cone.materials[0].name = cone.materials[0].texture = "checkpoint_sign.tga";
  ok = ok && modelgen::write_file("models/bench_cone.ms3d", modelgen::write_ms3d(cone));
  // The computer driver's marker over its next checkpoint.
  fs::create_directories("models_we");
  modelgen::Ms3dModel marker = modelgen::box_model(0.5f);
  marker.materials[0].name = marker.materials[0].texture = "checkpoint_post.tga";
  return ok && modelgen::write_file("models_we/kdx_raceorder.ms3d", modelgen::write_ms3d(marker));
}

bool write_terrain(int samples) {
  // Pixel (i, j) samples the same grid points that ground_height uses, so course heights match the
  // image.
  const float half = terrain_size(samples) / 2;
  std::vector<uint8_t> pixels;
  // Three equal bytes per pixel, with row j as the outer loop.
  pixels.reserve(static_cast<size_t>(samples) * samples * 3);
  for (int j = 0; j < samples; j++)
    for (int i = 0; i < samples; i++) {
      const uint8_t v = terrain_red(i * kCell - half, j * kCell - half);
      pixels.insert(pixels.end(), {v, v, v});
    }
  const std::string name = "bench" + std::to_string(samples);
  fs::create_directories("heightmaps");
  {
    // The block closes the image stream before the .dat is written.
    std::ofstream out("heightmaps/" + name + ".tga", std::ios::binary);
    // The header holds samples twice, low byte first, as width and height, with 24 bits per pixel.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(samples),
                                static_cast<uint8_t>(samples >> 8), static_cast<uint8_t>(samples),
                                static_cast<uint8_t>(samples >> 8), 24, 0};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    if (!out) return false;
  }
  // The size is samples * kCell each way and texturescale a twentieth of it: 64 samples give size
  // 320 320 and texturescale 16.
  return write_text("heightmaps/" + name + ".dat",
                    line("name \"Bench hills %d\"\n", samples) + "tga_map " + name + "\n" +
                        "texture grass.tga\n" + line("height %g\n", kHeightScale) +
                        line("size %g %g\n", 2 * half, 2 * half) + line("texturescale %g\n", half / 10) +
                        "water_name \"Bench pond\"\nwater_texture water.tga\nwater_texturescale 4\n"
                        "water_size 40 40\nwater_level -20\nwater_slices 4 4\n");
}

std::string write_race(int samples, int props) {
  const std::string name = "bench_" + std::to_string(samples) + "_" + std::to_string(props);
  std::string race = course(samples);
  // Marks stand on the racing line between two checkpoints and along both
  // edges of the course; a few statics stand just outside it, the other
  // props inside it and on the hills beyond the starting grid.
  const float yaws[] = {0, 30, 45, 90, 135, 200, 270, 315};
  // Hill props lie between radius 95 and outer: 64 samples give min(144, 150) = 144.
  const float outer = std::fmin(terrain_size(samples) / 2 * 0.9f, kFlatRadius + 60);
  const float step = 6.2831855f / kCheckpoints;
  lcg random;
  // Kind i % 4 picks static, decor, plane or kdx_mark, and the heading cycles through the eight
  // yaws.
  for (int i = 0; i < props; i++) {
    float a = random.next() * 6.2831855f;
    const float yaw = yaws[i % 8];
    const int kind = i % 4;
    float r = 0;
    // Marks with i % 12 == 3 (i = 3, 15, ...) go on a chord: k is the segment the random angle
    // falls in, the point lies t of the way along the unit-circle chord, and its angle and its
    // length times 45 place it.
    if (kind == 3 && i % 3 == 0) {
      // On the chord from one checkpoint to the next.
      const float t = random.next(), k = std::floor(a / step);
      const float x0 = std::cos(k * step), z0 = std::sin(k * step);
      const float x1 = std::cos((k + 1) * step), z1 = std::sin((k + 1) * step);
      const float x = x0 + (x1 - x0) * t, z = z0 + (z1 - z0) * t;
      a = std::atan2(z, x);
      r = kCourseRadius * std::sqrt(x * x + z * z);
    } else if (kind == 3) {
      // The other marks alternate by i / 4 between radius 54 and 36, the two edges: i = 7 gives
      // 54, i = 11 gives 36.
      r = kCourseRadius + ((i / 4) % 2 ? 9.0f : -9.0f);
    } else if (kind == 0 && i % 8 == 0) {
      // Every other static (i % 8 == 0) stands at 52, just outside the course.
      r = kCourseRadius + 7;
    } else if (i % 3 == 0) {
      // The remaining props with i % 3 == 0 fall inside radius 25; the rest go to the hills.
      r = random.next() * 25.0f;
    } else {
      r = kFlatRadius + 5 + random.next() * (outer - kFlatRadius - 5);
    }
    // Heights come from ground_height; the plane and kdx_mark lines carry no y.
    const float x = r * std::cos(a), z = r * std::sin(a), y = ground_height(samples, x, z);
    if (kind == 0) race += line("/addobj static checkpoint.ms3d %g %g %g %g\n", yaw, x, y, z);
    if (kind == 1) race += line("/addobj decor checkpoint.ms3d %g %g %g %g\n", yaw, x, y, z);
    if (kind == 2) race += line("/addobj plane checkpoint.ms3d %g %g %g\n", yaw, x, z);
    if (kind == 3) race += line("/addobj kdx_mark bench_cone.ms3d 5 %g %g %g\n", yaw, x, z);
  }
  if (!write_text("races/" + name + ".dat", race)) return "";
  return name;
}

std::string write_stacked_race(int samples, int marks, float spread, bool on_static) {
  // %g keeps the name short: 64 samples, 100 marks and spread 0 give bench_stack_64_100_0.
  const std::string name = line("bench_stack_%d_%d_%g%s", samples, marks, spread, on_static ? "_static" : "");
  std::string race = course(samples);
  const float mid = 6.2831855f / kCheckpoints / 2;  // halfway to the second checkpoint
  // The midpoint of the chord between checkpoints 0 and 1 lies at distance 45 * cos(mid) along
  // angle mid.
  const float cx = kCourseRadius * std::cos(mid) * std::cos(mid), cz = kCourseRadius * std::sin(mid) * std::cos(mid);
  if (on_static) race += line("/addobj static barrier.ms3d 30 %g %g %g\n", cx, ground_height(samples, cx, cz), cz);
  lcg random;
  for (int i = 0; i < marks; i++) {
    // The square root spreads marks evenly over the disc's area; with spread 0 every mark lands on
    // the centre, yet two draws are still taken.
    const float a = random.next() * 6.2831855f, r = spread * std::sqrt(random.next());
    // Only a spread stack takes random headings; a single spot keeps heading 0.
    const float yaw = spread > 0 ? random.next() * 360 : 0;
    race += line("/addobj kdx_mark cone.ms3d 6 %g %g %g\n", yaw, cx + r * std::cos(a), cz + r * std::sin(a));
  }
  if (!write_text("races/" + name + ".dat", race)) return "";
  return name;
}

bool load_race(const std::string& name, int computer_cars) {
  console_run(("/loadrace " + name).c_str());
  // False when the race did not load or no player car came with it.
  if (!current_race.race_loaded || !current_race.player_car) return false;
  obj_world* start = world_find_type(OBJ_KDX_RACEORDER, world_root, 0);
  const new_kdx_ai_proc make = corep.new_kdx_ai;
  // Without the core's factory, the load counts as running only when no computer cars were asked
  // for.
  if (!make) return computer_cars == 0;
  // Four abreast, rows six units apart behind the start, facing the course.
  for (int i = 0; i < computer_cars; i++) {
    // Columns are at x -6, -2, 2 and 6, and row n at z -6(n + 1): i = 5 gives (-2, 1, -12).
    const Vector3 offset((i % 4 - 1.5f) * 4.0f, 1.0f, -6.0f * (1 + i / 4));
    obj_world* driver = make("bench", "mini", start, offset);
    // A failed driver stops the loop; drivers already appended stay in the world.
    if (!driver) return false;
    world_append(driver);
  }
  return true;
}

void start_now() { race.countdown = 0.001f; }

void step_world() {
  race_proc();
  world_collide_all();
  world_remove_dead();
  world_update_all();
}

// real_ is read from engine->input before this clock takes its place; the base's engine field is
// copied from it, and time starts at the real clock's current reading.
stepped_clock::stepped_clock(mox23_engine* engine) : engine_(engine), real_(engine->input) {
  this->engine = real_->engine;
  now_ = real_->get_time();
  engine_->input = this;
}

// Puts back the input saved at construction, so nested clocks must be destroyed in reverse order.
stepped_clock::~stepped_clock() { engine_->input = real_; }

int car_count() {
  int n = 0;
  // Counts OBJ_KDX_CAR objects along the list's next links.
  for (obj_world* o = world_root; o; o = o->next) n += o->getType() == OBJ_KDX_CAR;
  return n;
}

int finished_count() {
  int n = 0;
  for (obj_world* o = world_root; o; o = o->next)
    n += o->getType() == OBJ_KDX_CAR && o->getInt(ATTR_FINISHED) != 0;
  return n;
}

uint64_t car_positions_hash() {
  // FNV-1a over the raw bytes of each car's x, y and z in list order; copying the bytes makes -0.0
  // and 0.0 differ, and a different list order gives a different hash.
  uint64_t h = 1469598103934665603ull;
  for (obj_world* o = world_root; o; o = o->next) {
    if (o->getType() != OBJ_KDX_CAR) continue;
    const float xyz[3] = {o->position.x, o->position.y, o->position.z};
    unsigned char bytes[sizeof xyz];
    memcpy(bytes, xyz, sizeof xyz);
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  return h;
}

}  // namespace race_world
