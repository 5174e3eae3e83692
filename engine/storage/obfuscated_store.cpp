/*
 * Keeps preferences in a file with their values scrambled. A value gets a check byte in front, is
 * XORed with a key stream drawn from the salt and its own key, and is written as Base64; reading
 * undoes these steps and answers the fallback when one fails. Integers and booleans travel as text
 * through the same path. The constructor settles the salt first, because a value can be read only
 * with the salt and key it was written under.
 */
#include "engine/storage/obfuscated_store.h"

#include <filesystem>
#include <memory>

#include "engine/core/settings.h"
#include "engine/storage/obscured.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The salt lies beside the callers' values in the same file, so no caller may use this key.
constexpr const char* kSaltKey = "__salt";
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view in) {
  std::string out;
  size_t i = 0;
  while (i + 2 < in.size()) {
    // Three bytes become four digits of six bits each: "Man" gives "TWFu".
    uint32_t n = (static_cast<uint8_t>(in[i]) << 16) | (static_cast<uint8_t>(in[i + 1]) << 8) |
                 static_cast<uint8_t>(in[i + 2]);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += kB64[(n >> 6) & 63];
    out += kB64[n & 63];
    i += 3;
  }
  // Leftover bytes are padded to a full group of four: "M" gives "TQ==" and "Ma" gives "TWE=".
  if (i + 1 == in.size()) {
    uint32_t n = static_cast<uint8_t>(in[i]) << 16;
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    uint32_t n = (static_cast<uint8_t>(in[i]) << 16) | (static_cast<uint8_t>(in[i + 1]) << 8);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += kB64[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

bool Unbase64(std::string_view in, std::string& out) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (in.size() % 4 != 0) return false;
  out.clear();
  for (size_t i = 0; i < in.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = in[i + static_cast<size_t>(k)];
      // Padding counts only in the last two places of the last group, and no digit may follow it:
      // "TQ=A" is refused.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else {
        v[k] = val(c);
        if (v[k] < 0 || pad) return false;
      }
    }
    uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                 (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
    out += static_cast<char>((n >> 16) & 0xFF);
    // One '=' leaves two bytes in the group, two leave one.
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return true;
}

// FNV-1a hashing. Passing an earlier result as `h` carries on from it, so Fnv(b, Fnv(a)) equals
// the hash of a followed by b. Stored values depend on both constants; changing either makes them
// unreadable.
uint64_t Fnv(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (char c : s) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// The same salt and key always give the same bytes, which lets Unscramble repeat the stream. Each
// step of the generator yields eight bytes, lowest first: for n = 10, eight come from the first
// step and two from the second.
std::string KeyStream(std::string_view salt, std::string_view key, size_t n) {
  std::string ks;
  uint64_t x = Fnv(key, Fnv(salt));
  while (ks.size() < n) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    for (int i = 0; i < 8 && ks.size() < n; ++i) ks += static_cast<char>(x >> (i * 8));
  }
  return ks;
}
}  // namespace

ObfuscatedStore::ObfuscatedStore(std::string filePath) : store_(std::move(filePath)) {
  salt_ = store_.GetString(kSaltKey, "");
  // A salt is made only when the file has none, since a new one would make the values already
  // there unreadable. Base64 turns its eight raw bytes into text.
  if (salt_.empty()) {
    uint64_t k = detail::ObscureKey();
    salt_ = Base64(std::string_view(reinterpret_cast<const char*>(&k), sizeof k));
    store_.SetString(kSaltKey, salt_);
  }
}

std::string ObfuscatedStore::Scramble(std::string_view key, std::string_view plain) const {
  // A check byte in front tells a tampered value from a good one.
  std::string body(1, static_cast<char>(Fnv(plain) & 0xFF));
  body.append(plain);
  std::string ks = KeyStream(salt_, key, body.size());
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(body[i] ^ ks[i]);
  return Base64(body);
}

bool ObfuscatedStore::Unscramble(std::string_view key, std::string_view stored,
                                 std::string& plain) const {
  std::string body;
  // Even an empty value is stored with its check byte, so an empty body cannot be a valid entry.
  if (!Unbase64(stored, body) || body.empty()) return false;
  std::string ks = KeyStream(salt_, key, body.size());
  // XOR with the same stream a second time restores the bytes.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(body[i] ^ ks[i]);
  plain = body.substr(1);
  // `plain` is filled in even when the answer is false, so callers must look at the answer first.
  return static_cast<char>(Fnv(plain) & 0xFF) == body[0];
}

std::string ObfuscatedStore::GetString(std::string_view key, std::string_view fallback) const {
  if (!store_.HasKey(key)) return std::string(fallback);
  std::string plain;
  if (!Unscramble(key, store_.GetString(key, ""), plain)) return std::string(fallback);
  return plain;
}

int ObfuscatedStore::GetInt(std::string_view key, int fallback) const {
  std::string s = GetString(key, "");
  if (s.empty()) return fallback;
  try {
    size_t used = 0;
    int v = std::stoi(s, &used);
    // The whole text must be a number: "12abc" parses as 12 but uses 2 of 5 characters, so the
    // fallback is returned. Text without a number or out of range throws and ends there too.
    return used == s.size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

bool ObfuscatedStore::GetBool(std::string_view key, bool fallback) const {
  std::string s = GetString(key, "");
  if (s == "1") return true;
  if (s == "0") return false;
  return fallback;
}

void ObfuscatedStore::SetString(std::string_view key, std::string_view value) {
  store_.SetString(key, Scramble(key, value));
}
void ObfuscatedStore::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }
void ObfuscatedStore::SetBool(std::string_view key, bool value) { SetString(key, value ? "1" : "0"); }

namespace {
std::unique_ptr<ObfuscatedStore>& DefaultSlot() {
  static std::unique_ptr<ObfuscatedStore> s;
  return s;
}
}  // namespace

ObfuscatedStore& ObfuscatedStore::Default() {
  auto& s = DefaultSlot();
  std::string path = (fs::path(Settings::DataDir()) / "secure_prefs.json").string();
  // A changed data folder replaces the store and destroys the old one, so references from earlier
  // calls must not be kept.
  if (!s || s->store_.path() != path) s = std::make_unique<ObfuscatedStore>(path);
  return *s;
}

// The next call of Default opens the file again.
void ObfuscatedStore::ResetDefault() { DefaultSlot().reset(); }

}  // namespace engine
