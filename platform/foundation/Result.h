#pragma once
// The outcome of an operation that can fail: a value, or a message saying why
// not. Used where the platform would have raised an exception: nothing throws
// across the run loop.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace foundation {

template <class T>
class Result {
  public:
    static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result failure(std::string message) {
        return Result(std::in_place_index<1>, std::move(message));
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    // Empty when the operation succeeded.
    std::string error() const { return ok() ? std::string() : std::get<1>(state_); }

  private:
    template <std::size_t I, class A>
    Result(std::in_place_index_t<I> index, A&& arg) : state_(index, std::forward<A>(arg)) {}
    std::variant<T, std::string> state_;
};

template <>
class Result<void> {
  public:
    static Result success() { return Result(std::nullopt); }
    static Result failure(std::string message) { return Result(std::move(message)); }

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    std::string error() const { return error_.value_or(std::string()); }

  private:
    explicit Result(std::optional<std::string> error) : error_(std::move(error)) {}
    std::optional<std::string> error_;
};

}  // namespace foundation
