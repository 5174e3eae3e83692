#pragma once

#include <string>
#include <string_view>

#include "engine/json/record.h"
#include "engine/json/status.h"
#include "engine/json/value.h"

namespace engine::json {

// Parses a whole document. Nesting deeper than kMaxDepth is refused, so hostile input cannot
// exhaust the stack. Strings must be valid UTF-8.
constexpr int kMaxDepth = 200;
Status Parse(std::string_view text, Value& out);
// Compact, or pretty with four-space indents.
std::string Write(const Value& v, bool pretty = false);

// Records: any type with `template <class V> void Fields(V& v)` listing its fields as
// v("key", field). Writing emits every field in order (unset strings and absent records as
// null). Reading matches keys without regard to letter case, ignores unknown keys, leaves the
// fields whose keys are missing (or null) at their values, and refuses values of the wrong type
// with the field's path.
template <class T>
std::string ToJson(const T& record, bool pretty = false) {
  std::string out;
  Writer w(out, pretty);
  w.WriteValue(record);
  return out;
}

template <class T>
Value ToValue(const T& record) {
  Value v;
  Status s = Parse(ToJson(record), v);
  (void)s;
  return v;
}

template <class T>
Status FromValue(const Value& v, T& record) {
  Reader r;
  r.ReadValue(v, record);
  return r.status();
}

template <class T>
Status FromJson(std::string_view text, T& record) {
  Value v;
  Status s = Parse(text, v);
  if (!s.ok()) return s;
  s = FromValue(v, record);
  if (!s.ok()) s.Locate(text);
  return s;
}

}  // namespace engine::json
