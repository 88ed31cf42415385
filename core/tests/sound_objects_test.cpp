#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/exit_status.h"
#include "common/memory/memory_ledger.h"
#include "common/tests/temp_tree.h"
#include "core/core_factories.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/sound/core_sheet.h"
#include "core/sound/core_sound.h"
#include "core/world/obj_sound.h"
#include "wave_fixture.h"

namespace fs = std::filesystem;

namespace {

// A 16-bit mono 22050 Hz WAV file of a tone.
std::vector<uint8_t> tone_file(double seconds) {
  WaveSpec spec;
  spec.samples = tone16(440, seconds, 22050);
  return make_wave(spec);
}

// A game tree with a two-second sound and a very short one, sound started on
// the null output and a sheet ready.
class SoundObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_world_sound");
    dir_ = tree_.root();
    fs::create_directories(dir_ / "sounds");
    fs::create_directories(dir_ / "base");
    write_file((dir_ / "null.wav").string(), tone_file(0.001));
    write_file((dir_ / "sounds" / "engine.wav").string(), tone_file(2.0));
    write_file((dir_ / "sounds" / "bang.wav").string(), tone_file(0.01));
    core_init_packs();
    snd_init();
    // No engine window here: the device gets a stand-in window handle.
    core_sound_manager->device()->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY);
    snd_sheet_create(8);
    core_sound_settings.volume = 1.0f;
    saved_camera_ = core_camera;
    core_camera.position = Vector3(0, 0, 0);
    core_camera.eye_offset = Vector3(0, 0, 0);
  }
  void TearDown() override {
    objects_.clear();
    core_camera = saved_camera_;
    snd_sheet_destroy();
    snd_done();
    core_done_packs();
    tree_.leave();
  }

  template <class T>
  T* keep(obj_world* o) {
    objects_.emplace_back(o);
    return dynamic_cast<T*>(o);
  }

  static DWORD position_of(obj_snd_base* o) {
    DWORD pos = 0;
    o->sound->getBuffer(0)->GetCurrentPosition(&pos, nullptr);
    return pos;
  }
  static LONG volume_of(obj_snd_base* o) {
    LONG v = 0;
    o->sound->getBuffer(0)->GetVolume(&v);
    return v;
  }
  static DWORD status_of(obj_snd_base* o) {
    DWORD s = 0;
    o->sound->getBuffer(0)->GetStatus(&s);
    return s;
  }

  std::vector<std::unique_ptr<obj_world>> objects_;
  temp_tree tree_;
  fs::path dir_;
  free_camera saved_camera_;
};

TEST_F(SoundObjects, FactoriesMakeTheirClasses) {
  struct Case {
    obj_world* obj;
    int type;
  } cases[] = {
      {new_snd("sounds\\engine.wav"), OBJ_SND_NOLOOP},
      {new_sndloop("sounds\\engine.wav"), OBJ_SND_LOOP},
      {new_snd3d("sounds\\engine.wav", Vector3(1, 2, 3)), OBJ_SND_NOLOOP3D},
      {new_sndloop3d("sounds\\engine.wav", Vector3(1, 2, 3)), OBJ_SND_LOOP3D},
      {new obj_snd_explosion("sounds\\bang.wav", Vector3()), OBJ_SND_NOLOOP3D},
  };
  for (const auto& c : cases) {
    auto* s = keep<obj_snd_base>(c.obj);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getType(), c.type);
    EXPECT_NE(s->sound, nullptr);
    EXPECT_EQ(s->state, OBJ_ALIVE);
    EXPECT_EQ(s->getInt(ATTR_TRANSPARENT), 0);
  }
  EXPECT_EQ(cases[2].obj->position.y, 2);
  // One sheet entry serves every object of the same sound.
  EXPECT_EQ(snd_sheet_get("SOUNDS\\ENGINE.WAV"), 0);
}

