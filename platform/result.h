// The project's one result type: what a step gives back, its value or the cause of its failure in
// words a user can act on ("cannot connect to network printer 10.0.0.5 port 9100: Connection
// refused", "the KDXZ module refuses the font"). Every layer returns it; front ends show the cause.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

struct Failure {
    std::string cause;
};

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : cause_(std::move(failure.cause)) {}

    explicit operator bool() const { return value_.has_value(); }
    bool has_value() const { return value_.has_value(); }
    const T &operator*() const & { return *value_; }
    // Moves the value out of a result that is not needed any more (a font stream of megabytes).
    T &&operator*() && { return std::move(*value_); }
    const T *operator->() const { return &*value_; }
    const T &value() const { return value_.value(); }

    // Empty when the exchange succeeded.
    const std::string &cause() const { return cause_; }

private:
    std::optional<T> value_;
    std::string cause_;
};

// A result without a value: done, or failed with a cause.
class Outcome {
public:
    Outcome() = default;
    Outcome(Failure failure) : failed_(true), cause_(std::move(failure.cause)) {}

    explicit operator bool() const { return !failed_; }
    const std::string &cause() const { return cause_; }

private:
    bool failed_ = false;
    std::string cause_;
};

}  // namespace platform
