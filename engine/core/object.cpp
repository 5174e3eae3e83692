/*
 * Gives each object a process-unique id and a life flag shared with its Refs.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {

static std::atomic<uint64_t> g_nextObjectId{1};

Object::Object() : life_(std::make_shared<detail::Life>()), id_(g_nextObjectId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