TEST_F(SoundObjects, SecondPlayRestartsOneShotsAndPlaysOnLoops) {
  struct Case {
    const char* name;
    obj_world* obj;
    bool rewinds;
    bool loops;
  } cases[] = {
      {"snd", new_snd("sounds\\engine.wav"), true, false},
      {"sndloop", new_sndloop("sounds\\engine.wav"), false, true},
      {"snd3d", new_snd3d("sounds\\engine.wav", Vector3()), true, false},
      {"sndloop3d", new_sndloop3d("sounds\\engine.wav", Vector3()), false, true},
  };
  for (const auto& c : cases) {
    auto* s = keep<obj_snd_base>(c.obj);
    for (int code : {0, 3, 4, 5, 26, -2}) s->command(code);  // not sound commands
    EXPECT_FALSE(s->sound->isPlaying()) << c.name;
    s->command(CMD_PLAY);
    EXPECT_TRUE(s->sound->isPlaying()) << c.name;
    EXPECT_EQ((status_of(s) & DSBSTATUS_LOOPING) != 0, c.loops) << c.name;
    s->sound->getBuffer(0)->SetCurrentPosition(40000);
    s->command(CMD_PLAY);
    EXPECT_TRUE(s->sound->isPlaying()) << c.name;
    EXPECT_EQ(position_of(s) < 40000, c.rewinds) << c.name;
    s->command(CMD_STOP);
    EXPECT_FALSE(s->sound->isPlaying()) << c.name;
  }
}

TEST_F(SoundObjects, StoppedLoopingPositionalSoundStartsFromTheBeginning) {
  auto* s = keep<obj_snd_loop3d>(new_sndloop3d("sounds\\engine.wav", Vector3()));
  s->command(CMD_PLAY);
  s->command(CMD_STOP);
  s->sound->getBuffer(0)->SetCurrentPosition(40000);
  s->command(CMD_PLAY);
  EXPECT_TRUE(s->sound->isPlaying());
  EXPECT_LT(position_of(s), 40000u);
}

TEST_F(SoundObjects, FlatSoundsPlayAtTheEffectsVolume) {
  auto* once = keep<obj_snd_base>(new_snd("sounds\\engine.wav"));
  auto* loop = keep<obj_snd_base>(new_sndloop("sounds\\engine.wav"));
  // Volumes outside 0 to 1 play at the nearest end, never at full by mistake.
  const struct {
    float volume;
    LONG played;
  } cases[] = {{0.5f, -5000}, {-0.1f, -10000}, {1.5f, 0}, {0.25f, -7500}};
  for (const auto& c : cases) {
    core_sound_settings.volume = c.volume;
    once->command(CMD_PLAY);
    loop->command(CMD_PLAY);
    EXPECT_EQ(volume_of(once), c.played) << c.volume;
    EXPECT_EQ(volume_of(loop), c.played) << c.volume;
  }
}

// A WAV with no or very few samples, or in a format the device refuses,
// still makes every kind of sound object: a short silence that plays.
TEST_F(SoundObjects, ShortAndUnplayableSoundsStaySilent) {
  WaveSpec empty, two, adpcm;
  two.samples = {1, 2};
  adpcm.format_tag = 2;
  adpcm.samples = {1, 2, 3, 4};
  write_file("sounds/empty.wav", make_wave(empty));
  write_file("sounds/two.wav", make_wave(two));
  write_file("sounds/adpcm.wav", make_wave(adpcm));
  for (const char* name : {"sounds\\empty.wav", "sounds\\two.wav", "sounds\\adpcm.wav"}) {
    SCOPED_TRACE(name);
    for (obj_world* o : {new_snd(name), new_sndloop(name), new_snd3d(name, Vector3()), new_sndloop3d(name, Vector3())}) {
      auto* s = keep<obj_snd_base>(o);
      ASSERT_NE(s->sound, nullptr);
      s->command(CMD_PLAY);
      s->update();
      s->command(CMD_STOP);
    }
    EXPECT_EQ(keep<obj_snd_explosion>(new obj_snd_explosion(name, Vector3()))->state, OBJ_ALIVE);
  }
}

// A data file that leaves a sound's name empty gets the stand-in sound: an
// empty name can never take a sheet entry, and must not end the program.
TEST_F(SoundObjects, NamelessSoundsPlayTheStandIn) {
  for (obj_world* o : {new_snd(""), new_sndloop3d("", Vector3()), new_snd3d(nullptr, Vector3())}) {
    auto* s = keep<obj_snd_base>(o);
    ASSERT_NE(s->sound, nullptr);
    EXPECT_EQ(s->state, OBJ_ALIVE);
  }
  EXPECT_EQ(snd_sheet_get("null.wav"), 0);
  EXPECT_EQ(snd_sheet_get(""), -1);
}

