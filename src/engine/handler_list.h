// HandlerList<R(Args...)>: the ordered list of handlers behind one event of
// the scratch engine (OnScratch, OnProgress, ...).
//
// Adding and removing are the only operations besides raising. A handler is
// either an object's member function (identified by object and function, so
// removing it before adding it again never registers it twice) or a free
// callable identified by the token add() returns. Raising calls every
// handler in the order added; for a non-void result the last handler's
// result is returned (a default value when the list is empty). Raising
// allocates nothing.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace pel {

template <class Signature>
class HandlerList;

template <class R, class... Args>
class HandlerList<R(Args...)> {
 public:
  using Handler = std::function<R(Args...)>;

  // Adds `owner->method` at the end of the list.
  template <class C>
  void add(C* owner, R (C::*method)(Args...)) {
    entries_.push_back({memberKey(owner, method), 0, [owner, method](Args... args) -> R {
                          return (owner->*method)(std::forward<Args>(args)...);
                        }});
  }
  // Removes the last registration of `owner->method`, if any.
  template <class C>
  void remove(C* owner, R (C::*method)(Args...)) {
    const std::string key = memberKey(owner, method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->token == 0 && it->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
  }
  // Adds a callable; the token removes it again.
  int add(Handler handler) {
    entries_.push_back({{}, ++lastToken_, std::move(handler)});
    return lastToken_;
  }
  void remove(int token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
  }

  bool empty() const { return entries_.empty(); }
  int size() const { return static_cast<int>(entries_.size()); }

  // Calls every handler in order.
  R operator()(Args... args) const {
    if constexpr (std::is_void_v<R>) {
      for (size_t i = 0; i < entries_.size(); ++i) entries_[i].call(args...);
    } else {
      R result{};
      for (size_t i = 0; i < entries_.size(); ++i) result = entries_[i].call(args...);
      return result;
    }
  }

 private:
  struct Entry {
    std::string key;  // owner and member function, for member handlers
    int token;        // non-zero for callables
    Handler call;
  };

  template <class C, class M>
  static std::string memberKey(C* owner, M method) {
    std::string key(sizeof(owner) + sizeof(method), '\0');
    std::memcpy(key.data(), &owner, sizeof(owner));
    std::memcpy(key.data() + sizeof(owner), &method, sizeof(method));
    return key + typeid(M).name();
  }

  std::vector<Entry> entries_;
  int lastToken_ = 0;
};

}  // namespace pel
