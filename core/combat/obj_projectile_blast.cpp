// A projectile's end with a bang: the explosion's sound, fragments flying
// out and a killing sphere where it stood. The blast makes projectiles of its
// own, so it stands above the projectile kinds that it makes.
#include "common/random.h"
#include "core/combat/obj_fragment.h"
#include "core/combat/obj_killingsphere.h"
#include "core/combat/obj_projectile.h"
#include "core/world/obj_sound.h"

void obj_projectile::explode() {
  if (state == OBJ_DEAD) return;
  append(new obj_snd_explosion("sounds\\rocket_explose.wav", position));
  const int count = mox_rand() % 5 + 6;
  for (int i = 0; i < count; ++i)
    append(new obj_fragment("models\\fragment.ms3d", owner, hit_damage / (count / 3.0f), 5.5f,
                            position));
  append(new obj_killingsphere(owner, hit_damage * 2.5f, 7.0f, 0.5f, position));
  end_flight();
}