TEST_F(SoundObjects, PositionalVolumeFollowsTheDistanceEachUpdate) {
  auto* once = keep<obj_snd_noloop3d>(new_snd3d("sounds\\engine.wav", Vector3(0, 0, 104)));
  auto* loop = keep<obj_snd_loop3d>(new_sndloop3d("sounds\\engine.wav", Vector3(104, 0, 0)));
  for (obj_snd_base* s : {static_cast<obj_snd_base*>(once), static_cast<obj_snd_base*>(loop)}) {
    s->command(CMD_PLAY);
    EXPECT_EQ(volume_of(s), 0);  // starts at full volume
    s->update();
    EXPECT_EQ(volume_of(s), -5000);

    // Far away it is silent but keeps playing.
    s->position = Vector3(0, 300, 0);
    s->update();
    EXPECT_EQ(volume_of(s), -10000);
    EXPECT_TRUE(s->sound->isPlaying());

    // The owner moves it back next to the listener.
    s->position = Vector3(2, 0, 0);
    s->update();
    EXPECT_EQ(volume_of(s), 0);
  }
}

// A sound at no place (its owner's position gone NaN or infinite) is never
// heard: not when it starts, not after an update, not as an explosion; back at
// a place, it is heard again.
TEST_F(SoundObjects, SoundsAtNoPlaceAreSilent) {
  for (float nowhere : {NAN, INFINITY}) {
    const Vector3 place(nowhere, 0, 1);
    auto* once = keep<obj_snd_noloop3d>(new_snd3d("sounds\\engine.wav", place));
    auto* loop = keep<obj_snd_loop3d>(new_sndloop3d("sounds\\engine.wav", place));
    for (obj_snd_base* s : {static_cast<obj_snd_base*>(once), static_cast<obj_snd_base*>(loop)}) {
      s->command(CMD_PLAY);
      EXPECT_TRUE(s->sound->isPlaying());
      EXPECT_EQ(volume_of(s), -10000) << nowhere;
      s->update();
      EXPECT_EQ(volume_of(s), -10000) << nowhere;
      s->position = Vector3(1, 0, 0);
      s->update();
      EXPECT_EQ(volume_of(s), 0);
    }
    auto* bang = keep<obj_snd_explosion>(new obj_snd_explosion("sounds\\bang.wav", place));
    EXPECT_EQ(volume_of(bang), -10000) << nowhere;
  }
}

TEST_F(SoundObjects, FrequencyAttributeSetsThePitchAtOnce) {
  auto* s = keep<obj_snd_loop3d>(new_sndloop3d("sounds\\engine.wav", Vector3()));
  EXPECT_EQ(s->getInt(ATTR_FREQUENCY), 22050);
  s->command(CMD_PLAY);
  s->setInt(ATTR_FREQUENCY, 30000);
  DWORD freq = 0;
  s->sound->getBuffer(0)->GetFrequency(&freq);
  EXPECT_EQ(freq, 30000u);
  EXPECT_EQ(s->getInt(ATTR_FREQUENCY), 30000);

  s->setInt(ATTR_TEAM, 5000);
  s->setInt(ATTR_FREQUENCY - 1, 5000);
  EXPECT_EQ(s->getInt(ATTR_FREQUENCY), 30000);
  EXPECT_EQ(s->getInt(ATTR_TEAM), 0);
  s->sound->getBuffer(0)->GetFrequency(&freq);
  EXPECT_EQ(freq, 30000u);

  // Without a buffer (after kill) the value stays.
  s->kill();
  s->setInt(ATTR_FREQUENCY, 11025);
  EXPECT_EQ(s->getInt(ATTR_FREQUENCY), 30000);
}

