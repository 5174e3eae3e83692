#include "game/app/json_helper.h"

// Gives sample records readable text; any value but Female prints as Male.
const char* EnumName(JsonSampleEnum e) { return e == JsonSampleEnum::Female ? "Female" : "Male"; }

std::string JsonSampleData::ToString() const {
  return std::to_string(id) + " " + name.str() + " " + EnumName(sex);
}
