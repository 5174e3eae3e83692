/*
 * Checks that preferences fall back to the caller's default, keep saved values across a restart
 * and can be cleared. A restart is imitated by resetting the default store, so that the next load
 * has to read the file. The fixture adds nothing to the shared world fixture.
 */
#include <gtest/gtest.h>

#include "engine/storage/preference_store.h"
#include "game/app/preference.h"
#include "tests/support/fixtures.h"

class PreferenceTest : public velmora::test::WorldTest {};

TEST_F(PreferenceTest, DefaultsThenSavedValuesThatSurviveARestart) {
  // Nothing has been saved yet, so each load gives back the default passed to it.
  EXPECT_TRUE(Preference::LoadPreference(Pref::NOTIFICATION, true));
  EXPECT_EQ(Preference::LoadPreference(Pref::BGM_V, 1), 1);
  EXPECT_FLOAT_EQ(Preference::LoadPreference(Pref::SFX_V, 1.0f), 1.0f);
  EXPECT_EQ(Preference::LoadPreference(Pref::SPEC_VERSION, 0), 0);
  EXPECT_EQ(Preference::LoadPreference(Pref::DATA_TIME, ""), "");

  Preference::SavePreference(Pref::NOTIFICATION, false);
  Preference::SavePreference(Pref::SFX_V, 0.25f);
  Preference::SavePreference(Pref::LANGUAGE, 3);
  Preference::SavePreference(Pref::DATA_TIME, "{\"adFreeT\":1}");

  // A new process: the store is opened again from the file.
  engine::PreferenceStore::ResetDefault();
  // Each default differs from the saved value, so a lost value cannot pass unnoticed.
  EXPECT_FALSE(Preference::LoadPreference(Pref::NOTIFICATION, true));
  EXPECT_FLOAT_EQ(Preference::LoadPreference(Pref::SFX_V, 1.0f), 0.25f);
  EXPECT_EQ(Preference::LoadPreference(Pref::LANGUAGE, 0), 3);
  EXPECT_EQ(Preference::LoadPreference(Pref::DATA_TIME, ""), "{\"adFreeT\":1}");
  EXPECT_TRUE(engine::PreferenceStore::Default().HasKey("NOTIFICATION")) << "keys are member names";

  Preference::Clear();
  // Reopening once more shows that the clearing reached the file too.
  engine::PreferenceStore::ResetDefault();
  EXPECT_TRUE(Preference::LoadPreference(Pref::NOTIFICATION, true));
}

TEST_F(PreferenceTest, NegativeIntegerUnderABoolKeyReadsFalse) {
  // C++ would convert -4 to true, but a negative number reads as false here while 2 reads as true.
  // Each load passes the opposite default, so the answer must come from the stored number.
  Preference::SavePreference(Pref::NOTIFICATION, -4);
  EXPECT_FALSE(Preference::LoadPreference(Pref::NOTIFICATION, true));
  Preference::SavePreference(Pref::NOTIFICATION, 2);
  EXPECT_TRUE(Preference::LoadPreference(Pref::NOTIFICATION, false));
}
