// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' flags, each `--name value`: read alike by every benchmark,
// so that a misspelt flag or a bad number stops the run with its usage
// instead of measuring something else than was asked for.
#ifndef VELLUMIX_BENCH_BENCH_FLAGS_H_
#define VELLUMIX_BENCH_BENCH_FLAGS_H_

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace vellumix::bench {

class BenchFlags {
 public:
  BenchFlags(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
  }

  // --name as a whole number of at least `minimum`; `fallback` when absent.
  int Number(const std::string& name, int fallback, int minimum = 1) {
    const std::vector<int> numbers = Numbers(name, {fallback}, minimum);
    if (numbers.size() != 1) {
      Fail(name + " takes one number");
      return fallback;
    }
    return numbers.front();
  }

  // --name as numbers separated by commas, each of at least `minimum`.
  std::vector<int> Numbers(const std::string& name, std::vector<int> fallback,
                           int minimum = 1) {
    const std::string* value = Find(name);
    if (value == nullptr) return fallback;
    std::vector<int> numbers;
    for (size_t at = 0; at <= value->size();) {
      size_t comma = value->find(',', at);
      if (comma == std::string::npos) comma = value->size();
      const std::string part = value->substr(at, comma - at);
      char* end = nullptr;
      errno = 0;
      const long number = std::strtol(part.c_str(), &end, 10);
      if (part.empty() || *end != '\0' || errno != 0 || number < minimum ||
          number > INT_MAX) {
        Fail(name + " needs numbers of at least " + std::to_string(minimum) +
             ", not \"" + *value + "\"");
        return fallback;
      }
      numbers.push_back(static_cast<int>(number));
      at = comma + 1;
    }
    return numbers;
  }

  std::string Text(const std::string& name, std::string fallback) {
    const std::string* value = Find(name);
    return value == nullptr ? fallback : *value;
  }

  // --name as one of `choices`.
  std::string Choice(const std::string& name, std::string fallback,
                     std::initializer_list<const char*> choices) {
    const std::string* value = Find(name);
    if (value == nullptr) return fallback;
    std::string all;
    for (const char* choice : choices) {
      if (*value == choice) return *value;
      all += std::string(all.empty() ? "" : "|") + choice;
    }
    Fail(name + " is one of " + all + ", not \"" + *value + "\"");
    return fallback;
  }

  // After every flag was read: true when all were known and sound; else
  // prints what was wrong and `usage` to stderr.
  bool Valid(const std::string& usage) {
    for (size_t i = 0; i < arguments_.size(); i += 2) {
      if (i + 1 >= arguments_.size()) {
        Fail(arguments_[i] + " lacks its value");
      } else if (known_.count(arguments_[i]) == 0) {
        Fail("unknown flag " + arguments_[i]);
      }
    }
    if (errors_.empty()) return true;
    for (const std::string& error : errors_) {
      std::fprintf(stderr, "%s\n", error.c_str());
    }
    std::fprintf(stderr, "usage: %s\n", usage.c_str());
    return false;
  }

 private:
  // The value of the last --name given; nullptr when there is none.
  const std::string* Find(const std::string& name) {
    known_.insert(name);
    const std::string* value = nullptr;
    for (size_t i = 0; i + 1 < arguments_.size(); i += 2) {
      if (arguments_[i] == name) value = &arguments_[i + 1];
    }
    return value;
  }
  void Fail(const std::string& error) { errors_.push_back(error); }

  std::vector<std::string> arguments_;
  std::set<std::string> known_;
  std::vector<std::string> errors_;
};

}  // namespace vellumix::bench

#endif  // VELLUMIX_BENCH_BENCH_FLAGS_H_
