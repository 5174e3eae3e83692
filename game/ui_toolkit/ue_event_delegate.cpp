/*
 * Implements a delegate that holds either a raw callback or a target with a method name, and the
 * list operations built on it. A change of target, name or callback drops the cache, and Cache
 * refills it from UEMethodRegistry on first need. Execute checks isValid, then calls the raw
 * callback or lets the registry invoke the name. The list functions use Equals to avoid duplicates
 * on adding and to find the entry to remove.
 */
#include "game/ui_toolkit/ue_event_delegate.h"

#include <exception>
#include <typeinfo>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "game/app/game_object_singleton.h"
#include "game/ui_toolkit/ue_method_registry.h"

const int UEEventDelegate::s_Hash =
    static_cast<int>(std::hash<std::string>{}(std::string("EventDelegate")));

void UEEventDelegate::SetTarget(engine::Component* value) {
  mTarget = value;
  DropCache();
}

void UEEventDelegate::SetMethodName(std::string value) {
  mMethodName = std::move(value);
  DropCache();
}

UEEventDelegate::ParameterList& UEEventDelegate::parameters() {
  if (!mCached) Cache();
  return mParameters;
}

bool UEEventDelegate::isValid() {
  if (!mCached) Cache();
  // A target with a name counts as valid even when the registry found no operation for it.
  return (mRawDelegate && mCachedCallback) || (target() && !mMethodName.empty());
}

bool UEEventDelegate::isEnabled() const {
  if (mRawDelegate && mCachedCallback) return true;
  engine::Component* t = target();
  if (!t) return false;
  // Only a Behaviour can be switched off; any other component counts as enabled.
  if (auto* b = dynamic_cast<engine::Behaviour*>(t)) return b->enabled();
  return true;
}

void UEEventDelegate::Set(Callback call) {
  // Clearing comes first, so a null callback leaves an empty delegate that is not valid.
  Clear();
  if (call) {
    mCachedCallback = std::move(call);
    mRawDelegate = true;
  }
}

void UEEventDelegate::Set(engine::Component* target, std::string methodName) {
  Clear();
  mTarget = target;
  mMethodName = std::move(methodName);
}

void UEEventDelegate::Cache() {
  // Set before the lookup and whatever it finds, so a failed lookup is not repeated until
  // DropCache runs.
  mCached = true;
  // A raw delegate has no target or name to look up, and the result would overwrite its callback.
  if (mRawDelegate) return;
  mCachedCallback = UEMethodRegistry::Find(target(), mMethodName);
}

bool UEEventDelegate::Execute() {
  if (!isValid()) return false;
  if (mRawDelegate) {
    // A copy: the callback may set this very delegate to something else while it runs.
    Callback call = mCachedCallback;
    call();
    return true;
  }
  // Looked up at every run, so a target destroyed since the last run is never called.
  UEMethodRegistry::Invoke(target(), mMethodName);
  return true;
}

void UEEventDelegate::Clear() {
  mTarget.reset();
  mMethodName.clear();
  DropCache();
}

// Since the raw mark goes too, giving a raw delegate a target or a name turns it into a named one,
// and its parameters are lost.
void UEEventDelegate::DropCache() {
  mCachedCallback = nullptr;
  mRawDelegate = false;
  mCached = false;
  mParameters.clear();
}

std::string UEEventDelegate::ToString() const {
  engine::Component* t = target();
  if (!t) return mRawDelegate ? "[delegate]" : "";
  // Dereferencing makes typeid report the object's own class rather than Component.
  std::string type = detail::ClassName(typeid(*t).name());
  return mMethodName.empty() ? type + "/[delegate]" : type + "/" + mMethodName;
}

bool UEEventDelegate::Equals(std::nullptr_t) {
  return !isValid();
}

bool UEEventDelegate::Equals(const Callback& call) {
  if (!call) return Equals(nullptr);
  // A named delegate has a callback to compare only after the lookup.
  if (!mCached) Cache();
  return mCachedCallback == call;
}

bool UEEventDelegate::Equals(const UEEventDelegate& other) const {
  // Two raw delegates have neither target nor name: only their callbacks tell them apart.
  if (mRawDelegate && other.mRawDelegate) return mCachedCallback == other.mCachedCallback;
  return mTarget == other.mTarget && mMethodName == other.mMethodName;
}

// --- lists

