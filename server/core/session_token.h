#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// A fresh access token: 256 random bits as 64 lower-case hex digits. nullopt when the system's
// random source fails (never hand out a weak token instead).
std::optional<std::string> MintToken();

// SHA-256 of a secret as hex, with a purpose prefix so equal inputs for different purposes never
// share a hash. Tokens and device ids are stored only in this form.
std::string HashSecret(std::string_view purpose, std::string_view secret);

// The token of an "Authorization: Bearer <token>" header value, or empty.
std::string_view BearerToken(std::string_view header);

}  // namespace server
