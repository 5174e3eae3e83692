/*
 * Tests how balance documents are parsed into rows and which problems the validator reports in
 * them. The row tests call ServerSpecData::Parse and inspect the tables, while the validator tests
 * pass text or a path and inspect the report. A report separates a document that was read but has
 * problems from one that is unreadable, which carries a readError instead. The broken-document
 * test edits the default document as a JSON tree and writes it back to text, so its edits pass
 * through the same parsing as real input.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.h"
#include "game/data/spec/balance_validator.h"
#include "tests/support/fixtures.h"

namespace {
std::string DefaultDocument() {
  return velmora::test::ReadFile(velmora::test::DefaultBalancePath());
}

// Matches a fragment of a message, so a test names the part that matters and other problems may
// stand beside it.
bool HasProblem(const BalanceReport& r, const std::string& part) {
  for (auto& p : r.problems)
    if (p.find(part) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(BalanceRowsTest, OnlyCommonGivesSevenEmptyTables) {
  ServerSpecData d;
  // Tables absent from the document are no parse error; they stay empty, and lookups in them
  // answer null.
  ASSERT_TRUE(ServerSpecData::Parse(R"({"Common":[{"id":1,"damage_value":99.9}]})", d).ok());
  EXPECT_EQ(d.Common.size(), 1u);
  EXPECT_TRUE(d.Unit.empty() && d.UnitStat.empty() && d.InitUnit.empty() && d.Shop.empty() &&
              d.Chest.empty() && d.EnemyStar.empty() && d.EnemyCount.empty());
  EXPECT_FLOAT_EQ(d.Common[0].damage_value, 99.9f);
  EXPECT_EQ(d.FindUnitStat(20001, 1), nullptr);
}

TEST(BalanceRowsTest, KeysIgnoreCaseFirstRowWinsAndBigCostsStayExact) {
  ServerSpecData d;
  // The table name is in lower case and the first row writes ID and Star, yet both must bind. The
  // two rows share id 20001 and star 2, so hp 10 rather than 20 shows that the first one was
  // found.
  ASSERT_TRUE(ServerSpecData::Parse(R"({"unitstat":[
      {"ID":20001,"Star":2,"need_coin":5000000000,"hp":10},
      {"id":20001,"star":2,"need_coin":1,"hp":20}],
      "EnemyStar":[{"wave_min":0,"wave_max":-1,"star_min":1,"star_max":2},
                   {"wave_min":10,"wave_max":20}]})",
                                    d)
                  .ok());
  const UnitStatMetaData* s = d.FindUnitStat(20001, 2);
  ASSERT_NE(s, nullptr);
  // Five billion does not fit in 32 bits, so the cost must be read as a 64-bit whole number.
  EXPECT_EQ(s->need_coin, 5000000000LL);
  EXPECT_EQ(s->hp, 10);
  // A wave_max of -1 means no upper end, and as the lower bound is exclusive, wave_min 0 starts at
  // wave 1.
  EXPECT_TRUE(d.EnemyStar[0].Covers(1));
  EXPECT_TRUE(d.EnemyStar[0].Covers(100000));
  EXPECT_FALSE(d.EnemyStar[1].Covers(10)) << "the lower bound is exclusive";
  EXPECT_TRUE(d.EnemyStar[1].Covers(11));
  EXPECT_TRUE(d.EnemyStar[1].Covers(20));
  EXPECT_FALSE(d.EnemyStar[1].Covers(21));
}

TEST(BalanceValidatorTest, DefaultDocumentIsClean) {
  BalanceReport r = BalanceValidator::ValidateText(DefaultDocument());
  EXPECT_TRUE(r.ok()) << r.ToText();
  EXPECT_EQ(r.TableCounts().size(), 8u);
}

TEST(BalanceValidatorTest, ListsEveryProblemOfABrokenDocument) {
  engine::json::Value doc;
  ASSERT_TRUE(engine::json::Parse(DefaultDocument(), doc).ok());
  auto& o = doc.AsObject();
  // Returns a reference into doc, so edits through it change the document itself. An unknown table
  // name throws, which fails the test instead of editing nothing.
  auto table = [&](const char* name) -> engine::json::Value::Array& {
    for (auto& [k, v] : o)
      if (k == name) return v.AsArray();
    throw std::runtime_error(name);
  };
  table("Common").clear();
  // Archor (20002) loses its star-1 row; InitUnit names a missing star; the enemy table draws
  // star 11; product 10 and chest 4 go; a gap opens in the wave counts.
  auto& stats = table("UnitStat");
  std::erase_if(stats, [](const engine::json::Value& v) {
    return v.Find("id")->AsInt() == 20002 && v.Find("star")->AsInt() == 1;
  });
  engine::json::Value& firstInit = table("InitUnit")[0];
  firstInit.Set("star", engine::json::Value(12));
  // Kept because the message names the unit given by the first InitUnit row, and that id depends
  // on the default document.
  const std::string initType = std::to_string(firstInit.Find("unit_id")->AsInt());
  table("EnemyStar").back().Set("star_max", engine::json::Value(99));
  std::erase_if(table("Shop"), [](const engine::json::Value& v) {
    return v.Find("product_type")->AsInt() == 10;
  });
  std::erase_if(table("Chest"), [](const engine::json::Value& v) {
    return v.Find("box_type")->AsInt() == 4;
  });
  engine::json::Value counts;
  // The lower bound is exclusive, so the first row covers waves 1 to 5 and the second starts at 8,
  // which leaves 6 and 7 without a row.
  ASSERT_TRUE(engine::json::Parse(R"([{"id":1,"wave_min":0,"wave_max":5,"count_min":1,"count_max":2},
                                      {"id":2,"wave_min":7,"wave_max":-1,"count_min":2,"count_max":3}])",
                                  counts).ok());
  table("EnemyCount") = counts.AsArray();

  BalanceReport r = BalanceValidator::ValidateText(engine::json::Write(doc));
  // The edited document still parses, so the outcome is Problems and not Unreadable.
  EXPECT_EQ(r.outcome, BalanceReport::Outcome::Problems);
  const char* expected[] = {
      "Common has no row",
      "20002 (Archor) has no UnitStat row for star 1",
      "star 12, which has no UnitStat row",
      "draws star 99",
      "product type 10",
      "chest type 4",
      "EnemyCount leaves waves 6–7 uncovered",
  };
  // Non-fatal checks let one run show every missing message together with the full report.
  for (const char* e : expected) EXPECT_TRUE(HasProblem(r, e)) << e << "\n" << r.ToText();
  EXPECT_TRUE(HasProblem(r, "gives " + initType)) << r.ToText();
}

TEST(BalanceValidatorTest, OpenEndAndEmptyTables) {
  // The only row ends at wave 30 and none is open-ended, so the gap runs from 31 on. EnemyCount is
  // absent and is reported as having no rows.
  BalanceReport r = BalanceValidator::ValidateText(R"({"EnemyStar":[{"wave_min":0,"wave_max":30}]})");
  EXPECT_TRUE(HasProblem(r, "EnemyStar leaves waves from 31 on uncovered")) << r.ToText();
  EXPECT_TRUE(HasProblem(r, "EnemyCount has no rows"));
}

TEST(BalanceValidatorTest, UnreadableDocumentsSayWhere) {
  // Columns count from 1: the second comma, where a key should stand, is character 21.
  BalanceReport bad = BalanceValidator::ValidateText("{\"Unit\": [ {\"id\": 1,, } ]}");
  EXPECT_EQ(bad.outcome, BalanceReport::Outcome::Unreadable);
  EXPECT_NE(bad.readError.find("line 1, column 21"), std::string::npos) << bad.readError;
  // The JSON is well formed but the id is a string, so the error gives the table, the zero-based
  // row and the field.
  BalanceReport typed = BalanceValidator::ValidateText(R"({"Unit":[{"id":"20001"}]})");
  EXPECT_EQ(typed.outcome, BalanceReport::Outcome::Unreadable);
  EXPECT_NE(typed.readError.find("Unit[0].id"), std::string::npos) << typed.readError;
  // A file that cannot be opened yields an Unreadable report too, not an exception.
  BalanceReport missing = BalanceValidator::ValidateFile("/nonexistent/balance.json");
  EXPECT_EQ(missing.outcome, BalanceReport::Outcome::Unreadable);
}
