/*
 * Checks how audio clips are read from WAV data by three routes: as assets by path, from bytes in
 * memory, and from a file on disk. WavBuilder writes small files with one property changed at a
 * time, so each case shows one rule of the format. Every loader reports failure by returning
 * nothing and filling an error text, which the tests search for the reason. Clips from disk work
 * in two steps, with the header read at loading and the samples on first use, so the last test
 * swaps the file between the two.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WavBuilder.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace {

using audiotest::WavBuilder;

struct ClipLength {
  // The path has no folder prefix or extension; the loader adds "resources/" and ".wav", as the
  // missing clip test shows.
  const char* path;
  double seconds;
  int sampleRate;
};

// Lengths as docs/art.md lists them for the files tools/make_sounds.py writes.
TEST(AudioClipTest, LengthOfEachSoundFileComesFromItsHeader) {
  fp::Engine engine;
  const ClipLength cases[] = {
      {"Sounds/click", 0.06, 44100},      {"Sounds/spin_tick", 0.04, 44100}, {"Sounds/spin_prize", 0.8, 44100},
      {"Sounds/coin", 0.25, 44100},       {"Sounds/fail", 0.4, 44100},       {"Sounds/level_won", 0.9, 44100},
      {"Sounds/level_complete", 1.2, 44100}, {"Sounds/music", 20.0, 22050},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    auto clip = fp::AudioClip::loadAsset(engine.resources(), c.path, error);
    ASSERT_TRUE(clip) << error;
    // One sample at 44100 Hz lasts about 0.00002 s, so the tolerance allows for rounding to whole
    // samples but not for a wrong length.
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4);
    EXPECT_EQ(clip->sampleRate(), c.sampleRate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->name(), c.path);
  }
}

TEST(AudioClipTest, MissingClipNamesThePathAndTheFile) {
  fp::Engine engine;
  std::string error;
  auto clip = fp::AudioClip::loadAsset(engine.resources(), "Sounds/no_such_sound", error);
  EXPECT_FALSE(clip);
  EXPECT_NE(error.find("no audio clip 'Sounds/no_such_sound'"), std::string::npos) << error;
  EXPECT_NE(error.find("resources/Sounds/no_such_sound.wav"), std::string::npos) << error;
}

TEST(AudioClipTest, WellFormedVariantsGiveTheirLength) {
  struct Case {
    const char* name;
    WavBuilder wav;
    double seconds;
  };
  WavBuilder stereoFloat;
  // Encoding 3 is floating point in the WAV format. The length must come from frames and not from
  // single samples: 4000 frames at the builder's usual 8000 Hz last 0.5 s, even with two channels.
  stereoFloat.encoding = 3, stereoFloat.channels = 2, stereoFloat.bits = 32, stereoFloat.extensible = true;
  stereoFloat.frames = 4000;
  // RIFF chunks start on even offsets, and the pad byte is not part of the stated size. A reader
  // that skipped only the three stated bytes would look for the next chunk one byte too early.
  WavBuilder oddChunk;
  oddChunk.extraChunk = "abc";  // three bytes and a pad byte before the data
  oddChunk.frames = 2000;
  WavBuilder eightBit;
  // A frame is a single byte here, so 33075 frames at 11025 Hz last 3 s.
  eightBit.bits = 8, eightBit.sampleRate = 11025, eightBit.frames = 11025 * 3;
  WavBuilder empty;
  // A file without samples is still well formed: it loads with length 0 and gives no error.
  empty.frames = 0;
  const Case cases[] = {
      {"plain", WavBuilder{}, 1.0},
      {"extensible float stereo", stereoFloat, 0.5},
      {"odd-sized chunk before data", oddChunk, 0.25},
      {"8-bit", eightBit, 3.0},
      {"no samples", empty, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto clip = fp::AudioClip::fromWavData(c.wav.build(), c.name, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->length(), c.seconds);
  }
}

TEST(AudioClipTest, BrokenFilesAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    WavBuilder wav;
    const char* fragment;
  };
  WavBuilder adpcm;
  adpcm.encoding = 2;
  WavBuilder noChannels;
  noChannels.channels = 0;
  // The block size has to equal channels times bytes per sample; being off by one makes the header
  // contradict itself.
  WavBuilder badBlock;
  badBlock.blockAlignDelta = 1;
  WavBuilder oddBits;
  oddBits.bits = 12;
  // The data chunk states 100 bytes more than the file holds.
  WavBuilder truncated;
  truncated.dataSizeDelta = 100;
  WavBuilder dataFirst;
  dataFirst.dataFirst = true;
  WavBuilder noData;
  noData.noData = true;
  const Case cases[] = {
      {"adpcm", adpcm, "unsupported WAV encoding 2"},
      {"no channels", noChannels, "no channels"},
      {"block size", badBlock, "block size"},
      {"12-bit", oddBits, "12 bits"},
      {"truncated", truncated, "truncated"},
      {"data first", dataFirst, "before the fmt chunk"},
      {"no data", noData, "no data chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(fp::AudioClip::fromWavData(c.wav.build(), "broken.wav", error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the clip's name.
    EXPECT_EQ(error.rfind("broken.wav: ", 0), 0u) << error;
  }
  std::string error;
  // Four bytes hold the RIFF tag and nothing more, so the size must be checked before any later
  // header field is read.
  EXPECT_FALSE(fp::AudioClip::fromWavData({'R', 'I', 'F', 'F'}, "short.wav", error));
  EXPECT_NE(error.find("not a WAV file"), std::string::npos) << error;
}

// Truncating matters because the same path is written again and again, and a shorter file must not
// keep the tail of a longer one.
void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A clip from a file knows its length from the header alone; its bytes are read on first use,
// whole, and only if the file still says what it said.
TEST(AudioClipTest, FileClipsReadTheirSamplesOnFirstUseAndOnlyIfTheFileStillMatches) {
  // The process number keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("fp_clip_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WavBuilder longHeader;
  longHeader.extraChunk = std::string(6000, 'x');  // more than the first read of the header
  longHeader.frames = 4000;
  struct Case {
    const char* name;
    WavBuilder wav;
    WavBuilder replacement;  // written after loading, before the bytes are asked for
    bool same;
  };
  WavBuilder otherRate;
  // Only the rate in the header differs. The file keeps its size, so comparing sizes would not
  // reveal the change.
  otherRate.sampleRate = 22050;
  const Case cases[] = {
      {"plain", WavBuilder{}, WavBuilder{}, true},
      {"long header", longHeader, longHeader, true},
      {"changed after loading", WavBuilder{}, otherRate, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir / "clip.wav";
    const auto bytes = c.wav.build();
    writeFile(file, bytes);
    std::string error;
    auto clip = fp::AudioClip::loadFile(file, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->length(), double(c.wav.frames) / c.wav.sampleRate);
    // The file must be replaced after loadFile and before bytes(), because the samples are not
    // read until bytes() is called.
    writeFile(file, c.replacement.build());
    const auto read = clip->bytes();
    // The result is the whole file with its header, not just the samples.
    if (c.same) EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.end()), bytes);
    else EXPECT_TRUE(read.empty());
  }
  // Truncated on disk: refused at load, as bytes in memory would be.
  WavBuilder truncated;
  truncated.dataSizeDelta = 100;
  writeFile(dir / "short.wav", truncated.build());
  std::string error;
  EXPECT_FALSE(fp::AudioClip::loadFile(dir / "short.wav", error));
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