namespace {
void LogDelegateError(const std::exception& e) {
  try {
    // Throws the nested exception if e carries one, so the inner cause is logged instead of its
    // wrapper. Without one it returns and the last line logs e itself. Only one level is
    // unwrapped.
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    engine::Log::Error("{}", inner.what());
    return;
  } catch (...) {
    engine::Log::Error("{}", e.what());
    return;
  }
  engine::Log::Error("{}", e.what());
}
}  // namespace

void UEEventDelegate::Execute(List* list) {
  if (!list) return;
  // Walks by index because a callback may grow or shrink the vector, which would invalidate
  // iterators. With entries A, B and C, if A removes itself, B slides to index 0 and runs next.
  for (size_t i = 0; i < list->size();) {
    // Held while it runs: the callback may remove it from the list.
    std::shared_ptr<UEEventDelegate> del = (*list)[i];
    if (!del) {
      ++i;
      continue;
    }
    try {
      del->Execute();
    } catch (const std::exception& e) {
      LogDelegateError(e);
    } catch (...) {
      engine::Log::Error("Unknown error in an event delegate");
    }
    if (i >= list->size()) break;
    if ((*list)[i] != del) continue;  // the callback changed the list: look at the new entry
    // Reached after an error or an invalid delegate as well, so a one-shot entry gets a single
    // try.
    if (del->oneShot)
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

bool UEEventDelegate::IsValid(const List* list) {
  if (!list) return false;
  // The list is const but its entries are not: isValid may fill their caches.
  for (const auto& del : *list)
    if (del && del->isValid()) return true;
  return false;
}

std::shared_ptr<UEEventDelegate> UEEventDelegate::Set(List* list, Callback callback) {
  if (!list) return nullptr;
  auto del = std::make_shared<UEEventDelegate>(std::move(callback));
  list->clear();
  list->push_back(del);
  return del;
}

void UEEventDelegate::Set(List* list, std::shared_ptr<UEEventDelegate> del) {
  if (!list) return;
  list->clear();
  list->push_back(std::move(del));
}

std::shared_ptr<UEEventDelegate> UEEventDelegate::Add(List* list, Callback callback, bool oneShot) {
  if (!list) return nullptr;
  // An entry found here keeps its own oneShot; the argument applies only to a new one.
  for (const auto& del : *list)
    if (del && del->Equals(callback)) return del;
  auto del = std::make_shared<UEEventDelegate>(std::move(callback));
  del->oneShot = oneShot;
  list->push_back(del);
  return del;
}

void UEEventDelegate::Add(List* list, const std::shared_ptr<UEEventDelegate>& ev) {
  if (ev) Add(list, ev, ev->oneShot);
}

void UEEventDelegate::Add(List* list, const std::shared_ptr<UEEventDelegate>& ev, bool oneShot) {
  if (!list || !ev) return;
  // Without both a target and a name there is nothing to copy by name, so the cached callback is
  // what gets added.
  if (ev->mRawDelegate || !ev->target() || ev->mMethodName.empty()) {
    Add(list, ev->mCachedCallback, oneShot);
    return;
  }
  for (const auto& del : *list)
    if (del && del->Equals(*ev)) return;
  // The list receives a copy, so later changes to ev's target, name or oneShot do not reach the
  // entry.
  auto copy = std::make_shared<UEEventDelegate>(ev->target(), ev->mMethodName);
  copy->oneShot = oneShot;
  copy->mParameters = ev->mParameters;  // a new array of the same parameter objects
  list->push_back(std::move(copy));
}

bool UEEventDelegate::Remove(List* list, const Callback& callback) {
  if (!list) return false;
  for (auto it = list->begin(); it != list->end(); ++it) {
    // A null callback matches the first entry that is not valid. Returning right after the erase
    // matters, as it invalidates the iterator.
    if (*it && (*it)->Equals(callback)) {
      list->erase(it);
      return true;
    }
  }
  return false;
}

bool UEEventDelegate::Remove(List* list, const std::shared_ptr<UEEventDelegate>& ev) {
  if (!list || !ev) return false;
  for (auto it = list->begin(); it != list->end(); ++it) {
    // Compared by content, so ev may be a different object from the entry it removes.
    if (*it && (*it)->Equals(*ev)) {
      list->erase(it);
      return true;
    }
  }
  return false;
}
