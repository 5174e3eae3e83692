/*
 * Pins down how records turn into JSON text and back. A record lists its fields once in a Fields
 * template, and both writing and reading pass a visitor through it. FromJson and ReadJson fill the
 * same records, and the JsonTextReaderTest cases hold them to equal results, error messages and
 * positions. The parse tests work below the records, on Value trees. Row gathers one field of
 * nearly every supported type, so most record tests share it.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/text_reader.h"

using namespace engine;
using namespace engine::json;

namespace {
enum class Kind : int { A = 1, B = 2 };

// endTime is 64-bit so that the tests can use values too large for an int or for exact storage in
// a double.
struct Inner {
  int id = 0;
  int64_t endTime = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("endTime", endTime);
  }
};

struct Base {
  int id = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
  }
};

// Defaults such as star = 7 and plain = "dflt" differ from zero and empty, so a test can tell an
// untouched field from one that was reset.
struct Row : Base {
  int star = 7;
  int64_t need_coin = 0;
  float rate = 0.0f;
  double stamp = 0.0;
  bool flag = false;
  NullableString name;
  std::string plain = "dflt";
  Kind kind = Kind::A;
  std::vector<int> list;
  std::vector<Inner> inners;
  std::optional<Inner> maybe;
  template <class V>
  void Fields(V& v) {
    // The base fields are visited first, which puts id at the front of the written object.
    Base::Fields(v);
    v("star", star);
    v("need_coin", need_coin);
    v("rate", rate);
    v("stamp", stamp);
    v("flag", flag);
    v("name", name);
    v("plain", plain);
    v("kind", kind);
    v("list", list);
    v("inners", inners);
    v("maybe", maybe);
  }
};
}  // namespace

TEST(JsonRecordTest, WritesEveryFieldInOrderWithNulls) {
  Row r;
  // An unset NullableString and an empty optional are written as null, while empty vectors become
  // []. The enum is written as its number, so Kind::A gives 1.
  EXPECT_EQ(ToJson(r),
            R"({"id":0,"star":7,"need_coin":0,"rate":0,"stamp":0,"flag":false,"name":null,)"
            R"("plain":"dflt","kind":1,"list":[],"inners":[],"maybe":null})");
}

TEST(JsonRecordTest, ReadsByKeyIgnoringCaseAndKeepsDefaults) {
  Row r;
  // Keys here differ from the field names in case, and "unknown" matches no field, so its nested
  // value has to be skipped. 3000000000 is above the int32 limit of 2147483647 and fits need_coin
  // because that field is 64-bit.
  Status s = FromJson(R"({"ID":5,"Need_Coin":3000000000,"unknown":{"x":[1,2]},"NAME":"문",
                          "rate":0.1,"kind":2,"Inners":[{"id":1,"endTime":9007199254740993}],
                          "maybe":{"id":4}})",
                      r);
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(r.id, 5);
  EXPECT_EQ(r.star, 7) << "missing key keeps the default";
  EXPECT_EQ(r.need_coin, 3000000000LL);
  EXPECT_EQ(r.name, "문");
  EXPECT_EQ(r.plain, "dflt");
  EXPECT_FLOAT_EQ(r.rate, 0.1f);
  EXPECT_EQ(r.kind, Kind::B);
  ASSERT_EQ(r.inners.size(), 1u);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through double would give
  // 9007199254740992.
  EXPECT_EQ(r.inners[0].endTime, 9007199254740993LL) << "64-bit integers stay exact";
  ASSERT_TRUE(r.maybe.has_value());
  EXPECT_EQ(r.maybe->id, 4);
}

TEST(JsonRecordTest, RoundTripIsExact) {
  Row r;
  r.id = -3;
  r.need_coin = 9223372036854775807LL;
  r.rate = 0.1f;
  r.stamp = 63871234567.25;
  r.flag = true;
  r.name = "a\"b\\c\n\t\x01";
  r.list = {1, -2, 3};
  r.inners = {{1, 2}, {3, 4}};
  r.maybe = Inner{5, 6};
  std::string text = ToJson(r);
  // Widened to double, 0.1f is about 0.10000000149, so the writer must choose digits by float
  // precision to print 0.1.
  EXPECT_NE(text.find("\"rate\":0.1,"), std::string::npos) << "floats print shortest: " << text;
  EXPECT_NE(text.find("\"stamp\":63871234567.25,"), std::string::npos) << "plain notation: " << text;
  Row back;
  ASSERT_TRUE(FromJson(text, back).ok());
  // Row has no equality operator, so equal text stands in for equal fields.
  EXPECT_EQ(ToJson(back), text);
  EXPECT_EQ(ToJson(back, true).find('\n') != std::string::npos, true);
  Row fromPretty;
  ASSERT_TRUE(FromJson(ToJson(r, true), fromPretty).ok());
  EXPECT_EQ(ToJson(fromPretty), text);
}

TEST(JsonRecordTest, NullKeepsDefaultsExceptForNullableFields) {
  Row r;
  // name and maybe are filled first so that the nulls in the document have something to clear.
  r.name = "x";
  r.maybe = Inner{};
  ASSERT_TRUE(FromJson(R"({"star":null,"name":null,"maybe":null,"list":null})", r).ok());
  EXPECT_EQ(r.star, 7);
  EXPECT_TRUE(r.name.IsNull());
  EXPECT_FALSE(r.maybe.has_value());
}

TEST(JsonRecordTest, WrongTypesAreErrorsWithTheFieldPath) {
  struct Case {
    const char* doc;
    const char* path;
    const char* message;
  };
  // Each document breaks one rule, and the path names the field at fault, with array positions
  // counted from 0. Several limits are missed by exactly one: -2147483649 is just below INT32_MIN
  // and 9223372036854775808 just above INT64_MAX. An error at the root has an empty path.
  const Case cases[] = {
      {R"({"star":"3"})", "star", "expected a whole number, found a string"},
      {R"({"star":2.5})", "star", "expected a whole number, found a number"},
      {R"({"star":3000000000})", "star", "out of range"},
      {R"({"star":-2147483649})", "star", "out of range"},
      {R"({"need_coin":9223372036854775808})", "need_coin", "out of range"},
      {R"({"need_coin":-9223372036854775809})", "need_coin", "out of range"},
      {R"({"need_coin":1e19})", "need_coin", "out of range"},
      {R"({"need_coin":-9.3e18})", "need_coin", "out of range"},
      {R"({"need_coin":18446744073709551616})", "need_coin", "out of range"},
      {R"({"rate":1e39})", "rate", "out of range"},
      {R"({"flag":1})", "flag", "expected true or false"},
      {R"({"name":5})", "name", "expected a string"},
      {R"({"list":{}})", "list", "expected an array"},
      {R"({"inners":[{"id":1},{"id":"x"}]})", "inners[1].id", "expected a whole number"},
      {R"([1,2])", "", "expected an object"},
  };
  for (const auto& c : cases) {
    Row r;
    Status s = FromJson(c.doc, r);
    ASSERT_FALSE(s.ok()) << c.doc;
    EXPECT_EQ(s.path(), c.path) << c.doc;
    // A substring is matched, so a table entry may give just the start of the message.
    EXPECT_NE(s.message().find(c.message), std::string::npos) << c.doc << ": " << s.ToString();
    EXPECT_EQ(s.line(), 1);
  }
  Row ok;
  // The value decides, not the notation: 5.0 and 1e3 are whole numbers and are accepted, unlike
  // 2.5 above.
  EXPECT_TRUE(FromJson(R"({"star":5.0,"need_coin":1e3})", ok).ok());
  EXPECT_EQ(ok.star, 5);
  EXPECT_EQ(ok.need_coin, 1000);
  // These are the last accepted values, one step inside the limits refused in the table.
  EXPECT_TRUE(FromJson(R"({"star":-2147483648,"need_coin":-9223372036854775808})", ok).ok());
  EXPECT_EQ(ok.star, INT32_MIN);
  EXPECT_EQ(ok.need_coin, INT64_MIN);
  EXPECT_TRUE(FromJson(R"({"need_coin":9223372036854775807,"rate":3.4e38})", ok).ok());
  EXPECT_EQ(ok.need_coin, INT64_MAX);
}

TEST(JsonParseTest, MalformedDocumentsReportWhere) {
  struct Case {
    const char* doc;
    int line;
    int column;
  };
  const Case cases[] = {
      {"", 1, 1},
      {"{\"a\":1,}", 1, 8},
      {"{\n  \"a\": tru\n}", 2, 8},
      {"[1, 2", 1, 6},
      {"{\"a\":1} x", 1, 9},
      {"{\"a\":01}", 1, 6},
      {"\"\xff\"", 1, 2},
      {"{\"a\":\"line\nbreak\"}", 1, 11},
  };
  for (const auto& c : cases) {
    Value v;
    Status s = Parse(c.doc, v);
    ASSERT_FALSE(s.ok()) << c.doc;
    EXPECT_EQ(s.line(), c.line) << c.doc << " -> " << s.ToString();
    EXPECT_EQ(s.column(), c.column) << c.doc << " -> " << s.ToString();
  }
}

TEST(JsonParseTest, DeepNestingIsRefusedNotACrash) {
  // A parser that recursed once for each bracket without a limit could run out of stack here.
  std::string deep(100000, '[');
  Value v;
  Status s = Parse(deep, v);
  EXPECT_FALSE(s.ok());
  // The brackets are also never closed, so failure alone would not show that depth was the reason;
  // the message does.
  EXPECT_NE(s.message().find("deep"), std::string::npos);
}

TEST(JsonParseTest, EscapesAndUnicode) {
  Value v;
  ASSERT_TRUE(Parse(R"(["\u00e9\ud83d\ude00\/", "\ud800x", 18446744073709551615, -0.5e-3])", v).ok());
  EXPECT_EQ(v.AsArray()[0].AsString(), "é😀/");
  EXPECT_EQ(v.AsArray()[1].AsString(), "\xEF\xBF\xBDx");
  EXPECT_EQ(v.AsArray()[2].AsUInt(), 18446744073709551615ULL);
  EXPECT_DOUBLE_EQ(v.AsArray()[3].AsDouble(), -0.0005);
  // The writer leaves non-ASCII text and the slash unescaped and prints -0.5e-3 as -0.0005, so the
  // output is equivalent to the input but not the same text.
  EXPECT_EQ(Write(v), R"(["é😀/","�x",18446744073709551615,-0.0005])");
}

namespace {
// A map field takes whatever keys the object has, and a Value field takes a subtree of any shape.
struct MapRecord {
  std::map<std::string, int> counts;
  Value raw;
  template <class V>
  void Fields(V& v) {
    v("counts", counts);
    v("raw", raw);
  }
};
}  // namespace

TEST(JsonRecordTest, MapsAndRawValues) {
  MapRecord m;
  ASSERT_TRUE(FromJson(R"({"counts":{"a":1,"b":2},"raw":{"x":[true,null]}})", m).ok());
  EXPECT_EQ(m.counts["b"], 2);
  EXPECT_EQ(ToJson(m), R"({"counts":{"a":1,"b":2},"raw":{"x":[true,null]}})");
}

namespace {
struct Loose {
  RawJson data;
  NullableString category;
  template <class V>
  void Fields(V& v) {
    v("data", data);
    v("category", category);
  }
};
}  // namespace

// Reading straight from the text gives what reading through a tree gives.
TEST(JsonTextReaderTest, ReadsWhatTheTreeReaderReads) {
  const char* docs[] = {
      R"({"ID":5,"Need_Coin":3000000000,"unknown":{"x":[1,2,{"y":"z"}]},"NAME":"문",)"
      R"("rate":0.1,"kind":2,"Inners":[{"id":1,"endTime":9007199254740993}],"maybe":{"id":4}})",
      R"({"star":null,"name":null,"maybe":null,"list":null,"plain":"a\"b\\c\n\u00e9\ud83d\ude00"})",
      R"( { "list" : [ 1 , -2 , 3 ] , "stamp" : 1.5e3 , "flag" : true } )",
      // Repeated keys: an exact key wins over a case-folded one, otherwise the first one.
      R"({"STAR":1,"star":2,"Star":3,"id":4,"ID":5,"Inners":[{"id":1}],"inners":[{"id":2}]})",
      R"({})",
  };
  for (const char* doc : docs) {
    Row tree, text;
    Status a = FromJson(doc, tree);
    Status b = ReadJson(doc, text);
    ASSERT_TRUE(a.ok()) << doc << ": " << a.ToString();
    ASSERT_TRUE(b.ok()) << doc << ": " << b.ToString();
    // The tree reader is the reference here. For the repeated keys, the exact names win: star is
    // 2, id is 4 and inners holds the record with id 2.
    EXPECT_EQ(ToJson(text), ToJson(tree)) << doc;
  }
  MapRecord m;
  ASSERT_TRUE(ReadJson(R"({"counts":{"a":1,"b":2},"raw":{"x":[true,null]}})", m).ok());
  EXPECT_EQ(ToJson(m), R"({"counts":{"a":1,"b":2},"raw":{"x":[true,null]}})");
}

TEST(JsonTextReaderTest, RefusesWhatTheTreeReaderRefuses) {
  // The first ten documents are well-formed but have a value of the wrong type or range; "[1,2]"
  // has the wrong root, and the rest are malformed. The one with "unknown" shows that a skipped
  // value must still be valid JSON.
  const char* docs[] = {
      R"({"star":"3"})",
      R"({"star":2.5})",
      R"({"star":3000000000})",
      R"({"need_coin":-9223372036854775809})",
      R"({"rate":1e39})",
      R"({"flag":1})",
      R"({"name":5})",
      R"({"list":{}})",
      R"({"inners":[{"id":1},{"id":"x"}]})",
      R"({"inners":[{"id":1},{"id":[1]}]})",
      "[1,2]",
      "",
      R"({"star":1)",
      R"({"star":1,})",
      R"({"unknown":[1,2,}})",
      R"({"a":1} x)",
      R"({"plain":"\x"})",
      "{\"plain\":\"\xff\"}",
  };
  for (const char* doc : docs) {
    Row tree, text;
    Status a = FromJson(doc, tree);
    Status b = ReadJson(doc, text);
    ASSERT_FALSE(a.ok()) << doc;
    ASSERT_FALSE(b.ok()) << doc;
    // Both readers must stop at the same fault and describe it identically, so callers can switch
    // between them without seeing different errors.
    EXPECT_EQ(b.path(), a.path()) << doc;
    EXPECT_EQ(b.message(), a.message()) << doc;
    EXPECT_EQ(b.line(), a.line()) << doc;
    EXPECT_EQ(b.column(), a.column()) << doc;
  }
  std::string deep(300, '[');
  // Row has no field for this key, so the reader meets the brackets while skipping a value.
  Row r;
  EXPECT_FALSE(ReadJson(R"({"unknown":)" + deep, r).ok()) << "deep nesting is refused";
}

TEST(JsonTextReaderTest, KeepsARawValueAsWritten) {
  Loose l;
  ASSERT_TRUE(ReadJson(R"({"data": {"coin" : 5, "list":[1, "]}"]} ,"category":"user"})", l).ok());
  // The kept text runs from the opening brace to its match, with inner spacing intact and the
  // spaces around it dropped. The "]}" inside a string must not end it early.
  EXPECT_EQ(l.data.text, R"({"coin" : 5, "list":[1, "]}"]})");
  EXPECT_EQ(l.category, "user");
  Loose missing, null;
  ASSERT_TRUE(ReadJson(R"({"category":"user"})", missing).ok());
  ASSERT_TRUE(ReadJson(R"({"data":null})", null).ok());
  EXPECT_TRUE(missing.data.IsNull());
  EXPECT_TRUE(null.data.IsNull());
  EXPECT_FALSE(ReadJson(R"({"data":{"a":}})", l).ok()) << "a raw value is checked";
}