TEST_F(SoundObjects, KilledSoundsStopAndIgnoreEverything) {
  obj_world* made[] = {
      new_snd("sounds\\engine.wav"),
      new_sndloop("sounds\\engine.wav"),
      new_snd3d("sounds\\engine.wav", Vector3()),
      new_sndloop3d("sounds\\engine.wav", Vector3()),
      new obj_snd_explosion("sounds\\engine.wav", Vector3()),
  };
  for (obj_world* o : made) {
    auto* s = keep<obj_snd_base>(o);
    s->command(CMD_PLAY);
    snd_sound* sound = s->sound;
    EXPECT_TRUE(sound->isPlaying());
    s->kill();
    EXPECT_EQ(s->state, OBJ_DEAD);
    EXPECT_EQ(s->sound, nullptr);
    EXPECT_EQ(s->buffer, nullptr);
    s->command(CMD_PLAY);
    s->command(CMD_STOP);
    s->update();
    s->kill();  // a second kill is harmless
    EXPECT_EQ(s->state, OBJ_DEAD);
  }
}

TEST_F(SoundObjects, ExplosionPlaysAtOnceAndGoesWhenFinished) {
  core_camera.position = Vector3(0, 0, 0);
  auto* bang = keep<obj_snd_explosion>(new obj_snd_explosion("sounds\\bang.wav", Vector3(0, 0, 104)));
  ASSERT_TRUE(bang->sound->isPlaying());
  EXPECT_EQ(volume_of(bang), -5000);
  EXPECT_EQ(bang->buffer, nullptr);
  bang->command(CMD_STOP);  // ignored
  EXPECT_TRUE(bang->sound->isPlaying());
  bang->update();
  EXPECT_EQ(bang->state, OBJ_ALIVE);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (bang->state != OBJ_DEAD && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bang->update();
  }
  EXPECT_EQ(bang->state, OBJ_DEAD);
  EXPECT_EQ(bang->sound, nullptr);
}

TEST_F(SoundObjects, NoSoundDeviceEndsTheProgram) {
  snd_done();
  EXPECT_EXIT(new_snd("sounds\\engine.wav"), ::testing::ExitedWithCode(kExitStopped),
              "Could not create sound buffer.\nCore will now exit.");
}

}  // namespace

namespace {

// A long sound (music) is held by its buffer alone once made: the sheet
// gives its copy back, the object's share of the race's memory is the
// buffer's and the device's copies, given back when it is killed, and the
// next object of the same sound reads the file again and plays it whole. A
// short sound stays in the sheet for the next object.
TEST_F(SoundObjects, LongSoundsAreHeldByTheirBufferAlone) {
  WaveSpec spec;
  spec.samples.assign(kSoundHeldOnceBytes, 9);
  write_file((dir_ / "sounds" / "music.wav").string(), make_wave(spec));
  const size_t file_bytes = fs::file_size(dir_ / "sounds" / "music.wav");
  auto* music = keep<obj_snd_base>(new_sndloop("sounds\\music.wav"));
  EXPECT_EQ(snd_sheet_bytes(), 0u);
  EXPECT_EQ(memory_held_by(memory_use::sound), kSoundBufferCopies * file_bytes);
  music->command(CMD_PLAY);
  EXPECT_TRUE(status_of(music) & DSBSTATUS_PLAYING);
  void* samples = nullptr;
  DWORD bytes = 0;
  ASSERT_EQ(music->buffer->Lock(0, 0, &samples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(bytes, kSoundHeldOnceBytes);
  EXPECT_EQ(static_cast<unsigned char*>(samples)[bytes - 1], 9);
  music->buffer->Unlock(samples, bytes, nullptr, 0);
  music->kill();
  EXPECT_EQ(memory_held_by(memory_use::sound), 0u);

  auto* again = keep<obj_snd_base>(new_sndloop("sounds\\music.wav"));
  EXPECT_EQ(snd_sheet_get("sounds\\music.wav"), 0);  // the same entry, read again
  ASSERT_EQ(again->buffer->Lock(0, 0, &samples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(static_cast<unsigned char*>(samples)[bytes - 1], 9);
  again->buffer->Unlock(samples, bytes, nullptr, 0);

  keep<obj_snd_base>(new_snd("sounds\\engine.wav"));
  EXPECT_EQ(snd_sheet_bytes(), fs::file_size(dir_ / "sounds" / "engine.wav"));
}

}  // namespace
