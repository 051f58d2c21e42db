// FatalError: an error that ends the program. Storage errors (1000-1312), layout errors and
// "Help too large" are thrown as FatalError; main shows the message as the error's kind
// defines, closes the open files, restores the terminal and exits with status 1.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace corv {

class FatalError : public std::runtime_error {
 public:
  // explanation: lines shown above the message (the storage errors' five-line explanation);
  // number: the numbered storage error, 0 for others.
  explicit FatalError(std::string message, int number = 0,
                      std::vector<std::string> explanation = {})
      : std::runtime_error(message), number_(number), explanation_(std::move(explanation)) {}

  int number() const { return number_; }
  const std::vector<std::string>& explanation() const { return explanation_; }

 private:
  int number_;
  std::vector<std::string> explanation_;
};

}  // namespace corv
