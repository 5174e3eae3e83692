#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

// Record ↔ JSON helpers over the engine's record writer. A wrapped array is an object with the
// single key "items".
class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> items;
    template <class V>
    void Fields(V& v) {
      v("items", items);
    }
  };

  // Reads one record; on a malformed text the record keeps its defaults and `status` (when
  // given) says where the text went wrong.
  template <class T>
  static T FromJson(std::string_view text, engine::json::Status* status = nullptr) {
    T record{};
    engine::json::Status s = engine::json::FromJson(text, record);
    if (!s.ok()) record = T{};
    if (status) *status = s;
    return record;
  }
  template <class T>
  static std::string ToJson(const T& record, bool prettyPrint = false) {
    return engine::json::ToJson(record, prettyPrint);
  }
  template <class T>
  static std::string ListToJson(const std::vector<T>& list, bool prettyPrint = false) {
    Wrapper<T> w{list};
    return engine::json::ToJson(w, prettyPrint);
  }
  template <class T>
  static std::vector<T> ListFromJson(std::string_view text,
                                     engine::json::Status* status = nullptr) {
    return FromJson<Wrapper<T>>(text, status).items;
  }
  // Wraps a bare JSON array text: {"items":<text>}.
  static std::string FixJson(std::string_view text) {
    return "{\"items\":" + std::string(text) + "}";
  }
};

enum class JsonSampleEnum : int { Male = 0, Female = 1 };
const char* EnumName(JsonSampleEnum e);

// A sample record for the helpers above.
struct JsonSampleData {
  int id = 0;
  engine::NullableString name;
  JsonSampleEnum sex = JsonSampleEnum::Male;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("sex", sex);
  }
  // "id name sex".
  std::string ToString() const;
};

// Helpers for arrays held by reference.
class ArrayHelper {
 public:
  template <class T>
  static T& AddArrayElement(std::vector<T>& array, T element) {
    array.push_back(std::move(element));
    return array.back();
  }
  template <class T>
  static T& AddArrayElement(std::vector<T>& array) {
    return AddArrayElement(array, T{});
  }
  // For 0 ≤ index < length removes that element, keeping the order; otherwise nothing.
  template <class T>
  static void DeleteArrayElement(std::vector<T>& array, int index) {
    if (index < 0 || index >= static_cast<int>(array.size())) return;
    array.erase(array.begin() + index);
  }
};
