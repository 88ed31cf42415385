/*
 * Tests the mmio reader over WAV images built by make_wave and over a file on disk. It covers
 * descending into the RIFF list, finding chunks past unrelated ones, and direct buffer access
 * through mmioGetInfo, mmioAdvance and mmioSetInfo. It also checks truncated input, oversized
 * chunk sizes, and opening by a path whose case and separators differ from the file's.
 */
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "wave_fixture.h"

namespace {

// Reads straight from the caller's vector through FOURCC_MEM, so the vector must outlive the
// handle.
HMMIO open_memory(std::vector<uint8_t>& bytes) {
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<char*>(bytes.data());
  info.cchBuffer = static_cast<LONG>(bytes.size());
  return mmioOpen(nullptr, &info, MMIO_READ);
}

TEST(Mmio, WalksRiffChunksSkippingOthers) {
  WaveSpec spec;
  spec.samples = {1, 2, 3, 4, 5, 6};
  spec.extra_chunk = {'I', 'N', 'F', 'O', 'x'};  // odd size: a pad byte follows
  auto bytes = make_wave(spec);
  HMMIO h = open_memory(bytes);
  ASSERT_NE(h, nullptr);

  MMCKINFO riff{};
  ASSERT_EQ(mmioDescend(h, &riff, nullptr, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.ckid, FOURCC_RIFF);
  EXPECT_EQ(riff.fccType, mmioFOURCC('W', 'A', 'V', 'E'));
  // The RIFF chunk's data follows its 4-byte id and its 4-byte size, which puts it at offset 8.
  EXPECT_EQ(riff.dwDataOffset, 8u);

  MMCKINFO fmt{};
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  // MMIO_FINDCHUNK under `riff` steps over the LIST chunk and its pad byte to reach "fmt ".
  ASSERT_EQ(mmioDescend(h, &fmt, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(fmt.cksize, 16u);
  char head[4];
  ASSERT_EQ(mmioRead(h, head, 4), 4);
  EXPECT_EQ(head[0], 1);  // PCM
  // Ascending skips the rest of "fmt ", so the search for "data" starts at the next chunk.
  ASSERT_EQ(mmioAscend(h, &fmt, 0), MMSYSERR_NOERROR);

  MMCKINFO data{};
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(mmioDescend(h, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(data.cksize, 6u);

  // Direct buffer access reads the samples and advances the file.
  MMIOINFO info{};
  ASSERT_EQ(mmioGetInfo(h, &info, 0), MMSYSERR_NOERROR);
  // The memory file's buffer must expose at least the six sample bytes past pchNext.
  ASSERT_GE(info.pchEndRead - info.pchNext, 6);
  EXPECT_EQ(std::memcmp(info.pchNext, "\x01\x02\x03\x04\x05\x06", 6), 0);
  info.pchNext += 6;
  // After all six bytes are consumed, advancing finds nothing more, because the data chunk ends
  // the file.
  ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), MMSYSERR_NOERROR);
  EXPECT_EQ(info.pchNext, info.pchEndRead);  // end of file
  // mmioSetInfo hands the moved pchNext back to the reader, so the following mmioRead starts at
  // the end and returns 0.
  ASSERT_EQ(mmioSetInfo(h, &info, 0), MMSYSERR_NOERROR);
  char more;
  EXPECT_EQ(mmioRead(h, &more, 1), 0);
  mmioClose(h, 0);
}

TEST(Mmio, BrokenFilesFailWithoutReadingPastTheEnd) {
  WaveSpec spec;
  spec.samples = {1, 2, 3, 4};
  auto whole = make_wave(spec);
  // With four samples the file is 48 bytes. The cuts end before the first byte (0), after the RIFF
  // id (4), inside "WAVE" (11), right after the fmt size (20), and inside the data size field
  // (43).
  for (size_t cut : {size_t(0), size_t(4), size_t(11), size_t(20), whole.size() - 5}) {
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
    // Reserving one extra byte gives even the empty cut an allocation, so pchBuffer is not null.
    bytes.reserve(bytes.size() + 1);
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<char*>(bytes.data());
    info.cchBuffer = static_cast<LONG>(bytes.size());
    HMMIO h = mmioOpen(nullptr, &info, MMIO_READ);
    ASSERT_NE(h, nullptr);
    MMCKINFO riff{}, data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    bool found = mmioDescend(h, &riff, nullptr, 0) == MMSYSERR_NOERROR &&
                 mmioDescend(h, &data, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR;
    if (found) {
      // Any data chunk that is found must start within the bytes that were kept.
      EXPECT_LE(data.dwDataOffset, cut) << cut;
    }
    mmioClose(h, 0);
  }
  // A chunk whose size runs past the file ends the search.
  auto bytes = whole;
  // Bytes 16 to 19 hold the size of "fmt "; this value makes that chunk run far past the end of
  // the file.
  bytes[16] = 0xFF, bytes[17] = 0xFF, bytes[18] = 0xFF, bytes[19] = 0x7F;  // "fmt " size
  HMMIO h = open_memory(bytes);
  MMCKINFO riff{}, data{};
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(mmioDescend(h, &riff, nullptr, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(mmioDescend(h, &data, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
  mmioClose(h, 0);
}

TEST(Mmio, OpensFilesThroughGamePathsAndClosesThemAtOnce) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("mox_mmio_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Sounds");
  WaveSpec spec;
  spec.samples = {9, 9};
  write_file((dir / "Sounds" / "Click.WAV").string(), make_wave(spec));
  fs::path old = fs::current_path();
  fs::current_path(dir);
  // Backslashes and lower case still reach Sounds/Click.WAV under the current directory.
  HMMIO h = mmioOpen(const_cast<char*>("sounds\\click.wav"), nullptr, MMIO_READ | MMIO_ALLOCBUF);
  ASSERT_NE(h, nullptr);
  // The file is already read: removing it does not disturb the reader.
  fs::remove(dir / "Sounds" / "Click.WAV");
  MMCKINFO riff{};
  EXPECT_EQ(mmioDescend(h, &riff, nullptr, 0), MMSYSERR_NOERROR);
  mmioClose(h, 0);
  // A missing file fails to open, and so does a path that climbs out of the current directory.
  EXPECT_EQ(mmioOpen(const_cast<char*>("sounds\\none.wav"), nullptr, MMIO_READ), nullptr);
  EXPECT_EQ(mmioOpen(const_cast<char*>("..\\outside.wav"), nullptr, MMIO_READ), nullptr);
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
