/*
 * Pins down the JSON form of the saved records: key names, key order, defaults and which fields
 * are left out. Most tests read a text, write it back and compare the two exactly, so renaming or
 * reordering a field fails here. Separate cases cover fields that stay out of the text and input
 * that must be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.h"
#include "game/data/records/entry_data.h"
#include "game/data/records/ranking_data.h"
#include "game/data/records/reward_data.h"
#include "game/data/records/time_data.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/records/user_data.h"

namespace {

using engine::json::FromJson;
using engine::json::ToJson;

// Reads `text`, writes it back and expects the very same text and an equal second read.
template <class T>
void ExpectTextRoundTrip(const std::string& text) {
  // The input must already have the writer's form, with its key order and no spaces, because the
  // texts are compared exactly. A failed ASSERT leaves only this helper, and the calling test goes
  // on. The second read shows that the written text gives an equal record, too.
  T first;
  auto s = FromJson(text, first);
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(ToJson(first), text);
  T second;
  ASSERT_TRUE(FromJson(ToJson(first), second).ok());
  EXPECT_TRUE(first == second);
}

// A time record as the server sends it back, every carried field away from its default.
const std::string kServerTime =
    R"({"nFCT":638712345678901234,"latLogin":63871234500,"latWeekIndex":2905,"dateNumber":20260101,)"
    R"("lastRWeek":2904,"accLogin":417,"attDay":6,"bAttR":true,"nReviewT":63871230000,)"
    R"("p1DT":63871231111,"p2DT":63871232222,"p3DT":63871233333,"adFreeT":63871299999,)"
    R"("partyBoostOn":false,"partyBuyC":3,"partyAdC":2,"winC":57,"fastPlayT":63871288888,)"
    R"("adJewelT":63871234800,"adChestT":63871235100,"timeRewardT":63871234567.25,)"
    R"("legendPacks":[{"id":501,"endTime":63871300000},{"id":502,"endTime":63871400000}],)"
    R"("legend2Packs":[{"id":601,"endTime":63871500000}],"vHistory":[3,1,4,1,5],)"
    R"("nHistory":[-2,0,9],"revengePack":{"id":701,"endTime":63871600000},)"
    R"("d1Pack":{"id":801,"endTime":-1}})";

TEST(RecordsJsonTest, ServerTimeRecordSurvivesReadAndWrite) {
  // Every carried field comes back exactly as the server sent it.
  std::string text = kServerTime;
  const std::string fraction = "63871234567.25";
  // The fraction is swapped for 0 so that the exact text comparison covers the other fields; the
  // double is compared by value further down. If the fraction weren't found, replace would throw.
  text.replace(text.find(fraction), fraction.size(), "0");
  ExpectTextRoundTrip<TimeData>(text);

  // The time-reward clock is a double with fractions; it keeps its value.
  TimeData t;
  ASSERT_TRUE(FromJson(kServerTime, t).ok());
  engine::json::Value sent, written;
  ASSERT_TRUE(engine::json::Parse(kServerTime, sent).ok());
  ASSERT_TRUE(engine::json::Parse(ToJson(t), written).ok());
  EXPECT_TRUE(sent == written);
  TimeData again;
  ASSERT_TRUE(FromJson(ToJson(t), again).ok());
  EXPECT_TRUE(again == t);

  // This number is above 2 to the power of 53, so passing it through a double on the way could
  // lose its last digits.
  EXPECT_EQ(t.nFCT, 638712345678901234LL);
  EXPECT_FALSE(t.partyBoostOn);
  EXPECT_DOUBLE_EQ(t.timeRewardT, 63871234567.25);
  ASSERT_EQ(t.legendPacks.size(), 2u);
  EXPECT_EQ(t.legendPacks[1].endTime, 63871400000LL);
  EXPECT_EQ(t.nHistory, (std::vector<int>{-2, 0, 9}));
  ASSERT_TRUE(t.d1Pack.has_value());
  // A negative end time is carried as it is, and the pack still counts as present.
  EXPECT_EQ(t.d1Pack->endTime, -1);
}

TEST(RecordsJsonTest, NewTimeRecord) {
  EXPECT_EQ(ToJson(TimeData{}),
            R"({"nFCT":0,"latLogin":0,"latWeekIndex":0,"dateNumber":0,"lastRWeek":0,"accLogin":0,)"
            R"("attDay":0,"bAttR":false,"nReviewT":0,"p1DT":0,"p2DT":0,"p3DT":0,"adFreeT":0,)"
            R"("partyBoostOn":true,"partyBuyC":0,"partyAdC":0,"winC":0,"fastPlayT":0,"adJewelT":0,)"
            R"("adChestT":0,"timeRewardT":0,"legendPacks":[],"legend2Packs":[],"vHistory":[],)"
            R"("nHistory":[],"revengePack":null,"d1Pack":null})");
  // Keys the record lacks are ignored, and absent or null keys keep the new values.
  TimeData t;
  // ADFREET fills adFreeT, so keys match regardless of case. A null for partyBoostOn leaves it at
  // true instead of clearing it to false.
  ASSERT_TRUE(
      FromJson(R"({"ADFREET":5,"unknown":[1,2],"revengePack":null,"partyBoostOn":null})", t).ok());
  EXPECT_EQ(t.adFreeT, 5);
  EXPECT_TRUE(t.partyBoostOn);
  EXPECT_FALSE(t.revengePack.has_value());
}

TEST(RecordsJsonTest, UserRecord) {
  EXPECT_EQ(ToJson(UserData{}),
            R"({"uid":0,"coin":0,"jewel":0,"wave":1,"lan":null,"ct":null,"nickName":null,"lv":0,)"
            R"("exp":0,"ver":0,"crown":0,"trophy":0,"accGetJewel":0,"accUseJewel":0})");
  // The coins and jewels exceed 32 bits, crown may be negative, and the Korean name must come out
  // as plain characters, not as escapes.
  ExpectTextRoundTrip<UserData>(
      R"({"uid":1042,"coin":9876543210,"jewel":3000000000,"wave":137,"lan":"KR",)"
      R"("ct":"2026-01-01 00:00:00Z","nickName":"용사","lv":1,"exp":0,"ver":1015,"crown":-3,)"
      R"("trophy":88,"accGetJewel":4000000000,"accUseJewel":1000000000})");
  // An empty text stays empty, not null.
  ExpectTextRoundTrip<UserData>(
      R"({"uid":1,"coin":0,"jewel":0,"wave":1,"lan":"EN","ct":"x","nickName":"","lv":1,"exp":0,)"
      R"("ver":0,"crown":0,"trophy":0,"accGetJewel":0,"accUseJewel":0})");
}

// The type is written once, on the entry that holds the groups, and isRecruit is lost on saving.
// The round trip below can't notice that loss, because it starts from the text. AddUnitCard on an
// empty legion creates the entry, which is why index 0 is valid.
TEST(RecordsJsonTest, LegionRecordStoresNeitherTypeNorRecruitOfAGroup) {
  UnitCardData legion;
  legion.AddUnitCard(20004, 7);
  UnitCardStatData g = UnitCardData::NewUnitStatData(1, 20004);
  g.isUse = true;
  g.posIdx = 3;
  g.isRecruit = true;
  legion.listOwnUnit[0].list.push_back(g);
  const std::string text = ToJson(legion);
  EXPECT_EQ(text,
            R"({"listOwnUnit":[{"type":20004,"cardCount":7,"list":[{"index":1,"level":1,"star":1,)"
            R"("posIdx":3,"isUse":true}]}]})");
  ExpectTextRoundTrip<UnitCardData>(text);
  EXPECT_EQ(ToJson(UnitCardData{}), R"({"listOwnUnit":[]})");
}

TEST(RecordsJsonTest, RankingRewardAndEntryRecords) {
  // 0.625 is 5/8 and exact in binary, so its text is stable. The second case keeps a missing data
  // object as null.
  ExpectTextRoundTrip<UserRankingInfo>(
      R"({"rank":12,"nickName":"Orrin","score":4410,"data":{"lv":3,"wRate":0.625}})");
  ExpectTextRoundTrip<UserRankingInfo>(R"({"rank":0,"nickName":null,"score":0,"data":null})");
  ExpectTextRoundTrip<RewardData>(
      R"({"reward_type":2005,"reward_key":300012,"count":5000000000,"isNew":true})");
  EXPECT_EQ(ToJson(RewardData(RewardType::COIN, 0, 500, false)),
            R"({"reward_type":1000,"reward_key":0,"count":500,"isNew":false})");

  // Entries store their keys only; live values and balance rows stay out.
  CardData card(10021, 4);
  card.IsNew = true;
  // The 4 given to the constructor doesn't show up as lv, which stays 0 until SaveData, and IsNew
  // isn't written either. A reward differs: its isNew is part of the text.
  EXPECT_EQ(ToJson(card), R"({"id":10021,"lv":0,"exp":0,"skins":[],"skin":0,"heart":0})");
  ExpectTextRoundTrip<CardData>(R"({"id":10021,"lv":4,"exp":12,"skins":[1,3],"skin":3,"heart":2})");
  ExpectTextRoundTrip<UpgradeData>(R"({"id":10005,"lv":2})");
  ExpectTextRoundTrip<QuestData>(R"({"id":7,"cur":3,"rewarded":true})");
  ExpectTextRoundTrip<ShopData>(R"({"id":9})");
}

TEST(RecordsJsonTest, WrongValueTypeIsAnErrorWithThePath) {
  UnitCardData legion;
  auto s = FromJson(R"({"listOwnUnit":[{"type":20001,"cardCount":"many"}]})", legion);
  ASSERT_FALSE(s.ok());
  // The path counts list items from 0 and names the exact field, so a bad record can be traced.
  EXPECT_EQ(s.path(), "listOwnUnit[0].cardCount");
  TimeData t;
  // Reading must fail here rather than wrap: cut to 32 bits, the value would turn into
  // -1294967296.
  EXPECT_FALSE(FromJson(R"({"latWeekIndex":3000000000})", t).ok());  // beyond 32 bits
}

}  // namespace
