/*
 * Pins the JSON text of the request and response records and how that text is read back. Requests
 * take the device facts from shared static state at construction, so SetDeviceFacts has to run
 * before a record is made. Reading is lenient about letter case, extra keys and missing keys,
 * while writing puts out unset fields as well.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "game/online/request_records.h"
#include "game/online/response_records.h"

using engine::json::FromJson;
using engine::json::ToJson;

namespace {

TEST(OnlineRecords, RequestsCarryTheEnvelopeStampedAtConstruction) {
  RequestBase::SetDeviceFacts(10203, "android", "device-1");
  InfoRequest before;  // as the start-up makes it: no id, no hash
  EXPECT_EQ(ToJson(before), R"({"uid":0,"v":10203,"p":"android","d":"device-1","h":null})");
  NickNameRequest after(42, "기사");
  EXPECT_EQ(ToJson(after),
            R"({"uid":42,"v":10203,"p":"android","d":"device-1","nickname":"기사"})");
  RequestBase::SetDeviceFacts(10204, "ios", "device-2");
  EXPECT_EQ(before.v, 10203) << "stamped when made, not when sent";
}

TEST(OnlineRecords, SaveListIsWrittenEntryByEntryAndReadBackByCategory) {
  UserData user;
  user.uid = 9;
  // Larger than a 32-bit integer can hold, so a narrowed coin field would show up in the text.
  user.coin = 5'000'000'000;
  TimeData time;
  time.timeRewardT = 12.5;
  time.revengePack = TimePackage{3, 4};
  SaveDataListRequest req(9, {SaveUserRequest(9, user), SaveTimeRequest(9, time)});
  std::string text = ToJson(req);
  EXPECT_NE(
      text.find(R"("data_list":[{"uid":9,"category":"user","data":{"uid":9,"coin":5000000000,)"),
      std::string::npos)
      << text;

  SaveDataListRequest back;
  ASSERT_TRUE(FromJson(text, back).ok());
  ASSERT_EQ(back.data_list.size(), 2u);
  EXPECT_EQ(back.data_list[1].category, "time");
  TimeData readTime;
  // An entry's data stays a generic JSON value until the category tells which record to read it
  // into.
  ASSERT_TRUE(engine::json::FromValue(back.data_list[1].data, readTime).ok());
  EXPECT_EQ(ToJson(readTime), ToJson(time));
}

TEST(OnlineRecords, AnswersReadLooselyAndWriteEveryField) {
  AuthLoginResponse r;
  // "CODE" and "UID" match in spite of their case, and "extra" is ignored. The absent msg stays
  // null and the absent isNew stays 0.
  ASSERT_TRUE(FromJson(R"({"CODE":200,"extra":1,"data":{"UID":3,"token":"abc"}})", r).ok());
  EXPECT_EQ(r.code, 200);
  EXPECT_TRUE(r.msg.IsNull());
  ASSERT_TRUE(r.data);
  EXPECT_EQ(r.data->uid, 3);
  EXPECT_EQ(r.data->token, "abc");
  EXPECT_EQ(r.data->isNew, 0);

  LobbyInfoResponse lobby;
  lobby.code = 200;
  lobby.data = LobbyInfo{};
  lobby.data->UserData = UserServerData{};
  EXPECT_EQ(ToJson(lobby),
            R"({"code":200,"msg":null,"data":{"UserData":{"user":null,"unit_card":null,)"
            R"("time":null,"cards":null,"upgrades":null,"quests":null},"nickname":null,)"
            R"("weekNumber":0,"existsPost":0}})");
  // An answer without a payload type has no "data" key at all, unlike one whose data is null.
  EXPECT_EQ(ToJson(EmptyResponse{}), R"({"code":0,"msg":null})");
}

}  // namespace
