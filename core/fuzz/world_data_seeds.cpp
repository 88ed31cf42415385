// Seeds of world_data_fuzzer: one data file of each kind, made of the keys
// its reader knows with the demo tree's models, sounds and the numbers of its
// car file. The first byte picks the kind, as the target reads it.
#include <iterator>
#include <string>

#include "common/fuzz/demo_seeds.h"

namespace {

// The value of a key in the demo car file ("mass" -> "900").
std::string car_value(const std::string& car, const std::string& key, const char* otherwise) {
  const size_t at = car.find("\n" + key + " ");
  if (at == std::string::npos) return otherwise;
  const size_t from = at + key.size() + 2;
  return car.substr(from, car.find('\n', from) - from);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace demo_seeds;
  return run(argc, argv, [](corpus& out) {
    const auto cars = files("vehicles", ".kdx");
    const bytes car_bytes = cars.empty() ? bytes() : read(cars.front());
    const std::string car(car_bytes.begin(), car_bytes.end());
    const std::string model = "models\\mini_body.ms3d", wheel = "models\\mini_wheel.ms3d";
    const std::string sound = "gui\\assets\\click.wav", mass = car_value(car, "mass", "900");
    const std::string kinds[] = {
        // vehicle
        "name \"Demo Tank\"\nmodel " + model + "\nhead " + wheel + "\ngpipe " + wheel + "\nmass " + mass +
            "\nhealth 100\nspeed 20\nspeed_back 8\naccelerate 4\nslowdown 2\nfuel 100\nfuel_per_100km 30\n"
            "wpn 0 " + model + " 10 1\nwpn_ammo 0 20\nwpn_time 0 500\nsound_fire " + sound + "\nsounds " + sound +
            "\nfollow_view 0 3 -8\nfire_view 0 2 1\nyaw 0\nstayyaw 1\n",
        // ship
        "name \"Demo Boat\"\nmodel " + model + "\nmass " + mass + "\nhealth 80\nspeed 12\nspeed_back 4\n"
            "sink_pitch 10\nsink_roll 5\nnewtower " + wheel + " 0 1 0\nheadfire " + wheel + "\nsounds " + sound + "\n",
        // squad
        "name Riflemen\nunit_id 1\nunit_type 0\nnum_soldiers 4\nmodel0 " + model + "\nmodel1 " + model +
            "\nmodel2 " + model + "\nhealth 20\narmor 1\nspeed 3\ndamage_min 1\ndamage_max 3\ndamage_type 0\n"
            "attack_delay 800\nmissle_range 30\nmissle_speed 40\nhitrecovery 200\nreplenish_life 1\n"
            "createtime 5000\npos 1 0 0\npos -1 0 0\n",
        // production building
        "name Barracks\nbuilding_id 2\nmodel0 " + model + "\nmodel1 " + model + "\nmodel2 " + model +
            "\nhealth 200\narmor 3\nbuildtime 4000\nfarm 1\nfarm_res 5\nfarm_time 1000\ndamage_min 0\n"
            "damage_max 0\ndamage_type 0\nattack_delay 1000\nmissle_range 0\nmissle_speed 0\nhitrecovery 0\n"
            "replenish_life 0\n",
        // network player
        "colmodel " + model + "\nmodel_hun " + model + "\nmodel_ussr " + model + "\nhead " + wheel +
            "\nheadfire " + wheel + "\nspeed_walk 3\nspeed_run 6\n",
        // computer driver
        "angle_fear 30\nangle_slow 20\nangle_down 10\nrpm_up_percent 90\nrpm_down_percent 40\n"
        "turn_dist_fear 5\nspeed_min 3\nspeed_max_percent 80\n",
        // headquarter
        "name HQ\nmodel_ruin " + model + "\nmodel_building " + model + "\nmodel_work1team " + model +
            "\nmodel_work2team " + model + "\n",
        // NPC
        "name Bob\nmodel " + model + "\nspeed 3\nhead " + wheel + "\nhealth 30\n",
        // weapon
        "name Gun\nmodel_world " + model + "\ntimetolive 3000\nwpn_id 1\nammo 20\n",
    };
    for (int k = 0; k < static_cast<int>(std::size(kinds)); k++) {
      bytes seed{static_cast<uint8_t>(k)};
      seed.insert(seed.end(), kinds[k].begin(), kinds[k].end());
      out.put("kind" + std::to_string(k) + ".dat", seed);
    }
  });
}
