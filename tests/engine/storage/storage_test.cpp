/*
 * Writes values through the stores, opens further stores on the same path and checks what comes
 * back, including from a damaged file. Changes reach the disk through Save, which the tests call
 * before they reopen. The last test needs no file: it puts the Obscured wrappers through ordinary
 * arithmetic and copying.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/obfuscated_store.h"
#include "engine/storage/obscured.h"
#include "engine/storage/preference_store.h"
#include "tests/support/fixtures.h"

using namespace engine;
namespace fs = std::filesystem;

using velmora::test::ReadFile;

TEST(PreferenceStoreTest, ValuesSurviveARestart) {
  velmora::test::TempDir dir;
  std::string path = (dir.path() / "prefs.json").string();
  {
    // The inner scope ends this store before the next opens, so the values read below come from
    // the file.
    PreferenceStore s(path);
    s.SetInt("LANGUAGE", 3);
    s.SetFloat("BGM_V", 0.25f);
    s.SetString("DATA_TIME", "{\"adFreeT\":5}");
    ASSERT_TRUE(s.Save());
  }
  PreferenceStore again(path);
  EXPECT_EQ(again.GetInt("LANGUAGE", -1), 3);
  EXPECT_FLOAT_EQ(again.GetFloat("BGM_V", 1.0f), 0.25f);
  EXPECT_EQ(again.GetString("DATA_TIME"), "{\"adFreeT\":5}");
  // Another kind than stored answers the default.
  EXPECT_EQ(again.GetInt("BGM_V", 9), 9);
  EXPECT_EQ(again.GetString("missing", "d"), "d");
  EXPECT_FALSE(fs::exists(path + ".tmp")) << "no temporary file is left behind";
  again.DeleteAll();
  again.Save();
  // A further store on the same path shows that the deletion reached the disk.
  EXPECT_FALSE(PreferenceStore(path).HasKey("LANGUAGE"));
}

TEST(PreferenceStoreTest, CorruptFileGivesDefaultsAndIsKeptAside) {
  velmora::test::TempDir dir;
  fs::path path = dir.path() / "prefs.json";
  // The temporary stream closes at the end of the statement, so the cut-off text is on disk before
  // the store opens.
  std::ofstream(path) << "{\"version\":1,\"entries\":{\"LANGUAGE\":";
  // Starts before the store is opened, so a warning raised while loading is caught.
  LogCapture cap;
  PreferenceStore s(path.string());
  EXPECT_EQ(s.GetInt("LANGUAGE", 7), 7);
  EXPECT_TRUE(cap.ContainsWarning("unreadable"));
  int aside = 0;
  for (auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("prefs.json.corrupt-")) {
      ++aside;
      EXPECT_EQ(ReadFile(e.path()), "{\"version\":1,\"entries\":{\"LANGUAGE\":");
    }
  EXPECT_EQ(aside, 1);
  // The damaged file no longer blocks the path, so the same store can save a fresh one there.
  s.SetInt("LANGUAGE", 2);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(PreferenceStore(path.string()).GetInt("LANGUAGE", 0), 2);
}

TEST(ObfuscatedStoreTest, ScrambledOnDiskAndTamperGivesDefault) {
  velmora::test::TempDir dir;
  std::string path = (dir.path() / "secure.json").string();
  {
    ObfuscatedStore s(path);
    s.SetBool("FastPlayState", true);
    s.SetString("note", "plain-text-value");
    ASSERT_TRUE(s.Save());
  }
  std::string disk = ReadFile(path);
  EXPECT_EQ(disk.find("plain-text-value"), std::string::npos);
  ObfuscatedStore again(path);
  EXPECT_TRUE(again.GetBool("FastPlayState", false));
  EXPECT_EQ(again.GetString("note"), "plain-text-value");

  // A value copied from another key does not unscramble.
  std::string forged;
  // Scrambling depends on the key, so "1" scrambled for "other" must not read as "1" here. Either
  // a refusal or a different text passes.
  EXPECT_FALSE(again.Unscramble("FastPlayState", again.Scramble("other", "1"), forged) &&
               forged == "1");
  EXPECT_FALSE(again.GetBool("missing", false));
}

TEST(ObscuredTest, BehavesAsThePlainValue) {
  // Five thousand million exceeds the 32-bit limit of 2147483647, so a narrowing anywhere in the
  // wrapper would change the result.
  Obscured<int64_t> coin = 5000000000LL;
  coin += 10;
  coin -= 3;
  EXPECT_EQ(static_cast<int64_t>(coin), 5000000007LL);
  // Starts at zero without an initial value, so one prefix and one postfix increment give 2.
  Obscured<int> wave;
  ++wave;
  wave++;
  EXPECT_EQ(wave, 2);
  EXPECT_TRUE(wave > 1);
  Obscured<float> f = 0.5f;
  f += 0.25f;
  EXPECT_FLOAT_EQ(f, 0.75f);
  // The copy holds a value of its own, so assigning 9 to wave leaves it at 2.
  Obscured<int> copy = wave;
  wave = 9;
  EXPECT_EQ(copy, 2);
  ObscuredString url = std::string("https://example.test/");
  EXPECT_EQ(url.Get(), "https://example.test/");
}
